// Session recordings: the file format, and a recorded session fed to a fresh engine giving the
// touch library the same samples in the same frames.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/host/Replay.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::host::ReplayEvent;
using engine::host::ReplayFrame;
using engine::host::ReplaySession;
using nlohmann::json;
using K = ReplayEvent::Kind;

// Fields that a touch does not use keep their defaults. Whole events are compared after the round
// trip, so a reader has to leave those fields at the same defaults.
ReplayEvent Touch(int finger, float x, float y, bool down) {
    ReplayEvent e;
    e.kind = K::Touch;
    e.finger = finger;
    e.position = {x, y};
    e.on = down;
    return e;
}
// For the kinds that carry at most an on/off state. Those without one, such as Key and
// AdvertClose, leave it at false.
ReplayEvent Flag(K kind, bool on = false) {
    ReplayEvent e;
    e.kind = kind;
    e.on = on;
    return e;
}

// Frame times are compared exactly, with no margin, because a replay has to step by the very same
// values. The sizes are compared first so that b[i] is in range.
bool SameFrames(const std::vector<ReplayFrame>& a, const std::vector<ReplayFrame>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].dt != b[i].dt || a[i].events != b[i].events)
            return false;
    }
    return true;
}

TEST(ReplayFile, EveryEventAndFrameTimeSurvivesTheFile) {
    ReplaySession s;
    // The largest 64-bit unsigned number, which neither a signed 64-bit integer nor a double can
    // hold exactly, so reading the seed through either would show.
    s.seed = 18446744073709551615ull;
    s.startUtcMilliseconds = 1'798'675'200'123;
    s.localOffsetMinutes = -300;
    s.debug = true;
    s.settings = "content/settings/services.offline.json";
    s.screenWidth = 1080;
    s.screenHeight = 1920;
    const float odd = 0.0173519f;  // a window's frame time, not a round number
    // The three equal frames without input after the first are there to be folded into one entry;
    // the odd frame before them has another time, so it stays an entry of its own at index 0.
    s.frames = {{odd, {}}, {1.f / 60.f, {}}, {1.f / 60.f, {}}, {1.f / 60.f, {}},
                {odd, {Touch(0, 540.25f, 960.125f, true), Touch(3, 1.f / 3.f, 7.f, false)}},
                {odd, {Flag(K::Key)}},
                {odd, {Flag(K::Focus, false), Flag(K::Pause, true), Flag(K::AdvertClose),
                       Flag(K::AdvertClick), Flag(K::AppOpenClose)}},
                {0.1f, {}}};
    ReplayEvent accel;
    accel.kind = K::Acceleration;
    accel.vector = {3.f, -0.5f, -1.f};
    ReplayEvent screen;
    screen.kind = K::Screen;
    screen.width = 540;
    screen.height = 960;
    s.frames.push_back({odd, {accel, screen}});

    const json j = engine::host::ToJson(s);
    // Frames without input of one frame time are kept as one entry.
    EXPECT_EQ(j["frames"][1], json({{"dt", 1.f / 60.f}, {"repeat", 3}}));
    std::string error;
    // Written out as text and parsed again, so numbers go through the same digits as in a real
    // file and not just through json values in memory.
    const auto back = engine::host::ReplayFromJson(json::parse(j.dump()), "s.json", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, s.seed);
    EXPECT_EQ(back->startUtcMilliseconds, s.startUtcMilliseconds);
    EXPECT_EQ(back->localOffsetMinutes, s.localOffsetMinutes);
    EXPECT_TRUE(back->debug);
    EXPECT_EQ(back->settings, s.settings);
    EXPECT_EQ(back->screenWidth, 1080);
    EXPECT_EQ(back->screenHeight, 1920);
    // The recording read back has to have as many frames as the original, so the entry with repeat
    // 3 must be unfolded into three frames again.
    EXPECT_TRUE(SameFrames(back->frames, s.frames));
}

