/*
 * Records a play session with the state it ends in, or replays one and compares the two end
 * states. Prepare settles the options and a fresh data folder, Begin fixes the screen size and the
 * clock, Attach starts the recorder or the player, and Finish writes or compares. They are to run
 * in that order, as session_ is filled step by step: the screen size noted in Begin is part of
 * what Attach passes to StartRecording. SessionEndState gathers the saves and analytics lines that
 * are compared.
 */
#include "app/SessionRuns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/sdk/SdkCommon.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/Storage.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace engine;

namespace {

// A data folder that holds nothing yet: `given` when it is missing or empty, else none.
std::optional<std::string> FreshDataFolder(const std::string& given, std::string* error) {
    std::error_code ec;
    if (!given.empty()) {
        // is_empty returns false on an error, so a folder that cannot be read is refused here as
        // well.
        if (fs::exists(given, ec) && !fs::is_empty(given, ec)) {
            *error = fmt::format("a recorded session starts from fresh data: the data folder {} "
                                 "is not empty",
                                 given);
            return std::nullopt;
        }
        fs::create_directories(given, ec);
        if (ec) {
            *error = fmt::format("the data folder {} cannot be made: {}", given, ec.message());
            return std::nullopt;
        }
        return given;
    }
    std::string pattern = (fs::temp_directory_path(ec) / "trickbox-session-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null character;
    // the finished name is read back from it.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        *error = "a fresh data folder cannot be made in the temporary folder";
        return std::nullopt;
    }
    return std::string(buffer.data());
}

// A file that cannot be opened gives an empty string, which the JSON parse in Finish then
// discards.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Also returns nothing when neither option is given, and then leaves `error` untouched, so a
// caller can tell that case from a failure by the error text. With both given, the replay wins.
std::optional<SessionRun> SessionRun::Prepare(host::Options& options, std::string* error) {
    if (options.record.empty() && options.replay.empty())
        return std::nullopt;
    SessionRun run;
    run.replaying_ = !options.replay.empty();
    run.file_ = run.replaying_ ? options.replay : options.record;
    if (run.replaying_) {
        auto session = host::ReadReplayFile(run.file_, error);
        if (!session)
            return std::nullopt;
        run.session_ = std::move(*session);
        // What shapes the run comes from the recording and replaces whatever the options held, so
        // that both runs start alike.
        options.seed = run.session_.seed;
        options.debug = run.session_.debug;
        options.settings = run.session_.settings;
        options.headless = true;
    } else {
        if (!options.seed) {
            std::random_device device;
            // Two 32-bit draws fill 64 bits: 1 as the first and 2 as the second give
            // 0x0000000100000002. The seed is stored in the session below, so a replay can start
            // from it.
            options.seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
        }
        run.session_.seed = *options.seed;
        run.session_.startUtcMilliseconds =
            options.recordStart
                ? *options.recordStart
                : std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
        run.session_.debug = options.debug;
        run.session_.settings = options.settings;
    }
    auto folder = FreshDataFolder(options.dataDir, error);
    if (!folder)
        return std::nullopt;
    options.dataDir = *folder;
    run.dataDir_ = *folder;
    return run;
}

void SessionRun::Begin() {
    if (!replaying_) {
        session_.screenWidth = Screen::width();
        session_.screenHeight = Screen::height();
    } else {
        Screen::SetSize(session_.screenWidth, session_.screenHeight);
    }
    host::HoldSessionClock(session_);
}

void SessionRun::Attach(Engine& engine, host::Host& host) {
    if (replaying_)
        host.PlaySession(session_);
    else
        host.StartRecording(engine, session_);
}

bool SessionRun::Finish(host::Host& host) {
    // Taken before any file is written below, so neither the replay file nor the kept end state
    // can show up in it.
    const json state = SessionEndState();
    if (!replaying_) {
        const auto* recorder = host.recorder();
        if (recorder == nullptr)
            return false;
        std::string error;
        if (!host::WriteReplayFile(file_, recorder->session(), &error)) {
            std::fprintf(stderr, "trickbox: %s\n", error.c_str());
            return false;
        }
        const std::string endFile = host::EndStatePath(file_);
        // Written second: if this fails, the session file stays on disk but the run still counts
        // as failed.
        if (!sdk::WriteFileAtomically(endFile, state.dump(1) + "\n")) {
            std::fprintf(stderr, "trickbox: %s cannot be written\n", endFile.c_str());
            return false;
        }
        std::printf("trickbox: recorded %zu frames to %s (end state %s; data %s)\n",
                    recorder->session().frames.size(), file_.c_str(), endFile.c_str(),
                    dataDir_.c_str());
        return true;
    }
    const auto* player = host.player();
    // Without a player the count is 0, which fails the frame check below unless the session has no
    // frames.
    const std::size_t played = player != nullptr ? player->frame() : 0;
    // The replay's own end state is kept beside its data for a look after a divergence; a
    // failure to keep it does not change what the replay reached.
    const std::string keptEnd = (fs::path(dataDir_) / "replay.end.json").string();
    if (!sdk::WriteFileAtomically(keptEnd, state.dump(1) + "\n"))
        std::fprintf(stderr, "trickbox: %s cannot be written\n", keptEnd.c_str());
    const std::string endFile = host::EndStatePath(file_);
    // Exceptions are off, so broken or missing text yields a discarded value. The object check is
    // needed because EndStateDifference calls value(), which throws on other JSON types.
    const auto recorded = json::parse(ReadWhole(endFile), nullptr, false);
    if (recorded.is_discarded() || !recorded.is_object()) {
        std::fprintf(stderr, "trickbox: the recorded end state %s cannot be read\n",
                     endFile.c_str());
        return false;
    }
    // A replay cut short is reported as such, before its end state is compared.
    if (played != session_.frames.size()) {
        std::printf("trickbox: replay of %s stopped at frame %zu of %zu\n", file_.c_str(), played,
                    session_.frames.size());
        return false;
    }
    if (auto difference = EndStateDifference(recorded, state)) {
        std::printf("trickbox: replay of %s diverged after %zu frames: %s (data %s)\n",
                    file_.c_str(), played, difference->c_str(), dataDir_.c_str());
        return false;
    }
    std::printf("trickbox: replay of %s reached the recorded end state after %zu frames (%zu "
                "save items, %zu analytics lines)\n",
                file_.c_str(), played, state["saves"].size(), state["analytics"].size());
    return true;
}

json SessionEndState() {
    json saves = json::object();
    std::error_code ec;
    const fs::path folder = storage::Storage::DefaultFolder();
    if (fs::is_directory(folder, ec)) {
        std::vector<fs::path> items;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.is_regular_file(ec))
                items.push_back(entry.path());
        }
        std::sort(items.begin(), items.end());  // the folder's order is the file system's
        for (const auto& item : items) {
            const std::string text = ReadWhole(item);
            auto parsed = json::parse(text, nullptr, false);
            // Text that is not JSON is kept as a JSON string, so such an item still takes part in
            // the comparison.
            saves[item.filename().string()] = parsed.is_discarded() ? json(text) : parsed;
        }
    }
    json analytics = json::array();
    const std::string logFile = sdk::SdkSettings::Current().analytics.logFile;
    if (!logFile.empty()) {
        std::ifstream in(sdk::DataFile(logFile));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            auto parsed = json::parse(line, nullptr, false);
            analytics.push_back(parsed.is_discarded() ? json(line) : parsed);
        }
    }
    // nlohmann::json reads a list of pairs that each begin with a string as an object, so both
    // keys exist even when nothing was found; Finish relies on that for its counts.
    return {{"saves", std::move(saves)}, {"analytics", std::move(analytics)}};
}

