/*
 * Turns the argument list into options or a single error message, and supplies the help text.
 * ParseCommandLine works in two passes: a loop reads each option and checks its value on its own,
 * then a row of tests refuses combinations that contradict each other. Because those tests wait
 * for the end of the loop, the order of the options does not matter. Nothing is run or opened
 * here; even a file name is only checked for being non-empty.
 */
#include "engine/host/CommandLine.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/host/Replay.h"

namespace engine::host {

namespace {

// Accepts the text only if all of it is one number that fits T. from_chars stops at the first
// character it cannot use, so "60x" leaves ptr before the end and is refused. Empty text, a
// leading space or plus sign and an overflowing value fail too, and the system locale plays no
// part.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The names --goto accepts, also listed in its error message. HelpText spells them out again by
// hand, so a new stop has to be added in both places.
const std::vector<std::string>& ScreenTourStops() {
    static const std::vector<std::string> stops{"gameplay", "hint", "skip",   "settings", "rate",
                                                "win",      "play", "map",    "level2",   "back"};
    return stops;
}

// Plain text that is not derived from the parser: a new option needs its branch in
// ParseCommandLine and its lines here, and a changed limit or default has to be edited here as
// well.
std::string HelpText() {
    return "Usage: trickbox [options]\n"
           "\n"
           "  --help            show this text and exit\n"
           "  --headless        run without a window, even when a display is there\n"
           "  --frames N        stop after N frames (N >= 1)\n"
           "  --dt SECONDS      length of one frame in seconds (default 0.016667)\n"
           "  --data-dir DIR    where saves and preferences live (default "
           "$XDG_DATA_HOME/trickbox)\n"
           "  --debug           run as a debug build (1 s splash, debug adverts)\n"
           "  --demo            play the framework's demonstration instead of the game\n"
           "  --content DIR     the game's content folder (default: the content beside the\n"
           "                    working directory or the executable)\n"
           "  --settings FILE   outside-service settings (default content/settings/services.json)\n"
           "  --seed N          seed of the random numbers\n"
           "  --level ADDRESS   play one level template alone (the level-testing harness)\n"
           "  --check-content   load every catalogue entry and level template, report each\n"
           "                    broken reference, missing text id or unknown sprite, and exit\n"
           "                    non-zero when anything is broken\n"
           "  --record FILE     record the session's input to FILE and its end state (save and\n"
           "                    analytics lines) beside it; starts from fresh data\n"
           "  --record-start MS the recorded session's wall-clock start in milliseconds since\n"
           "                    1970 (UTC; default: now), so that scripted recordings repeat\n"
           "  --replay FILE     play a recorded session headless with its frame times and seed,\n"
           "                    and exit non-zero unless it reaches the recorded end state\n"
           "  --window          open a window even when no display is announced\n"
           "  --screenshot PATH write a PNG picture of one frame (see --screenshot-at)\n"
           "  --screenshot-at F the 0-based frame of --screenshot (default: the last one)\n"
           "  --screenshot-every N DIR\n"
           "                    write frames 0, N, 2N, ... as DIR/frame_000000.png ...\n"
           "  --goto STOP       play by pointer presses to a screen and stay there: gameplay,\n"
           "                    hint (a video's brains spent on level 1's hint), skip (the\n"
           "                    skip button's video), settings, rate (the rating dialog),\n"
           "                    win (level 1 solved), play (the map's play dialog), map,\n"
           "                    level2, back (on the map again, level 2 solved)\n"
           "  --play-world      play the map's first world from a new game by presses alone\n"
           "                    (the levels' solution scripts, the win screen's next button,\n"
           "                    the map's play dialog), one picture a level in the data\n"
           "                    folder's screenshots/\n"
           "  --play-all        the same through every world of the map to the end of the\n"
           "                    game, with a picture of the map at each world and of the\n"
           "                    screens after the last level\n";
}

// Expects the arguments without the program name, since the first one is already read as an
// option. Stops at the first error. When an option that takes a value is repeated, the last one
// wins.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    // Returns a copy of the result so far, so options read before the failure are still set beside
    // the error; a caller has to look at the error first.
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the current option's value and moves i past it, so the loop
        // does not read it as an option. It is taken as it stands: in "--frames -5" the -5 gets as
        // far as the range check and is reported there. Returns false at the end of the list.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option further along still gives an error.
            r.options.help = true;
        } else if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--debug") {
            r.options.debug = true;
        } else if (a == "--demo") {
            r.options.demo = true;
        } else if (a == "--check-content") {
            r.options.checkContent = true;
        } else if (a == "--record") {
            if (!value(v) || v.empty())
                return fail("--record needs a file");
            r.options.record = v;
        } else if (a == "--record-start") {
            long long ms = 0;
            if (!value(v))
                return fail("--record-start needs a number of milliseconds");
            // The error text repeats the upper limit as digits, so it must be changed together
            // with kLatestStartUtcMilliseconds.
            if (!ParseNumber(v, ms) || ms < 0 || ms > ReplaySession::kLatestStartUtcMilliseconds)
                return fail(fmt::format("--record-start: '{}' is not a whole number of "
                                        "milliseconds from 0 to 253402300799999",
                                        v));
            r.options.recordStart = ms;
        } else if (a == "--replay") {
            if (!value(v) || v.empty())
                return fail("--replay needs a file");
            r.options.replay = v;
        } else if (a == "--content") {
            if (!value(v) || v.empty())
                return fail("--content needs a directory");
            r.options.content = v;
        } else if (a == "--level") {
            if (!value(v) || v.empty())
                return fail("--level needs a level address");
            r.options.level = v;
        } else if (a == "--settings") {
            if (!value(v) || v.empty())
                return fail("--settings needs a file");
            r.options.settings = v;
        } else if (a == "--frames") {
            int n = 0;
            if (!value(v))
                return fail("--frames needs a number");
            if (!ParseNumber(v, n) || n < 1)
                return fail(fmt::format("--frames: '{}' is not a whole number of 1 or more", v));
            r.options.frames = n;
        } else if (a == "--dt") {
            float dt = 0.f;
            if (!value(v))
                return fail("--dt needs a number of seconds");
            // from_chars also reads "nan" and "inf". The isfinite test is needed for nan, which is
            // neither <= 0 nor > 1 and would pass both comparisons. A length of exactly 1 is
            // allowed, 0 is not.
            if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0.f || dt > 1.f) {
                return fail(fmt::format("--dt: '{}' is not a frame length in (0, 1] seconds", v));
            }
            r.options.dt = dt;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty())
                return fail("--data-dir needs a directory");
            r.options.dataDir = v;
        } else if (a == "--window") {
            r.options.window = true;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty())
                return fail("--screenshot needs a file");
            r.options.screenshot = v;
        } else if (a == "--screenshot-at") {
            int n = 0;
            if (!value(v))
                return fail("--screenshot-at needs a frame number");
            // Frames are counted from 0, so 0 is valid here, while --frames needs at least 1.
            if (!ParseNumber(v, n) || n < 0)
                return fail(fmt::format("--screenshot-at: '{}' is not a frame number of 0 or more", v));
            r.options.screenshotAt = n;
        } else if (a == "--screenshot-every") {
            int n = 0;
            if (!value(v))
                return fail("--screenshot-every needs a number and a directory");
            // The number is checked before the directory is taken, so "--screenshot-every shots"
            // complains about the number and not about a missing directory.
            if (!ParseNumber(v, n) || n < 1)
                return fail(fmt::format("--screenshot-every: '{}' is not a whole number of 1 or more", v));
            std::string dir;
            if (!value(dir) || dir.empty())
                return fail("--screenshot-every needs a directory after the number");
            // This option uses up two values. Both are stored only once both are good, so the
            // interval is never set without a directory.
            r.options.screenshotEvery = n;
            r.options.screenshotDir = dir;
        } else if (a == "--goto") {
            if (!value(v) || v.empty())
                return fail("--goto needs a stop");
            const auto& stops = ScreenTourStops();
            // The match is exact, including case.
            if (std::find(stops.begin(), stops.end(), v) == stops.end())
                return fail(fmt::format("--goto: '{}' is none of {}", v, fmt::join(stops, ", ")));
            r.options.tourStop = v;
        } else if (a == "--play-world") {
            r.options.playWorld = true;
        } else if (a == "--play-all") {
            // Playing everything is an extension of playing the first world, so both flags are set
            // and the tests below need to look at playWorld only.
            r.options.playWorld = true;
            r.options.playAll = true;
        } else if (a == "--seed") {
            unsigned long long s = 0;
            if (!value(v))
                return fail("--seed needs a number");
            // The type is unsigned, so "-1" is refused and does not wrap to a huge seed; 0 is a
            // valid seed.
            if (!ParseNumber(v, s))
                return fail(fmt::format("--seed: '{}' is not a whole number", v));
            r.options.seed = s;
        } else {
            // Options are compared as whole words, so "--frames=60" and a bare file name also end
            // here.
            return fail(fmt::format("unknown option '{}'", a));
        }
    }
    // From here on the combinations are tested. The first rule broken gives the message, so a
    // command line that breaks several reports one at a time.
    if (r.options.headless && r.options.window)
        return fail("--headless and --window cannot go together");
    if (!r.options.tourStop.empty() && (r.options.demo || !r.options.level.empty()))
        return fail("--goto plays the game: not with --demo or --level");
    // playWorld is set for both options, and playAll only picks the name that the user typed for
    // the message.
    if (r.options.playWorld && (r.options.demo || !r.options.level.empty() || !r.options.tourStop.empty()))
        return fail(fmt::format("{} plays the game: not with --demo, --level or --goto",
                                r.options.playAll ? "--play-all" : "--play-world"));

    if (!r.options.record.empty() && !r.options.replay.empty())
        return fail("--record and --replay cannot go together");
    // Recording may still be combined with --goto or --play-world, whose presses then serve as the
    // input; only a replay refuses them, further down.
    if ((!r.options.record.empty() || !r.options.replay.empty()) &&
        (r.options.demo || r.options.checkContent || !r.options.level.empty()))
        return fail("--record and --replay play the game; they cannot go with --demo, --level or "
                    "--check-content");
    if (r.options.recordStart && r.options.record.empty())
        return fail("--record-start needs --record FILE");
    if (!r.options.replay.empty() && (!r.options.tourStop.empty() || r.options.playWorld))
        return fail("--replay plays the recorded input; it cannot go with --goto or --play-world");
    if (!r.options.replay.empty() && r.options.window)
        return fail("--replay runs headless; it cannot go with --window");
    // --frames accepts nothing below 1, so a value above 0 means it was given. This holds as long
    // as the default is not above 0.
    if (!r.options.replay.empty() && r.options.frames > 0)
        return fail("--replay plays the recorded frames; it cannot go with --frames");
    // 0 is a real frame number, so a value that was not given must be negative for this test to
    // work.
    if (r.options.screenshotAt >= 0 && r.options.screenshot.empty())
        return fail("--screenshot-at needs --screenshot PATH");
    return r;
}

}  // namespace engine::host
