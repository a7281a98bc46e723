/*
 * Keeps one mounted catalogue and turns its entries into shared assets, reading their files on
 * demand. A load by address finds the entry, picks the loader registered for its type and hands
 * that loader a LoadContext, through which it can load further assets, so loads nest. Kinds must
 * be registered before a mount, because parsing the catalogue refuses types it does not know. A
 * generation number, raised by mounts and unmounts, lets a load in progress notice that its
 * catalogue has been replaced.
 */
#include "engine/content/AssetDatabase.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "engine/content/ContentLoaders.h"
#include "engine/content/Sprite.h"
#include "engine/json/Json.h"
#include "engine/reflect/Json.h"

namespace engine::content {

using nlohmann::json;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Built on first use, so a kind registered during static initialisation already finds the built-in
// ones in place.
std::map<std::string, AssetLoader, std::less<>>& Kinds() {
    static std::map<std::string, AssetLoader, std::less<>> kinds = [] {
        std::map<std::string, AssetLoader, std::less<>> k;
        k["template"] = &LoadTemplateAsset;
        k["scene"] = nullptr;  // loaded by SceneManager, not as an asset
        k["data"] = &LoadDataAsset;
        k["text"] = &LoadTextAsset;
        k["sprite"] = &LoadSpriteAsset;
        k["atlas"] = &LoadAtlasAsset;
        return k;
    }();
    return kinds;
}

struct DatabaseState {
    bool mounted = false;
    std::string root;
    Catalog catalog;
    // This and loading run parallel to the catalogue's entries and are indexed by
    // CatalogEntry::index, so whoever replaces the catalogue must resize both. The weak pointers
    // let an asset die with its last outside holder.
    std::vector<std::weak_ptr<Asset>> loaded;
    std::vector<bool> loading;
    std::uint64_t generation = 1;
};

DatabaseState& D() {
    static DatabaseState state;
    return state;
}

const Catalog& EmptyCatalog() {
    static const Catalog empty = *Catalog::Parse(json{{"assets", json::array()}}, "", nullptr);
    return empty;
}

}  // namespace

void RegisterAssetKind(std::string type, AssetLoader loader) {
    Kinds()[std::move(type)] = std::move(loader);
}

bool IsAssetKind(std::string_view type) {
    return Kinds().find(type) != Kinds().end();
}

// The map's order makes the list alphabetical: with the built-in kinds alone, "atlas, data, scene,
// sprite, template, text".
std::string AssetKindNames() {
    std::string out;
    for (const auto& [name, loader] : Kinds()) {
        if (!out.empty())
            out += ", ";
        out += name;
    }
    return out;
}

// Null covers both an unknown type and one registered without a loader, such as scene; IsAssetKind
// tells them apart. The pointer stays valid while more kinds are registered, since map nodes do
// not move.
const AssetLoader* FindAssetLoader(std::string_view type) {
    auto it = Kinds().find(type);
    if (it == Kinds().end() || !it->second)
        return nullptr;
    return &it->second;
}

// Plain system calls: a file stream's set-up (its locale and buffer) cost more than reading the
// small files content is made of.
std::string ReadFileText(const std::string& path) {
    // Non-blocking, so that a FIFO put where a file should be is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw ContentError(fmt::format("{}: cannot read the file", path));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        throw ContentError(fmt::format("{}: cannot read the file", path));
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > kMaxFileBytes)
        throw ContentError(
            fmt::format("{}: the file is larger than {} bytes", path, kMaxFileBytes));
    // The buffer is sized once, from fstat. If the file shrinks meanwhile, read returns 0, the
    // loop ends short of the size and the check after it throws; bytes appended meanwhile are not
    // read.
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (done != text.size())
        throw ContentError(fmt::format("{}: cannot read the file", path));
    return text;
}

json ParseJsonText(std::string_view text, const std::string& label) {
    try {
        return ParseJsonDom(text, label);
    } catch (const JsonError& e) {
        if (e.numberOutOfRange())
            throw ContentError(
                fmt::format("{}: $: expected valid JSON (a number is out of range)", label));
        throw ContentError(
            fmt::format("{}: $: expected valid JSON (syntax error at line {}, "
                        "column {})",
                        label, e.line(), e.column()));
    }
}

std::string LoadContext::ReadText() const {
    return ReadFileText(filePath_);
}

std::string LoadContext::ReadBeside(std::string_view relative) const {
    std::filesystem::path dir = std::filesystem::path(filePath_).parent_path();
    return ReadFileText((dir / std::string(relative)).string());
}

json LoadContext::ParseJson() const {
    return ParseJsonText(ReadText(), filePath_);
}

std::shared_ptr<Asset> LoadContext::LoadAddress(std::string_view address) const {
    return AssetDatabase::LoadAddress(address);
}

bool AssetDatabase::Mount(const std::string& root, std::string* error) {
    Unmount();
    std::string label = (std::filesystem::path(root) / "catalog.json").string();
    try {
        json j = ParseJsonText(ReadFileText(label), label);
        std::string why;
        auto catalog = Catalog::Parse(j, label, &why);
        if (!catalog) {
            if (error != nullptr)
                *error = why;
            return false;
        }
        auto& d = D();
        d.catalog = std::move(*catalog);
        d.root = root;
        d.loaded.assign(d.catalog.entries().size(), {});
        d.loading.assign(d.catalog.entries().size(), false);
        d.mounted = true;
        // Unmount above has already raised the number once, so starting from 1 a successful mount
        // ends at 3 and a failed one at 2.
        ++d.generation;
        return true;
    } catch (const ContentError& e) {
        if (error != nullptr)
            *error = e.what();
        return false;
    }
}