// Names the first difference found: saves missing or changed, then extra saves, then analytics
// line by line, then their counts. Five recorded lines against four that match the first four give
// "5 analytics lines recorded, 4 replayed".
std::optional<std::string> EndStateDifference(const json& recorded, const json& replayed) {
    if (recorded == replayed)
        return std::nullopt;
    const json& rs = recorded.value("saves", json::object());
    const json& ps = replayed.value("saves", json::object());
    for (const auto& [name, value] : rs.items()) {
        if (!ps.contains(name))
            return fmt::format("the save item {} was not written", name);
        if (ps[name] != value)
            return fmt::format("the save item {}: recorded {}, replayed {}", name, value.dump(),
                               ps[name].dump());
    }
    for (const auto& [name, value] : ps.items()) {
        if (!rs.contains(name))
            return fmt::format("the save item {} was not recorded", name);
    }
    const json& ra = recorded.value("analytics", json::array());
    const json& pa = replayed.value("analytics", json::array());
    const std::size_t n = std::min(ra.size(), pa.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (ra[i] != pa[i])
            return fmt::format("analytics line {}: recorded {}, replayed {}", i + 1, ra[i].dump(),
                               pa[i].dump());
    }
    if (ra.size() != pa.size())
        return fmt::format("{} analytics lines recorded, {} replayed", ra.size(), pa.size());
    // Reached when the difference lies outside both parts, such as another key at the top level.
    return std::string("the end states differ");
}
