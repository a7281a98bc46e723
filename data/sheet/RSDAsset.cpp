#include "data/sheet/RSDAsset.h"

namespace Rook::Sheet {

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
        if (!known)
            _sheetTypeLookup.emplace_back(type, d.SheetName);
    }
    _cachedData = _serializer->Deserialize(_sheets, data);
    return true;
}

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
