/*
 * Turns spreadsheet JSON into typed record tables and answers lookups on them. Text comes either
 * from the cached string, read at initialisation, or from a fetch whose answer is cached, read or
 * both. Reading first maps each usable record class to a sheet name, then hands the descriptions
 * and text to the serializer, whose tables replace the old ones. The typed getters in the header
 * go through the lookups here, which compare the class before the getters cast untyped records.
 * Until a serializer is set, reading is refused.
 */
#include "data/sheet/RSDAsset.h"

#include <nlohmann/json.hpp>

#include "data/sheet/RSDFetch.h"
#include "engine/json/Json.h"

namespace Rook::Sheet {

// The serializer must be stored before the cached text is read, since DeserializeData refuses to
// run without one. With no cached text this returns false, yet the owner and serializer stay set
// for a later pull.
bool RSDAsset::Init(engine::Component* parent, std::shared_ptr<IRSDSerializer> serializer) {
    _parent = parent;
    if (!serializer) {
        engine::Log::Info(
            "[RSDAsset] Init : Initializing default RSD serializer 'RSDSerializerDefaultLit'");
        serializer = std::make_shared<RSDSerializerDefaultLit>();
    }
    _serializer = std::move(serializer);
    return DeserializeData(_cachedJsonData);
}

std::string RSDAsset::RequestData() const {
    std::string out;
    for (const auto& d : _sheets) {
        if (!out.empty())
            out += ",";
        out += d.SheetName + (d.MajorDimension == Dimension::Columns ? ":Columns" : ":Rows");
    }
    return out;
}

std::string RSDAsset::RequestURL() const {
    // No owner is passed, because the request is only used to build the address and is never
    // fetched.
    return RSDFetchRequest::Create(_serverURL, _spreadsheetId, RequestData(), nullptr)
        ->ConstructFetchSheetURL();
}

bool RSDAsset::PullData(std::function<void(bool)> onCompleted) {
    return PullData(false, true, std::move(onCompleted));
}

bool RSDAsset::PullDataAndCache(std::function<void(bool)> onCompleted) {
    return PullData(true, false, std::move(onCompleted));
}

bool RSDAsset::PullData(bool cache, bool deserialize, std::function<void(bool)> onCompleted) {
    engine::Log::Info(fmt::format("[RSDAsset] PullData : {0}, {1}", cache ? "Cache" : "Do not cache",
                                  deserialize ? "Deserialize" : "Do not deserialize"));
    auto request = RSDFetchRequest::Create(_serverURL, _spreadsheetId, RequestData(), _parent);
    engine::Ref<RSDAsset> self(this);
    return request->Fetch([self, cache, deserialize, onCompleted = std::move(onCompleted)](
                              bool success, const std::string& text) {
        bool ok = success;
        if (ok) {
            bool object = false;
            try {
                // Parsed only to check the shape. A JsonError leaves `object` false, so malformed
                // text and a non-object root both end as a failed pull.
                object = engine::ParseJson(text, "spreadsheet answer").IsObject();
            } catch (const engine::JsonError&) {
            }
            if (!object) {
                engine::Log::Error("[RSDAsset] PullData : the answer is not a JSON object");
                ok = false;
            }
        }
        if (ok && self) {
            if (cache)
                self->_cachedJsonData = text;
            if (deserialize)
                self->DeserializeData(text);
        }
        // `ok` covers the fetch and the shape check; the result of DeserializeData is not part of
        // it.
        if (onCompleted)
            onCompleted(ok);
    });
}

// Empty text returns false and leaves the earlier tables in place. True means the serializer ran;
// problems with single sheets are only logged.
bool RSDAsset::DeserializeData(std::string_view data) {
    if (data.empty())
        return false;
    if (!_serializer) {
        engine::Log::Warning("[RSDAsset] DeserializeData : _serialized is null");
        return false;
    }
    _sheetTypeLookup.clear();
    for (const auto& d : _sheets) {
        const auto* type = engine::reflect::Registry::Find(d.TargetClass);
        if (type == nullptr || !type->CanCreate()) {
            engine::Log::Error("Error    " + d.SheetName + " " + d.TargetClass);
            continue;
        }
        bool known = false;
        for (const auto& [t, _] : _sheetTypeLookup)
            known = known || t == type;
        // The first sheet described for a class wins: if sheets A and B both hold class T, a
        // lookup by T alone goes to A, and B must be asked for by name.
        if (!known)
            _sheetTypeLookup.emplace_back(type, d.SheetName);
    }
    // `_sheets` is passed as mutable because RSDSerializerDefaultLit writes FieldNames into it.
    // Records that callers still share outlive the replaced tables.
    _cachedData = _serializer->Deserialize(_sheets, data);
    return true;
}

// The result points into `_sheetTypeLookup`, so it holds only until the next DeserializeData.
const std::string* RSDAsset::SheetNameOf(const engine::reflect::TypeInfo& type) const {
    for (const auto& [t, name] : _sheetTypeLookup) {
        if (t == &type)
            return &name;
    }
    return nullptr;
}

const SheetRows* RSDAsset::Rows(std::string_view sheetName, const engine::reflect::TypeInfo* type,
                                bool log) const {
    if (_cachedData.empty())
        return nullptr;
    auto it = _cachedData.find(sheetName);
    if (it == _cachedData.end()) {
        if (log)
            engine::Log::Error(fmt::format(
                "[RSDAsset] GetSheet : Cannot to find '{0}' in cached data ...", sheetName));
        return nullptr;
    }
    // `log` silences only the missing-sheet message; a class mismatch is logged regardless.
    if (it->second.type() != type) {
        // A static cast to the wrong class would be undefined: refuse it.
        engine::Log::Error(fmt::format("[RSDAsset] sheet '{}' holds {} records, not {}", sheetName,
                                       it->second.type()->fullName(), type->fullName()));
        return nullptr;
    }
    return &it->second;
}

std::shared_ptr<void> RSDAsset::Lookup(std::string_view sheetName, std::string_view id,
                                       const engine::reflect::TypeInfo* type,
                                       const std::string& suffix) const {
    auto it = _cachedData.find(sheetName);
    if (it == _cachedData.end()) {
        engine::Log::Warning(
            fmt::format("[RSDAsset] GetFromSheet : Cannot to find '{0}' in cached data ...{1}",
                        sheetName, suffix));
        return nullptr;
    }
    if (it->second.type() != type) {
        engine::Log::Error(fmt::format("[RSDAsset] sheet '{}' holds {} records, not {}", sheetName,
                                       it->second.type()->fullName(), type->fullName()));
        return nullptr;
    }
    auto record = it->second.Find(id);
    if (!record)
        engine::Log::Warning(fmt::format(
            "[RSDAsset] GetFromSheet : Cannot to find '{0}' in 'sheet' ...{1}", id, suffix));
    return record;
}

}  // namespace Rook::Sheet