TEST(ReplayFile, RefusesWhatIsNoRecordingWithThePlace) {
    ReplaySession base;
    base.screenWidth = 1080;
    base.screenHeight = 1920;
    const json good = engine::host::ToJson(base);
    struct Case {
        const char* what;
        json change;  // merged over a good header
        // Looked for anywhere in the message, so a row may give just the start or the middle of
        // it. The first row also checks that the name passed to the reader comes before the place.
        const char* error;
    };
    // In these braces, a list made up of pairs that each start with a text becomes an object and
    // other lists become arrays, which is why the nesting is so deep. An empty array has to be
    // spelled json::array().
    const std::vector<Case> cases{
        {"another format", {{"format", "other"}}, "s.json: $.format: expected \"trickbox-session\""},
        {"a later version", {{"version", 2}}, "$.version: expected version 1"},
        {"a negative seed", {{"seed", -1}}, "$.seed: expected a whole number of 0 or more"},
        {"an unknown member", {{"speed", 1}}, "$.speed: expected one of the members"},
        {"a zero frame time", {{"frames", {0.0}}}, "$.frames[0]: expected a frame time in (0, 1]"},
        {"a long frame", {{"frames", {2.5}}}, "$.frames[0]: expected a frame time in (0, 1]"},
        {"repeat and events", {{"frames", {{{"dt", 0.1}, {"repeat", 2}, {"events", json::array()}}}}},
         "$.frames[0]: expected a frame with either"},
        {"a repeat of none", {{"frames", {{{"dt", 0.1}, {"repeat", 0}}}}}, "$.frames[0].repeat"},
        {"an unknown event", {{"frames", {{{"dt", 0.1}, {"events", {{{"jump", 1}}}}}}}},
         "$.frames[0].events[0]: expected an event"},
        {"a short touch", {{"frames", {{{"dt", 0.1}, {"events", {{{"touch", {0, 1, 2}}}}}}}}},
         "$.frames[0].events[0].touch: expected [finger, x, y, down]"},
        {"a touch with a text", {{"frames", {{{"dt", 0.1}, {"events", {{{"touch", {0, 1, "y", true}}}}}}}}},
         "$.frames[0].events[0].touch[2]: expected a number"},
        {"a finger out of range", {{"frames", {{{"dt", 0.1}, {"events", {{{"touch", {99, 1, 2, true}}}}}}}}},
         "$.frames[0].events[0].touch[0]: expected a whole number from 0 to 63"},
        {"an unknown key", {{"frames", {{{"dt", 0.1}, {"events", {{{"key", "Space"}}}}}}}},
         "$.frames[0].events[0].key: expected \"Escape\""},
        {"a screen of none", {{"screen", {0, 10}}}, "$.screen[0]: expected a whole number from 1"},
        {"a start past what the clock holds", {{"startUtcMilliseconds", 9'000'000'000'000'000'000LL}},
         "$.startUtcMilliseconds: expected a whole number of milliseconds from 0"},
    };
    for (const auto& c : cases) {
        json j = good;
        // Members in the change replace those of the header or are added to it, and arrays are
        // replaced whole. Each case starts from a new copy of the good header, so one row's
        // mistake does not reach the next.
        j.merge_patch(c.change);
        std::string error;
        EXPECT_FALSE(engine::host::ReplayFromJson(j, "s.json", &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayFile, EndStateSitsBesideTheRecording) {
    // The .json ending is replaced by .end.json and the directory is kept; a name without an
    // ending just has .end.json added.
    EXPECT_EQ(engine::host::EndStatePath("tests/recordings/first_world.json"), "tests/recordings/first_world.end.json");
    EXPECT_EQ(engine::host::EndStatePath("session"), "session.end.json");
}

class ReplayTest : public trickbox::testing::EngineTest {
  protected:
    void TearDown() override {
        // The clock is shared by the whole process and a replay sets it to the recording's time.
        // It is put back here so that later tests do not run on that time, even when a test
        // stopped at an assertion.
        engine::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
};

// What the touch library raised, frame by frame.
struct TouchLog {
    std::vector<std::string> lines;
    // The handlers hold a pointer to this log, so it must stay where it was built and not be
    // copied or moved. Being declared after lines, the subscriptions are destroyed before them.
    std::vector<engine::Subscription> subscriptions;
    TouchLog() {
        auto add = [this](const char* what) {
            return [this, what](const engine::Finger& f) {
                // A line reads like "4 down 0 100.00,200.00": frame, event, finger, position. With
                // the frame number in the text, comparing two logs compares the timing as well.
                lines.push_back(fmt::format("{} {} {} {:.2f},{:.2f}", engine::Time::frameCount(), what,
                                            f.index(), f.screenPosition().x, f.screenPosition().y));
            };
        };
        subscriptions.push_back(engine::Touch::fingerDown().Add(add("down")));
        subscriptions.push_back(engine::Touch::fingerUp().Add(add("up")));
        subscriptions.push_back(engine::Touch::fingerTap().Add(add("tap")));
    }
};

TEST_F(ReplayTest, APlayedRecordingFeedsTheSameInputInTheSameFrames) {
    ReplaySession header;
    header.startUtcMilliseconds = 1'798'675'200'000;
    std::vector<std::string> recorded;
    std::vector<bool> escape;
    std::vector<engine::Vec3> acceleration;
    engine::host::ReplaySession session;
    {
        // The inner block ends the log and the recorder before the engine they work with is
        // replaced; what is needed later is copied out of them first.
        TouchLog log;
        engine::host::SessionRecorder recorder(engine(), header);
        const float dts[] = {0.016f, 0.02f, 0.017f, 0.05f, 0.016f, 0.016f};
        for (int frame = 0; frame < 6; ++frame) {
            if (frame == 0) {
                // Three samples of one finger queued at once are taken over three frames.
                engine::Touch::Inject(0, {100.f, 200.f}, true);
                engine::Touch::Inject(0, {101.f, 201.f}, true);
                engine::Touch::Inject(0, {101.f, 201.f}, false);
                engine::Touch::Inject(1, {500.f, 50.f}, true);
            }
            if (frame == 2)
                engine::Input::PressKey(engine::KeyCode::Escape);
            if (frame == 3) {
                engine::Input::SetAcceleration({3.f, 0.f, -1.f});
                engine::Touch::Inject(1, {500.f, 50.f}, false);
            }
            // The input of a frame is queued first, then the recorder is told before the step and
            // again after it, with the same frame time that was stepped.
            recorder.BeforeStep();
            Step(1, dts[frame]);
            recorder.Stepped(dts[frame]);
            // Read after the step, so the value is the one a script would have seen in this frame.
            // The replay reads it at the same point.
            escape.push_back(engine::Input::GetKeyDown(engine::KeyCode::Escape));
            acceleration.push_back(engine::Input::acceleration());
        }
        recorded = log.lines;
        session = recorder.session();
    }
    ASSERT_EQ(session.frames.size(), 6u);
    EXPECT_FLOAT_EQ(session.frames[1].dt, 0.02f);

    // A fresh engine fed from the file.
    engine_.reset();
    // The old engine is reset first because an assignment alone would build the new one while the
    // old was still alive. Starting afresh also lets the frame count begin as it did for the
    // recording, which the logged lines depend on.
    engine_ = std::make_unique<engine::Engine>();
    std::string error;
    auto read = engine::host::ReplayFromJson(engine::host::ToJson(session), "s.json", &error);
    ASSERT_TRUE(read) << error;
    // Made after the new engine, so that it subscribes to the touch events of the replay, and
    // before the first step, so that it misses none.
    TouchLog log;
    engine::host::SessionPlayer player(*read);
    std::vector<bool> replayedEscape;
    std::vector<engine::Vec3> replayedAcceleration;
    while (!player.done()) {
        // Apply feeds in the input of the next frame and returns its frame time. As an argument it
        // is evaluated before Step runs, so the input is in place when the frame starts.
        engine_->Step(player.Apply(*engine_));
        replayedEscape.push_back(engine::Input::GetKeyDown(engine::KeyCode::Escape));
        replayedAcceleration.push_back(engine::Input::acceleration());
    }
    EXPECT_EQ(log.lines, recorded);
    EXPECT_EQ(replayedEscape, escape);
    for (std::size_t i = 0; i < acceleration.size(); ++i)
        EXPECT_TRUE(replayedAcceleration[i] == acceleration[i]) << "frame " << i;
    // The clock stood at the start plus the frame time stepped.
    const auto expected = engine::Clock::TimePoint(std::chrono::milliseconds(header.startUtcMilliseconds)) +
                          std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                              std::chrono::duration<double>(0.016 + 0.02 + 0.017 + 0.05 + 0.016));
    // The sum leaves out the last of the six frame times: 0.119 seconds is the moment the last
    // frame began, and the clock still stands there after it. The margin covers the rounding of
    // float frame times and clock ticks.
    EXPECT_LT(std::chrono::abs(engine::Clock::UtcNow() - expected), std::chrono::microseconds(10));
}

}  // namespace
