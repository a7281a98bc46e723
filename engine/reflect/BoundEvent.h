#pragma once
// BoundEvent: an event a designer wires up in content, plus listeners added in code.
//
// Persistent calls come from templates and scenes: each names a target object, one of its
// described methods (TB_REFLECT ... .Method) and a constant argument. Invoke runs the
// persistent calls in order (skipping those whose target is gone), then the code listeners in the
// order added (over a snapshot, as engine::Event does). RemoveAllListeners removes only the code
// listeners. Copying a BoundEvent copies its persistent calls, never its code listeners (a copy of
// an object starts without them).
#include <functional>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace engine {

class BoundEventBase {
  public:
    int GetPersistentEventCount() const { return static_cast<int>(calls_.size()); }
    // Empty text / none for an index out of range.
    std::string GetPersistentMethodName(int index) const;
    Ref<Object> GetPersistentTarget(int index) const;
    const std::vector<reflect::PersistentCall>& persistentCalls() const { return calls_; }
    void SetPersistentCalls(std::vector<reflect::PersistentCall> calls) {
        calls_ = std::move(calls);
    }

  protected:
    BoundEventBase() = default;
    BoundEventBase(const BoundEventBase& other) : calls_(other.calls_) {}
    BoundEventBase& operator=(const BoundEventBase& other) {
        calls_ = other.calls_;
        return *this;
    }
    ~BoundEventBase() = default;
    void InvokePersistent() const;

  private:
    std::vector<reflect::PersistentCall> calls_;
};

template <typename... Args>
class BoundEvent : public BoundEventBase {
  public:
    BoundEvent() = default;
    BoundEvent(const BoundEvent& other) : BoundEventBase(other) {}
    BoundEvent& operator=(const BoundEvent& other) {
        BoundEventBase::operator=(other);
        return *this;
    }

    EventToken AddListener(std::function<void(Args...)> listener) {
        return listeners_.Add(std::move(listener)).Release();
    }
    template <typename T, typename R, typename... P>
    EventToken AddListener(T* target, R (T::*member)(P...)) {
        return listeners_.Add(target, member).Release();
    }
    bool RemoveListener(EventToken token) { return listeners_.Remove(token); }
    template <typename T, typename R, typename... P>
    bool RemoveListener(T* target, R (T::*member)(P...)) {
        return listeners_.Remove(target, member);
    }
    // Removes every listener added in code; the persistent calls stay.
    void RemoveAllListeners() { listeners_.RemoveAll(); }
    std::size_t listenerCount() const { return listeners_.Count(); }

    void Invoke(Args... args) const {
        InvokePersistent();
        listeners_.Raise(args...);
    }

  private:
    Event<Args...> listeners_;
};

namespace reflect {
template <typename... Args>
struct ValueTraits<BoundEvent<Args...>> {
    static const TypeDesc& Desc() {
        static const TypeDesc d{Kind::Event};
        return d;
    }
    static constexpr bool kRemaps = true;
    // The persistent calls, their targets re-pointed; the code listeners are not copied.
    static void Copy(const BoundEvent<Args...>& from, BoundEvent<Args...>& to,
                     const ObjectRemap& remap) {
        EventValue calls = from.persistentCalls();
        for (auto& c : calls) {
            if (Object* copy = remap.CopyOf(c.target.get()))
                c.target = Ref<Object>(copy);
        }
        to.SetPersistentCalls(std::move(calls));
    }
    static Value Get(const BoundEvent<Args...>& e) { return EventValue(e.persistentCalls()); }
    static bool Set(BoundEvent<Args...>& dst, const Value& v) {
        if (v.IsNone()) {
            dst.SetPersistentCalls({});
            return true;
        }
        const auto* calls = v.As<EventValue>();
        if (calls == nullptr)
            return false;
        dst.SetPersistentCalls(*calls);
        return true;
    }
};
}  // namespace reflect

}  // namespace engine
