// The vibration plug-in and the device's own one-shot vibration, each on its own back end.
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/Vibration.h"
#include "tests/support/EngineFixture.h"

using engine::DeviceVibration;
using engine::LogType;
using engine::VibrationKind;
using engine::VibrationPlugin;
using Rec = engine::RecordingVibrationBackend::Record;
using V = std::vector<Rec>;

namespace {

// Both vibration classes keep static state, so it is reset before and after each test. The fixture
// shares ownership of the two recorders, which lets a test read what each class sent and tell the
// two apart.
class VibrationTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        VibrationPlugin::Reset();
        DeviceVibration::Reset();
        plugin = std::make_shared<engine::RecordingVibrationBackend>();
        device = std::make_shared<engine::RecordingVibrationBackend>();
        VibrationPlugin::SetBackend(plugin);
        DeviceVibration::SetBackend(device);
    }
    void TearDown() override {
        VibrationPlugin::Reset();
        DeviceVibration::Reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::RecordingVibrationBackend> plugin;
    std::shared_ptr<engine::RecordingVibrationBackend> device;
};

// A call and the one record it should leave. Lambdas without captures convert to the plain
// function pointer.
struct PluginCase {
    const char* name;
    void (*call)();
    Rec expected;
};

const PluginCase kPluginCases[] = {
    {"Vibrate(ms)", [] { VibrationPlugin::Vibrate(250); }, {VibrationKind::Duration, 250}},
    {"Vibrate()", [] { VibrationPlugin::Vibrate(); }, {VibrationKind::DefaultPattern, 0}},
    {"VibratePop", [] { VibrationPlugin::VibratePop(); }, {VibrationKind::Pop, 50}},
    {"VibratePeek", [] { VibrationPlugin::VibratePeek(); }, {VibrationKind::Peek, 100}},
    {"Cancel", [] { VibrationPlugin::Cancel(); }, {VibrationKind::Cancel, 0}},
};

// Before Init each call is dropped with one warning of its own, so the warnings equal the number
// of cases.
TEST_F(VibrationTest, ThePluginDoesNothingBeforeInitAndTakesRepeatedInits) {
    for (const auto& c : kPluginCases)
        c.call();
    EXPECT_TRUE(plugin->records().empty());
    EXPECT_EQ(log_->Count(LogType::Warning), std::size(kPluginCases));
    EXPECT_TRUE(log_->Contains(LogType::Warning, "Vibration plug-in used before Init"));

    VibrationPlugin::Init();
    // The second Init must change nothing: each call below still leaves exactly one record.
    VibrationPlugin::Init();
    EXPECT_TRUE(VibrationPlugin::initialized());
    for (const auto& c : kPluginCases) {
        SCOPED_TRACE(c.name);
        // Cleared before each call, so the comparison sees that call's record alone.
        plugin->Clear();
        c.call();
        EXPECT_EQ(plugin->records(), V{c.expected});
    }
    EXPECT_TRUE(device->records().empty());
}

TEST_F(VibrationTest, ADurationBelowOneMillisecondIsIgnored) {
    VibrationPlugin::Init();
    // Emptied after Init, so the two warnings counted below can come only from the rejected
    // durations. One millisecond is the smallest accepted value.
    log_->Clear();
    VibrationPlugin::Vibrate(0);
    VibrationPlugin::Vibrate(-40);
    EXPECT_TRUE(plugin->records().empty());
    EXPECT_EQ(log_->Count(LogType::Warning), 2u);
    VibrationPlugin::Vibrate(1);
    EXPECT_EQ(plugin->records(), (V{{VibrationKind::Duration, 1}}));
}

// Init is never called here, and the answer follows the back end's current state instead of a
// remembered one.
TEST_F(VibrationTest, HasVibratorAsksTheBackEndWithOrWithoutInit) {
    EXPECT_TRUE(VibrationPlugin::HasVibrator());
    plugin->SetHasVibrator(false);
    EXPECT_FALSE(VibrationPlugin::HasVibrator());
}

TEST_F(VibrationTest, TheDevicesOwnVibrationNeedsNoInitAndIsKeptApart) {
    DeviceVibration::Vibrate();
    EXPECT_EQ(device->records(), (V{{VibrationKind::DefaultPattern, 0}}));
    EXPECT_TRUE(plugin->records().empty());
    // An empty log shows that the missing Init draws no warning on this path.
    EXPECT_TRUE(log_->entries().empty());
}

}  // namespace
