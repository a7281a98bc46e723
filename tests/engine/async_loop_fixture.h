#pragma once
// Fixture for the task and routine tests: the async library's frame steps driven by hand, in the
// engine's order, without objects or scenes, and every log line captured.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace trickbox::testing {

class AsyncLoopTest : public ::testing::Test {
  public:
    static constexpr float kDt = 1.f / 60.f;

  protected:
    void SetUp() override {
        engine::async::Reset();
        engine::Time::Reset();
        engine::Log::Reset();
        engine::Log::SetConsole(false);
        sink_ =
            engine::Log::AddSink([this](const engine::LogEntry& e) { logs_.push_back(e); }, true);
    }
    void TearDown() override {
        engine::async::Reset();
        engine::Log::RemoveSink(sink_);
        engine::Log::Reset();
        engine::Time::Reset();
    }

    // The async steps of one frame, in engine order.
    static void Frame(float dt = kDt) {
        engine::Time::BeginFrame(dt);
        engine::async::RunMainThreadQueue();
        engine::async::RunTaskPhase();
        engine::async::RunComponentRoutines();
        engine::async::RunGlobalRoutines();
        engine::async::RunEndOfFrame();
    }
    static void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }

    std::vector<engine::LogEntry> logs_;
    std::uint64_t sink_ = 0;
};

}  // namespace trickbox::testing
