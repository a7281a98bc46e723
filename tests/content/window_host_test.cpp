// The window host on a display (CI runs it under a virtual display; without one it is skipped):
// the demonstration's button pressed by mouse events in SDL's queue, then a window-close event
// that ends the run the normal way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "app/demo/DemoContext.h"
#include "app/demo/DemoUi.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/host/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Runs the demonstration through a windowed host, where calls to Frame advance the engine and
// deliver what is waiting in SDL's queue. The test pushes events, runs frames, then looks at the
// button's counter and at the engine's quitting flag. Frame's result tells whether the run goes
// on.
class WindowHostTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        if (!host::DisplayAnnounced())
            GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
        EngineTest::SetUp();
        const auto content =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
        ASSERT_TRUE(content::Mount(content.string())) << log_->Dump();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skipped SetUp. The base SetUp did not run in that
        // case, so its TearDown must not run either.
        if (!host::DisplayAnnounced())
            return;
        // The host goes first, while the content and the engine it was made with are still up.
        runner.reset();
        content::Reset();
        EngineTest::TearDown();
        Rook::Services::ServiceLocator::RemoveService<Rook::Pools::IPoolService>();
    }
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x, e.button.y = y;
            e.button.clicks = 1;
        }
        // This field lies at the same place in motion and button events, so one line serves both.
        e.button.which = 0;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    std::unique_ptr<host::Host> runner;
};

TEST_F(WindowHostTest, TheMousePressesTheDemonstrationsButtonAndClosingQuits) {
    host::Options options;
    options.window = true;
    std::string error;
    runner = host::MakeHost(options, engine(), &error);
    ASSERT_TRUE(runner) << error;
    ASSERT_TRUE(runner->windowed());
    ASSERT_TRUE(SceneManager::LoadScene("DemoFirst"));
    Ref<Demo::DemoContext> context(Demo::DemoContext::Current());
    ASSERT_TRUE(context);
    int frames = 0;
    Ref<Demo::ClickCounter> counter;
    // The counter is looked up only once the change has finished; the limit of 600 frames keeps a
    // stuck change from looping forever.
    while (frames < 600 && !(context->ChangeFinished() && (counter = GameObject::FindObjectOfType<Demo::ClickCounter>()))) {
        ASSERT_TRUE(runner->Frame(engine()));
        ++frames;
    }
    ASSERT_TRUE(counter) << "the second scene did not show in " << frames << " frames";
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(runner->Frame(engine()));  // let the fades end

    // The game area fills the 540 x 960 window; window y runs down.
    const auto box = RectLayout::ScreenBounds(counter->transform());
    ASSERT_TRUE(box);
    const int x = static_cast<int>(box->center().x);
    // Flips y from upward to downward: with a height of 960, a centre at 200 becomes 760.
    const int y = Screen::height() - static_cast<int>(box->center().y);
    // Press and release at one point must count as a single click.
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(runner->Frame(engine()));
    EXPECT_EQ(counter->Count(), 1);
    EXPECT_EQ(counter->_label->text(), "Pressed 1 time");

    SDL_Event close{};
    // Comes last, because the frame that reads this event ends the run.
    close.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_FALSE(runner->Frame(engine()));
    EXPECT_TRUE(engine().quitting());
}

}  // namespace
