#include "engine/async/Routine.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/async/AsyncInternal.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

using Frame = std::coroutine_handle<detail::RoutinePromise>;
using Kind = detail::RoutineWait::Kind;

struct Record {
    std::uint64_t id = 0;
    Frame frame;
    const void* owner = nullptr;
    std::string tag;
    bool running = false;  // its frame is on the stack
    bool dead = false;     // stopped or finished; the frame goes once it is off the stack
};

// Records are heap nodes so a pointer to one stays good while the list grows during a step.
struct Runner {
    std::vector<std::unique_ptr<Record>> records;
    int stepping = 0;
};

struct RoutineSystem {
    Runner component;
    Runner global;
    std::unordered_map<std::uint64_t, Record*> live;
    std::vector<std::uint64_t> endOfFrame;
    std::uint64_t nextId = 0;
};

RoutineSystem& System() {
    static RoutineSystem system;
    return system;
}

bool IsLive(std::uint64_t id) {
    return id != 0 && System().live.count(id) != 0;
}

Record* FindLive(std::uint64_t id) {
    auto& live = System().live;
    auto it = live.find(id);
    return it == live.end() ? nullptr : it->second;
}

// Ends the routine: no longer valid at once; its frame is destroyed now, or when it suspends if
// it is running. Destroying the frame runs its locals' destructors, which may start or stop
// other routines.
void End(Record& r) {
    if (!r.dead) {
        r.dead = true;
        System().live.erase(r.id);
    }
    if (!r.running && r.frame)
        std::exchange(r.frame, {}).destroy();
}

void Resume(Record& r) {
    r.running = true;
    r.frame.resume();
    r.running = false;
    if (r.dead || r.frame.done()) {
        End(r);
        return;
    }
    if (r.frame.promise().wait.kind == Kind::EndOfFrame)
        System().endOfFrame.push_back(r.id);
}

enum class Check { Wait, Resume, End };

Check Poll(Record& r) {
    detail::RoutineWait& wait = r.frame.promise().wait;
    if (wait.kind == Kind::EndOfFrame || Time::frameCount() <= wait.frame)
        return Check::Wait;
    switch (wait.kind) {
        case Kind::NextFrame:
            return Check::Resume;
        case Kind::Seconds:
            wait.elapsed += Time::deltaTime();
            return wait.elapsed >= wait.duration ? Check::Resume : Check::Wait;
        case Kind::SecondsRealtime:
            wait.elapsed += Time::unscaledDeltaTime();
            return wait.elapsed >= wait.duration ? Check::Resume : Check::Wait;
        case Kind::Routine:
            return IsLive(wait.routine) ? Check::Wait : Check::Resume;
        case Kind::Until: {
            if (!wait.predicate) {
                Log::Error("WaitUntilTrue: the predicate is empty; the routine ends");
                return Check::End;
            }
            bool done = false;
            bool failed = false;
            r.running = true;  // the predicate may stop this routine: defer the frame's end
            try {
                done = wait.predicate();
            } catch (...) {
                Log::CurrentException();
                failed = true;
            }
            r.running = false;
            if (failed || r.dead)
                return Check::End;
            return done ? Check::Resume : Check::Wait;
        }
        case Kind::EndOfFrame:
            break;
    }
    return Check::Wait;
}

std::uint64_t Start(Runner& runner, Routine routine, const void* owner, std::string_view tag) {
    Frame frame = routine.Release();
    if (!frame) {
        Log::Error("A routine was started without a coroutine (empty or moved-from Routine)");
        return 0;
    }
    auto& system = System();
    auto record = std::make_unique<Record>();
    record->id = ++system.nextId;
    record->frame = frame;
    record->owner = owner;
    record->tag = std::string(tag);
    Record& r = *record;
    runner.records.push_back(std::move(record));
    system.live.emplace(r.id, &r);
    Resume(r);
    return r.id;
}

void Compact(Runner& runner) {
    std::erase_if(runner.records, [](const std::unique_ptr<Record>& r) {
        return r->dead && !r->running && !r->frame;
    });
}

void Step(Runner& runner) {
    if (runner.records.empty())
        return;  // no routine: the step has no work this frame
    const std::uint64_t generation = detail::ShutdownGeneration();
    ++runner.stepping;
    // Routines started during the step are first stepped in the next frame.
    const std::size_t count = runner.records.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = *runner.records[i];
        if (r.dead || r.running)
            continue;
        switch (Poll(r)) {
            case Check::Wait:
                break;
            case Check::Resume:
                Resume(r);
                break;
            case Check::End:
                End(r);
                break;
        }
        if (detail::ShutdownGeneration() != generation)
            break;  // torn down from inside
    }
    --runner.stepping;
    if (runner.stepping == 0)
        Compact(runner);
}

