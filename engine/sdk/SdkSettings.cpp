/*
 * Turns a JSON settings file into an SdkSettings value. Load reads and parses the file, then
 * FromJson walks it section by section with Reader objects, which write a field only when its kind
 * and range fit. The struct starts out holding its defaults, so a missing or refused field keeps
 * its value and reading goes on. Errors go to the log and not to the caller. One process-wide
 * copy, replaced by SetCurrent and read through Current, holds the settings in use.
 */
#include "engine/sdk/SdkSettings.h"

#include <filesystem>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine::sdk {

namespace {

// A whole number as a signed 64-bit value; none for anything else, and for an unsigned number
// beyond the signed range (which would otherwise wrap round to a negative one).
std::optional<std::int64_t> WholeNumber(const Json& v) {
    // The library counts an unsigned number as an integer too, so this test must come first;
    // otherwise a value above the signed maximum would reach the signed read below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    // A number written with a fraction or exponent, such as 30.0 or 3e1, is stored as floating
    // point and ends here, even when its value is whole.
    return std::nullopt;
}

// Reads fields of one JSON object, reporting each mismatch once with its path.
class Reader {
  public:
    // Holds a reference to the JSON and a view of the source name, so both must outlive the
    // reader; the path is its own copy.
    Reader(const Json& json, std::string_view source, std::string path)
        : json_(json), source_(source), path_(std::move(path)) {}

    // Opens the nested object under `key`. When there is none, the reader covers an empty object,
    // so callers read its fields without a check and each keeps its default.
    Reader Child(const char* key) const {
        // Static because the returned reader still refers to it after this call has ended.
        static const Json kEmpty = Json::object();
        std::string path = path_ + "/" + key;
        auto it = json_.is_object() ? json_.find(key) : json_.end();
        if (it == json_.end() || it->is_null())
            return Reader(kEmpty, source_, path);
        // With "appOpen": 5 this logs one error for /appOpen; the fields inside then count as
        // missing and add no errors of their own.
        if (!it->is_object()) {
            Fail(path, "an object");
            return Reader(kEmpty, source_, path);
        }
        return Reader(*it, source_, path);
    }

    // Writes `out` only on a match; on a mismatch or a missing key the caller's value stays, which
    // is how defaults survive.
    void Text(const char* key, std::string& out) const {
        if (const Json* v = Find(key)) {
            if (v->is_string()) {
                out = v->get<std::string>();
            } else {
                Fail(Path(key), "a text");
            }
        }
    }

    void Flag(const char* key, bool& out) const {
        if (const Json* v = Find(key)) {
            if (v->is_boolean()) {
                out = v->get<bool>();
            } else {
                Fail(Path(key), "true or false");
            }
        }
    }

    // The range is checked in 64 bits before narrowing, so 3000000000 is refused instead of
    // wrapping to a negative int.
    void Integer(const char* key, int& out, int min = std::numeric_limits<int>::min()) const {
        if (const Json* v = Find(key)) {
            const auto n = WholeNumber(*v);
            if (n && *n >= min && *n <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(*n);
            } else {
                Fail(Path(key), min == 0 ? "a whole number of 0 or more" : "a whole number");
            }
        }
    }

    void Unsigned(const char* key, std::uint64_t& out) const {
        if (const Json* v = Find(key)) {
            // Parsed text stores values of 0 or more as unsigned; the second test admits a signed
            // number from JSON built in code.
            if (v->is_number_unsigned() ||
                (v->is_number_integer() && v->get<std::int64_t>() >= 0)) {
                out = v->get<std::uint64_t>();
            } else {
                Fail(Path(key), "a whole number of 0 or more");
            }
        }
    }

    void Number(const char* key, double& out, double min, double max) const {
        if (const Json* v = Find(key)) {
            // The kind is tested first because get<double> throws on a non-number. Both bounds are
            // allowed, and a value outside is refused, not clamped: with 0 to 1, a fill of 1.5
            // leaves the default.
            if (v->is_number() && v->get<double>() >= min && v->get<double>() <= max) {
                out = v->get<double>();
            } else {
                Fail(Path(key), fmt::format("a number from {} to {}", min, max));
            }
        }
    }

    // A number, or null for none.
    void OptionalNumber(const char* key, std::optional<double>& out) const {
        if (!json_.is_object())
            return;
        // Does not go through Find, which treats null as missing: here a missing key keeps the
        // default, while null clears it.
        auto it = json_.find(key);
        if (it == json_.end())
            return;
        if (it->is_null()) {
            out.reset();
        } else if (it->is_number()) {
            out = it->get<double>();
        } else {
            Fail(Path(key), "a number or null");
        }
    }

