// Actions are prepared when their template is copied, whatever their objects' activity, and
// clean up when destroyed, whether or not they ever woke; the base steps run even when an
// override forgets its base.
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "levelflow/core/FlowControl.h"
#include "levelflow/mechanics/TapHold.h"
#include "levelflow/mechanics/TapMechanics.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::GameObject;
using engine::Ref;
using engine::Touch;
using namespace VisualFlow;

namespace {

// Overrides every step and calls no base.
class Forgetful : public VisualAction, public IMechanic {
  public:
    int initialized = 0;
    int disposed = 0;
    void Dispose() override { ++disposed; }

  protected:
    void Awake() override {}
    engine::Task<> OnInitializing() override {
        ++initialized;
        co_return;
    }
    engine::Task<> OnExecuting(engine::CancellationToken) override { co_return; }

    TB_REFLECT(Forgetful, "Tests.LevelFlow", VisualAction) {}
};

// Holds a component's memory past its destruction, to look at it afterwards.
template <typename T>
std::shared_ptr<T> Keep(T& component) {
    return std::static_pointer_cast<T>(component.shared_from_this());
}

template <typename T>
Ref<T> Find(GameObject& root, const std::string& path) {
    return root.transform().Find(path)->gameObject().GetComponent<T>();
}

class ActionCreationTest : public trickbox::testing::MechanicsTest {
  protected:
    // level/Script (inactive): Sequence over First and Second (Forgetful), Tap (TapArea on the
    // inactive Area), Area (BoxArea).
    std::shared_ptr<GameObject> MakeTemplate() {
        auto level = GameObject::CreateDetached("level");
        auto script = GameObject::Create("Script", &level->transform());
        script->SetActive(false);
        script->AddComponent<Sequence>();
        GameObject::Create("First", &script->transform())->AddComponent<Forgetful>();
        GameObject::Create("Second", &script->transform())->AddComponent<Forgetful>();
        auto areaObject = GameObject::Create("Area", &level->transform());
        areaObject->SetActive(false);
        areaObject->transform().SetPosition({1, 1, 0});
        auto area = areaObject->AddComponent<BoxArea>();
        auto tap = GameObject::Create("Tap", &level->transform());
        tap->SetActive(false);
        tap->AddComponent<TapArea>()->target = area;
        return level;
    }
};

TEST_F(ActionCreationTest, ActionsOnInactiveObjectsArePreparedOnceWhenTheTemplateIsCopied) {
    auto original = MakeTemplate();
    auto copy = engine::Instantiate(*original);
    ASSERT_TRUE(copy);
    Step();

    auto sequence = Find<Sequence>(*copy, "Script");
    ASSERT_EQ(sequence->actions.size(), 2u);
    EXPECT_EQ(sequence->actions[0], Find<VisualAction>(*copy, "Script/First"));
    auto first = Find<Forgetful>(*copy, "Script/First");
    EXPECT_EQ(first->initialized, 1);
    auto tap = Find<TapArea>(*copy, "Tap");
    EXPECT_EQ(tap->Path(), (std::vector<engine::Vec3>{{1, 1, 0}}));
    EXPECT_TRUE(Find<BoxArea>(*copy, "Area")->Collider()) << "areas build their collider too";

    // Waking later does not prepare again, and the original template was never prepared.
    copy->transform().Find("Script")->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(first->initialized, 1);
    EXPECT_EQ(Find<Forgetful>(*original, "Script/First")->initialized, 0);
}

TEST_F(ActionCreationTest, AnOverrideThatForgetsItsBaseStillInitialisesAndDisposes) {
    // Added in code to an active object: it wakes at once.
    auto forgetful = GameObject::Create("forgetful")->AddComponent<Forgetful>();
    EXPECT_EQ(forgetful->initialized, 1);
    int entered = 0;
    forgetful->onEnter.AddListener([&] { ++entered; });
    forgetful->Execute({}).Result();
    EXPECT_EQ(entered, 1);
    auto memory = Keep(*forgetful);
    engine::Object::Destroy(forgetful->gameObjectOrNull());
    Step();
    EXPECT_EQ(memory->disposed, 1);
    EXPECT_EQ(memory->onEnter.listenerCount(), 0u) << "the base's clean-up ran as well";

    // Never woken, copied from a template: disposed all the same.
    auto original = MakeTemplate();
    auto copy = engine::Instantiate(*original);
    auto hidden = Keep(*Find<Forgetful>(*copy, "Script/Second"));
    hidden->onExit.AddListener([] {});
    engine::Object::Destroy(copy.get());
    Step();
    EXPECT_EQ(hidden->disposed, 1);
    EXPECT_EQ(hidden->onExit.listenerCount(), 0u);
}

TEST_F(ActionCreationTest, ADestroyedMechanicLeavesNoHandlerInTheTouchLibrary) {
    struct Case {
        const char* name;
        bool active;    // the mechanic's object is active
        bool cancel;    // its token is cancelled before it is destroyed
    };
    for (const Case& c : {Case{"waiting", true, false}, Case{"never active", false, false},
                          Case{"cancelled swipe and hold", true, true}}) {
        SCOPED_TRACE(c.name);
        const auto taps = Touch::fingerTap().Count();
        const auto swipes = Touch::fingerSwipe().Count();
        const auto updates = Touch::fingerUpdate().Count();
        auto original = GameObject::CreateDetached("mechanics");
        original->SetActive(c.active);
        auto area = GameObject::Create("Area", &original->transform())->AddComponent<BoxArea>();
        original->AddComponent<TapArea>()->target = area;
        original->AddComponent<Swipe>()->startingArea = area;
        original->AddComponent<HoldToPlaySpineAnimation>()->targetArea = area;
        auto shake = original->AddComponent<ShakeDevice>();
        shake->accelerationMagnitude = 100.f;
        auto copy = engine::Instantiate(*original);
        ASSERT_TRUE(copy);

        engine::CancellationTokenSource cts;
        std::vector<engine::Task<>> runs;
        for (const auto& action : copy->GetComponents<VisualAction>())
            runs.push_back(action->Execute(cts.Token()));
        Step();
        EXPECT_EQ(Touch::fingerTap().Count(), taps + 1);
        EXPECT_EQ(Touch::fingerSwipe().Count(), swipes + 1);
        EXPECT_EQ(Touch::fingerUpdate().Count(), updates + 1);
        // Held strongly, so its handle can be read once the component is destroyed.
        std::shared_ptr<ShakeDevice> copiedShake = copy->GetComponent<ShakeDevice>().lock();
        ASSERT_NE(copiedShake, nullptr);
        EXPECT_TRUE(copiedShake->shakeRoutineHandle.IsValid());
        if (c.cancel) {
            cts.Cancel();
            Step(2);
        }
        engine::Object::Destroy(copy.get());
        Step();
        EXPECT_EQ(Touch::fingerTap().Count(), taps);
        EXPECT_EQ(Touch::fingerSwipe().Count(), swipes);
        EXPECT_EQ(Touch::fingerUpdate().Count(), updates);
        EXPECT_FALSE(copiedShake->shakeRoutineHandle.IsValid());
        cts.Cancel();
        Step(2);
    }
}

}  // namespace
