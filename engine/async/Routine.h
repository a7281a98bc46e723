#pragma once
// Routines: coroutines stepped by the frame loop, which yield wait instructions.
//
//   Routine Blink(Sprite& s) {
//       while (true) {
//           s.Toggle();
//           co_yield WaitForSeconds(0.5f);
//       }
//   }
//
// Instructions: `nullptr` or WaitForNextFrame (the next frame), WaitForSeconds (scaled time),
// WaitForSecondsRealtime, WaitForEndOfFrame (frame step 11 of this frame), a component routine's
// Coroutine handle or Timing::WaitUntilDone(handle) (until that routine has ended), and
// WaitUntilTrue(predicate) (tested once per step until it gives true).
//
// A routine never resumes in the frame it yielded in, except after WaitForEndOfFrame. Timed
// waits add the time of each later frame, at the routine's own step, and end when the sum
// reaches the duration (WaitForSeconds(0) ends in the next frame).
//
// Two runners step them: component routines (StartRoutine, frame step 7a), keyed by an owner
// and stopped by handle or by owner; and the global scheduler Timing (step 7b), with optional
// tags. Starting a routine runs it at once up to its first yield. A routine that throws is logged
// and ends. Stopping a routine destroys its frame; a routine stopped while it runs (by itself, or
// by a routine it started) runs on to its next yield and is destroyed there.
//
// A routine cannot co_await. A member routine of an object owned by a shared_ptr keeps the
// object alive until the routine's frame is destroyed. Main thread only.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/async/KeepAlive.h"

namespace engine {

class Routine;

struct WaitForNextFrame {};
struct WaitForSeconds {
    float seconds = 0.f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.f;
};
struct WaitForEndOfFrame {};
struct WaitUntilTrue {
    std::function<bool()> predicate;
};
// Waits until the routine with this id has ended; made by Timing::WaitUntilDone.
struct WaitForRoutine {
    std::uint64_t id = 0;
};

// Handle of a component routine. Valid while the routine runs.
struct Coroutine {
  public:
    Coroutine() = default;
    bool IsValid() const;
    std::uint64_t id() const { return id_; }
    friend bool operator==(const Coroutine&, const Coroutine&) = default;

  private:
    friend Coroutine StartRoutine(const void* owner, Routine routine);
    explicit Coroutine(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

// Handle of a routine of the global scheduler. Valid while the routine runs.
class CoroutineHandle {
  public:
    CoroutineHandle() = default;
    bool IsValid() const;
    friend bool operator==(const CoroutineHandle&, const CoroutineHandle&) = default;
    std::uint64_t id() const { return id_; }

  private:
    friend class Timing;
    explicit CoroutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

namespace detail {

struct RoutineWait {
    enum class Kind : std::uint8_t {
        NextFrame,
        Seconds,
        SecondsRealtime,
        EndOfFrame,
        Routine,
        Until
    };

    Kind kind = Kind::NextFrame;
    std::int64_t frame = 0;  // the frame it was yielded in
    double elapsed = 0.0;
    double duration = 0.0;
    std::uint64_t routine = 0;
    std::function<bool()> predicate;
};

class RoutinePromise {
  public:
    RoutinePromise() = default;
    template <typename First, typename... Rest>
    explicit RoutinePromise(First&& first, Rest&&...) : keepAlive_(KeepAliveOf(first)) {}

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept;  // logs; the routine then ends

    std::suspend_always yield_value(std::nullptr_t) { return Set(RoutineWait::Kind::NextFrame); }
    std::suspend_always yield_value(WaitForNextFrame) { return Set(RoutineWait::Kind::NextFrame); }
    std::suspend_always yield_value(WaitForSeconds w) {
        return Set(RoutineWait::Kind::Seconds, w.seconds);
    }
    std::suspend_always yield_value(WaitForSecondsRealtime w) {
        return Set(RoutineWait::Kind::SecondsRealtime, w.seconds);
    }
    std::suspend_always yield_value(WaitForEndOfFrame) {
        return Set(RoutineWait::Kind::EndOfFrame);
    }
    std::suspend_always yield_value(WaitUntilTrue w);
    std::suspend_always yield_value(WaitForRoutine w);
    std::suspend_always yield_value(const Coroutine& c) {
        return yield_value(WaitForRoutine{c.id()});
    }

    // Routines wait by yielding; awaiting inside one is refused at compile time.
    template <typename U>
    void await_transform(U&&) = delete;

    RoutineWait wait;

  private:
    std::suspend_always Set(RoutineWait::Kind kind, double seconds = 0.0);
    std::shared_ptr<const void> keepAlive_;
};

}  // namespace detail

// Owns a routine's frame until a runner takes it; a routine never started is destroyed with it.
class Routine {
  public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (frame_)
                frame_.destroy();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (frame_)
            frame_.destroy();
    }

    bool IsValid() const noexcept { return static_cast<bool>(frame_); }

    // Runner use: takes the frame out.
    std::coroutine_handle<promise_type> Release() noexcept { return std::exchange(frame_, {}); }

  private:
    friend class detail::RoutinePromise;
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
    std::coroutine_handle<promise_type> frame_;
};

inline Routine detail::RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Component routines (frame step 7a). Core stops an owner's routines when the component is
// disabled, its object deactivated or destroyed.
Coroutine StartRoutine(const void* owner, Routine routine);
void StopRoutine(const Coroutine& c);
void StopAllRoutines(const void* owner);

// The global routine scheduler (frame step 7b).
class Timing {
  public:
    // Runs the routine at once to its first yield. An empty tag means untagged.
    static CoroutineHandle RunCoroutine(Routine routine, std::string_view tag = {});
    // Each returns how many routines it ended.
    static int KillCoroutines(const CoroutineHandle& handle);
    static int KillCoroutines(std::string_view tag);  // an empty tag matches nothing
    static int KillAllCoroutines();

    static engine::WaitForSeconds WaitForSeconds(float seconds) {
        return engine::WaitForSeconds{seconds};
    }
    static WaitForRoutine WaitUntilDone(const CoroutineHandle& handle) {
        return WaitForRoutine{handle.id()};
    }
};

}  // namespace engine
