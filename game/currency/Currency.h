#pragma once
// The game's soft currency: the record of one currency, the repository that holds the records
// by type, and the consumer through which the screens earn and pay while a short notice tells
// the player what happened.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/stats/ResourceValue.h"
#include "engine/async/Task.h"
#include "engine/core/Exception.h"
#include "engine/reflect/Describe.h"

namespace Game {

enum class CurrencyType : std::int32_t { Brain = 0 };
TB_ENUM(CurrencyType, Brain);

// The name of the game's one currency record.
inline constexpr const char* kBrainCurrencyName = "Brain";

// An amount between 0 and a maximum; TotalAmount (rounded up) is what screens show, what the
// save stores and what every "enough" test compares with.
class Currency : public Rook::Stats::ResourceValue {
  public:
    Currency(std::string name, CurrencyType type, float maxValue)
        : ResourceValue(maxValue), name_(std::move(name)), type_(type) {}
    const std::string& Name() const { return name_; }
    CurrencyType Type() const { return type_; }

  private:
    std::string name_;
    CurrencyType type_;
};

// A currency type the repository holds no record of, or a second record for a type it has.
class CurrencyException : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

class CurrencyRepository {
  public:
    CurrencyRepository() = default;

    // Stores the record under its type; a second record of a type already present is refused
    // with CurrencyException and the first one stays.
    void AddCurrency(std::shared_ptr<Currency> currency);
    // CurrencyException for a type without a record.
    Currency& GetCurrency(CurrencyType type) const;
    bool HasCurrencyType(CurrencyType type) const { return currencies_.count(type) > 0; }
    const std::string& GetCurrencyName(CurrencyType type) const { return GetCurrency(type).Name(); }
    std::vector<CurrencyType> CurrencyTypes() const;
    std::vector<std::shared_ptr<Currency>> Currencies() const;

    void SetAmount(CurrencyType type, float amount);
    void AddAmount(CurrencyType type, float amount, bool invokeEvent);
    void SubstractAmount(CurrencyType type, float amount);
    // Tracked forms: the change with listeners told; when the amount is above 0, an information
    // line and the "srccur" / "sinkcur" message (type, amount, location, product id).
    void AddAmount(CurrencyType type, float amount, const std::string& location,
                   const std::string& productId);
    void SubstractAmount(CurrencyType type, float amount, const std::string& location,
                         const std::string& productId);
    // The amount is at most the whole-number total.
    bool HasEnough(CurrencyType type, float amount) const;

  private:
    std::map<CurrencyType, std::shared_ptr<Currency>> currencies_;
};

// How the consumer tells the player: a short notice that hides by itself, or a notice with an
// OK button. The game's form goes through the dialog manager; tests record the texts.
class ICurrencyNotices {
  public:
    virtual ~ICurrencyNotices() = default;
    // A plain (not once-only) auto-hiding notice with this text; false when none was shown.
    virtual bool ShowAutoHide(const std::string& text) = 0;
    // An OK notice without a title with this content text; false when none was shown.
    virtual bool ShowOkNoTitle(const std::string& text) = 0;
};

class ICurrencyConsumer {
  public:
    virtual ~ICurrencyConsumer() = default;
    virtual engine::Task<> Source(CurrencyType type, float amount) = 0;
    virtual engine::Task<bool> Sink(CurrencyType type, float amount) = 0;
    virtual engine::Task<bool> HasEnough(CurrencyType type, float amount) = 0;
};

// Accessing the currency in the running game: every operation does its work inside the call
// and completes at once. Neither the repository nor the notices are owned.
class LocalCurrencyConsumer : public ICurrencyConsumer {
  public:
    LocalCurrencyConsumer(CurrencyRepository* repository, ICurrencyNotices* notices)
        : repository_(repository), notices_(notices) {}

    // The "EarnBrain" notice first, then the amount added (listeners told).
    engine::Task<> Source(CurrencyType type, float amount) override;
    // Enough: the "ConsumeBrain" notice, the amount taken, true. Too little: the OK notice
    // "NotEnoughCurrency" with the currency's name, an error line, nothing taken, false.
    engine::Task<bool> Sink(CurrencyType type, float amount) override;
    engine::Task<bool> HasEnough(CurrencyType type, float amount) override;

  private:
    CurrencyRepository* repository_;
    ICurrencyNotices* notices_;
};

// An amount as the currency texts print it ("50", "12.5").
std::string AmountText(float amount);

}  // namespace Game
