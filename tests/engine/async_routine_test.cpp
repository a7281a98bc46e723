// Routines: component routines (StartRoutine) and the global scheduler (Timing).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using engine::Coroutine;
using engine::CoroutineHandle;
using engine::Routine;
using engine::Timing;

constexpr float kDt = 1.f / 60.f;

class AsyncRoutine : public ::testing::Test {
protected:
    void SetUp() override {
        engine::async::Reset();
        engine::Time::Reset();
        engine::Log::Reset();
        engine::Log::SetConsole(false);
        sink_ = engine::Log::AddSink([this](const engine::LogEntry& e) { logs_.push_back(e); },
                                     true);
    }
    void TearDown() override {
        engine::async::Reset();
        engine::Log::RemoveSink(sink_);
        engine::Log::Reset();
        engine::Time::Reset();
    }

    static void Frame(float dt = kDt) {
        engine::Time::BeginFrame(dt);
        engine::async::RunMainThreadQueue();
        engine::async::RunTaskPhase();
        engine::async::RunComponentRoutines();
        engine::async::RunGlobalRoutines();
        engine::async::RunEndOfFrame();
    }
    static void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    std::vector<engine::LogEntry> logs_;
    std::uint64_t sink_ = 0;
};

// Records "<name><frame>" at each step, yielding a frame between steps.
Routine Steps(std::vector<std::string>* trace, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        trace->push_back(name + std::to_string(engine::Time::frameCount()));
        co_yield nullptr;
    }
    trace->push_back(name + "end");
}

using Starter = std::function<bool(Routine)>;  // starts the routine; true while it runs

struct RunnerCase {
    const char* name;
    Starter start;
};

const void* const kOwner = &kOwner;

std::vector<RunnerCase> Runners() {
    return {
        {"component", [](Routine r) { return engine::StartRoutine(kOwner, std::move(r)).IsValid(); }},
        {"global", [](Routine r) { return Timing::RunCoroutine(std::move(r)).IsValid(); }},
    };
}

TEST_F(AsyncRoutine, StartRunsToTheFirstYieldThenOneStepPerFrame) {
    for (const auto& runner : Runners()) {
        SCOPED_TRACE(runner.name);
        engine::async::Reset();
        engine::Time::Reset();
        std::vector<std::string> trace;
        EXPECT_TRUE(runner.start(Steps(&trace, "a", 3)));
        EXPECT_EQ(trace, (std::vector<std::string>{"a0"}));
        Frames(4);
        EXPECT_EQ(trace, (std::vector<std::string>{"a0", "a1", "a2", "aend"}));

        // A routine without a yield ends inside the start.
        EXPECT_FALSE(runner.start(Steps(&trace, "b", 0)));
        EXPECT_EQ(trace.back(), "bend");
    }
}

TEST_F(AsyncRoutine, ARoutineStartedDuringAFrameResumesInTheNextOne) {
    std::vector<std::string> trace;
    // Started in frame step 2, before this frame's routine steps.
    engine::MainThreadQueue::Post([&] { Timing::RunCoroutine(Steps(&trace, "a", 2)); });
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a1"}));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a2"}));
}

Routine WaitThenMark(engine::detail::RoutinePromise::handle_type_unused* = nullptr);

}  // namespace
