/*
 * Turns injected touch samples into finger records, events, selections and UI pointer calls, once
 * per frame in the engine's input phase. Inject only queues; Process then ages the known fingers,
 * takes one sample from each waiting queue, raises the events and feeds the UI last. Both sides
 * share one state object, which the static Touch functions also read. Finger's world conversions
 * are separate from that step and need only a camera.
 */
#include "engine/input/Touch.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyOrder.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Selectable.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Holds at most one finger per index: lifted ones are erased before new samples are taken, and an
// index gets no more than one sample per frame.
struct TouchState {
    struct Sample {
        Vec2 position;
        bool down;
    };

    TouchSettings settings;
    Event<const Finger&> down, update, up, tap, swipe;
    std::vector<Finger> fingers;
    // One queue per finger index. Emptied queues are erased, so Process can call front() on each
    // one it meets.
    std::map<int, std::deque<Sample>> pending;
    std::uint64_t nextSerial = 0;
    Touch::SampleObserver observer;

    // The running engine's input step processes the state; both go with the engine.
    TouchState() {
        // Without a current engine no handler is registered, and queued samples then stay
        // unprocessed.
        if (Engine* engine = Engine::Current())
            (void)engine->AddPhaseHandler(FramePhase::Input, [this] { Process(); });
    }
    // The handler captures this object's address, so it must stay the one that was registered.
    TouchState(const TouchState&) = delete;
    TouchState& operator=(const TouchState&) = delete;

    Finger* Active(int index) {
        for (Finger& f : fingers) {
            if (f.index_ == index && f.touching_)
                return &f;
        }
        return nullptr;
    }

    void Take(int index, const Sample& s) {
        Finger* f = Active(index);
        if (s.down) {
            // A down sample for a finger already touching is a move: its serial, start position
            // and age stay as they were.
            if (f != nullptr) {
                f->screen_ = s.position;
                return;
            }
            Finger fresh(index, s.position);
            // Counting starts at 1, which leaves 0 to mean no finger.
            fresh.serial_ = ++nextSerial;
            fingers.push_back(fresh);
            return;
        }
        if (f == nullptr)
            return;
        f->screen_ = s.position;
        f->touching_ = false;
        f->up_ = true;
        // Distance runs straight from start to lift, not along the path, so a quick finger that
        // returns to its start is a tap. With thresholds of 0.2 s and 50 pixels, a lift after 0.1
        // s is a tap at 10 pixels and a swipe at 80; after 0.5 s it is neither.
        const bool quick = f->age_ <= settings.tapThreshold;
        const bool far = f->swipeScreenDelta().magnitude() >= settings.swipeThreshold;
        f->tap_ = quick && !far;
        f->swipe_ = quick && far;
    }

    static void Raise(const Event<const Finger&>& e, const Finger& f) {
        SafeCall([&] { e.Raise(f); });
    }

    static void SelectUnder(const Finger& f, std::int32_t mask) {
        Ref<Camera> camera = Camera::main();
        if (!camera)
            return;
        const RaycastHit2D hit = Physics2D::GetRayIntersection(
            camera->ScreenPointToRay(Vec3{f.screenPosition()}), Physics2D::Infinity, mask);
        if (!hit)
            return;
        Ref<Selectable> s = hit.collider->GetComponentInParent<Selectable>();
        if (s && s->isActiveAndEnabled() && !s->isSelected())
            SafeCall([&] { s->Select(f); });
    }

    // In scene order when the finger selected more than one (selections made in code).
    static void DeselectOnUp(const Finger& f) {
        std::vector<Selectable*> due;
        for (Selectable* s : Selectable::Woken()) {
            if (s->isSelected() && s->deselectOnUp() && s->selectingSerial() == f.serial() &&
                !s->destroyed() && s->gameObject().activeInHierarchy() &&
                HierarchyKey::InScenes(s->gameObject()))
                due.push_back(s);
        }
        SortInHierarchyOrder(due);
        // The candidates are collected and held before any listener runs, because a listener may
        // alter the selections or the woken list itself.
        std::vector<Ref<Selectable>> held;
        for (Selectable* s : due)
            held.emplace_back(s);
        // A deselected listener may change the others meanwhile.
        for (const Ref<Selectable>& s : held) {
            if (s && s->isSelected() && s->selectingSerial() == f.serial())
                SafeCall([&] { s->Deselect(); });
        }
    }

    void Process() {
        const float dt = Time::unscaledDeltaTime();
        // Lifted fingers stay listed for the rest of their frame so that listeners and queries can
        // still see them, and go here.
        std::erase_if(fingers, [](const Finger& f) { return f.up_; });
        for (Finger& f : fingers) {
            // Done before samples are taken, so screenDelta covers this frame's movement and is
            // zero when no sample arrives. Fingers added below miss this loop and therefore keep
            // age 0 and down_ set.
            f.last_ = f.screen_;
            f.age_ += dt;
            f.down_ = false;
        }
        for (auto it = pending.begin(); it != pending.end();) {
            // Taking a single sample keeps a press and a lift injected together apart: the press
            // shows in this frame and the lift in the next.
            const Sample s = it->second.front();
            it->second.pop_front();
            // The observer also gets samples that Take then ignores, such as a lift for a finger
            // that is not down.
            if (observer)
                observer(it->first, s.position, s.down);
            Take(it->first, s);
            it = it->second.empty() ? pending.erase(it) : std::next(it);
        }
        // Listeners may inject (queued for later frames) but never change `fingers`.
        for (const Finger& f : fingers) {
            if (f.down_) {
                Raise(down, f);
                SelectUnder(f, settings.selectLayerMask);
            }
        }
        // A finger that has just gone down gets an update in the same frame too; a lifted one gets
        // none.
        for (const Finger& f : fingers) {
            if (f.touching_)
                Raise(update, f);
        }
        for (const Finger& f : fingers) {
            if (!f.up_)
                continue;
            if (f.tap_)
                Raise(tap, f);
            if (f.swipe_)
                Raise(swipe, f);
            Raise(up, f);
            // The finger is still listed here, so deselected listeners can look it up by its
            // serial.
            DeselectOnUp(f);
        }
        if (settings.feedsPointerEvents)
            FeedPointers();
    }

