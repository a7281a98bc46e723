// libFuzzer target for the service settings: the bytes are a settings file. Whatever it holds,
// the stand-ins get settings they can run with: every fill rate from 0 to 1, every latency and
// duration 0 or more, and a field the file gives wrongly keeps its default. Never a crash or
// undefined behaviour.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/sdk/SdkSettings.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// The path is chosen once per process, and each input then overwrites the same file.
const std::string& File() {
    static const std::string file = [] {
        std::string pattern =
            (fs::temp_directory_path() / "trickbox-fuzz-settings-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so the file name is added after it has
        // succeeded.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern + "/services.json";
    }();
    return file;
}

// Both ends count: 0 and 1 pass, 1.01 does not. The finite test turns away NaN and the infinities.
bool Fraction(double v) {
    return std::isfinite(v) && v >= 0.0 && v <= 1.0;
}

// The upper bound is included, so a setting held at exactly max passes.
bool Duration(double v, double max) {
    return std::isfinite(v) && v >= 0.0 && v <= max;
}

// When the file holds `key` under `section` as a whole number in the int range, the setting
// must be that number; otherwise it keeps the default.
bool IntegerKept(const engine::sdk::Json& doc, const char* section, const char* sub,
                 const char* key, int value, int defaultValue, int min) {
    const engine::sdk::Json* at = &doc;
    // Walks down as many as three keys and skips the null ones, so a shallower path is given by
    // passing nullptr: "mediation", "initLatencyFrames", nullptr ends two levels down.
    for (const char* k : {section, sub, key}) {
        if (k == nullptr)
            continue;
        // The path breaks off here, so the file says nothing about this setting and the default
        // must stand.
        if (!at->is_object() || !at->contains(k))
            return value == defaultValue;
        // The key is known to be there by now, which matters because [] on a const Json must not
        // be given a missing key.
        at = &(*at)[k];
    }
    // Unsigned has to be tested first, since is_number_integer is true for unsigned numbers as
    // well. Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass for a
    // number in range.
    if (at->is_number_unsigned()) {
        const auto u = at->get<std::uint64_t>();
        // 2147483647 must be kept and 2147483648 must give the default. min plays no part, because
        // callers pass 0 or less and an unsigned number cannot be below that.
        return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? value == static_cast<int>(u)
                   : value == defaultValue;
    }
    // Parsed numbers that get this far are negative. With min 0, -5 must give the default; with
    // the lowest int as min, -5 must be kept.
    if (at->is_number_integer()) {
        const auto i = at->get<std::int64_t>();
        return i >= min && i <= std::numeric_limits<int>::max() ? value == static_cast<int>(i)
                                                                : value == defaultValue;
    }
    // Anything else, such as a string, null or 5.0, is not a whole number in the file's own terms.
    return value == defaultValue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    {
        // The inner scope closes the stream, so the bytes are written out before Load opens the
        // file. Truncating keeps the tail of a longer earlier input out of this one.
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto s = engine::sdk::SdkSettings::Load(File());
    const auto& m = s.mediation;
    if (!Fraction(m.bannerFill) || !Fraction(m.interstitialFill) || !Fraction(m.rewardedFill))
        std::abort();
    if (!Duration(m.showSeconds, 3600.0) || !Duration(m.rewardedRetrySeconds, 86400.0) ||
        !Duration(s.notifications.pollSeconds, 86400.0))
        std::abort();
    if (m.initLatencyFrames < 0 || m.loadLatencyFrames < 0 ||
        s.remoteConfig.fetchLatencyFrames < 0 || s.remoteConfig.activateLatencyFrames < 0 ||
        s.remoteConfig.setDefaultsLatencyFrames < 0 ||
        s.notifications.permissionLatencyFrames < 0)
        std::abort();
    // With exceptions turned off, bad text gives a discarded value instead of throwing. The exact
    // checks below are then skipped, while the range checks above have already run for every
    // input.
    const auto doc = engine::sdk::Json::parse(fuzz::InputText(data, size), nullptr, false);
    if (!doc.is_discarded() && doc.is_object()) {
        const engine::sdk::MediationSettings defaults;
        const struct {
            const char* error;
            int value;
            int defaultValue;
        } codes[] = {{"noFill", m.noFill.code, defaults.noFill.code},
                     {"noInternet", m.noInternet.code, defaults.noInternet.code},
                     {"notInitialized", m.notInitialized.code, defaults.notInitialized.code}};
        for (const auto& c : codes) {
            const engine::sdk::Json* errors = nullptr;
            if (doc.contains("mediation") && doc["mediation"].is_object() &&
                doc["mediation"].contains("errors") && doc["mediation"]["errors"].is_object())
                errors = &doc["mediation"]["errors"];
            // Without an object for this error there is no code to compare, so the entry is passed
            // over.
            if (errors == nullptr || !errors->contains(c.error) ||
                !(*errors)[c.error].is_object())
                continue;
            // The walk starts at the error's own object, so the path is the single key "code".
            // Codes may be negative, hence the lowest int as min.
            if (!IntegerKept((*errors)[c.error], "code", nullptr, nullptr, c.value,
                             c.defaultValue, std::numeric_limits<int>::min()))
                std::abort();
        }
        // A latency has min 0, so -1 in the file must leave the default in place.
        if (!IntegerKept(doc, "mediation", "initLatencyFrames", nullptr, m.initLatencyFrames,
                         defaults.initLatencyFrames, 0))
            std::abort();
    }
    return 0;
}
