// Framework pieces around the game: depth sorting, the reachability probe, module installers,
// device utilities, the state machine, asset caches, device classes and taggers.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/content/Asset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/DeviceBridge.h"
#include "framework/assets/AssetCache.h"
#include "framework/devices/Devices.h"
#include "framework/modules/ModuleInstaller.h"
#include "framework/networking/NetworkMonitor.h"
#include "framework/statemachine/StateMachine.h"
#include "framework/taggers/Taggers.h"
#include "framework/util/DeviceUtils.h"
#include "framework/util/SortingLayer.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/LoopbackServer.h"

using engine::GameObject;
using engine::LogType;
using engine::Vec3;

namespace {

// Adds nothing of its own: Step and log_ come from the base fixture. NetworkMonitorTest extends it
// with its own helpers.
class PeripheryTest : public trickbox::testing::FrameworkTest {};

// ---- depth sorting ----

TEST_F(PeripheryTest, DepthFollowsHeightOnScreen) {
    GameObject::Create("updater")->AddComponent<Rook::Utils::SortingLayerUpdater>();
    auto parent = GameObject::Create("parent");
    parent->transform().SetPosition(Vec3{0, 5, 0});

    // Expected z is a height minus offsetZ. The height is the object's own y, or the parent's y
    // when followParent is set. With the parent at y 5, the rows give 3 - 1 = 2, 5 - 1 = 4 and -2
    // - 0 = -2.
    struct Case {
        const char* name;
        float y;
        float offsetZ;
        bool followParent;
        float z;
    };
    const Case cases[] = {
        {"own height", 3, 1, false, 2},
        {"follows its parent", 3, 1, true, 4},
        {"lower on screen is nearer", -2, 0, false, -2},
    };
    std::vector<engine::Ref<Rook::Utils::AutoSortingLayer>> layers;
    for (const auto& c : cases) {
        auto object = GameObject::Create(c.name, &parent->transform());
        // The starting z of 9 matches no expected result, so a layer that never refreshed would
        // fail. The position is set in world space, which is why y is expected back unchanged
        // although the parent sits at y 5.
        object->transform().SetPosition(Vec3{1, c.y, 9});
        auto layer = object->AddComponent<Rook::Utils::AutoSortingLayer>();
        layer->SetOffsetZ(c.offsetZ);
        layer->SetFollowParent(c.followParent);
        layers.push_back(layer);
    }
    // All layers are built first and refreshed in the same frame. The loop below then checks that
    // only z was rewritten.
    Step();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Vec3 p = layers[i]->transform().position();
        EXPECT_FLOAT_EQ(p.x, 1);
        EXPECT_FLOAT_EQ(p.y, cases[i].y);
        EXPECT_FLOAT_EQ(p.z, cases[i].z);
    }
}

TEST_F(PeripheryTest, StaticLayersRefreshOnceAndOthersRegisterOnce) {
    auto updater = GameObject::Create("updater")->AddComponent<Rook::Utils::SortingLayerUpdater>();
    auto still = GameObject::Create("still");
    // The object stays inactive while it is configured, so that SetStatic(true) is in place before
    // the component is first enabled. Enabled earlier, it would come up as an ordinary layer.
    still->SetActive(false);
    still->transform().SetPosition(Vec3{0, 4, 0});
    auto fixed = still->AddComponent<Rook::Utils::AutoSortingLayer>();
    fixed->SetStatic(true);
    still->SetActive(true);
    EXPECT_FLOAT_EQ(still->transform().position().z, 4);  // refreshed when enabled
    // This writes z 0 along with the new height. A later tick would turn z into 7, so finding 0
    // after the step proves that none happened.
    still->transform().SetPosition(Vec3{0, 7, 0});
    Step();
    EXPECT_FLOAT_EQ(still->transform().position().z, 0);  // never ticked again
    EXPECT_EQ(updater->count(), 0u);

    auto moving = GameObject::Create("moving")->AddComponent<Rook::Utils::AutoSortingLayer>();
    // The component registered itself when it was enabled on an active object, so this explicit
    // Add is a duplicate. The count must stay at 1.
    Rook::Utils::SortingLayerUpdater::Add(*moving);
    EXPECT_EQ(updater->count(), 1u);
    // Deactivating the object takes its layer out of the updater at once, without waiting for a
    // frame.
    moving->gameObject().SetActive(false);
    EXPECT_EQ(updater->count(), 0u);
}

