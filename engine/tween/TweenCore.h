#pragma once
// Internals of the tween library: the time model shared by tweens and sequences. Not for game
// code; include engine/tween/Tween.h.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::detail {

struct TweenWaiter {
    TaskCompletionSource<void> source;
    CancellationToken token;
    bool done = false;
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
  public:
    TweenCore();
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    Ease ease = Ease::Unset;
    EaseParams easeParams;
    double delay = 0.0;
    int loops = 1;  // < 0: endless
    LoopType loopType = LoopType::Restart;
    TweenId id;
    Ref<Object> target;
    InstanceId targetId = 0;
    bool hasTarget = false;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;

    // State.
    TweenCore* parent = nullptr;  // the sequence holding this tween (which owns it)
    std::int64_t createdFrame = 0;
    bool stepped = false;    // advanced by the manager or reached by a sequence
    bool started = false;    // start values read
    bool completed = false;  // at its end now
    bool everCompleted = false;
    bool dead = false;  // outermost: killed, finished or its target gone; or its sequence went
    bool playing = true;
    double position = 0.0;  // seconds, delay included
    int completedLoops = 0;
    std::vector<std::shared_ptr<TweenWaiter>> waiters;

    virtual double LoopDuration() const = 0;
    double FullDuration() const;
    // Seconds of the delay and every loop, an endless tween counting one loop: the span a
    // sequence gives a child.
    double FiniteDuration() const;
    // Reads start values.
    virtual void Startup() {}
    // Shows the state at `local` seconds of one loop (direction already applied).
    virtual void Render(double local, bool passStart) = 0;
    // Sequences: puts every started child back to its start, last first.
    virtual void Rewind() {}
    // False once the target or a driven object is destroyed (sequences: any child's).
    virtual bool Alive() const;
    virtual bool MatchesTarget(InstanceId object) const;
    virtual bool MatchesId(const TweenId& wanted) const;
    virtual void ReleaseWaitersDeep();
    // Drops the callbacks of a finished tween (and its children), so that callbacks holding
    // handles to their own tween leave no cycle behind.
    virtual void DropCallbacksDeep();
    // Sequences: drops the loop duration kept since it was last worked out.
    virtual void ForgetDuration() {}

    TweenCore& Root();
    bool RootDead() { return Root().dead; }
    // Call after a change to this tween's delay, loops or (sequences) items: the sequences
    // holding it work their durations out again.
    void NoteDurationChanged();
    Ease ResolvedEase(Ease fallback) const;

    // Moves to `newPosition` seconds (clamped to [0, FullDuration()]), showing the loops passed
    // on the way and running callbacks. Sets `completed` when the end is reached.
    void Goto(double newPosition);
    // Ends an endless tween after its current loop (for Complete()).
    void MakeFinite();

    void ReleaseWaiters();
    void SafeCall(const std::function<void()>& fn, std::string_view what);

  private:
    struct Place {
        std::int64_t loop = 0;
        double local = 0.0;  // time within the loop, before direction
        bool finished = false;
    };
    Place Decompose(double played) const;
    double Directed(std::int64_t loop, double local) const;
    double LoopStart(std::int64_t loop) const { return Directed(loop, 0.0); }
    double LoopEnd(std::int64_t loop) const { return Directed(loop, LoopDuration()); }
    void BeginLoop(std::int64_t loop);
    void FinishLoop();
};

// A value read through a getter and written through a setter.
template <typename T>
class ValueTween final : public TweenCore {
  public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    // Optional: fixes the end once the start is known (shortest turns, relative ends).
    std::function<void(const T& start, T& end)> adjustEnd;
    T start{};
    T end{};
    T endSetting{};
    double duration = 0.0;
    Ref<Object> driven;
    bool hasDriven = false;

    double LoopDuration() const override { return duration; }
    void Startup() override {
        start = getter();
        end = endSetting;
        if (adjustEnd)
            adjustEnd(start, end);
    }
    void Render(double local, bool) override;
    bool Alive() const override {
        return TweenCore::Alive() && (!hasDriven || driven.get() != nullptr);
    }
};

// A position moved through points in straight segments at constant speed, starting from where
// the position is when the tween starts.
class PathTween final : public TweenCore {
  public:
    std::function<Vec3()> getter;
    std::function<void(Vec3)> setter;
    std::vector<Vec3> points;
    double duration = 0.0;
    Ref<Object> driven;

    double LoopDuration() const override { return duration; }
    void Startup() override;
    void Render(double local, bool) override;
    bool Alive() const override { return TweenCore::Alive() && driven.get() != nullptr; }

  private:
    std::vector<Vec3> path_;
    std::vector<float> lengths_;  // cumulative, one per point of path_
};

class SequenceCore final : public TweenCore {
  public:
    struct Item {
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        double start = 0.0;
        double length = 0.0;  // intervals
    };
    std::vector<Item> items;
    double lastStart = 0.0;

    SequenceCore() = default;
    // Children outlive their sequence only through handles: they are left dead, without parent.
    ~SequenceCore() override;

    double LoopDuration() const override;
    void Render(double local, bool passStart) override;
    void Rewind() override;
    bool Alive() const override;
    bool MatchesTarget(InstanceId object) const override;
    bool MatchesId(const TweenId& wanted) const override;
    void ReleaseWaitersDeep() override;
    void DropCallbacksDeep() override;

    void ForgetDuration() override { loopDuration_ = -1.0; }

  private:
    void Span(double from, double to, bool passStart);
    double cursor_ = 0.0;
    // The items' extent, kept once worked out (asked several times a step); negative: not yet.
    mutable double loopDuration_ = -1.0;
};

// Registers a new outermost tween with the running engine's tween list.
void RegisterTween(const std::shared_ptr<TweenCore>& core);

}  // namespace engine::detail