template <typename Match>
int EndWhere(Runner& runner, Match match) {
    int ended = 0;
    const std::size_t count = runner.records.size();
    for (std::size_t i = 0; i < count && i < runner.records.size(); ++i) {
        Record& r = *runner.records[i];
        if (r.dead || !match(r))
            continue;
        End(r);
        ++ended;
    }
    return ended;
}

}  // namespace

void detail::RoutinePromise::unhandled_exception() const noexcept {
    try {
        Log::CurrentException();
    } catch (...) {  // the log itself failed: nothing more to do
    }
}

std::suspend_always detail::RoutinePromise::Set(RoutineWait::Kind kind, double seconds) {
    wait.kind = kind;
    wait.frame = Time::frameCount();
    wait.elapsed = 0.0;
    wait.duration = seconds;
    wait.routine = 0;
    wait.predicate = nullptr;
    return {};
}

std::suspend_always detail::RoutinePromise::yield_value(WaitUntilTrue w) {
    Set(RoutineWait::Kind::Until);
    wait.predicate = std::move(w.predicate);
    return {};
}

std::suspend_always detail::RoutinePromise::yield_value(WaitForRoutine w) {
    Set(RoutineWait::Kind::Routine);
    wait.routine = w.id;
    return {};
}

bool Coroutine::IsValid() const {
    return IsLive(id_);
}
bool CoroutineHandle::IsValid() const {
    return IsLive(id_);
}

Coroutine StartRoutine(const void* owner, Routine routine) {
    return Coroutine(Start(System().component, std::move(routine), owner, {}));
}

void StopRoutine(const Coroutine& c) {
    if (Record* r = FindLive(c.id()))
        End(*r);
}

void StopAllRoutines(const void* owner) {
    EndWhere(System().component, [owner](const Record& r) { return r.owner == owner; });
}

CoroutineHandle Timing::RunCoroutine(Routine routine, std::string_view tag) {
    return CoroutineHandle(Start(System().global, std::move(routine), nullptr, tag));
}

int Timing::KillCoroutines(const CoroutineHandle& handle) {
    Record* r = FindLive(handle.id());
    if (r == nullptr)
        return 0;
    End(*r);
    return 1;
}

int Timing::KillCoroutines(std::string_view tag) {
    if (tag.empty())
        return 0;
    return EndWhere(System().global, [tag](const Record& r) { return r.tag == tag; });
}

int Timing::KillAllCoroutines() {
    return EndWhere(System().global, [](const Record&) { return true; });
}

namespace detail {

void StepComponentRoutines() {
    Step(System().component);
}
void StepGlobalRoutines() {
    Step(System().global);
}

void RunEndOfFrameRoutines() {
    auto& system = System();
    if (system.endOfFrame.empty())
        return;  // keeps the list's storage for the frames that use it
    const std::uint64_t generation = ShutdownGeneration();
    // Routines that wait for the end of frame again from here wait for the next frame's.
    std::vector<std::uint64_t> ids;
    ids.swap(system.endOfFrame);
    for (std::uint64_t id : ids) {
        Record* r = FindLive(id);
        if (r == nullptr || r->running)
            continue;
        if (r->frame.promise().wait.kind != Kind::EndOfFrame)
            continue;
        Resume(*r);
        if (ShutdownGeneration() != generation)
            break;
    }
}

std::size_t ClearRoutines() {
    auto& system = System();
    std::size_t ended = 0;
    // Destroying a frame may start new routines; repeat until none is left. A routine that is
    // running (teardown from inside it) keeps its record until it suspends.
    bool again = true;
    while (again) {
        again = false;
        for (Runner* runner : {&system.component, &system.global}) {
            auto records = std::move(runner->records);
            runner->records.clear();
            for (auto& r : records) {
                if (!r->dead)
                    ++ended;
                End(*r);
            }
            for (auto& r : records) {
                if (r->running)
                    runner->records.push_back(std::move(r));
            }
            for (auto& r : runner->records)
                again = again || !r->dead;
        }
    }
    system.endOfFrame.clear();
    return ended;
}

}  // namespace detail

}  // namespace engine
