/*
 * Settles the content folder by probing for catalog.json: a folder given outright is the sole one
 * tried, otherwise the candidates go in order. FindContentRoot picks the catalogue that counts,
 * Unreadable tests it by reading a byte, and CannotRead words the failure. The result carries
 * either a folder or an error.
 */
#include "engine/host/ContentRoot.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine::host {

namespace {

namespace fs = std::filesystem;

// Why the catalogue of `folder` cannot be read, or nothing when it can.
std::optional<std::string> Unreadable(const fs::path& catalog) {
    std::error_code ec;
    const auto status = fs::status(catalog, ec);
    if (status.type() == fs::file_type::not_found)
        return "there is no such file";
    if (ec)
        return ec.message();
    if (!fs::is_regular_file(status))
        return "it is not a file";
    std::FILE* f = std::fopen(catalog.c_str(), "rb");
    if (f == nullptr)
        return std::string(std::strerror(errno));
    char byte = 0;
    // An empty file also reads zero bytes, so ferror tells a read error from the end of the file.
    const bool failed = std::fread(&byte, 1, 1, f) == 0 && std::ferror(f) != 0;
    // Kept before fclose, which may change errno.
    const int err = errno;
    std::fclose(f);
    if (failed)
        return std::string(std::strerror(err));
    return std::nullopt;
}

std::string CannotRead(const fs::path& catalog, const std::string& why) {
    return fmt::format("the content cannot be read: {}: {}", catalog.string(), why);
}

}  // namespace

ContentRoot FindContentRoot(const std::string& given, const std::vector<std::string>& candidates) {
    ContentRoot out;
    if (!given.empty()) {
        const fs::path catalog = fs::path(given) / "catalog.json";
        if (auto why = Unreadable(catalog))
            out.error = CannotRead(catalog, *why);
        else
            out.folder = given;
        return out;
    }
    for (const auto& dir : candidates) {
        const fs::path catalog = fs::path(dir) / "catalog.json";
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as present and ends the
        // search with an error.
        if (fs::symlink_status(catalog, ec).type() == fs::file_type::not_found)
            continue;
        if (auto why = Unreadable(catalog))
            out.error = CannotRead(catalog, *why);
        else
            out.folder = dir;
        return out;
    }
    out.error = "no content folder with a catalog.json found (give one with --content DIR)";
    return out;
}

}  // namespace engine::host
