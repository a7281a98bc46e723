#pragma once
// Object: the root of every engine-owned thing (game objects, components, assets).
// Ref<T>: the handle everyone keeps. It reads as none once its object is destroyed, compares by
// identity, and its -> throws NullReferenceException on none.
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Exception.h"

namespace engine {

using InstanceId = std::int64_t;

class NullReferenceException : public engine::Exception {
  public:
    NullReferenceException() : engine::Exception("Object reference not set to an instance") {}
    explicit NullReferenceException(const std::string& what) : engine::Exception(what) {}
};

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    InstanceId GetInstanceID() const { return id_; }
    // True once the engine has destroyed the object; the memory lives on while strong
    // references remain, but every Ref to it reads as none.
    bool destroyed() const { return destroyed_; }

    // Deferred to the end of the frame (or `delaySeconds` of scaled time later). Destroying
    // none or an already destroyed object does nothing.
    static void Destroy(Object* obj, float delaySeconds = 0.f);
    // At once; for the engine's own use (teardown, scene change, tests).
    static void DestroyImmediate(Object* obj);
    // Moves a root game object (or a component's object) to the persistent scene; a child warns.
    static void DontDestroyOnLoad(Object* obj);

  protected:
    // Called once as an object that is neither a game object nor a component is destroyed.
    virtual void OnEngineDestroy() {}
    // Runs the destroy path of every kind of object and marks them destroyed.
    friend class Lifecycle;
    void MarkDestroyed() { destroyed_ = true; }

  private:
    std::string name_;
    InstanceId id_;
    bool destroyed_ = false;
};

namespace detail {
InstanceId NextInstanceId();

template <typename T>
Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    } else {
        return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    }
}
}  // namespace detail

// A weak, identity-comparing handle. T may be an Object type or an interface that some Object
// implements.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}   // NOLINT: implicit, like assigning null
    Ref(T* p) { Reset(p); }  // NOLINT
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const std::shared_ptr<U>& p) {  // NOLINT
        Reset(p.get());
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : owner_(o.owner_), raw_(o.raw_) {}  // NOLINT

    // The object, or nullptr when none or destroyed.
    T* get() const {
        if (raw_ == nullptr || owner_.expired())
            return nullptr;
        Object* o = detail::AsObject(raw_);
        return (o == nullptr || o->destroyed()) ? nullptr : raw_;
    }
    T* operator->() const {
        T* p = get();
        if (p == nullptr)
            throw NullReferenceException();
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsNone() const { return get() == nullptr; }
    // A strong reference for callers that must keep the memory alive.
    std::shared_ptr<T> lock() const {
        auto sp = owner_.lock();
        if (!sp || get() == nullptr)
            return nullptr;
        return std::shared_ptr<T>(sp, raw_);
    }

    // Identity: two refs are equal when they name the same object, or when both read as none
    // (a destroyed object compares equal to null, as game code expects).
    template <typename U>
    bool operator==(const Ref<U>& o) const {
        const void* a = get();
        const void* b = o.get();
        if (a == nullptr || b == nullptr)
            return a == b;
        return detail::AsObject(get()) == detail::AsObject(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return *this == Ref<T>(const_cast<T*>(p)); }

    // Raw pointer kept even after destroy, for identity bookkeeping (never dereference).
    const T* unsafe_raw() const { return raw_; }

    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

  private:
    template <typename U>
    friend class Ref;
    void Reset(T* p) {
        raw_ = p;
        if (p == nullptr)
            return;
        Object* o = detail::AsObject(p);
        if (o == nullptr) {
            raw_ = nullptr;
            return;
        }
        owner_ = o->weak_from_this();
        if (owner_.expired())
            raw_ = nullptr;  // not owned by the engine: reads as none
    }

    std::weak_ptr<Object> owner_;
    T* raw_ = nullptr;
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
    // Agrees with ==: a handle that reads as none hashes as null, and handles of one object
    // through different interfaces hash alike.
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        T* p = r.get();
        return std::hash<const void*>()(p == nullptr ? nullptr : engine::detail::AsObject(p));
    }
};