void AssetDatabase::Unmount() {
    auto& d = D();
    d.mounted = false;
    d.root.clear();
    d.catalog = EmptyCatalog();
    d.loaded.clear();
    d.loading.clear();
    ++d.generation;
}

bool AssetDatabase::IsMounted() {
    return D().mounted;
}

const Catalog& AssetDatabase::catalog() {
    return D().mounted ? D().catalog : EmptyCatalog();
}

const std::string& AssetDatabase::root() {
    return D().root;
}

std::uint64_t AssetDatabase::generation() {
    return D().generation;
}

std::string AssetDatabase::FilePath(const CatalogEntry& entry) {
    // The path is tidied as text, without touching the disk: root "./content" and file "ui/a.json"
    // give "content/ui/a.json".
    return (std::filesystem::path(D().root) / entry.file).lexically_normal().string();
}

std::shared_ptr<Asset> AssetDatabase::LoadEntry(const CatalogEntry& entry) {
    auto& d = D();
    // Entries are recognised by their place in memory, so a copy of an entry, or one from another
    // catalogue, is refused even if its key matches. The bounds test must come before the
    // indexing.
    if (!d.mounted || entry.index >= d.loaded.size() || &d.catalog.entries()[entry.index] != &entry)
        throw ContentError(fmt::format("unknown address {}", reflect::Quote(entry.key())));
    if (auto existing = d.loaded[entry.index].lock())
        return existing;
    const AssetLoader* loader = FindAssetLoader(entry.type);
    if (loader == nullptr)
        throw ContentError(fmt::format("{} is a {} and cannot be loaded as an asset",
                                       reflect::Quote(entry.key()), entry.type));
    // The flag is set only while the loader runs. If A's file refers to B and B's to A, the second
    // request for A finds no finished asset and the flag set, and throws instead of recursing
    // without end.
    if (d.loading[entry.index])
        throw ContentError(fmt::format("{} refers back to itself through its asset references",
                                       reflect::Quote(entry.key())));
    std::string file = FilePath(entry);
    d.loading[entry.index] = true;
    // A loader may cause an unmount or a new mount, after which entry may dangle and the flags
    // belong to another catalogue. So the code after the loader names the local file string in its
    // messages and touches the flags only while the generation is unchanged.
    std::uint64_t generation = d.generation;
    std::shared_ptr<Asset> asset;
    try {
        LoadContext context(entry, file);
        asset = (*loader)(context);
    } catch (const reflect::JsonReadError& e) {
        if (generation == d.generation)
            d.loading[entry.index] = false;
        // Only a JsonReadError needs the file's name added; a ContentError goes through the
        // handler below unchanged.
        throw ContentError(fmt::format("{}: {}", file, e.what()));
    } catch (...) {
        if (generation == d.generation)
            d.loading[entry.index] = false;
        throw;
    }
    if (generation != d.generation)
        throw ContentError(fmt::format("{}: the content was unmounted while loading", file));
    d.loading[entry.index] = false;
    if (!asset)
        throw ContentError(fmt::format("{}: the loader gave no asset", file));
    asset->SetKey(entry.key());
    if (asset->name().empty())
        asset->SetName(entry.key());
    d.loaded[entry.index] = asset;
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::LoadAddress(std::string_view address) {
    const Catalog& catalog = AssetDatabase::catalog();
    // The whole text is tried first. This cannot hide a sprite, since Catalog::Parse refuses
    // addresses with brackets.
    if (const CatalogEntry* entry = catalog.FindAddress(address))
        return LoadEntry(*entry);
    // "atlas[sprite]": a sprite of an atlas.
    std::size_t open = address.find('[');
    // Needs a non-empty atlas name, a non-empty sprite name and a final ]. For "ui[ok]", open is 2
    // and the size 6, so the atlas is "ui" and the sprite the 6 - 2 - 2 = 2 characters "ok"; "a[]"
    // fails because 3 is not greater than 3.
    if (open != std::string_view::npos && open > 0 && address.size() > open + 2 &&
        address.back() == ']') {
        std::string_view atlasKey = address.substr(0, open);
        std::string_view spriteName = address.substr(open + 1, address.size() - open - 2);
        const CatalogEntry* entry = catalog.FindAddress(atlasKey);
        if (entry != nullptr && spriteName.find_first_of("[]") == std::string_view::npos) {
            auto asset = LoadEntry(*entry);
            auto* atlas = dynamic_cast<SpriteAtlas*>(asset.get());
            if (atlas == nullptr)
                throw ContentError(
                    fmt::format("address {} names a sprite of {}, which is a {}, not an atlas",
                                reflect::Quote(address), reflect::Quote(atlasKey), entry->type));
            auto sprite = atlas->GetSprite(spriteName);
            if (!sprite)
                throw ContentError(fmt::format("address {}: atlas {} has no sprite {}",
                                               reflect::Quote(address), reflect::Quote(atlasKey),
                                               reflect::Quote(spriteName)));
            return sprite;
        }
    }
    throw ContentError(fmt::format("unknown address {}", reflect::Quote(address)));
}

std::string AssetTypeName(const Object& asset) {
    const reflect::TypeInfo* t = reflect::Registry::Of(asset);
    return t != nullptr ? t->name() : std::string("asset");
}

}  // namespace engine::content
