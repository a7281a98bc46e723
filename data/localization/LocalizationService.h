#pragma once
// The localization service: text ids to the texts of the current language, from a
// spreadsheet-data asset whose sheets hold LocalizationData rows (one column per language).
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/localization/ILocalizationService.h"
#include "data/sheet/RSDAsset.h"
#include "engine/reflect/Describe.h"

namespace Rook::Localization {

struct LocalizationData {
    std::string Id;
    std::string English;
    std::string Vietnamese;
    std::string Indonesian;
    std::string Spanish;
    std::string Russian;
    std::string Chinese;
    std::string Portuguese;
    std::string Thai;
    std::string Afrikaans;
    std::string Korean;

    std::string ToString() const {
        return "Id: " + Id + ", English: " + English + ", Vietnamese: " + Vietnamese;
    }

    TB_RECORD(LocalizationData, "Rook.Localization") {
        type.Field("Id", &LocalizationData::Id)
            .Field("English", &LocalizationData::English)
            .Field("Vietnamese", &LocalizationData::Vietnamese)
            .Field("Indonesian", &LocalizationData::Indonesian)
            .Field("Spanish", &LocalizationData::Spanish)
            .Field("Russian", &LocalizationData::Russian)
            .Field("Chinese", &LocalizationData::Chinese)
            .Field("Portuguese", &LocalizationData::Portuguese)
            .Field("Thai", &LocalizationData::Thai)
            .Field("Afrikaans", &LocalizationData::Afrikaans)
            .Field("Korean", &LocalizationData::Korean);
    }
};

// "English", "Unknown".
const char* LanguageName(engine::SystemLanguage language);

// Replaces "{0}", "{1}", ... by the parameters in order; "{{" and "}}" give one brace. Never
// throws: a placeholder that is malformed, carries a format or names no parameter stays literal.
std::string FormatText(std::string_view format, const std::vector<std::string>& parameters);

class LocalizationService : public ILocalizationService {
  public:
    // Builds the tables from every sheet of the asset. A repeated id keeps its first text and a
    // row without an id is skipped, both logged.
    explicit LocalizationService(const Rook::Sheet::RSDAsset& sheet);

    engine::SystemLanguage CurrentLanguage() const override { return current_; }
    void Register(ILocalizable* localizable) override;
    void Unregister(ILocalizable* localizable) override;
    void SetLanguage(engine::SystemLanguage language) override;
    bool SupportLanguage(engine::SystemLanguage language) const override;
    void ApplyCurrentLanguage() override { SetLanguage(current_); }
    std::string GetLocalizedString(std::string_view id) override;
    std::string GetLocalizedString(std::string_view id,
                                   const std::vector<std::string>& parameters) override;
    void ClearListeners() override { listeners_.clear(); }

    std::string GetLocalizedString(std::string_view id, engine::SystemLanguage language);
    std::string GetLocalizedString(std::string_view id, engine::SystemLanguage language,
                                   const std::vector<std::string>& parameters);

  private:
    using Table = std::unordered_map<std::string, std::string>;
    const Table* TableOf(engine::SystemLanguage language) const;

    engine::SystemLanguage current_ = engine::SystemLanguage::English;
    std::vector<ILocalizable*> listeners_;
    std::map<engine::SystemLanguage, Table> lookup_;
};

}  // namespace Rook::Localization
