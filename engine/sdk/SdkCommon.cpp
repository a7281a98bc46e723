/*
 * Provides what the simulated services share: delayed actions on the main-thread queue, a call
 * log, file helpers and a repeatable random source. A log record is built once, then written to
 * the mirror file, kept in memory, or both, as MirrorTo last decided.
 */
#include "engine/sdk/SdkCommon.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/async/MainThreadQueue.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::sdk {

namespace {

bool MakeParentFolder(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    // The error code decides, because create_directories also returns false when the folder
    // already exists.
    return !ec;
}

}  // namespace

void PostAfterFrames(int frames, std::function<void()> action) {
    if (!action)
        return;
    // Zero and negative counts act like 1. A count of 3 posts three times in all, each queued step
    // posting the next, and the last post carries the action itself.
    if (frames <= 1) {
        MainThreadQueue::Post(std::move(action));
        return;
    }
    MainThreadQueue::Post([frames, action = std::move(action)]() mutable {
        PostAfterFrames(frames - 1, std::move(action));
    });
}

void PostAfterRealtime(double seconds, std::function<void()> action) {
    if (!action)
        return;
    MainThreadQueue::PostAfterRealtime(seconds, std::move(action));
}

std::string MaskSecret(std::string_view secret) {
    if (secret.empty())
        return "(none)";
    // Only the length shows: "abcd" gives "***(4)".
    return fmt::format("***({})", secret.size());
}

void CallLog::Record(std::string_view call, Json fields) {
    Json record = Json::object();
    record["call"] = std::string(call);
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items())
            record[key] = value;
    }
    if (!path_.empty()) {
        Json line = Json::object();
        line["frame"] = Time::frameCount();
        for (auto& [key, value] : record.items())
            line[key] = value;
        std::ofstream out(path_, std::ios::app);
        // The replace handler substitutes invalid UTF-8, where the default one would throw.
        if (out)
            out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        // Warns once per MirrorTo call, so an unwritable path does not flood the log.
        if (!out && !warned_) {
            warned_ = true;
            Log::Warning(fmt::format("Service log {} cannot be written", path_));
        }
    }
    if (keep_)
        calls_.push_back(std::move(record));
}

std::vector<Json> CallLog::CallsNamed(std::string_view call) const {
    std::vector<Json> named;
    for (const auto& c : calls_) {
        if (c["call"] == call)
            named.push_back(c);
    }
    return named;
}

std::size_t CallLog::Count(std::string_view call) const {
    std::size_t n = 0;
    for (const auto& c : calls_)
        n += c["call"] == call ? 1 : 0;
    return n;
}

void CallLog::MirrorTo(std::string path, bool keepInMemory) {
    path_ = std::move(path);
    // An empty path ends mirroring and forces keeping in memory, so records always have somewhere
    // to go.
    keep_ = keepInMemory || path_.empty();
    warned_ = false;
    if (!path_.empty())
        MakeParentFolder(path_);
}

std::string DataFile(std::string_view name) {
    return (std::filesystem::path(Application::persistentDataPath()) / std::string(name)).string();
}

bool WriteFileAtomically(const std::string& path, std::string_view text) {
    if (!MakeParentFolder(path)) {
        Log::Warning(fmt::format("Cannot make the folder of {}", path));
        return false;
    }
    // Same folder as the target, so the rename stays within one file system and readers never meet
    // a half-written file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        // Tested after the flush, so it covers a failed open, write or flush; the existing target
        // is still untouched here.
        if (!out) {
            Log::Warning(fmt::format("Cannot write {}", temp));
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Warning(fmt::format("Cannot replace {}: {}", path, ec.message()));
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets a failure flag on the output stream only, so it returns an empty string
    // rather than nullopt.
    if (in.bad())
        return std::nullopt;
    return text.str();
}

double Chance::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // Keeps the top 53 bits, a double's precision, and scales them into [0, 1); the largest result
    // is 1 - 2^-53.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

bool Chance::Roll(double p) {
    // The certain cases draw no number, so they leave the sequence for later rolls unchanged.
    if (p <= 0.0)
        return false;
    if (p >= 1.0)
        return true;
    return Next() < p;
}

}  // namespace engine::sdk