    // Follows the same three cases as OptionalNumber, but takes only whole numbers that fit an
    // int, so 7.5 is reported and the old value stays.
    void OptionalInteger(const char* key, std::optional<int>& out) const {
        if (!json_.is_object())
            return;
        auto it = json_.find(key);
        if (it == json_.end())
            return;
        if (it->is_null()) {
            out.reset();
        } else if (const auto n = WholeNumber(*it);
                   n && *n >= std::numeric_limits<int>::min() &&
                   *n <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(*n);
        } else {
            Fail(Path(key), "a whole number or null");
        }
    }

    void Texts(const char* key, std::vector<std::string>& out) const {
        if (const Json* v = Find(key)) {
            bool ok = v->is_array();
            // The whole list is checked before `out` is touched, so ["a", 3] is refused as one and
            // no half-read list is left behind.
            if (ok) {
                for (const auto& e : *v)
                    ok = ok && e.is_string();
            }
            if (!ok) {
                Fail(Path(key), "a list of texts");
                return;
            }
            // A valid list replaces the old contents, so an empty list empties `out`.
            out.clear();
            for (const auto& e : *v)
                out.push_back(e.get<std::string>());
        }
    }

    // An object of key -> number from `min` to `max`; a bad entry is reported and skipped.
    void Numbers(const char* key, std::map<std::string, double>& out, double min,
                 double max) const {
        // Entries are added to `out` or overwrite the same key; the map is not cleared first. With
        // bounds 0 to 1, {"a": 0.5, "b": 2} stores a and reports b.
        Reader r = Child(key);
        if (!r.json_.is_object())
            return;
        for (auto it = r.json_.begin(); it != r.json_.end(); ++it) {
            if (it->is_number() && it->get<double>() >= min && it->get<double>() <= max)
                out[it.key()] = it->get<double>();
            else
                Fail(r.Path(it.key().c_str()), fmt::format("a number from {} to {}", min, max));
        }
    }

    void Integer64(const char* key, std::int64_t& out) const {
        if (const Json* v = Find(key)) {
            if (v->is_number_integer())
                out = v->get<std::int64_t>();
            else
                Fail(Path(key), "a whole number");
        }
    }

    // The two fields are read independently: giving only "code" keeps the default description.
    void Error(const char* key, SdkErrorSetting& out) const {
        Reader e = Child(key);
        e.Integer("code", out.code);
        e.Text("description", out.description);
    }

  private:
    // Null counts as missing, so it raises no error. The pointer refers into the JSON being read
    // and is valid only as long as that is.
    const Json* Find(const char* key) const {
        if (!json_.is_object())
            return nullptr;
        auto it = json_.find(key);
        if (it == json_.end() || it->is_null())
            return nullptr;
        return &*it;
    }
    // The root's path is empty, so its fields come out as /appOpen and nested ones as
    // /appOpen/fill.
    std::string Path(const char* key) const { return path_ + "/" + key; }
    void Fail(const std::string& path, std::string_view expected) const {
        Log::Error(
            fmt::format("{}: {}: expected {}", source_, path.empty() ? "/" : path, expected));
    }

    const Json& json_;
    std::string_view source_;
    std::string path_;
};

// A local static is built on first use, so it is ready even when asked for during static
// initialization.
SdkSettings& CurrentSettings() {
    static SdkSettings settings;
    return settings;
}

}  // namespace

