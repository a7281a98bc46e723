/*
 * Keeps the preferences in one process-wide map and moves them to and from prefs.json. The public
 * calls other than Reset go through Ensure, which loads the file on first use or when the data
 * directory has changed, so no caller has to load anything first. Load passes the file's text to
 * Parse, and how that ends decides the unreadable flag that Save obeys. Setters and deletes change
 * memory only; nothing reaches the disk until Save. There is no locking, so calls must not run at
 * the same time on several threads.
 */
#include "engine/device/Prefs.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/reflect/Json.h"

namespace engine {

namespace {
const ResetWithEngine kResetPrefs(&Prefs::Reset);
}  // namespace

namespace {

using nlohmann::json;
using reflect::FailAt;
using reflect::JsonPath;
namespace fs = std::filesystem;

using Entry = std::variant<std::int32_t, float, std::string>;

struct PrefsState {
    // True once Load has run, even if it failed, so a bad file is read and logged once and not at
    // each call.
    bool loaded = false;
    // The file is there but could not be read: it is never written over in this run.
    bool unreadable = false;
    // The directory the entries were read from; Ensure compares it with the current one, and Save
    // writes back to it.
    std::string dir;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, Entry, std::less<>> entries;
};

PrefsState& P() {
    static PrefsState state;
    return state;
}

std::string PathIn(const std::string& dir) {
    return (fs::path(dir) / "prefs.json").string();
}

// Checks the document strictly and builds a separate map, which Load takes over only when the
// whole file is valid. One bad entry therefore leaves the store empty, never half filled.
std::map<std::string, Entry, std::less<>> Parse(const json& doc) {
    std::map<std::string, Entry, std::less<>> out;
    JsonPath path;
    if (!doc.is_object())
        FailAt(path, "a preferences object {\"version\": 1, \"entries\": {...}}", &doc);
    reflect::CheckKeys(doc, {"version", "entries"}, path);
    // The version may be absent, but when it is present it must be the integer 1.
    if (const json* v = reflect::OptionalMember(doc, "version")) {
        JsonPath::Scope s(path, "version");
        if (!v->is_number_integer() || v->get<std::int64_t>() != 1)
            FailAt(path, "version 1", v);
    }
    const json& entries = reflect::Member(doc, "entries", path);
    JsonPath::Scope s(path, "entries");
    if (!entries.is_object())
        FailAt(path, "an object of entries", &entries);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Each Scope adds its name to the path while it lives, so an error names the exact entry
        // and member.
        JsonPath::Scope e(path, it.key());
        const json& entry = *it;
        // An entry has exactly one member, whose name is its type: {"int": 3} passes, {"int": 3,
        // "float": 1.5} does not.
        if (!entry.is_object() || entry.size() != 1)
            FailAt(path, "one of {\"int\": n}, {\"float\": x}, {\"string\": \"text\"}", &entry);
        auto member = entry.begin();
        JsonPath::Scope m(path, member.key());
        const json& v = *member;
        if (member.key() == "int") {
            // The parser stores non-negative numbers as unsigned, so they are compared as
            // unsigned. Read as a signed 64-bit number, 18446744073709551615 would turn into -1
            // and pass the range test.
            if (!v.is_number_integer() ||
                (v.is_number_unsigned()
                     ? v.get<std::uint64_t>() >
                           static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                     : !std::in_range<std::int32_t>(v.get<std::int64_t>())))
                FailAt(path, "a 32-bit integer", &v);
            out.emplace(it.key(), static_cast<std::int32_t>(v.get<std::int64_t>()));
        } else if (member.key() == "float") {
            // Whole numbers are accepted too, so {"float": 2} reads as 2.0. The range is tested as
            // a double, before the cast: 1e39 is refused.
            if (!v.is_number() ||
                std::fabs(v.get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
                FailAt(path, "a number in the float range", &v);
            out.emplace(it.key(), static_cast<float>(v.get<double>()));
        } else if (member.key() == "string") {
            if (!v.is_string())
                FailAt(path, "a text", &v);
            out.emplace(it.key(), v.get<std::string>());
        } else {
            FailAt(path, "one of the members int, float, string");
        }
    }
    return out;
}

// The whole file, or none with `error` set (the system's reason).
std::optional<std::string> ReadFile(const std::string& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        // A short read means the end of the file or an error, and ferror tells them apart below. A
        // file of exactly 16384 bytes takes a second read that returns 0.
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        text.append(buffer, n);
        if (n < sizeof buffer)
            break;
    }
    const bool failed = std::ferror(f) != 0;
    // Taken before fclose, which may change errno.
    const int err = errno;
    std::fclose(f);
    if (failed) {
        error = std::strerror(err);
        return std::nullopt;
    }
    return text;
}

// `file` + ".corrupt", or the first of ".corrupt.1", ".corrupt.2", ... that is free, so that no
// file kept aside is ever written over.
std::string AsideName(const std::string& file) {
    std::string aside = file + ".corrupt";
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name. With
    // .corrupt and .corrupt.1 present, the loop tries both and returns .corrupt.2.
    for (int n = 1; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            break;
        aside = fmt::format("{}.corrupt.{}", file, n);
    }
    return aside;
}

// Replaces the whole state with what the directory holds. A missing file is the normal first run
// and is not logged; every other failure logs one error and leaves the entries empty.
void Load(const std::string& dir) {
    auto& p = P();
    p.loaded = true;
    p.unreadable = false;
    p.dir = dir;
    p.entries.clear();
    std::string file = PathIn(dir);
    std::error_code ec;
    const auto status = fs::status(file, ec);
    // Tested before ec, because status also sets ec for a missing file, which is no error here.
    if (status.type() == fs::file_type::not_found)
        return;
    std::string why;
    std::optional<std::string> text;
    if (ec) {
        why = ec.message();
    } else if (!fs::is_regular_file(status)) {
        why = "it is not a file";
    } else {
        text = ReadFile(file, why);
    }
    if (!text) {
        // An I/O error, not a corrupt file: the file stays where it is, untouched.
        p.unreadable = true;
        Log::Error(fmt::format(
            "{}: cannot be read ({}); it is left as it is and the preferences start empty", file,
            why));
        return;
    }
    std::string error;
    try {
        json doc = ParseJsonDom(*text, file);
        p.entries = Parse(doc);
        return;
    } catch (const JsonError& e) {
        error = e.malformed() ? fmt::format("{}: $: expected valid JSON", file)
                              : fmt::format("{}: {}", file, e.what());
    } catch (const json::exception&) {
        error = fmt::format("{}: $: expected valid JSON", file);
    }
    // The text was read but is not valid preferences. Moving it away keeps its content and frees
    // the name, so a later Save can write a new file.
    std::string aside = AsideName(file);
    fs::rename(file, aside, ec);
    if (ec) {
        // The bad file still holds the name, so Save must be kept from replacing it.
        p.unreadable = true;
        Log::Error(fmt::format("{}; it cannot be kept aside ({}), so it is left as it is and the "
                               "preferences start empty",
                               error, ec.message()));
        return;
    }
    Log::Error(fmt::format("{}; it is kept as {} and the preferences start empty", error, aside));
}

// Returns the state for the current data directory. The reference is to a static object and stays
// valid, but a later call may reload its contents.
PrefsState& Ensure() {
    auto& p = P();
    const std::string& dir = Application::persistentDataPath();
    if (!p.loaded || p.dir != dir)
        Load(dir);
    return p;
}

// Gives the double nearest to the float's shortest decimal form, so the file shows 0.1 and not
// 0.10000000149011612. Casting it back to float in Parse gives the same value.
double ShortFloat(float f) {
    std::string s = fmt::format("{}", f);
    return std::strtod(s.c_str(), nullptr);
}

// The order matters: fsync only covers what fflush has already passed to the system. The chain
// stops at the first failure, so errno still belongs to that step.
bool WriteAll(std::FILE* f, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
           ::fsync(::fileno(f)) == 0;
}

}  // namespace

bool Prefs::HasKey(std::string_view key) {
    auto& p = Ensure();
    return p.entries.find(key) != p.entries.end();
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    auto& p = Ensure();
    auto it = p.entries.find(key);
    if (it == p.entries.end())
        return defaultValue;
    // The stored type must match exactly; nothing is converted, so a key set with SetFloat reads
    // here as the default.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto& p = Ensure();
    auto it = p.entries.find(key);
    if (it == p.entries.end())
        return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto& p = Ensure();
    auto it = p.entries.find(key);
    if (it == p.entries.end())
        return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
    // Replaces an existing entry together with its type, so an int key can become a text.
    Ensure().entries.insert_or_assign(std::string(key), value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Ensure().entries.insert_or_assign(std::string(key), value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Ensure().entries.insert_or_assign(std::string(key), std::string(value));
}

void Prefs::DeleteKey(std::string_view key) {
    auto& p = Ensure();
    if (auto it = p.entries.find(key); it != p.entries.end())
        p.entries.erase(it);
}

void Prefs::DeleteAll() {
    Ensure().entries.clear();
}

// Writes all entries to a temporary file and renames it over the old one, so a failure on the way
// leaves the old file as it was.
bool Prefs::Save() {
    auto& p = Ensure();
    if (p.unreadable) {
        Log::ErrorFormat(
            "Prefs: {} could not be read, so it is not written over; the preferences of this "
            "run are not saved",
            PathIn(p.dir));
        return false;
    }
    json entries = json::object();
    for (const auto& [key, value] : p.entries) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            // The nested braces make an object with one member, {"int": 5}, the form Parse
            // expects.
            entries[key] = {{"int", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            entries[key] = {{"float", ShortFloat(*f)}};
        } else {
            entries[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    json doc = {{"version", 1}, {"entries", std::move(entries)}};
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // the default handler would throw.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::string file = PathIn(p.dir);
    std::string temp = file + ".tmp";
    std::error_code ec;
    // The result is not checked here: if the folder is missing, the fopen below fails and reports
    // it.
    fs::create_directories(p.dir, ec);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        Log::ErrorFormat("Prefs: cannot write {}: {}", temp, std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(f, text);
    int err = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        // Done only after the data is flushed and the file closed. Both names are in the same
        // folder, so the rename stays within one file system.
        fs::rename(temp, file, ec);
        if (ec) {
            ok = false;
            err = ec.value();
        }
    }
    if (!ok) {
        fs::remove(temp, ec);
        Log::ErrorFormat("Prefs: cannot write {}: {}", file, std::strerror(err));
    }
    return ok;
}

std::string Prefs::FilePath() {
    return PathIn(Ensure().dir);
}

// Drops unsaved changes without writing them. Clearing the unreadable flag lets the next load
// judge the file afresh.
void Prefs::Reset() {
    auto& p = P();
    p.loaded = false;
    p.unreadable = false;
    p.dir.clear();
    p.entries.clear();
}

}  // namespace engine
