#pragma once
// Tweens: values driven from where they are to an end value over a time, on the frame loop.
//
// - A tween is made by Tweens::To (any value through a getter and a setter) or by a shortcut of
//   engine/tween/Shortcuts.h (DOMove, DOScale, DOFade, DOPath, ...), and plays at once: it is
//   advanced in frame step 8 by the scaled frame time, beginning with the frame after the one it
//   was made in (the making frame's time does not count, as with Delay). Tweens advance in the
//   order they were made.
// - Its start value is read when it starts, that is at its first advance past its delay (or, in
//   a sequence, when the sequence reaches it), so a tween queued behind another starts from
//   where the other left the value.
// - Settings chain: SetEase (the library default, OutQuad, unless set), SetDelay (once, before
//   the first loop), SetLoops (a count, or -1 for endless; Restart jumps back to the start,
//   Yoyo plays every second loop backwards), SetId, SetTarget, OnUpdate (after each advance),
//   OnStepComplete (after each loop), OnComplete (once, at the end).
// - A tween ends when it completes or is killed; a finished tween is gone, its handle reports
//   IsActive() false. Kill() stops it where it is without completing (no OnComplete); Kill(true)
//   and Complete() jump to the end first and run OnComplete.
// - A tween whose target or driven object (the transform of DOMove, the image of DOFade, ...)
//   is destroyed dies quietly at its next advance: no callback, no error. So does a sequence
//   holding such a tween.
// - A callback that throws is logged and the tween goes on; a getter or setter that throws is
//   logged and ends the tween (a NullReferenceException ends it quietly).
// - AwaitCompletion() gives a task that succeeds when the tween completes or dies in any way
//   (kill, destroyed target, engine teardown aside). With a token, the wait ends cancelled
//   (OperationCanceledException) at the first tween step after the token is cancelled, or at
//   once when it already is; cancelling a wait never stops the tween.
// - Sequences (Tweens::NewSequence) lay tweens, intervals and callbacks out on a timeline
//   (Append, Join, Insert, AppendInterval, PrependInterval, AppendCallback, InsertCallback) and
//   play as one tween: delays, loops, ids, targets, kills and awaits apply to the whole. A tween
//   in a sequence is no longer a tween of its own: killing, completing or pausing it acts on the
//   outermost sequence holding it, and kills by target or id match tweens at any depth (the
//   outermost sequence dies). Only tweens and sequences that have not been advanced yet can be
//   added, and only to a sequence that has not been advanced yet; an endless loop inside a
//   sequence plays once. A sequence's own time runs linearly unless SetEase is given.
//
// Every fresh Engine starts with no tweens; the library attaches itself to the running engine
// when it is first used. Main thread only.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

// An identity for tweens: a number, a text or an engine object (by instance id, so it stays
// comparable after the object is destroyed). The default id is none and matches nothing.
class TweenId {
  public:
    TweenId() = default;
    template <std::integral I>
    TweenId(I value)  // NOLINT: implicit, ids are written as plain values
        : value_(static_cast<std::int64_t>(value)) {}
    TweenId(std::string text) : value_(std::move(text)) {}                        // NOLINT
    TweenId(const char* text) : value_(std::string(text ? text : "")) {}          // NOLINT
    TweenId(const Object& object) : value_(ObjectKey{object.GetInstanceID()}) {}  // NOLINT
    TweenId(const Object* object) {                                               // NOLINT
        if (object != nullptr)
            value_ = ObjectKey{object->GetInstanceID()};
    }
    template <typename T>
    TweenId(const Ref<T>& ref) : TweenId(detail::AsObject(ref.get())) {}  // NOLINT

    bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
    bool operator==(const TweenId& other) const = default;

  private:
    struct ObjectKey {
        InstanceId id = 0;
        bool operator==(const ObjectKey&) const = default;
    };
    std::variant<std::monostate, std::int64_t, std::string, ObjectKey> value_;
};

namespace detail {
class TweenCore;
}

// What every tween handle can do. Handles are cheap to copy and share one tween; a default
// handle is none, and every operation on none (or on a finished tween) does nothing.
class TweenHandle {
  public:
    TweenHandle() = default;

