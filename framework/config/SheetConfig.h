#pragma once
// Configuration values read from the Id and Value columns of a spreadsheet-data sheet.
//
//   GoogleSheetConfigRepository repository(sheetAsset);
//   SimpleRemoteConfig config(repository);
//   co_await config.Fetch();                        // pulls the sheet, whatever the outcome
//   int lives = config.GetValue("lives").Int();     // throws FormatError when "lives" is no int
//
// A key the sheet lacks gives a value over the empty text (its String is "", its numbers fail).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/sheet/RSDAsset.h"
#include "engine/async/Task.h"
#include "engine/core/Exception.h"
#include "engine/reflect/Describe.h"
#include "framework/services/IService.h"

namespace Rook::Configs {

// A configuration text that does not read as the type asked for.
class ConfigFormatError : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

class IConfigValue {
  public:
    virtual ~IConfigValue() = default;
    virtual float Float() const = 0;
    virtual double Double() const = 0;
    virtual std::int32_t Int() const = 0;
    virtual std::int64_t Long() const = 0;
    virtual const std::string& String() const = 0;
    virtual bool Boolean() const = 0;
};

struct GoogleSheetConfigData {
    std::string Id;
    std::string Value;
    TB_RECORD(GoogleSheetConfigData, "Rook.Configs") {
        type.Field("Id", &GoogleSheetConfigData::Id).Field("Value", &GoogleSheetConfigData::Value);
    }
};

class GoogleSheetConfigValue : public IConfigValue {
  public:
    GoogleSheetConfigValue(std::string key, std::string value)
        : paramKey(std::move(key)), paramValue(std::move(value)) {}
    float Float() const override;
    double Double() const override;
    std::int32_t Int() const override;
    std::int64_t Long() const override;
    const std::string& String() const override { return paramValue; }
    bool Boolean() const override;
    const std::string& key() const { return paramKey; }

  private:
    std::string paramKey;
    std::string paramValue;
};

class IConfig {
  public:
    virtual ~IConfig() = default;
    virtual std::shared_ptr<IConfigValue> GetValue(const std::string& paramKey) const = 0;
    virtual engine::Task<> Fetch() = 0;
};

class IRemoteConfig : public Rook::Services::IService {
  public:
    virtual std::shared_ptr<IConfigValue> GetValue(const std::string& param) const = 0;
    virtual engine::Task<> Fetch() = 0;
};

class GoogleSheetConfigRepository : public IConfig {
  public:
    explicit GoogleSheetConfigRepository(std::shared_ptr<Rook::Sheet::RSDAsset> sheetData)
        : sheetData(std::move(sheetData)) {}
    std::shared_ptr<IConfigValue> GetValue(const std::string& paramKey) const override;
    // Pulls the asset's sheets and ends once the pull has reported, whatever its outcome.
    engine::Task<> Fetch() override;

  private:
    std::shared_ptr<Rook::Sheet::RSDAsset> sheetData;
};

class SimpleRemoteConfig : public IRemoteConfig {
  public:
    explicit SimpleRemoteConfig(IConfig& repository) : repository(&repository) {}
    std::shared_ptr<IConfigValue> GetValue(const std::string& param) const override {
        return repository->GetValue(param);
    }
    engine::Task<> Fetch() override;

  private:
    IConfig* repository;
};

}  // namespace Rook::Configs