SdkSettings SdkSettings::FromJson(const Json& json, std::string_view source, std::string folder) {
    SdkSettings s;
    // Set before the first check so that even an all-default result can resolve relative paths.
    s.folder = std::move(folder);
    if (!json.is_object()) {
        Log::Error(fmt::format("{}: /: expected an object", source));
        return s;
    }
    Reader root(json, source, "");

    Reader ao = root.Child("appOpen");
    AppOpenSettings& a = s.appOpen;
    ao.Texts("unitIds", a.unitIds);
    ao.Text("publisher", a.publisher);
    ao.Flag("offline", a.offline);
    ao.Integer("initLatencyFrames", a.initLatencyFrames, 0);
    ao.Integer("loadLatencyFrames", a.loadLatencyFrames, 0);
    ao.Number("showSeconds", a.showSeconds, 0.0, 3600.0);
    ao.Number("fill", a.fill, 0.0, 1.0);
    ao.Numbers("unitFill", a.unitFill, 0.0, 1.0);
    ao.Integer64("paidValueMicros", a.paidValueMicros);
    ao.Text("paidCurrency", a.paidCurrency);
    ao.Unsigned("seed", a.seed);
    ao.Text("logFile", a.logFile);

    Reader at = root.Child("attribution");
    at.Text("devKey", s.attribution.devKey);
    at.Text("logFile", s.attribution.logFile);

    Reader rc = root.Child("remoteConfig");
    rc.Text("serverFile", s.remoteConfig.serverFile);
    rc.Flag("offline", s.remoteConfig.offline);
    rc.Integer("setDefaultsLatencyFrames", s.remoteConfig.setDefaultsLatencyFrames, 0);
    rc.Integer("fetchLatencyFrames", s.remoteConfig.fetchLatencyFrames, 0);
    rc.Integer("activateLatencyFrames", s.remoteConfig.activateLatencyFrames, 0);
    rc.Text("logFile", s.remoteConfig.logFile);

    Reader net = root.Child("network");
    net.Text("probeUrl", s.network.probeUrl);
    net.Number("probeTimeoutSeconds", s.network.probeTimeoutSeconds, 0.0, 3600.0);
    Reader an = root.Child("analytics");
    an.Text("logFile", s.analytics.logFile);

    Reader no = root.Child("notifications");
    no.Text("scheduleFile", s.notifications.scheduleFile);
    no.Text("logFile", s.notifications.logFile);
    no.Flag("permissionGranted", s.notifications.permissionGranted);
    no.Integer("permissionLatencyFrames", s.notifications.permissionLatencyFrames, 0);
    no.OptionalInteger("openedById", s.notifications.openedById);
    no.Number("pollSeconds", s.notifications.pollSeconds, 0.0, 86400.0);

    Reader me = root.Child("mediation");
    MediationSettings& m = s.mediation;
    me.Text("appKey", m.appKey);
    me.Flag("offline", m.offline);
    me.Integer("initLatencyFrames", m.initLatencyFrames, 0);
    me.Integer("loadLatencyFrames", m.loadLatencyFrames, 0);
    me.Number("showSeconds", m.showSeconds, 0.0, 3600.0);
    me.Number("rewardedRetrySeconds", m.rewardedRetrySeconds, 0.0, 86400.0);
    // These groups are nested inside mediation, so an error here names /mediation/fillRate/banner.
    // The JSON keys differ from the field names: rewardedVideo fills rewardedFill.
    Reader fill = me.Child("fillRate");
    fill.Number("banner", m.bannerFill, 0.0, 1.0);
    fill.Number("interstitial", m.interstitialFill, 0.0, 1.0);
    fill.Number("rewardedVideo", m.rewardedFill, 0.0, 1.0);
    Reader revenue = me.Child("revenue");
    // Null removes the default of 0.0004, whereas leaving the key out keeps it.
    revenue.OptionalNumber("banner", m.bannerRevenue);
    revenue.OptionalNumber("interstitial", m.interstitialRevenue);
    revenue.OptionalNumber("rewardedVideo", m.rewardedRevenue);
    me.Text("network", m.network);
    me.Unsigned("seed", m.seed);
    Reader errors = me.Child("errors");
    errors.Error("noFill", m.noFill);
    errors.Error("noInternet", m.noInternet);
    errors.Error("showWhileShowing", m.showWhileShowing);
    errors.Error("loadWhileShowing", m.loadWhileShowing);
    errors.Error("notInitialized", m.notInitialized);
    me.Text("logFile", m.logFile);
    return s;
}

SdkSettings SdkSettings::Load(const std::string& path) {
    // A bare file name has no parent folder; the empty result makes Resolve return paths
    // unchanged.
    std::string folder = std::filesystem::path(path).parent_path().string();
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Error(
            fmt::format("{}: cannot be read; the service stand-ins use their defaults", path));
        SdkSettings s;
        s.folder = folder;
        return s;
    }
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing.
    // Valid JSON that is not an object passes this check and is reported by FromJson.
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        Log::Error(
            fmt::format("{}: /: expected JSON; the service stand-ins use their defaults", path));
        SdkSettings s;
        s.folder = folder;
        return s;
    }
    return FromJson(json, path, folder);
}

// The reference is to the shared object itself, so a later SetCurrent changes what its holder
// sees; copy any value that must stay fixed.
const SdkSettings& SdkSettings::Current() {
    return CurrentSettings();
}

void SdkSettings::SetCurrent(SdkSettings settings) {
    CurrentSettings() = std::move(settings);
}

std::string SdkSettings::Resolve(const std::string& path) const {
    if (path.empty())
        return path;
    std::filesystem::path p(path);
    // Without a folder a relative path is left to the working directory. With folder
    // "content/settings", "server.json" becomes content/settings/server.json.
    if (p.is_absolute() || folder.empty())
        return path;
    return (std::filesystem::path(folder) / p).string();
}

}  // namespace engine::sdk
