#pragma once
// Shared by the mechanics tests: recording vibration and audio services filed in the service
// locator, a camera that maps pixel (x, y) to world ((x - 500) / 100, (y - 500) / 100), and
// touches injected frame by frame; the levels of content/ loaded by address on top of that.
#include <filesystem>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Vibration.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "framework/audio/IAudioService.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/IVibrationService.h"
#include "levelflow/areas/BoxArea.h"
#include "tests/support/CopyingPools.h"
#include "tests/support/EngineFixture.h"

namespace trickbox::testing {

// Counts default vibrations that got through the player's switch.
class RecordingVibrationService : public VibrationService::IVibrationService {
  public:
    int defaults = 0;
    bool enabled = true;
    void Play(std::int64_t) override {}
    void PlayLoopDefault() override {
        if (enabled)
            ++defaults;
    }
    void PlayLoopStrong() override {}
    void PlayLoopWeak() override {}
    void Stop() override {}
    bool HasVibrator() override { return true; }
    void SetEnable(bool enable) override { enabled = enable; }
};

class RecordingAudioService : public AudioService::IAudioService {
  public:
    std::vector<std::string> played;
    float SoundVol() const override { return 1.f; }
    float MusicVol() const override { return 1.f; }
    void PlaySound(std::string_view name) override { played.emplace_back(name); }
    void StopSound(std::string_view) override {}
    void SetSoundVol(float) override {}
    void SetMusicVol(float) override {}
};

class MechanicsTest : public EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1000, 1000);
        auto cam = engine::GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        vibration = std::make_shared<RecordingVibrationService>();
        audio = std::make_shared<RecordingAudioService>();
        Rook::Services::ServiceLocator::Register<VibrationService::IVibrationService>(vibration);
        Rook::Services::ServiceLocator::Register<AudioService::IAudioService>(audio);
        device = std::make_shared<engine::RecordingVibrationBackend>();
        engine::DeviceVibration::SetBackend(device);
    }
    void TearDown() override {
        Rook::Services::ServiceLocator::RemoveService<VibrationService::IVibrationService>();
        Rook::Services::ServiceLocator::RemoveService<AudioService::IAudioService>();
        EngineTest::TearDown();
    }

    static engine::Vec2 Pixel(float wx, float wy) {
        return {wx * 100.f + 500.f, wy * 100.f + 500.f};
    }
    // The colour at a world point of a drawn picture (RGBA rows from the top, screen-sized).
    static std::array<int, 4> PictureAt(const std::vector<std::uint8_t>& px, float wx, float wy) {
        const engine::Vec2 p = Pixel(wx, wy);
        const int w = engine::Screen::width(), h = engine::Screen::height();
        const int x = std::clamp(static_cast<int>(p.x), 0, w - 1);
        const int y = std::clamp(h - 1 - static_cast<int>(p.y), 0, h - 1);
        const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        return {c[0], c[1], c[2], c[3]};
    }
    engine::Ref<VisualFlow::BoxArea> Box(engine::Vec3 position, engine::Vec2 size = {1.f, 1.f}) {
        auto go = engine::GameObject::Create("area");
        go->SetActive(false);
        go->transform().SetPosition(position);
        auto area = go->AddComponent<VisualFlow::BoxArea>();
        area->size = size;
        go->SetActive(true);
        return area;
    }
    // A quick tap at the pixel: down in one frame, lifted the next.
    void Tap(engine::Vec2 pixel, int finger = 0) {
        engine::Touch::Inject(finger, pixel, true);
        engine::Touch::Inject(finger, pixel, false);
        Step(2);
    }
    // A quick swipe from `from` by `delta` pixels.
    void SwipeFrom(engine::Vec2 from, engine::Vec2 delta) {
        engine::Touch::Inject(0, from, true);
        engine::Touch::Inject(0, from + delta, false);
        Step(2);
    }

    engine::Ref<engine::Camera> camera;
    std::shared_ptr<RecordingVibrationService> vibration;
    std::shared_ptr<RecordingAudioService> audio;
    std::shared_ptr<engine::RecordingVibrationBackend> device;
};

// The mechanics fixture with the game's content mounted and a pool service that copies what it
// spawns: levels are copied from their catalogue templates.
class LevelContentTest : public MechanicsTest {
  public:
    void SetUp() override {
        MechanicsTest::SetUp();
        const auto content =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
        ASSERT_TRUE(engine::content::Mount(content.string())) << log_->Dump();
        pools = std::make_shared<CopyingPools>();
        Rook::Services::ServiceLocator::Register<Rook::Pools::IPoolService>(pools);
    }
    void TearDown() override {
        Rook::Services::ServiceLocator::RemoveService<Rook::Pools::IPoolService>();
        engine::content::Reset();
        MechanicsTest::TearDown();
    }
    // A copy of the level template at `address`; none (and a failed expectation) when it fails.
    engine::Ref<engine::GameObject> Level(const char* address) {
        auto level = std::dynamic_pointer_cast<engine::ObjectTemplate>(
            engine::content::AssetDatabase::LoadAddress(address));
        EXPECT_TRUE(level) << address << ": " << log_->Dump();
        return level ? engine::Instantiate(*level) : engine::Ref<engine::GameObject>();
    }
    static engine::Ref<engine::GameObject> Find(const engine::Ref<engine::GameObject>& level,
                                                const char* path) {
        return engine::Ref<engine::GameObject>(&level->transform().Find(path)->gameObject());
    }

    std::shared_ptr<CopyingPools> pools;
};

}  // namespace trickbox::testing
