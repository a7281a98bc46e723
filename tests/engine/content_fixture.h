/*
 * Supplies the reflected components, data assets and fixture that the content tests run on. The
 * TB_REFLECT and TB_RECORD bodies tie each member to the name used for it in the JSON content, so
 * renaming one means changing that content and the expected messages too. ContentTest mounts the
 * content before a test and points a global at its own trace vector; the Awake methods of Counter
 * and Door write there through Note, and TakeTrace hands the entries over. That global must not
 * outlive the fixture, so teardown clears it first.
 */
#pragma once
// Shared by the content tests: described test components, a data asset class and a fixture that
// mounts tests/content.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Content.h"
#include "engine/content/Sprite.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/device/Prefs.h"
#include "engine/reflect/BoundEvent.h"
#include "tests/support/EngineFixture.h"

namespace content_test {

// Lifecycle calls seen by the test components, as "object.What".
inline std::vector<std::string>* g_trace = nullptr;
// Does nothing while no trace is set, so the components also work outside ContentTest. A Counter
// on an object named "Hinge" records "Hinge.Counter.Awake".
inline void Note(const engine::Component& c, const char* what) {
    if (g_trace != nullptr)
        g_trace->push_back(c.gameObject().name() + "." + what);
}

enum class Mode { Idle, Spin };
// Content gives the mode by name, and an unknown name is answered with this list, so it has to
// match the enum.
TB_ENUM(Mode, Idle, Spin);

class Counter : public engine::Behaviour {
  public:
    int hits = 0;
    // Add takes an argument and Hit takes none, which gives bound events one method of each form
    // to call.
    void Add(int n) { hits += n; }
    void Hit() { ++hits; }
    void Awake() override { Note(*this, "Counter.Awake"); }

    TB_REFLECT(Counter, "Tests", engine::Behaviour) {
        type.Field("hits", &Counter::hits)
            .Method("Add", &Counter::Add)
            .Method("Hit", &Counter::Hit);
    }
};

class Door : public engine::Behaviour {
  public:
    int code = 0;
    std::string label;
    Mode mode = Mode::Idle;
    engine::Ref<engine::Transform> hinge;
    engine::Ref<Door> partner;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<Counter> counter;
    engine::BoundEvent<> onOpen;
    engine::AssetRef<engine::Sprite> icon;

    // Not registered as a field, so content cannot set it. Awake stores whether hinge and partner
    // were already connected when it ran; a door lacking either one leaves it false.
    bool referencesSetAtAwake = false;
    void Awake() override {
        referencesSetAtAwake = static_cast<bool>(hinge) && static_cast<bool>(partner);
        Note(*this, "Door.Awake");
    }
    void Open() { onOpen.Invoke(); }
    void SetLabel(std::string text) { label = std::move(text); }

    // The group and the class name together form the type name written in templates, "Tests.Door".
    TB_REFLECT(Door, "Tests", engine::Behaviour) {
        type.Field("code", &Door::code)
            .Field("label", &Door::label)
            .Field("mode", &Door::mode)
            .Field("hinge", &Door::hinge)
            .Field("partner", &Door::partner)
            .Field("panel", &Door::panel)
            .Field("counter", &Door::counter)
            .Field("onOpen", &Door::onOpen)
            .Field("icon", &Door::icon)
            .Method("Open", &Door::Open)
            .Method("SetLabel", &Door::SetLabel);
    }
};

class Spawner : public engine::Behaviour {
  public:
    engine::AssetRef<engine::ObjectTemplate> spawn;
    TB_REFLECT(Spawner, "Tests", engine::Behaviour) { type.Field("spawn", &Spawner::spawn); }
};

// A component that is not a behaviour (no enabled flag).
class Marker : public engine::Component {
    TB_REFLECT(Marker, "Tests", engine::Component) {}
};

// Abstract: cannot be made from content.
class AbstractPart : public engine::Behaviour {
  public:
    virtual void Act() = 0;
    TB_REFLECT(AbstractPart, "Tests", engine::Behaviour) {}
};

// A plain struct, neither component nor asset. Registering it as a record lets it be the element
// type of the list in LevelSettings.
struct LevelRow {
    std::string Id;
    int order = 0;
    Mode mode = Mode::Idle;
    std::vector<std::string> tags;
    TB_RECORD(LevelRow, "Tests") {
        type.Field("Id", &LevelRow::Id)
            .Field("order", &LevelRow::order)
            .Field("mode", &LevelRow::mode)
            .Field("tags", &LevelRow::tags);
    }
};

class LevelSettings : public engine::DataAsset {
  public:
    std::string title;
    float timeLimit = 0.f;
    std::vector<LevelRow> levels;
    engine::AssetRef<engine::Sprite> background;
    engine::AssetRef<engine::ObjectTemplate> door;

    TB_REFLECT(LevelSettings, "Tests", engine::DataAsset) {
        type.Field("title", &LevelSettings::title)
            .Field("timeLimit", &LevelSettings::timeLimit)
            .Field("levels", &LevelSettings::levels)
            .Field("background", &LevelSettings::background)
            .Field("door", &LevelSettings::door);
    }
};

// Templates named here are read when first used.
class Menu : public engine::DataAsset {
  public:
    engine::LazyAssetRef<engine::ObjectTemplate> good;
    engine::LazyAssetRef<engine::ObjectTemplate> broken;
    engine::LazyAssetRef<engine::ObjectTemplate> wrongKind;

    TB_REFLECT(Menu, "Tests", engine::DataAsset) {
        type.Field("good", &Menu::good)
            .Field("broken", &Menu::broken)
            .Field("wrongKind", &Menu::wrongKind);
    }
};

// Going up twice from tests/engine/content_fixture.h gives tests, and then content is added. The
// path comes from __FILE__, so the source tree must still be there when the tests run.
inline std::string TestContentDir() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").string();
}

class ContentTest : public trickbox::testing::EngineTest {
  protected:
    // The base comes first, and Reset drops any earlier mount before the new one. A failed mount
    // is fatal here, so googletest skips the test body.
    void SetUp() override {
        EngineTest::SetUp();
        engine::content::Reset();
        g_trace = &trace;
        ASSERT_TRUE(engine::content::Mount(TestContentDir())) << log_->Dump();
    }
    void TearDown() override {
        // Cleared before the content and the engine are torn down, so nothing that happens there
        // can write to the trace.
        g_trace = nullptr;
        engine::content::Reset();
        EngineTest::TearDown();
    }
    // Empties the trace as it returns it, so each call gives only what happened since the last
    // one.
    std::vector<std::string> TakeTrace() {
        auto out = trace;
        trace.clear();
        return out;
    }
    std::vector<std::string> trace;
};

}  // namespace content_test
