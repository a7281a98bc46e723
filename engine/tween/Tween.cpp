/*
 * Plays tweens and sequences for the running engine. In each tween phase Manager::Update moves the
 * outermost tweens by the frame's time through Goto, which turns a position into a loop and a time
 * within it, renders that and runs the callbacks. A sequence renders by sending its children
 * through the same Goto, so a nested tween has no clock of its own. Killing and pausing act on the
 * root, and since a callback may kill it in the middle of a step, RootDead() is tested after calls
 * that can run one. A sequence has to be built before its first step.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace detail {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Loops shown one by one in a single advance; beyond this a huge step jumps to its last loop.
constexpr std::int64_t kMaxLoopsPerAdvance = 1000;

// The tweens of the running engine: the engine's tween step advances them, and a fresh engine
// starts with an empty list. Without an engine the list is kept but never played.
struct Manager {
    std::vector<std::shared_ptr<TweenCore>> tweens;  // outermost, in the order they were made
    std::vector<std::shared_ptr<TweenWaiter>> polled;
    Ease defaultEase = Ease::OutQuad;
    bool playing = false;

    Manager() {
        if (Engine* engine = Engine::Current()) {
            (void)engine->AddPhaseHandler(FramePhase::Tweens, [this] { Update(); });
            playing = true;
        }
    }
    // The phase handler captures `this`, so a copy would not be the manager that gets updated.
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    // Callbacks that hold handles to their own tween would keep it alive in a cycle.
    ~Manager() {
        for (const auto& t : tweens)
            t->DropCallbacksDeep();
    }
    void Update();
};

Manager& Instance() {
    return EngineLocal<Manager>();
}

// Runs a step of an outermost tween; false when a getter or setter failed, which ends it.
template <typename F>
bool Guarded(F&& step) {
    // A throw from a setter unwinds the whole step, enclosing sequences included, so the outermost
    // tween ends with it.
    try {
        step();
        return true;
    } catch (const NullReferenceException&) {
        // A driven object went away inside a custom getter or setter: die quietly.
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::CurrentException("Tween");
    }
    return false;
}

void Finish(TweenCore& root) {
    if (root.dead)
        return;
    // Set before the waiters are released, so a kill made in response returns at the check above.
    root.dead = true;
    root.ReleaseWaitersDeep();
    root.DropCallbacksDeep();
}

// Works on the root, so killing a tween inside a sequence kills the whole sequence.
void KillCore(TweenCore& core, bool complete) {
    TweenCore& root = core.Root();
    if (root.dead)
        return;
    // An endless tween has no end to go to, so MakeFinite first cuts it to its current loop. With
    // its target gone, the tween is dropped without being completed.
    if (complete && root.Alive()) {
        root.MakeFinite();
        Guarded([&] { root.Goto(root.FullDuration()); });
    }
    root.dead = true;
    root.ReleaseWaitersDeep();
    root.DropCallbacksDeep();
}

void Advance(TweenCore& core, float dt, std::int64_t frame) {
    if (core.dead || core.parent != nullptr)
        return;
    // Tested before the pause, so a paused tween also ends once its target is destroyed.
    if (!core.Alive()) {
        Finish(core);
        return;
    }
    // A tween made in this frame waits for the next one, so its first step does not include time
    // from before it existed.
    if (!core.playing || core.createdFrame == frame)
        return;
    const bool ok = Guarded([&] { core.Goto(core.position + static_cast<double>(dt)); });
    if (!ok || core.completed)
        Finish(core);
}

void Manager::Update() {
    // Cancellations go first: a wait cancelled in the frame in which its tween completes ends as
    // cancelled. This loop and the one below use indexes and shared copies, because code run by a
    // step may append to the vectors and move their storage.
    for (std::size_t i = 0; i < polled.size(); ++i) {
        auto waiter = polled[i];
        if (!waiter->done && waiter->token.IsCancellationRequested()) {
            waiter->done = true;
            waiter->source.TrySetCanceled();
        }
    }
    std::erase_if(polled, [](const auto& w) { return w->done; });

    const float dt = Time::deltaTime();
    const std::int64_t frame = Time::frameCount();
    const std::size_t count = tweens.size();  // tweens made during the step start next frame
    for (std::size_t i = 0; i < count && i < tweens.size(); ++i) {
        auto core = tweens[i];
        Advance(*core, dt, frame);
    }
    // Erased after the loop, as erasing inside it would shift the indexes. Nested tweens leave the
    // list too, and their sequence's items keep them alive.
    std::erase_if(tweens, [](const auto& t) { return t->dead || t->parent != nullptr; });
}

template <typename T>
T LerpValue(const T& a, const T& b, float t) {
    // t is not clamped, so an overshooting ease passes the end: 0 to 10 at t = 1.1 gives 11.
    return a + (b - a) * t;
}
template <>
Color LerpValue<Color>(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

double SanitizeSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.f ? static_cast<double>(seconds) : 0.0;
}

}  // namespace

// New cores enter the list as outermost, children of a future sequence too; AddTween sets their
// parent later, and the next Update drops them from the list.
void RegisterTween(const std::shared_ptr<TweenCore>& core) {
    Manager& m = Instance();
    if (!m.playing)
        Log::Warning("Tween made while no engine runs: it will not play");
    core->createdFrame = Time::frameCount();
    m.tweens.push_back(core);
}

// ---- TweenCore ----

TweenCore::TweenCore() = default;
TweenCore::~TweenCore() = default;

// The delay counts once, not per loop: a delay of 1 with 3 loops of 2 s gives 7. An endless tween
// whose loops have no length ends after its delay.
double TweenCore::FullDuration() const {
    if (loops < 0)
        return LoopDuration() > 0.0 ? kInfinity : delay;
    return delay + LoopDuration() * static_cast<double>(loops);
}

// The room a parent sequence reserves for this tween; endless counts as one pass, so the figure
// stays finite.
double TweenCore::FiniteDuration() const {
    return delay + LoopDuration() * static_cast<double>(std::max(loops, 1));
}

bool TweenCore::Alive() const {
    return !hasTarget || target.get() != nullptr;
}

// Compares stored ids, so it needs no access to the target object.
bool TweenCore::MatchesTarget(InstanceId object) const {
    return hasTarget && targetId == object;
}

bool TweenCore::MatchesId(const TweenId& wanted) const {
    return !wanted.IsNone() && id == wanted;
}

void TweenCore::ReleaseWaitersDeep() {
    ReleaseWaiters();
}

void TweenCore::DropCallbacksDeep() {
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
}

TweenCore& TweenCore::Root() {
    TweenCore* c = this;
    while (c->parent != nullptr)
        c = c->parent;
    return *c;
}

// A sequence caches a length worked out from its children, so a change has to reach the sequences
// above it as well.
void TweenCore::NoteDurationChanged() {
    for (TweenCore* c = this; c != nullptr; c = c->parent)
        c->ForgetDuration();
}

Ease TweenCore::ResolvedEase(Ease fallback) const {
    return ease == Ease::Unset ? fallback : ease;
}

// The list is taken out first, since code that is resumed may add waiters. A kill comes through
// here too, so awaiting a tween that gets killed ends normally and not as cancelled.
void TweenCore::ReleaseWaiters() {
    auto list = std::move(waiters);
    waiters.clear();
    for (auto& w : list) {
        if (!w->done) {
            w->done = true;
            w->source.TrySetResult();
        }
    }
}

// A throwing callback is logged and the tween plays on, unlike a throwing setter. The copy also
// matters when a callback kills its own tween, because DropCallbacksDeep then clears the stored
// function while it is running.
void TweenCore::SafeCall(const std::function<void()>& fn, std::string_view what) {
    if (!fn)
        return;
    auto keep = fn;  // the callback may replace itself
    try {
        keep();
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Tween {} callback failed: {}", what, e.what()));
    } catch (...) {
        Log::CurrentException(fmt::format("Tween {} callback", what));
    }
}

// Splits the time after the delay into a loop index and a time in that loop. With 3 loops of 2 s,
// 3.0 is loop 1 at 1.0 and 2.0 is loop 1 at 0. The very end, 6.0, is loop 2 at 2.0 and finished,
// not a fourth loop at 0.
TweenCore::Place TweenCore::Decompose(double played) const {
    Place p;
    const double d = LoopDuration();
    // Loops without length are over at once, and the last one is reported.
    if (d <= 0.0) {
        p.loop = loops > 0 ? loops - 1 : 0;
        p.finished = true;
        return p;
    }
    if (loops >= 0 && played >= d * static_cast<double>(loops)) {
        p.loop = loops - 1;
        p.local = d;
        p.finished = true;
        return p;
    }
    double k = std::floor(played / d);
    // Keeps the cast to a 64-bit integer in range.
    k = std::clamp(k, 0.0, 9.0e15);
    p.loop = static_cast<std::int64_t>(k);
    p.local = std::clamp(played - k * d, 0.0, d);
    return p;
}

// Odd loops of a yoyo run backwards: with 2 s loops, loop 1 at 0.5 shows time 1.5.
double TweenCore::Directed(std::int64_t loop, double local) const {
    if (loopType == LoopType::Yoyo && loop % 2 == 1)
        return LoopDuration() - local;
    return local;
}

void TweenCore::MakeFinite() {
    if (loops >= 0)
        return;
    // Ends the tween with the loop it is in: at position 5 with no delay and 2 s loops that is
    // loop 2, so loops becomes 3.
    Place p = Decompose(std::max(position - delay, 0.0));
    loops = static_cast<int>(std::min<std::int64_t>(p.loop + 1, std::numeric_limits<int>::max()));
    NoteDurationChanged();
}

// Takes an absolute position, delay included. Advance moves an outermost tween forwards, while a
// sequence may also send a child back.
void TweenCore::Goto(double newPosition) {
    const double full = FullDuration();
    // Written as a negation so that NaN becomes 0 too.
    if (!(newPosition > 0.0))
        newPosition = 0.0;
    if (newPosition > full)
        newPosition = full;
    const double oldPosition = position;
    position = newPosition;
    // Set even while the delay still runs; from here on Open and Nestable refuse this core.
    stepped = true;

    const bool fresh = !started;
    if (fresh) {
        if (newPosition < delay)
            return;  // still waiting
        // Startup waits until the delay has passed and is not repeated, so later moves back and
        // forth reuse the same start.
        started = true;
        Startup();
        if (RootDead())
            return;
    }
    const Place to = Decompose(std::max(newPosition - delay, 0.0));
    const Place from = fresh ? Place{} : Decompose(std::max(oldPosition - delay, 0.0));
    // Moving away from the end arms completion again, so a child of a looping sequence completes
    // in each round; everCompleted stays set.
    if (!to.finished)
        completed = false;

    if (fresh || to.loop > from.loop) {
        std::int64_t k = from.loop;
        bool passStart = fresh;
        std::int64_t shown = 0;
        while (k < to.loop) {
            // A passed loop shows its end before its callback runs, so a long frame does not skip
            // that pose. The last loop's step-complete is left to the completion block below.
            Render(LoopEnd(k), passStart);
            if (RootDead())
                return;
            ++completedLoops;
            SafeCall(onStepComplete, "step-complete");
            if (RootDead())
                return;
            k = ++shown >= kMaxLoopsPerAdvance ? to.loop : k + 1;
            if (loopType == LoopType::Restart) {
                // Without this a sequence's cursor would stay at the end, and the next loop would
                // look like playing backwards, which fires no item callbacks.
                Rewind();
                if (RootDead())
                    return;
            }
            // The following loop begins at its own start, so a callback placed there is due again.
            passStart = true;
        }
        Render(Directed(k, to.local), passStart);
    } else if (to.loop == from.loop) {
        Render(Directed(to.loop, to.local), false);
    } else {
        // Backwards over loop boundaries (a tween inside a sequence being played back).
        for (std::int64_t k = from.loop; k > to.loop; --k) {
            Render(LoopStart(k), false);
            if (RootDead())
                return;
            // Restart jumps at a loop boundary, so both sides of it are shown; in a yoyo they are
            // the same pose.
            if (loopType == LoopType::Restart)
                Render(LoopEnd(k - 1), false);
            if (RootDead())
                return;
        }
        Render(Directed(to.loop, to.local), false);
        completedLoops = static_cast<int>(std::min<std::int64_t>(to.loop, completedLoops));
    }
    if (RootDead())
        return;
    SafeCall(onUpdate, "update");
    if (RootDead())
        return;
    // Runs once per arrival at the end, in the order step-complete, complete, waiters. With 3
    // loops played forwards, two step-completes come from the loop above and the third from here.
    // Advance then finishes an outermost tween, while a nested one stays for its sequence to move.
    if (to.finished && !completed) {
        completed = true;
        everCompleted = true;
        completedLoops = std::max(loops, 1);
        SafeCall(onStepComplete, "step-complete");
        if (RootDead())
            return;
        SafeCall(onComplete, "complete");
        if (RootDead())
            return;
        ReleaseWaiters();
    }
}

// ---- ValueTween ----

template <typename T>
void ValueTween<T>::Render(double local, bool) {
    // A tween without length counts as being at its end, which also avoids dividing by 0.
    const float t = duration > 0.0 ? static_cast<float>(local / duration) : 1.f;
    const float e = EaseProgress(ResolvedEase(Instance().defaultEase), t, easeParams);
    if (e == 1.f)
        setter(end);  // the end value exactly, not a rounding of it
    else if (e == 0.f)
        setter(start);
    else
        setter(LerpValue(start, end, e));
}

// Render is defined in this source file, so a further value type needs its own line here to link.
template class ValueTween<float>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Color>;

// ---- PathTween ----

void PathTween::Startup() {
    path_.clear();
    lengths_.clear();
    // The current position becomes the first point. lengths_[i] is the distance along the path to
    // point i: (0,0,0), (3,0,0), (3,4,0) give 0, 3, 7.
    path_.push_back(getter());
    path_.insert(path_.end(), points.begin(), points.end());
    float sum = 0.f;
    lengths_.push_back(0.f);
    for (std::size_t i = 1; i < path_.size(); ++i) {
        sum += Vec3::Distance(path_[i - 1], path_[i]);
        lengths_.push_back(sum);
    }
}

void PathTween::Render(double local, bool) {
    if (path_.empty())
        return;
    const float t = duration > 0.0 ? static_cast<float>(local / duration) : 1.f;
    const float e = EaseProgress(ResolvedEase(Instance().defaultEase), t, easeParams);
    const float total = lengths_.back();
    // There were no points, or they lie on one spot, so there is no distance to divide up.
    if (total <= 0.f) {
        setter(path_.back());
        return;
    }
    // Overshoot is cut off, so Back and Elastic stay on the path. With lengths 0, 3, 7 and e = 0.5
    // the distance is 3.5, which falls in the second segment at f = 0.5 / 4 = 0.125.
    const float distance = std::clamp(e, 0.f, 1.f) * total;
    std::size_t i = 1;
    while (i + 1 < path_.size() && lengths_[i] < distance)
        ++i;
    const float segment = lengths_[i] - lengths_[i - 1];
    // A repeated point makes a segment of length 0, which counts as passed.
    const float f = segment > 0.f ? (distance - lengths_[i - 1]) / segment : 1.f;
    setter(Vec3::Lerp(path_[i - 1], path_[i], std::clamp(f, 0.f, 1.f)));
}

// ---- SequenceCore ----

SequenceCore::~SequenceCore() {
    // Handles may keep a child alive longer than its sequence. Its raw parent pointer must not
    // dangle then, and dead makes those handles report it as inactive.
    for (Item& item : items) {
        if (item.tween) {
            item.tween->parent = nullptr;
            item.tween->dead = true;
        }
    }
}

// A negative cache means the length has to be worked out. The latest end counts, not the sum:
// children of 2 s and 3 s both starting at 0 give 3.
double SequenceCore::LoopDuration() const {
    if (loopDuration_ >= 0.0)
        return loopDuration_;
    double d = 0.0;
    for (const Item& item : items) {
        const double length = item.tween ? item.tween->FiniteDuration() : item.length;
        d = std::max(d, item.start + length);
    }
    loopDuration_ = d;
    return d;
}

void SequenceCore::Render(double local, bool passStart) {
    const double d = LoopDuration();
    // The sequence's ease bends its time as a whole, on top of the children's own eases. The
    // result may turn back or pass the ends, so Span gets the direction by comparing it with the
    // cursor.
    double eased = local;
    const Ease e = ResolvedEase(Ease::Linear);
    if (e != Ease::Linear && d > 0.0)
        eased = d * static_cast<double>(EaseProgress(e, static_cast<float>(local / d), easeParams));
    Span(cursor_, eased, passStart);
    cursor_ = eased;
}

void SequenceCore::Span(double from, double to, bool passStart) {
    if (to >= from) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (item.callback) {
                // The range leaves out `from` and takes in `to`, so a callback at 1.0 fires in the
                // step from 0.5 to 1.0 and not again in the next. passStart adds `from` itself,
                // without which a callback at 0 would not fire.
                const bool reached = item.start > from || (passStart && item.start >= from);
                if (reached && item.start <= to) {
                    SafeCall(item.callback, "sequence");
                    if (RootDead())
                        return;
                }
                continue;
            }
            if (!item.tween || to < item.start)
                continue;
            TweenCore& child = *item.tween;
            // Once the cursor is past a child, the child is held at its end.
            const double at = std::min(to - item.start, child.FiniteDuration());
            // A child already in place is left alone, so its callbacks do not repeat. started is
            // tested too, because a child without length sits at position 0 before its first step
            // as well.
            if (child.started && child.position == at)
                continue;
            child.Goto(at);
            if (RootDead())
                return;
        }
        return;
    }
    // Playing back goes through the items in reverse, so where two children drive one value, the
    // one added first is undone last and its start value stands. Item callbacks do not fire in
    // this direction.
    for (std::size_t i = items.size(); i-- > 0;) {
        const Item& item = items[i];
        if (!item.tween || !item.tween->started)
            continue;
        TweenCore& child = *item.tween;
        const double at = std::clamp(to - item.start, 0.0, child.FiniteDuration());
        if (child.position == at)
            continue;
        child.Goto(at);
        if (RootDead())
            return;
    }
}

// Sends the children back to their starts, in reverse as in Span, before the next Restart loop.
void SequenceCore::Rewind() {
    for (std::size_t i = items.size(); i-- > 0;) {
        const auto& tween = items[i].tween;
        if (tween && tween->started) {
            tween->Goto(0.0);
            if (RootDead())
                return;
        }
    }
    cursor_ = 0.0;
}

// One child whose target is gone ends the whole sequence.
bool SequenceCore::Alive() const {
    if (!TweenCore::Alive())
        return false;
    return std::all_of(items.begin(), items.end(),
                       [](const Item& item) { return !item.tween || item.tween->Alive(); });
}

// KillWhere and IsTweening skip nested tweens, so a sequence has to answer for its children.
bool SequenceCore::MatchesTarget(InstanceId object) const {
    if (TweenCore::MatchesTarget(object))
        return true;
    return std::any_of(items.begin(), items.end(), [object](const Item& item) {
        return item.tween && item.tween->MatchesTarget(object);
    });
}

bool SequenceCore::MatchesId(const TweenId& wanted) const {
    if (TweenCore::MatchesId(wanted))
        return true;
    return std::any_of(items.begin(), items.end(), [&wanted](const Item& item) {
        return item.tween && item.tween->MatchesId(wanted);
    });
}

void SequenceCore::DropCallbacksDeep() {
    TweenCore::DropCallbacksDeep();
    for (Item& item : items) {
        item.callback = nullptr;
        if (item.tween)
            item.tween->DropCallbacksDeep();
    }
}

void SequenceCore::ReleaseWaitersDeep() {
    ReleaseWaiters();
    for (const Item& item : items) {
        if (item.tween)
            item.tween->ReleaseWaitersDeep();
    }
}

}  // namespace detail

// ---- Handles ----

using detail::TweenCore;

// A nested tween stays active until its sequence is dead, even after its own part is over.
bool TweenHandle::IsActive() const {
    return core_ && !core_->Root().dead;
}

bool TweenHandle::IsPlaying() const {
    return IsActive() && core_->Root().playing;
}

// Stays true after the tween is killed or moved back by its sequence.
bool TweenHandle::IsComplete() const {
    return core_ && core_->everCompleted;
}

// With includeLoops the delay is counted as well, and an endless tween of some length gives
// infinity; without it this is the length of one loop.
float TweenHandle::Duration(bool includeLoops) const {
    if (!core_)
        return 0.f;
    return static_cast<float>(includeLoops ? core_->FullDuration() : core_->LoopDuration());
}

float TweenHandle::Elapsed() const {
    return core_ ? static_cast<float>(core_->position) : 0.f;
}

int TweenHandle::CompletedLoops() const {
    return core_ ? core_->completedLoops : 0;
}

const TweenId& TweenHandle::id() const {
    // id() returns a reference, so an empty handle needs an object that outlives the call.
    static const TweenId none;
    return core_ ? core_->id : none;
}

void TweenHandle::Kill(bool complete) const {
    if (core_)
        detail::KillCore(*core_, complete);
}

Task<> TweenHandle::AwaitCompletion(CancellationToken token) const {
    // Tested before the token, so a dead tween gives a completed task even when the token is
    // already cancelled.
    if (!IsActive() || (core_->parent != nullptr && core_->completed))
        return Task<>::CompletedTask();
    if (token.IsCancellationRequested()) {
        TaskCompletionSource<void> canceled;
        canceled.TrySetCanceled();
        return canceled.Task();
    }
    auto waiter = std::make_shared<detail::TweenWaiter>();
    waiter->token = token;
    core_->waiters.push_back(waiter);
    // The waiter then sits in two lists, the tween's for completion and this one for cancellation;
    // done keeps the second from answering again.
    if (token.CanBeCanceled())
        detail::Instance().polled.push_back(waiter);
    return waiter->source.Task();
}

void TweenHandle::DoSetEase(Ease ease, EaseParams params) const {
    if (!core_)
        return;
    // Unset is resolved here and now, so a later change of the default does not reach this tween.
    if (ease == Ease::Unset)
        ease = dynamic_cast<detail::SequenceCore*>(core_.get()) != nullptr
                   ? Ease::Linear
                   : detail::Instance().defaultEase;
    core_->ease = ease;
    core_->easeParams = params;
}

void TweenHandle::DoSetDelay(float seconds) const {
    if (!core_)
        return;
    core_->delay = detail::SanitizeSeconds(seconds);
    core_->NoteDurationChanged();
}

void TweenHandle::DoSetLoops(int loops, LoopType type) const {
    if (!core_)
        return;
    if (loops == 0)
        loops = 1;
    // An endless child would leave its sequence without an end. AddTween makes the same change for
    // a loop count set before nesting.
    if (loops < 0 && core_->parent != nullptr) {
        Log::Warning("An endless loop inside a sequence plays once");
        loops = 1;
    }
    core_->loops = loops < 0 ? -1 : loops;
    core_->loopType = type;
    core_->NoteDurationChanged();
}

void TweenHandle::DoSetId(TweenId id) const {
    if (core_)
        core_->id = std::move(id);
}

void TweenHandle::DoSetTarget(const Object* target) const {
    if (!core_)
        return;
    // A null target clears hasTarget, so the tween no longer depends on a target to stay alive and
    // target kills do not match it.
    core_->hasTarget = target != nullptr;
    core_->target = Ref<Object>(const_cast<Object*>(target));
    core_->targetId = target != nullptr ? target->GetInstanceID() : 0;
}

void TweenHandle::DoOnUpdate(std::function<void()> fn) const {
    if (core_)
        core_->onUpdate = std::move(fn);
}

void TweenHandle::DoOnStepComplete(std::function<void()> fn) const {
    if (core_)
        core_->onStepComplete = std::move(fn);
}

void TweenHandle::DoOnComplete(std::function<void()> fn) const {
    if (core_)
        core_->onComplete = std::move(fn);
}

void TweenHandle::DoSetPlaying(bool playing) const {
    // Pausing a nested tween pauses its whole sequence.
    if (core_)
        core_->Root().playing = playing;
}

// ---- Sequence ----

namespace {

detail::SequenceCore* Open(const std::shared_ptr<TweenCore>& core) {
    auto* seq = dynamic_cast<detail::SequenceCore*>(core.get());
    // An empty handle ends here without a log, so building on it does nothing.
    if (seq == nullptr)
        return nullptr;
    if (seq->dead || seq->parent != nullptr || seq->stepped) {
        Log::Error("A sequence can be built only before it starts playing, and not once nested");
        return nullptr;
    }
    return seq;
}

// Together with Open, which refuses a sequence that is already nested, this keeps the parent chain
// free of cycles; Root() would not return otherwise.
bool Nestable(const std::shared_ptr<TweenCore>& child, const detail::SequenceCore* seq) {
    if (!child || child.get() == seq || child->dead || child->parent != nullptr || child->stepped) {
        Log::Error(
            "Only a tween that has not started, is not killed and is in no sequence can be "
            "added to a sequence");
        return false;
    }
    return true;
}

// The child's loops are fixed before it is added, and the cached length is dropped after, so the
// next Append sees the new end.
void AddTween(detail::SequenceCore& seq, const std::shared_ptr<TweenCore>& child, double at) {
    if (child->loops < 0) {
        Log::Warning("An endless loop inside a sequence plays once");
        child->loops = 1;
    }
    child->parent = &seq;
    seq.items.push_back({child, {}, at, 0.0});
    seq.lastStart = at;
    seq.NoteDurationChanged();
}

}  // namespace

// Starts at the latest end so far, not at that of the last item: after Append(2 s) and Join(3 s),
// the next Append starts at 3.
Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto* seq = Open(core_); seq != nullptr && Nestable(tween.impl(), seq))
        AddTween(*seq, tween.impl(), seq->LoopDuration());
    return *this;
}

// Starts together with the item added last, which may also be an interval or a callback.
Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto* seq = Open(core_); seq != nullptr && Nestable(tween.impl(), seq))
        AddTween(*seq, tween.impl(), seq->lastStart);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    if (auto* seq = Open(core_); seq != nullptr && Nestable(tween.impl(), seq))
        AddTween(*seq, tween.impl(), detail::SanitizeSeconds(atSeconds));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* seq = Open(core_)) {
        const double at = seq->LoopDuration();
        // An item with neither tween nor callback; its length alone makes a pause count, even at
        // the end of the sequence.
        seq->items.push_back({nullptr, {}, at, detail::SanitizeSeconds(seconds)});
        seq->lastStart = at;
        seq->NoteDurationChanged();
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* seq = Open(core_)) {
        const double shift = detail::SanitizeSeconds(seconds);
        for (auto& item : seq->items)
            item.start += shift;
        seq->items.insert(seq->items.begin(), {nullptr, {}, 0.0, shift});
        // Moves along with the items, so a following Join still meets the same one.
        seq->lastStart += shift;
        seq->NoteDurationChanged();
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* seq = Open(core_)) {
        const double at = seq->LoopDuration();
        seq->items.push_back({nullptr, std::move(callback), at, 0.0});
        seq->lastStart = at;
        seq->NoteDurationChanged();
    }
    return *this;
}

// A time past the current end lengthens the sequence up to it.
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto* seq = Open(core_)) {
        const double at = detail::SanitizeSeconds(atSeconds);
        seq->items.push_back({nullptr, std::move(callback), at, 0.0});
        seq->lastStart = at;
        seq->NoteDurationChanged();
    }
    return *this;
}

// ---- Tweens ----

namespace {

template <typename T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T to,
                     float duration) {
    // The empty Tween returned here can still be chained on, as the handle methods do nothing
    // without a core.
    if (!getter || !setter) {
        Log::Error("Tweens::To needs a getter and a setter");
        return {};
    }
    auto core = std::make_shared<detail::ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endSetting = to;
    core->duration = detail::SanitizeSeconds(duration);
    core->ease = detail::Instance().defaultEase;
    detail::RegisterTween(core);
    return Tween(core);
}

template <typename F>
int KillWhere(F&& matches, bool complete) {
    auto& m = detail::Instance();
    int killed = 0;
    // Completing a tween runs its callbacks, and tweens they make are not part of this kill. The
    // dead stay in the list until Update sweeps them out, so the indexes hold.
    const std::size_t count = m.tweens.size();
    for (std::size_t i = 0; i < count && i < m.tweens.size(); ++i) {
        auto core = m.tweens[i];
        if (core->dead || core->parent != nullptr || !matches(*core))
            continue;
        detail::KillCore(*core, complete);
        ++killed;
    }
    return killed;
}

}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    return MakeValueTween<float>(std::move(getter), std::move(setter), to, duration);
}
Tween Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                 float duration) {
    return MakeValueTween<Vec2>(std::move(getter), std::move(setter), to, duration);
}
Tween Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                 float duration) {
    return MakeValueTween<Vec3>(std::move(getter), std::move(setter), to, duration);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                 float duration) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), to, duration);
}

Sequence Tweens::NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    core->ease = Ease::Linear;
    detail::RegisterTween(core);
    return Sequence(core);
}

int Tweens::KillByTarget(const Object* target, bool complete) {
    if (target == nullptr)
        return 0;
    const InstanceId id = target->GetInstanceID();
    return KillWhere([id](const TweenCore& c) { return c.MatchesTarget(id); }, complete);
}

int Tweens::KillById(const TweenId& id, bool complete) {
    if (id.IsNone())
        return 0;
    return KillWhere([&id](const TweenCore& c) { return c.MatchesId(id); }, complete);
}

int Tweens::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

bool Tweens::IsTweening(const Object* target) {
    if (target == nullptr)
        return false;
    const InstanceId id = target->GetInstanceID();
    const auto& tweens = detail::Instance().tweens;
    // Paused tweens and those still in their delay count as well.
    return std::any_of(tweens.begin(), tweens.end(), [id](const auto& c) {
        return !c->dead && c->parent == nullptr && c->MatchesTarget(id);
    });
}

int Tweens::ActiveCount() {
    const auto& tweens = detail::Instance().tweens;
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const auto& c) {
        return !c->dead && c->parent == nullptr;
    }));
}

Ease Tweens::defaultEase() {
    return detail::Instance().defaultEase;
}

// Tweens copy the ease when they are made, so this reaches later ones.
void Tweens::SetDefaultEase(Ease ease) {
    detail::Instance().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

}  // namespace engine
