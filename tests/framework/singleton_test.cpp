// Component singletons: the first live instance, the count of live instances, the one-time
// "AwakeSingleton" message, and the forms that log when nothing is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "framework/util/SingletonComponent.h"
#include "tests/framework/FrameworkTest.h"

using engine::GameObject;
using engine::LogType;
using engine::Object;
using Rook::Util::SceneSingleton;
using Rook::Util::SingletonComponent;

namespace {

// Tests component singletons through two classes: Keeper counts as a singleton object, Opted
// declines. The instance count and the auto-create template are static, so they would carry over
// between tests; the tests therefore destroy the Keepers they place in the scene, step once so
// that the destruction takes effect, and clear the template. This counter shows how often the wake
// message was sent: when the count leaves 0, not once per component. The last test sends messages
// by name directly.
int g_awakeMessages = 0;

class Keeper : public SingletonComponent<Keeper>, public engine::MessageReceiver {
  public:
    // Defined in the constructor, so the handler is in place before the component wakes and the
    // message is sent.
    Keeper() {
        DefineMessage("AwakeSingleton", [] { ++g_awakeMessages; });
    }
    TB_REFLECT(Keeper, "Tests", engine::Behaviour) {}
};

// Present in the scene but not a singleton object: never counted, never found.
class Opted : public SingletonComponent<Opted> {
  public:
    bool isSingletonObject() const override { return false; }
    TB_REFLECT(Opted, "Tests", engine::Behaviour) {}
};

class SingletonTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        g_awakeMessages = 0;
    }
};

// The first Keeper takes the count from 0 to 1 and the wake message is sent; the second makes it 2
// and a notice is logged. When the first is destroyed, the count drops to 1 and the second becomes
// the instance without a new message.
TEST_F(SingletonTest, TheFirstCreatedIsTheInstanceAndASecondStaysAPlainComponent) {
    auto first = GameObject::Create("first")->AddComponent<Keeper>();
    auto second = GameObject::Create("second")->AddComponent<Keeper>();

    EXPECT_EQ(SceneSingleton<Keeper>::GlobalInstanceCount(), 2);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_TRUE(log_->Contains(
        LogType::Info, "There is more than one instance of the singleton component Keeper"));
    EXPECT_EQ(g_awakeMessages, 1);

    Object::Destroy(first->gameObjectOrNull());
    Step();
    EXPECT_EQ(SceneSingleton<Keeper>::GlobalInstanceCount(), 1);
    EXPECT_EQ(Keeper::Instance(), second);
    EXPECT_EQ(g_awakeMessages, 1);  // the count never returned to 0

    Object::Destroy(second->gameObjectOrNull());
    Step();
}

TEST_F(SingletonTest, DestroyingTheOnlyInstanceResetsTheSingleton) {
    auto only = GameObject::Create("only")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), only);
    Object::Destroy(only->gameObjectOrNull());
    Step();
    EXPECT_EQ(SceneSingleton<Keeper>::GlobalInstanceCount(), 0);
    EXPECT_FALSE(Keeper::DoesInstanceExist());

    auto next = GameObject::Create("next")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), next);
    EXPECT_EQ(g_awakeMessages, 2);  // sent again for the next instance
    Object::Destroy(next->gameObjectOrNull());
    Step();
}

// Instance and DoesInstanceExist return an empty result silently; ActivateSingletonInstance logs
// the error.
TEST_F(SingletonTest, OnlyTheAskingFormLogsWhenNoInstanceIsFound) {
    GameObject::Create("opted")->AddComponent<Opted>();
    EXPECT_FALSE(Opted::Instance());
    EXPECT_FALSE(Opted::DoesInstanceExist());
    EXPECT_EQ(log_->Count(LogType::Error), 0u);

    Opted::ActivateSingletonInstance();
    EXPECT_TRUE(log_->Contains(LogType::Error, "No singleton component Opted found in the scene."));
    EXPECT_EQ(SceneSingleton<Opted>::GlobalInstanceCount(), 0);
}

TEST_F(SingletonTest, AnInstanceOnAnInactiveObjectWakesWhenItIsActivated) {
    auto go = GameObject::Create("later");
    // The object is inactive when the component is added, so the component does not wake yet and
    // is not counted.
    go->SetActive(false);
    auto keeper = go->AddComponent<Keeper>();
    EXPECT_EQ(SceneSingleton<Keeper>::GlobalInstanceCount(), 0);
    EXPECT_FALSE(Keeper::Instance());  // the search looks at active objects only

    go->SetActive(true);
    EXPECT_EQ(SceneSingleton<Keeper>::GlobalInstanceCount(), 1);
    EXPECT_EQ(Keeper::Instance(), keeper);
    Object::Destroy(go.get());
    Step();
}

TEST_F(SingletonTest, AnAutoCreateTemplateIsCopiedWhenNoInstanceExists) {
    // The template is detached from the scene, so the search does not take the template itself for
    // the instance, and a copy has to be made.
    auto prefab = GameObject::CreateDetached("KeeperHolder");
    prefab->AddComponent<Keeper>();
    Keeper::SetSingletonAutoCreate(engine::Ref<GameObject>(prefab.get()));

    auto made = Keeper::Instance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->gameObject().name(), "KeeperHolder");  // named as the template
    // The second call finds the copy and does not make another.
    EXPECT_EQ(Keeper::Instance(), made);
    EXPECT_EQ(Keeper::DoesInstanceExist(), made);

    // Without this, a later lookup of Keeper would create a new object instead of finding none.
    Keeper::SetSingletonAutoCreate(nullptr);
    Object::Destroy(made->gameObjectOrNull());
    Step();
}

TEST_F(SingletonTest, AnAutoCreatedCopyWithoutTheComponentLogsAndGivesNone) {
    auto prefab = GameObject::CreateDetached("Empty");
    Opted::SetSingletonAutoCreate(engine::Ref<GameObject>(prefab.get()));
    EXPECT_FALSE(Opted::Instance());
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "Auto created object does not have component Opted"));
    Opted::SetSingletonAutoCreate(nullptr);
}

// The by-name message the singleton sends, on its own.
class Echo : public engine::Behaviour, public engine::MessageReceiver {
  public:
    Echo() {
        // Reads the name when the message arrives, so the names set after AddComponent are the
        // ones recorded.
        DefineMessage("Ping", [this] { heard.push_back(name()); });
    }
    std::vector<std::string> heard;
};

TEST_F(SingletonTest, AByNameMessageReachesEveryComponentThatDefinesIt) {
    auto go = GameObject::Create("echo");
    auto a = go->AddComponent<Echo>();
    a->SetName("a");
    go->AddComponent<Keeper>();  // defines another message only
    auto b = go->AddComponent<Echo>();
    b->SetName("b");

    engine::SendMessage(*go, "Ping");
    EXPECT_EQ(a->heard, (std::vector<std::string>{"a"}));
    EXPECT_EQ(b->heard, (std::vector<std::string>{"b"}));
    EXPECT_EQ(log_->Count(LogType::Error), 0u);

    // The option decides whether a message without a receiver is an error: here it stays silent,
    // in the next call it is logged.
    engine::SendMessage(*go, "Pong", engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(log_->Count(LogType::Error), 0u);
    engine::SendMessage(*go, "Pong");
    EXPECT_TRUE(log_->Contains(LogType::Error, "SendMessage Pong has no receiver!"));
    Object::Destroy(go.get());
    Step();
}

}  // namespace
