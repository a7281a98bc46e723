// libFuzzer target for the content catalogue: the bytes are catalog.json of a fresh content
// folder, mounted as the game mounts it. Either one error and nothing mounted, or a catalogue in
// which every address and resource name finds its own entry and every file stays inside the
// content folder; never a crash, a leak or undefined behaviour.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Catalog.h"
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (fs::temp_directory_path() / "trickbox-fuzz-catalog-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static engine::Engine engine;
    namespace content = engine::content;
    const std::string& root = Folder();
    {
        std::ofstream out(root + "/catalog.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    const bool mounted = content::AssetDatabase::Mount(root, &error);
    if (mounted != error.empty())
        std::abort();  // a failure says why; a success says nothing
    if (!mounted) {
        if (content::AssetDatabase::IsMounted() ||
            !content::AssetDatabase::catalog().entries().empty())
            std::abort();
        return 0;
    }
    const fs::path base = fs::path(root).lexically_normal();
    for (const auto& entry : content::AssetDatabase::catalog().entries()) {
        const auto& catalog = content::AssetDatabase::catalog();
        if (!entry.address.empty()) {
            const auto* found = catalog.FindAddress(entry.address);
            if (found == nullptr || found->index != entry.index)
                std::abort();
        }
        if (!entry.resource.empty()) {
            const auto* found = catalog.FindResource(entry.resource);
            if (found == nullptr || found->index != entry.index)
                std::abort();
        }
        if (entry.key().empty() || !content::Catalog::IsSafeRelativePath(entry.file))
            std::abort();
        const fs::path file = fs::path(content::AssetDatabase::FilePath(entry));
        const auto rel = file.lexically_relative(base);
        if (rel.empty() || *rel.begin() == "..")
            std::abort();
    }
    content::AssetDatabase::Unmount();
    return 0;
}
