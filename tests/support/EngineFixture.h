#pragma once
// Shared test fixture: a fresh engine per test, frame stepping, and log capture beneath the log
// switch (so lines written while the game has the log off are still seen).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace trickbox::testing {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<engine::LogEntry>& entries() const { return entries_; }
    std::size_t Count(engine::LogType type) const;
    // Lines of this type (any type when none given) that contain `text`.
    bool Contains(std::string_view text) const;
    bool Contains(engine::LogType type, std::string_view text) const;
    void Clear() { entries_.clear(); }
    std::string Dump() const;

  private:
    std::uint64_t token_;
    std::vector<engine::LogEntry> entries_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Steps `frames` frames of `dt` seconds each.
    void Step(int frames = 1, float dt = kDt);
    engine::Engine& engine() { return *engine_; }

    static constexpr float kDt = 1.f / 60.f;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace trickbox::testing
