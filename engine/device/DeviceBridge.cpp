/*
 * Answers questions about the machine: a stored device id, the region from the locale environment,
 * memory size and processor count. The id is read from a file in the persistent data path and made
 * anew when no valid one is there. Memory and processor queries look first at overrides shared
 * with SetMachineForTesting, then ask the system.
 */
#include "engine/device/DeviceBridge.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::optional<std::int32_t>& MemoryOverride() {
    static std::optional<std::int32_t> value;
    return value;
}
std::optional<std::int32_t>& ProcessorOverride() {
    static std::optional<std::int32_t> value;
    return value;
}

// Accepts exactly the form NewDeviceId makes: 32 hexadecimal digits, with letters in lower case.
// The casts matter because the character functions are undefined for negative char values.
bool IsDeviceId(const std::string& text) {
    if (text.size() != 32)
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string NewDeviceId() {
    std::random_device device;
    std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Each draw supplies one digit from its low four bits.
    for (int i = 0; i < 32; ++i)
        id.push_back(kHex[generator() & 0xF]);
    return id;
}

}  // namespace

std::string DeviceBridge::DeviceId() {
    namespace fs = std::filesystem;
    static std::string runOnlyId;
    const fs::path path = fs::path(Application::persistentDataPath()) / "device-id";
    {
        std::ifstream in(path);
        std::string text;
        if (in && std::getline(in, text) && IsDeviceId(text))
            return text;
        // A missing or empty file has put the stream in a failed state by now, so only a line that
        // was read and rejected is reported.
        if (in)
            Log::Warning("The stored device id is not valid; a new one is made");
    }
    std::string id = NewDeviceId();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // The id is written beside its final place and renamed only after a successful flush, so a
    // failed write does not leave a partial id under the real name.
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out)
            ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec)
        fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        Log::Error("The device id cannot be stored in " + path.parent_path().string() +
                   "; it lasts for this run only");
        // The first id that could not be stored is kept, so later calls that also fail return the
        // same one.
        if (runOnlyId.empty())
            runOnlyId = id;
        return runOnlyId;
    }
    return id;
}

// Gives "US" for "en_US.UTF-8", and none for "C" or for "es_419", whose region is not two letters.
std::optional<std::string> DeviceBridge::RegionOfLocale(const std::string& locale) {
    // language[_REGION][.codeset][@modifier]
    const auto underscore = locale.find('_');
    if (underscore == std::string::npos)
        return std::nullopt;
    std::string region;
    for (std::size_t i = underscore + 1; i < locale.size(); ++i) {
        const char c = locale[i];
        if (c == '.' || c == '@')
            break;
        region.push_back(c);
    }
    if (region.size() != 2 || !std::isalpha(static_cast<unsigned char>(region[0])) ||
        !std::isalpha(static_cast<unsigned char>(region[1])))
        return std::nullopt;
    for (char& c : region)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

std::optional<std::string> DeviceBridge::RegionCode() {
    // The first variable that is set and not empty decides, even if it names no region: with
    // LC_ALL=C, LANG is not consulted.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return RegionOfLocale(value);
    }
    return std::nullopt;
}

std::int32_t DeviceBridge::SystemMemoryMb() {
    if (MemoryOverride())
        return *MemoryOverride();
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kib = 0;
    std::string unit;
    // Reads a name, a number and a unit at a time. The value is in KiB, so 16384000 gives 16000
    // MB; if the entry is not reached the result is 0.
    while (in >> key >> kib >> unit) {
        if (key == "MemTotal:")
            return static_cast<std::int32_t>(kib / 1024);
    }
    return 0;
}

std::int32_t DeviceBridge::ProcessorCount() {
    if (ProcessorOverride())
        return *ProcessorOverride();
    const unsigned n = std::thread::hardware_concurrency();
    // The library reports 0 when the count is unknown; callers then get 1.
    return n == 0 ? 1 : static_cast<std::int32_t>(n);
}

// Passing none for a value removes its override, so the real machine is queried again.
void DeviceBridge::SetMachineForTesting(std::optional<std::int32_t> memoryMb,
                                        std::optional<std::int32_t> processors) {
    MemoryOverride() = memoryMb;
    ProcessorOverride() = processors;
}

}  // namespace engine
