/*
 * Loads the texts of a sheet asset into one id-to-text table per language and answers lookups in
 * the current language. The constructor is the one place that fills the tables; afterwards they
 * are only read. A lookup picks the table by language, then the id, and turns each kind of miss
 * into a marker text. A language change is stored first and then told to the listeners, which can
 * therefore ask for their texts from inside that call.
 */
#include "data/localization/LocalizationService.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Rook::Localization {

using engine::SystemLanguage;

namespace {

// A name without a language gives nullopt, which makes the constructor skip it instead of opening
// a table under a wrong key.
std::optional<SystemLanguage> ParseLanguage(std::string_view name) {
    if (name == "English")
        return SystemLanguage::English;
    if (name == "Unknown")
        return SystemLanguage::Unknown;
    return std::nullopt;
}

void NoLanguage(SystemLanguage language) {
    engine::Log::Error(std::string("Localization sheet does not contain language ") +
                       LanguageName(language));
}

}  // namespace

const char* LanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

std::string FormatText(std::string_view format, const std::vector<std::string>& parameters) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested first, so "{{{0}}}" with the parameter "a" gives "{a}".
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        // "{digits}" naming a parameter; anything else stays as written.
        std::size_t j = i + 1;
        std::size_t index = 0;
        bool ok = j < format.size() && format[j] >= '0' && format[j] <= '9';
        while (ok && j < format.size() && format[j] >= '0' && format[j] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[j] - '0');
            // Stops before a long run of digits can overflow: with 2 parameters "{12}" reaches
            // index 12, fails here, and its brace is written as it stands.
            if (index > parameters.size())
                ok = false;
            ++j;
        }
        ok = ok && j < format.size() && format[j] == '}' && index < parameters.size();
        if (!ok) {
            // Only the brace is written and the scan goes on behind it, so "{x{0}" with "a" gives
            // "{xa".
            out.push_back(c);
            continue;
        }
        out += parameters[index];
        // j is at the closing brace. The inserted text is not scanned again, so a parameter
        // holding "{1}" stays literal.
        i = j;
    }
    return out;
}

LocalizationService::LocalizationService(const Rook::Sheet::RSDAsset& sheet) {
    const std::vector<std::string> languages{"English"};
    const auto sheets = sheet.GetAllSheets<LocalizationData>();
    const auto& type = engine::reflect::TypeOf<LocalizationData>();
    for (const auto& name : languages) {
        const auto language = ParseLanguage(name);
        if (!language)
            continue;
        // Makes the table even when no row follows, so English counts as supported and the
        // fallback in GetLocalizedString has a table to read.
        Table& table = lookup_[*language];
        // The language name doubles as the field name. Without such a field the ids are still
        // stored, with empty texts.
        const engine::reflect::FieldInfo* column = type.FindField(name);
        std::size_t rows = 0;
        for (const auto& rowsOfSheet : sheets)
            rows += rowsOfSheet.size();
        table.reserve(table.size() + rows);
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            for (const auto& row : sheets[s]) {
                if (row->Id.empty()) {
                    engine::Log::Warning(fmt::format(
                        "LocalizationService: a row of sheet {} has no Id and is skipped",
                        sheet.SheetDescriptions()[s].SheetName));
                    continue;
                }
                std::string text;
                if (column != nullptr) {
                    engine::reflect::Value cell = column->Get(row.get());
                    if (auto* t = cell.As<std::string>())
                        text = std::move(*t);
                }
                // emplace leaves an existing entry alone. The sheets share one table, so an id
                // repeated in another sheet is caught as well.
                if (!table.emplace(row->Id, std::move(text)).second)
                    engine::Log::Warning(fmt::format(
                        "LocalizationService: id {} repeated in sheet {}; the first is kept",
                        row->Id, sheet.SheetDescriptions()[s].SheetName));
            }
        }
    }
}

void LocalizationService::Register(ILocalizable* localizable) {
    if (localizable == nullptr)
        return;
    // Added before the call, so a listener that unregisters from inside OnLocalizing is found.
    // Registering twice means two calls per language change.
    listeners_.push_back(localizable);
    localizable->OnLocalizing(current_);
}

void LocalizationService::Unregister(ILocalizable* localizable) {
    auto it = std::find(listeners_.begin(), listeners_.end(), localizable);
    if (it != listeners_.end())
        listeners_.erase(it);
}

void LocalizationService::SetLanguage(SystemLanguage language) {
    current_ = language;
    // Listeners may register or unregister while being called; the copy keeps the loop valid. One
    // removed during the pass is still called in it, so it has to live until the end.
    const auto snapshot = listeners_;
    for (ILocalizable* l : snapshot)
        l->OnLocalizing(language);
}

bool LocalizationService::SupportLanguage(SystemLanguage language) const {
    return lookup_.count(language) != 0;
}

const LocalizationService::Table* LocalizationService::TableOf(SystemLanguage language) const {
    auto it = lookup_.find(language);
    return it == lookup_.end() ? nullptr : &it->second;
}

std::string LocalizationService::GetLocalizedString(std::string_view id) {
    if (TableOf(current_) == nullptr) {
        NoLanguage(current_);
        return GetLocalizedString(id, SystemLanguage::English);
    }
    return GetLocalizedString(id, current_);
}

std::string LocalizationService::GetLocalizedString(std::string_view id, SystemLanguage language) {
    const Table* table = TableOf(language);
    if (table == nullptr) {
        NoLanguage(language);
        return std::string("No Support ") + LanguageName(language);
    }
    auto it = table->find(std::string(id));
    if (it == table->end())
        return fmt::format("Missing {} {}", id, LanguageName(language));
    if (it->second.empty())
        return fmt::format("Missing Text {} {}", id, LanguageName(language));
    return it->second;
}

std::string LocalizationService::GetLocalizedString(std::string_view id,
                                                    const std::vector<std::string>& parameters) {
    if (TableOf(current_) == nullptr) {
        NoLanguage(current_);
        return GetLocalizedString(id, SystemLanguage::English, parameters);
    }
    return GetLocalizedString(id, current_, parameters);
}

std::string LocalizationService::GetLocalizedString(std::string_view id, SystemLanguage language,
                                                    const std::vector<std::string>& parameters) {
    // Same steps as the form without parameters, with other marker words; the markers are returned
    // as they are, without FormatText.
    const Table* table = TableOf(language);
    if (table == nullptr) {
        NoLanguage(language);
        return std::string("Not Support ") + LanguageName(language);
    }
    auto it = table->find(std::string(id));
    if (it == table->end())
        return fmt::format("Id Missing {} {}", id, LanguageName(language));
    if (it->second.empty())
        return fmt::format("{} Missing {}", id, LanguageName(language));
    return FormatText(it->second, parameters);
}

}  // namespace Rook::Localization
