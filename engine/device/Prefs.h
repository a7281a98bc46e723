#pragma once
// The device's preference store: integers, floats and texts by key.
//
// Kept in one JSON file, <Application::persistentDataPath()>/prefs.json, read on first use and
// written by Save (atomically: a temporary file is written and flushed, then renamed over the
// old one). A value of another type than the one asked for reads as the default. A corrupt file
// is logged (one error naming the file, the JSON path and what was expected), kept aside as
// prefs.json.corrupt (or .corrupt.1, .corrupt.2, ... when that name is taken: no file kept aside
// is written over), and the store starts empty. A file that cannot be read (access refused,
// a folder in its place) is an I/O error: it is logged, left where it is, the store starts
// empty, and Save refuses to write over it for the rest of the run.
//
// The store belongs to the data directory it was read from: when persistentDataPath changes,
// the next use reads the new directory's file (unsaved changes are dropped).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
  public:
    static bool HasKey(std::string_view key);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file; false (and logged) when it cannot be written.
    [[nodiscard]] static bool Save();

    // The file the store uses now.
    static std::string FilePath();
    // Forgets what is in memory; the next use reads the file again (a restart, for tests).
    static void Reset();
};

}  // namespace engine