    // The same touches reach the UI: finger index = pointer id. A pointer that something else
    // (a host feeding the UI itself) already pressed or released is left as it is, so the two
    // never press or release one pointer twice.
    void FeedPointers() const {
        for (const Finger& f : fingers) {
            SafeCall([&] {
                const bool pressed = PointerEvents::IsDown(f.index_);
                if (f.down_ && !pressed)
                    PointerEvents::Down(f.screen_, f.index_);
                else if (f.touching_ && !f.down_ && pressed && !(f.screen_ == f.last_))
                    PointerEvents::Move(f.screen_, f.index_);
                if (f.up_ && PointerEvents::IsDown(f.index_))
                    PointerEvents::Up(f.screen_, f.index_);
            });
        }
    }
};

namespace {
TouchState& S() {
    return EngineLocal<TouchState>();
}
}  // namespace

// The serial stays 0, so a selectable selected with such a finger counts as selected but has no
// selecting finger.
Finger::Finger(int index, Vec2 screenPosition)
    : index_(index),
      down_(true),
      touching_(true),
      screen_(screenPosition),
      last_(screenPosition),
      start_(screenPosition) {}

namespace {
Ref<Camera> Through(const Ref<Camera>& camera) {
    Ref<Camera> c = camera ? camera : Camera::main();
    if (!c)
        Log::Error("Finger: no camera to convert through (none given and no main camera)");
    return c;
}
Vec3 World(Vec2 screen, float distance, const Ref<Camera>& camera) {
    Ref<Camera> c = Through(camera);
    return c ? c->ScreenToWorldPoint(Vec3{screen.x, screen.y, distance}) : Vec3{};
}
}  // namespace

Vec3 Finger::GetWorldPosition(float distance, const Ref<Camera>& camera) const {
    return World(screen_, distance, camera);
}
Vec3 Finger::GetLastWorldPosition(float distance, const Ref<Camera>& camera) const {
    return World(last_, distance, camera);
}
Vec3 Finger::GetStartWorldPosition(float distance, const Ref<Camera>& camera) const {
    return World(start_, distance, camera);
}
Vec3 Finger::GetWorldDelta(float distance, const Ref<Camera>& camera) const {
    // The camera is resolved once so that a missing one is logged once, not for each of the two
    // points.
    Ref<Camera> c = Through(camera);
    if (!c)
        return {};
    // Both points go through the camera as it stands now, so the camera's own movement since the
    // last frame adds nothing to the delta.
    return c->ScreenToWorldPoint(Vec3{screen_.x, screen_.y, distance}) -
           c->ScreenToWorldPoint(Vec3{last_.x, last_.y, distance});
}
Ray Finger::GetRay(const Ref<Camera>& camera) const {
    Ref<Camera> c = Through(camera);
    return c ? c->ScreenPointToRay(Vec3{screen_}) : Ray{};
}

TouchSettings& Touch::settings() {
    return S().settings;
}
Event<const Finger&>& Touch::fingerDown() {
    return S().down;
}
Event<const Finger&>& Touch::fingerUpdate() {
    return S().update;
}
Event<const Finger&>& Touch::fingerUp() {
    return S().up;
}
Event<const Finger&>& Touch::fingerTap() {
    return S().tap;
}
Event<const Finger&>& Touch::fingerSwipe() {
    return S().swipe;
}

// Pointers into this list hold only until the next input step, which may erase or add fingers;
// keep the serial to follow a touch for longer.
const std::vector<Finger>& Touch::fingers() {
    return S().fingers;
}

const Finger* Touch::GetFinger(int index) {
    // Matches a finger lifted in this frame as well, unlike Active, which wants it still touching.
    for (const Finger& f : S().fingers) {
        if (f.index() == index)
            return &f;
    }
    return nullptr;
}

const Finger* Touch::FindFinger(std::uint64_t serial) {
    if (serial == 0)
        return nullptr;
    // Because serials are not reused, an old one finds nothing, even when a later touch has taken
    // the same index.
    for (const Finger& f : S().fingers) {
        if (f.serial() == serial)
            return &f;
    }
    return nullptr;
}

// Samples for one index play out one per frame: five moves injected at once take five frames to
// arrive.
void Touch::Inject(int index, Vec2 screenPosition, bool down) {
    S().pending[index].push_back({screenPosition, down});
}

void Touch::SetSampleObserver(SampleObserver observer) {
    S().observer = std::move(observer);
}

}  // namespace engine
