#pragma once
// A spreadsheet-data asset: sheet descriptions and the cached JSON text of the sheets. Init
// with a reader turns every described sheet into a table from row id to record; game code then
// asks for all records of a class, one record by id, or the records of every sheet. Records are
// made once per reading and shared by everybody who asks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "data/sheet/RSD.h"
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace Rook::Sheet {

class RSDAsset : public engine::DataAsset {
  public:
    RSDAsset() = default;

    // Stores the owner and the reader (RSDSerializerDefaultLit when none, logged), then reads
    // the cached text.
    bool Init(engine::Component* parent, std::shared_ptr<IRSDSerializer> serializer);
    bool DeserializeData(std::string_view data);

    // Pulls the sheets from the spreadsheet service (see RSDFetch.h): PullData reads the answer
    // without keeping it, PullDataAndCache keeps it as the cached text without reading it. An
    // answer that is not a JSON object changes nothing and reports failure. The non-blocking
    // form (the asset was given a live owner by Init) answers false at once and reports through
    // `onCompleted`.
    bool PullData(std::function<void(bool)> onCompleted);
    bool PullDataAndCache(std::function<void(bool)> onCompleted);
    bool PullData(bool cache, bool deserialize, std::function<void(bool)> onCompleted);
    // The getSheets address for this asset's server, spreadsheet and request data.
    std::string RequestURL() const;
    // "Sheet:Rows,Other:Columns", one entry per sheet description.
    std::string RequestData() const;
    void SetServer(std::string serverURL, std::string spreadsheetId) {
        _serverURL = std::move(serverURL);
        _spreadsheetId = std::move(spreadsheetId);
    }

    const std::string& CachedJsonData() const { return _cachedJsonData; }
    void SetCachedJsonData(std::string text) { _cachedJsonData = std::move(text); }
    const std::vector<RSDSheetDesc>& SheetDescriptions() const { return _sheets; }
    void SetSheetDescriptions(std::vector<RSDSheetDesc> sheets) { _sheets = std::move(sheets); }
    engine::Component* parent() const { return _parent; }

    template <typename T>
    std::vector<std::shared_ptr<T>> GetSheet() const {
        if (_cachedData.empty())
            return {};
        const std::string* name = SheetNameOf(engine::reflect::TypeOf<T>());
        if (name == nullptr) {
            engine::Log::Error(fmt::format("[RSDAsset] GetSheet : no type '{0}' in cached data ...",
                                           engine::reflect::TypeOf<T>().fullName()));
            return {};
        }
        return GetSheet<T>(*name);
    }

    template <typename T>
    std::vector<std::shared_ptr<T>> GetSheet(std::string_view sheetName) const {
        std::vector<std::shared_ptr<T>> out;
        const SheetRows* rows = Rows(sheetName, &engine::reflect::TypeOf<T>(), true);
        if (rows == nullptr)
            return out;
        out.reserve(rows->size());
        for (const auto& r : rows->records())
            out.push_back(std::static_pointer_cast<T>(r));
        return out;
    }

    template <typename T>
    std::shared_ptr<T> GetFromSheet(std::string_view id) const {
        if (_cachedData.empty())
            return nullptr;
        const auto& type = engine::reflect::TypeOf<T>();
        const std::string* name = SheetNameOf(type);
        if (name == nullptr) {
            engine::Log::Error(fmt::format(
                "[RSDAsset] GetFromSheet : no type '{0}' in cached data ...", type.fullName()));
            return nullptr;
        }
        return std::static_pointer_cast<T>(Lookup(*name, id, &type, type.fullName()));
    }

    template <typename T>
    std::shared_ptr<T> GetFromSheet(std::string_view sheetName, std::string_view id) const {
        if (_cachedData.empty())
            return nullptr;
        return std::static_pointer_cast<T>(
            Lookup(sheetName, id, &engine::reflect::TypeOf<T>(), std::string()));
    }

    template <typename T>
    std::shared_ptr<T> GetFromSheet(int index) const {
        auto all = GetSheet<T>();
        if (index < 0 || static_cast<std::size_t>(index) >= all.size())
            return nullptr;
        return all[static_cast<std::size_t>(index)];
    }

    template <typename T>
    std::vector<std::vector<std::shared_ptr<T>>> GetAllSheets() const {
        std::vector<std::vector<std::shared_ptr<T>>> out;
        for (const auto& d : _sheets)
            out.push_back(GetSheet<T>(d.SheetName));
        return out;
    }
    template <typename T>
    std::vector<std::vector<std::shared_ptr<T>>> GetAllSheetsList() const {
        return GetAllSheets<T>();
    }

    template <typename T>
    std::vector<std::string> GetFieldNames() const {
        for (const auto& d : _sheets) {
            if (engine::reflect::Registry::Find(d.TargetClass) == &engine::reflect::TypeOf<T>())
                return d.FieldNames;
        }
        return {};
    }

  private:
    const std::string* SheetNameOf(const engine::reflect::TypeInfo& type) const;
    // The named sheet's rows when they hold records of `type`; logs when `log`.
    const SheetRows* Rows(std::string_view sheetName, const engine::reflect::TypeInfo* type,
                          bool log) const;
    std::shared_ptr<void> Lookup(std::string_view sheetName, std::string_view id,
                                 const engine::reflect::TypeInfo* type,
                                 const std::string& suffix) const;

    std::string _serverURL;
    std::string _spreadsheetId;
    std::string _idLookupFileName = "SheetIds";
    std::vector<RSDSheetDesc> _sheets;
    std::string _cachedJsonData;

    engine::Component* _parent = nullptr;
    std::shared_ptr<IRSDSerializer> _serializer;
    std::vector<std::pair<const engine::reflect::TypeInfo*, std::string>> _sheetTypeLookup;
    SheetData _cachedData;

  public:
    TB_REFLECT(RSDAsset, "Rook.Sheet", engine::DataAsset) {
        type.Field("_serverURL", &RSDAsset::_serverURL)
            .Field("_spreadsheetId", &RSDAsset::_spreadsheetId)
            .Field("_idLookupFileName", &RSDAsset::_idLookupFileName)
            .Field("_sheets", &RSDAsset::_sheets)
            .Field("_cachedJsonData", &RSDAsset::_cachedJsonData);
    }
};

}  // namespace Rook::Sheet