// ---- reachability ----

class NetworkMonitorTest : public PeripheryTest {
  protected:
    // Probes are answered over a real connection in real time, while Step only advances game time.
    // Each frame therefore sleeps 3 ms to let replies arrive and then advances the game by 0.05 s.
    // A check interval of 0.2 s is thus about four frames.
    void StepReal(int frames) {
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            Step(1, 0.05f);
        }
    }
    // Steps until the monitor's state is `connected` (or the frames run out).
    bool StepUntil(const Rook::Networking::Monitors::NetworkMonitor& m, bool connected) {
        // The state is read before each frame, so nothing is stepped if it is already right. The
        // limit of 400 frames is at least 1.2 s of real time and 20 s of game time, which keeps a
        // broken monitor from hanging the test.
        for (int i = 0; i < 400 && m.ConnectedToInternet() != connected; ++i)
            StepReal(1);
        // Reading the state again tells success apart from running out of frames.
        return m.ConnectedToInternet() == connected;
    }
    // Counts the log entries equal to the whole line. A Contains check could not tell one report
    // from several, and that is the point of these tests.
    std::size_t ChangeLines(bool value) const {
        std::size_t n = 0;
        const std::string line = std::string("Connection Status Changed: ") + (value ? "True" : "False");
        for (const auto& e : log_->entries())
            n += (e.message == line) ? 1 : 0;
        return n;
    }
};

TEST_F(NetworkMonitorTest, ReportsEachChangeOnce) {
    auto server = std::make_unique<trickbox::testing::LoopbackServer>();
    server->Set("/probe", {204, ""});
    auto monitor = GameObject::Create("net")->AddComponent<Rook::Networking::Monitors::NetworkMonitor>();
    monitor->SetProbeUrl(server->Url("/probe"));
    // With frames of 0.05 s, the 20 frames stepped below last one second, room for about five
    // checks at this interval.
    monitor->SetCheckInterval(0.2f);
    std::vector<bool> raised;
    auto token = monitor->OnConnectionStatusChange().Add([&](bool v) { raised.push_back(v); });
    (void)token;

    // Before the monitor has started, the state is offline. The first successful probe is
    // therefore a change and gets reported.
    EXPECT_FALSE(monitor->ConnectedToInternet());
    monitor->StartMonitorInternet();
    ASSERT_TRUE(StepUntil(*monitor, true));
    StepReal(20);  // more successful checks change nothing
    EXPECT_EQ(ChangeLines(true), 1u);

    // An answer with an error status counts as offline too. Going on from 503 to no answer at all
    // is not another change, so only one False line is expected after both.
    server->Set("/probe", {503, "down"});
    ASSERT_TRUE(StepUntil(*monitor, false));
    server.reset();  // now nothing answers at all
    StepReal(20);
    EXPECT_EQ(ChangeLines(false), 1u);

    server = std::make_unique<trickbox::testing::LoopbackServer>();
    server->Set("/probe", {200, "ok"});
    // The address belongs to one server instance, so it has to be set again for the new one. The
    // monitor picks it up while running. This time the answer is 200 with a body, which counts as
    // online just as the empty 204 did.
    monitor->SetProbeUrl(server->Url("/probe"));
    ASSERT_TRUE(StepUntil(*monitor, true));
    EXPECT_EQ(ChangeLines(true), 2u);
    // Listeners hear the same three transitions as the log: online, offline, online again.
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));

    monitor->StopMonitorInternet();
    const int before = server->requests();
    // These 30 frames are 1.5 s of game time, several intervals long, so a monitor that was still
    // running would send more than the one request allowed below.
    StepReal(30);
    EXPECT_LE(server->requests(), before + 1);  // at most the check already in flight
}

