#pragma once
// Shared between the async sources only; not part of the engine's API.
#include <cstddef>
#include <cstdint>

namespace engine::detail {

// Teardown: set while async::Shutdown runs. Completions resume nobody while it is set.
void SetShuttingDown(bool on) noexcept;
// Bumped by every Shutdown, so a frame phase that a callback tore down stops at once.
std::uint64_t ShutdownGeneration() noexcept;

// Destroys every live task coroutine frame; returns how many.
std::size_t DestroyTaskFrames();
std::size_t LiveTaskFrames() noexcept;

void RunTaskWaits();
std::size_t ClearTaskWaits();
std::size_t TaskWaitCount() noexcept;

void RunPostedActions();
std::size_t ClearPostedActions();

void StepComponentRoutines();
void StepGlobalRoutines();
void RunEndOfFrameRoutines();
std::size_t ClearRoutines();

}  // namespace engine::detail
