/*
 * Checks the catalogue's JSON and builds the list of entries with two indexes over it, by address
 * and by resource name. Parse stops at the first problem: helpers throw with the current JSON
 * path, and Parse turns that into an error text and an empty result, so a partly read catalogue is
 * not handed out. The indexes store positions in the list, not pointers, so they stay right when
 * the list grows or the catalogue is moved.
 */
#include "engine/content/Catalog.h"

#include <fmt/format.h>

#include "engine/content/AssetKinds.h"
#include "engine/reflect/Json.h"

namespace engine::content {

using nlohmann::json;
using reflect::FailAt;
using reflect::JsonPath;

namespace {

// A missing member gives an empty text, but one that is present and empty is refused. Callers can
// therefore take empty to mean that the key was left out.
std::string KeyText(const json& entry, std::string_view key, JsonPath& path) {
    const json* j = reflect::OptionalMember(entry, key);
    if (j == nullptr)
        return {};
    JsonPath::Scope s(path, key);
    if (!j->is_string() || j->get_ref<const std::string&>().empty())
        FailAt(path, "a non-empty text", j);
    return j->get<std::string>();
}

}  // namespace

bool Catalog::IsSafeRelativePath(std::string_view file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos ||
        file.find(':') != std::string_view::npos || file.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The <= matters for a trailing slash: with "ui/", start becomes 3, equal to the size, so the
    // empty last part is still seen and refused.
    while (start <= file.size()) {
        std::size_t slash = file.find('/', start);
        std::string_view part = file.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Whole parts are compared, so "a/../b" is refused while "..a/b" passes.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

std::optional<Catalog> Catalog::Parse(const json& j, const std::string& label, std::string* error) {
    Catalog out;
    JsonPath path;
    try {
        if (!j.is_object())
            FailAt(path, "a catalogue object {\"assets\": [...]}", &j);
        reflect::CheckKeys(j, {"assets"}, path);
        const json& assets = reflect::Member(j, "assets", path);
        JsonPath::Scope a(path, "assets");
        if (!assets.is_array())
            FailAt(path, "a list of assets", &assets);
        for (std::size_t i = 0; i < assets.size(); ++i) {
            JsonPath::Scope s(path, i);
            const json& e = assets[i];
            if (!e.is_object())
                FailAt(path, "an asset {\"address\", \"resource\", \"type\", \"file\"}", &e);
            reflect::CheckKeys(e, {"address", "resource", "type", "file"}, path);
            CatalogEntry entry;
            // The position the entry will have once pushed at the end of this pass. AssetDatabase
            // uses it to index its own per-entry lists, so entries must not be reordered or
            // skipped afterwards.
            entry.index = out.entries_.size();
            entry.address = KeyText(e, "address", path);
            entry.resource = KeyText(e, "resource", path);
            if (entry.address.empty() && entry.resource.empty())
                FailAt(path, "an \"address\" or a \"resource\" name");
            // Brackets are kept free so that AssetDatabase::LoadAddress can split "atlas[sprite]"
            // without ambiguity.
            if (entry.address.find_first_of("[]") != std::string::npos) {
                JsonPath::Scope k(path, "address");
                FailAt(path, "an address without [ or ] (they name sprites of atlases)",
                       &e.at("address"));
            }
            {
                const json& type = reflect::Member(e, "type", path);
                JsonPath::Scope t(path, "type");
                if (!type.is_string() || !IsAssetKind(type.get_ref<const std::string&>()))
                    FailAt(path, fmt::format("an asset type ({})", AssetKindNames()), &type);
                entry.type = type.get<std::string>();
            }
            if (entry.type == "scene" && entry.address.empty())
                FailAt(path, "an \"address\" for the scene (its name)");
            {
                const json& file = reflect::Member(e, "file", path);
                JsonPath::Scope f(path, "file");
                if (!file.is_string() || !IsSafeRelativePath(file.get_ref<const std::string&>()))
                    FailAt(path, "a relative file name inside the content folder", &file);
                entry.file = file.get<std::string>();
            }
            if (!entry.address.empty()) {
                // emplace leaves an existing key alone and returns false, which reveals the
                // duplicate. Addresses and resource names have separate maps, so one text may
                // serve once as each.
                if (!out.byAddress_.emplace(entry.address, entry.index).second) {
                    JsonPath::Scope k(path, "address");
                    FailAt(path, "an address no other asset has", &e.at("address"));
                }
            }
            if (!entry.resource.empty()) {
                if (!out.byResource_.emplace(entry.resource, entry.index).second) {
                    JsonPath::Scope k(path, "resource");
                    FailAt(path, "a resource name no other asset has", &e.at("resource"));
                }
            }
            out.entries_.push_back(std::move(entry));
        }
    } catch (const reflect::JsonReadError& err) {
        if (error != nullptr)
            *error = fmt::format("{}: {}", label, err.what());
        return std::nullopt;
    }
    return out;
}

// Gives a pointer into the catalogue's own list, or null. Pass it on as it is, since
// AssetDatabase::LoadEntry refuses a copy, and do not keep it past the next mount or unmount.
const CatalogEntry* Catalog::FindAddress(std::string_view address) const {
    auto it = byAddress_.find(address);
    return it == byAddress_.end() ? nullptr : &entries_[it->second];
}

const CatalogEntry* Catalog::FindResource(std::string_view name) const {
    auto it = byResource_.find(name);
    return it == byResource_.end() ? nullptr : &entries_[it->second];
}

}  // namespace engine::content