TEST_F(NetworkMonitorTest, OfflineStartRaisesNothing) {
    trickbox::testing::LoopbackServer closed;
    const std::string url = closed.Url("/probe");
    // The address is taken while the server runs and the server is stopped afterwards, which
    // leaves a well-formed URL where nothing answers.
    closed.Stop();
    auto monitor = GameObject::Create("net")->AddComponent<Rook::Networking::Monitors::NetworkMonitor>();
    monitor->SetProbeUrl(url);
    int raised = 0;
    auto token = monitor->OnConnectionStatusChange().Add([&](bool) { ++raised; });
    (void)token;
    monitor->StartMonitorInternet();
    StepReal(40);
    // The state started as false, so a failed probe changes nothing: no event is raised and no
    // line is logged.
    EXPECT_FALSE(monitor->ConnectedToInternet());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(log_->Contains("Connection Status Changed"));
}

// ---- modules ----

std::vector<std::string> g_installed;

// Writes "+label" to g_installed when installed and "-label" when uninstalled, so one list shows
// which modules ran and in what order.
class RecordingModule : public Module::ComponentModule {
  public:
    std::string label;
    bool fail = false;
    engine::Task<> Install() override {
        // The throw comes before the entry is written, so a failing module leaves no trace in
        // g_installed. Since the function is a coroutine, the exception ends up in the returned
        // task, and the test sees it through IsFaulted.
        if (fail)
            throw std::runtime_error("module " + label + " failed");
        g_installed.push_back("+" + label);
        co_return;
    }
    engine::Task<> Uninstall() override {
        g_installed.push_back("-" + label);
        co_return;
    }
    TB_REFLECT(RecordingModule, "Tests", engine::Behaviour) {}
};

