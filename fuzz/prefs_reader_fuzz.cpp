// libFuzzer target for the preference store: the bytes are prefs.json in a fresh data folder.
// Whatever they hold, the store reads them (or sets a corrupt file aside and starts empty)
// without a crash, and what it then holds saves and reads back to the same values.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/device/Prefs.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "trickbox-fuzz-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return folder;
}

// The keys the dictionary and the seeds use, and one that no file has.
const std::vector<std::string> kKeys{"music", "sound", "level", "name", "ratio", "", "\xc3\xa9",
                                     "missing"};

struct Seen {
    bool has;
    std::int32_t i;
    float f;
    std::string s;
    bool operator==(const Seen& o) const {
        return has == o.has && i == o.i && s == o.s &&
               (f == o.f || (std::isnan(f) && std::isnan(o.f)));
    }
};

std::vector<Seen> Read() {
    std::vector<Seen> out;
    for (const auto& k : kKeys) {
        out.push_back({engine::Prefs::HasKey(k), engine::Prefs::GetInt(k, -7),
                       engine::Prefs::GetFloat(k, -7.5f), engine::Prefs::GetString(k, "none")});
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string& folder = Folder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::Application::SetPersistentDataPath(folder);
    {
        std::ofstream out(folder + "/prefs.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Prefs::Reset();
    const std::vector<Seen> first = Read();
    if (!engine::Prefs::Save())
        std::abort();
    engine::Prefs::Reset();
    if (Read() != first)
        std::abort();
    engine::Prefs::Reset();
    return 0;
}
