// The choice and counting mechanics: presses before, during and after the question's run, with
// their vibration, sound and panel; the right answer, the trigger, and the buttons shrinking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "levelflow/mechanics/Choice.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using namespace VisualFlow;

namespace {

class ChoiceTest : public trickbox::testing::MechanicsTest {
  public:
    // A question with a wrong answer, a right one and an answer whose object starts inactive.
    template <typename T>
    Ref<ChoiceMechanic> Question() {
        auto go = GameObject::Create("question");
        go->SetActive(false);
        auto question = go->AddComponent<T>();
        wrong = AnswerUnder(go, false);
        right = AnswerUnder(go, true);
        hidden = AnswerUnder(go, true);
        hidden->gameObject().SetActive(false);
        wrongPanel = Panel("wrongPanel");
        noProvePanel = Panel("noProvePanel");
        question->wrongAnswerPopup = wrongPanel;
        question->noProvePopup = noProvePanel;
        go->SetActive(true);
        return question;
    }
    Ref<Answer> AnswerUnder(const Ref<GameObject>& parent, bool correct) {
        auto go = GameObject::Create(correct ? "right" : "wrong", &parent->transform());
        auto answer = go->AddComponent<Answer>();
        answer->answerBtn = go->AddComponent<engine::Button>();
        answer->correct = correct;
        return answer;
    }
    Ref<engine::Transform> Panel(const char* name) {
        auto t = Ref<engine::Transform>(&GameObject::Create(name)->transform());
        t->SetLocalScale({0, 0, 0});
        return t;
    }
    static void Press(const Ref<Answer>& a) { a->answerBtn->Press(); }
    static float Scale(const Ref<engine::Transform>& t) { return t->localScale().x; }

    template <typename T>
    void PressesFollowTheRun();

    Ref<Answer> wrong, right, hidden;
    Ref<engine::Transform> wrongPanel, noProvePanel;
};

template <typename T>
void ChoiceTest::PressesFollowTheRun() {
    auto question = Question<T>();
    ASSERT_EQ(question->answers().size(), 2u) << "the inactive answer is not collected";

    // Before the run any press pops the second panel, silently.
    Press(right);
    EXPECT_EQ(vibration->defaults, 1);
    EXPECT_TRUE(audio->played.empty());
    Step(10);  // 0.1 s up
    EXPECT_NEAR(Scale(noProvePanel), 1.f, 0.02f);
    EXPECT_EQ(Scale(wrongPanel), 0.f);

    CancellationTokenSource source;
    auto run = question->Execute(source.Token());
    EXPECT_TRUE(question->running());
    // Three quick wrong presses: three sounds and three overlapping pops of the same panel.
    for (int i = 0; i < 3; ++i)
        Press(wrong);
    EXPECT_EQ(audio->played, (std::vector<std::string>(3, "SFX_Wrong")));
    EXPECT_EQ(vibration->defaults, 4);
    Step(6);  // 0.1 s up
    EXPECT_NEAR(Scale(wrongPanel), 1.f, 0.02f);
    Step(59);
    EXPECT_NEAR(Scale(wrongPanel), 1.f, 0.02f) << "held for a second";
    Step(12);
    EXPECT_EQ(Scale(wrongPanel), 0.f);
    EXPECT_EQ(Scale(noProvePanel), 0.f);
    EXPECT_FALSE(run.IsCompleted());

    // A cancelled question fails, stays running and keeps reacting like a running one.
    source.Cancel();
    Step();
    EXPECT_TRUE(run.IsCanceled());
    EXPECT_FALSE(question->Completed());
    EXPECT_TRUE(question->running());
    Press(wrong);
    EXPECT_EQ(audio->played.size(), 4u);
    Step(10);
    EXPECT_NEAR(Scale(wrongPanel), 1.f, 0.02f);
    Step(120);

    // Run again: the right answer ends it at the next frame, with a vibration and nothing else.
    auto again = question->Execute({});
    const int vibrations = vibration->defaults;
    Press(right);
    EXPECT_EQ(vibration->defaults, vibrations + 1);
    EXPECT_EQ(audio->played.size(), 4u);
    EXPECT_FALSE(again.IsCompleted());
    Step();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_FALSE(question->running());
    EXPECT_EQ(Scale(wrongPanel), 0.f);
    Step(6);  // 0.1 s of the 0.2 s shrink
    EXPECT_NEAR(right->transform().localScale().x, 0.5f, 0.05f);
    Step(10);
    EXPECT_EQ(right->transform().localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(wrong->transform().localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(hidden->transform().localScale(), (Vec3{1, 1, 1}));
    // The answers no longer react; running it again ends at the first tes
    Press(wrong);
    EXPECT_EQ(vibration->defaults, vibrations + 1);
    auto third = question->Execute({});
    Step();
    EXPECT_TRUE(third.IsCompletedSuccessfully());
}

TEST_F(ChoiceTest, MakeChoiceAnswersWrongRightAndOutsideTheRunPresses) {
    PressesFollowTheRun<MakeChoice>();
}

TEST_F(ChoiceTest, CountsNumberIsTheSameMechanic) {
    PressesFollowTheRun<CountsNumber>();
}

TEST_F(ChoiceTest, TheTriggerEndsAQuestionWithoutAnswers) {
    auto go = GameObject::Create("count");
    auto question = go->AddComponent<CountsNumber>();
    EXPECT_TRUE(question->answers().empty());
    auto run = question->Execute({});
    Step(5);
    EXPECT_FALSE(run.IsCompleted());
    question->SetCompleteTrigger(true);
    EXPECT_FALSE(run.IsCompleted()) << "noticed at the next per-frame test";
    Step();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(question->Completed());
}

TEST_F(ChoiceTest, ADestroyedQuestionNoLongerHearsItsAnswers) {
    auto question = Question<MakeChoice>();
    EXPECT_EQ(wrong->OnChoose.Count(), 1u);
    engine::Object::DestroyImmediate(question.get());
    EXPECT_EQ(wrong->OnChoose.Count(), 0u);
    Press(wrong);
    EXPECT_EQ(vibration->defaults, 0);
}

}  // namespace