TEST_F(PeripheryTest, ModulesInstallInOrderAndAFailureStopsTheRest) {
    struct Case {
        const char* name;
        std::vector<std::string> labels;
        int failing;  // index of the failing module, -1: none
        std::vector<std::string> installed;
        bool completed;
    };
    const Case cases[] = {
        {"no modules", {}, -1, {}, true},
        {"three in order", {"a", "b", "c"}, -1, {"+a", "+b", "+c"}, true},
        {"the second fails", {"a", "b", "c"}, 1, {"+a"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is a global shared by cases and tests, so each use has to start by emptying it.
        g_installed.clear();
        auto root = GameObject::Create("modules");
        // The tree is built inactive, so the modules have their label and fail flag and the
        // installer is in place before anything wakes.
        root->SetActive(false);
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            auto child = GameObject::Create(c.labels[i], &root->transform());
            auto m = child->AddComponent<RecordingModule>();
            m->label = c.labels[i];
            // The index is converted to int because failing may be -1, which then equals no index
            // and lets every module succeed.
            m->fail = static_cast<int>(i) == c.failing;
        }
        auto installer = root->AddComponent<Module::ComponentModuleInstaller>();
        root->SetActive(true);
        // The modules never suspend, so the installation has run to its end, or to its failure,
        // when this call returns. No frame is stepped before the checks.
        auto task = installer->Install();
        // In the failing case "a" is installed, "b" throws and "c" is never tried, which leaves
        // only "+a".
        EXPECT_EQ(g_installed, c.installed);
        EXPECT_EQ(installer->IsInstallingCompleted(), c.completed);
        EXPECT_EQ(task.IsFaulted(), c.failing >= 0);
        if (c.completed) {
            g_installed.clear();
            auto undo = installer->Uninstall();
            std::vector<std::string> expected;
            for (const auto& l : c.labels)
                expected.push_back("-" + l);
            EXPECT_EQ(g_installed, expected);  // same order, not reversed
            // The flag tells that installing was completed once; uninstalling does not clear it.
            EXPECT_TRUE(installer->IsInstallingCompleted());
        } else {
            task.Forget();
        }
    }
}

TEST_F(PeripheryTest, AutoInstallerStartsAtOnce) {
    g_installed.clear();
    auto root = GameObject::Create("auto");
    root->SetActive(false);
    // Here the module sits on the installer's own object instead of on a child. Its label is set
    // while the object is inactive, because activation alone starts the installation and there is
    // no Install call to wait for.
    root->AddComponent<RecordingModule>()->label = "x";
    auto installer = root->AddComponent<Module::AutoModuleInstaller>();
    root->SetActive(true);
    EXPECT_EQ(g_installed, (std::vector<std::string>{"+x"}));
    EXPECT_TRUE(installer->IsInstallingCompleted());
}

// ---- device utilities and classes ----

TEST_F(PeripheryTest, CountryCodeComesFromTheLocaleRegion) {
    // The region is the part after the underscore, up to a "." or "@", in upper case:
    // "pt_br.utf8@euro" gives "br" and then "BR". Names without an underscore, with nothing after
    // it, or with something longer such as "RS1" have no region.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"de_AT.UTF-8", "AT"}, {"en_US", "US"}, {"pt_br.utf8@euro", "BR"}, {"fr_CA@x", "CA"},
        {"C", std::nullopt},   {"POSIX", std::nullopt}, {"en", std::nullopt}, {"en_", std::nullopt},
        {"sr_RS1", std::nullopt},
    };
    for (const auto& [locale, region] : cases)
        EXPECT_EQ(engine::DeviceBridge::RegionOfLocale(locale), region) << locale;

    const char* saved = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer from getenv. After this, saved
    // is only compared with null, which keeps a variable that was unset distinct from one that was
    // empty.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "nb_NO.UTF-8", 1);
    EXPECT_EQ(Rook::Utils::DeviceUtils::GetCurrentCountryCode(), "NO");
    setenv("LC_ALL", "C", 1);
    // A locale without a region falls back to "US" and logs an error.
    EXPECT_EQ(Rook::Utils::DeviceUtils::GetCurrentCountryCode(), "US");
    EXPECT_TRUE(log_->Contains(LogType::Error, "no region"));
    // The environment belongs to the whole process, so later tests would see the changed locale if
    // it were not put back.
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(PeripheryTest, DeviceIdIsStableAndRepairsAForeignFile) {
    const std::string first = Rook::Utils::DeviceUtils::GetDeviceId();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(Rook::Utils::DeviceUtils::GetDeviceId(), first);
    {
        // Opening the file this way truncates it, so the stored id is gone. The enclosing block
        // closes the stream, and so flushes it, before the id is read again.
        std::ofstream out(engine::Application::persistentDataPath() + "/device-id");
        out << "not an id";
    }
    const std::string repaired = Rook::Utils::DeviceUtils::GetDeviceId();
    EXPECT_EQ(repaired.size(), 32u);
    // The new id shows that the file is read on each call and that unusable content is replaced.
    // The next check shows that the replacement was saved as well.
    EXPECT_NE(repaired, first);
    EXPECT_EQ(Rook::Utils::DeviceUtils::GetDeviceId(), repaired);
}

TEST_F(PeripheryTest, DeviceClassByMemory) {
    using Rook::Devices::DeviceClass;
    // The upper bounds are inclusive: 1024 is still low and 2048 still mid, and one more megabyte
    // moves up a class.
    const std::pair<int, DeviceClass> cases[] = {
        {0, DeviceClass::LowEnd},     {1024, DeviceClass::LowEnd}, {1025, DeviceClass::MidEnd},
        {2048, DeviceClass::MidEnd},  {2049, DeviceClass::HighEnd},
    };
    for (const auto& [mb, expected] : cases) {
        engine::DeviceBridge::SetMachineForTesting(mb, std::nullopt);
        EXPECT_EQ(Rook::Devices::DeviceInfo().DeviceClass(), expected) << mb;
    }
    // Passing no values removes the override, so the real memory size is read below and later
    // tests do not inherit the last row's 2049.
    engine::DeviceBridge::SetMachineForTesting(std::nullopt, std::nullopt);
    EXPECT_GT(Rook::Devices::DeviceInfo().SystemMemorySize(), 0);

    Rook::Devices::QualityController quality;
    Rook::Devices::QualityPreset low("low"), high("high");
    high.SetMemoryThreshold(4096);
    // A negative threshold is reported as an error.
    low.SetMemoryThreshold(-1);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Memory cannot be less than zero"));
    quality.AddQualityPreset(low);
    // Adding the same preset again is ignored: three calls leave two presets.
    quality.AddQualityPreset(low);
    quality.AddQualityPreset(high);
    EXPECT_EQ(quality.presets().size(), 2u);
    // 3000 is below the 4096 that "high" asks for, so "low" is chosen; 5000 reaches it.
    EXPECT_EQ(quality.AutoDetectQualityPreset(3000)->Name, "low");
    EXPECT_EQ(quality.AutoDetectQualityPreset(5000)->Name, "high");
}

}  // namespace