    bool IsValid() const { return core_ != nullptr; }
    // Still playing or paused: not completed, not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    // Reached its end at least once.
    bool IsComplete() const;
    // Seconds of one loop, or of all loops with the delay (infinity when endless).
    float Duration(bool includeLoops = true) const;
    // Seconds played, the delay included.
    float Elapsed() const;
    int CompletedLoops() const;
    const TweenId& id() const;

    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    // Succeeds when the tween completes or dies; see the file comment for tokens.
    Task<> AwaitCompletion(CancellationToken token = {}) const;

    const std::shared_ptr<detail::TweenCore>& impl() const { return core_; }

  protected:
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    void DoSetEase(Ease ease, EaseParams params) const;
    void DoSetDelay(float seconds) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetId(TweenId id) const;
    void DoSetTarget(const Object* target) const;
    void DoOnUpdate(std::function<void()> fn) const;
    void DoOnStepComplete(std::function<void()> fn) const;
    void DoOnComplete(std::function<void()> fn) const;
    void DoSetPlaying(bool playing) const;

    std::shared_ptr<detail::TweenCore> core_;
};

// The chaining setters, returning the handle's own type.
template <typename Self>
class TweenApi : public TweenHandle {
  public:
    Self& SetEase(Ease ease) {
        return Chain([&] { DoSetEase(ease, {}); });
    }
    Self& SetEase(Ease ease, float overshootOrAmplitude) {
        return Chain([&] {
            DoSetEase(ease, EaseParams{overshootOrAmplitude, EaseParams{}.period});
        });
    }
    Self& SetEase(Ease ease, float amplitude, float period) {
        return Chain([&] { DoSetEase(ease, EaseParams{amplitude, period}); });
    }
    Self& SetDelay(float seconds) {
        return Chain([&] { DoSetDelay(seconds); });
    }
    // -1 (or any negative count) loops for ever; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain([&] { DoSetLoops(loops, type); });
    }
    Self& SetId(TweenId id) {
        return Chain([&] { DoSetId(std::move(id)); });
    }
    Self& SetTarget(const Object* target) {
        return Chain([&] { DoSetTarget(target); });
    }
    Self& SetTarget(const Object& target) { return SetTarget(&target); }
    template <typename T>
    Self& SetTarget(const Ref<T>& target) {
        return SetTarget(detail::AsObject(target.get()));
    }
    Self& OnUpdate(std::function<void()> fn) {
        return Chain([&] { DoOnUpdate(std::move(fn)); });
    }
    Self& OnStepComplete(std::function<void()> fn) {
        return Chain([&] { DoOnStepComplete(std::move(fn)); });
    }
    Self& OnComplete(std::function<void()> fn) {
        return Chain([&] { DoOnComplete(std::move(fn)); });
    }
    Self& Pause() {
        return Chain([&] { DoSetPlaying(false); });
    }
    Self& Play() {
        return Chain([&] { DoSetPlaying(true); });
    }

  protected:
    using TweenHandle::TweenHandle;

  private:
    template <typename F>
    Self& Chain(F&& f) {
        f();
        return static_cast<Self&>(*this);
    }
};

class Tween : public TweenApi<Tween> {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenApi(std::move(core)) {}
};

class Sequence : public TweenApi<Sequence> {
  public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenApi(std::move(core)) {}
    // The same sequence through a plain tween handle.
    operator Tween() const { return Tween(core_); }  // NOLINT: a sequence is a tween

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // At the start time of the item added last.
    Sequence& Join(const TweenHandle& tween);
    // At `atSeconds` from the start of the timeline.
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything already added later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

class Tweens {
  public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                    float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                    float duration);

    static Sequence NewSequence();

    // Kill every tween whose target is `target` (or that holds one at any depth); returns how
    // many outermost tweens died.
    static int KillByTarget(const Object* target, bool complete = false);
    static int KillByTarget(const Object& target, bool complete = false) {
        return KillByTarget(&target, complete);
    }
    template <typename T>
    static int KillByTarget(const Ref<T>& target, bool complete = false) {
        return KillByTarget(detail::AsObject(target.get()), complete);
    }
    // As KillByTarget, by id.
    static int KillById(const TweenId& id, bool complete = false);
    static int KillAll(bool complete = false);

    // Whether an active tween has this target (at any depth).
    static bool IsTweening(const Object* target);
    static bool IsTweening(const Object& target) { return IsTweening(&target); }
    // Active outermost tweens (sequences count once).
    static int ActiveCount();

    // The ease of tweens made without SetEase (and of Ease::Unset); OutQuad for every fresh
    // engine.
    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);
};

}  // namespace engine
