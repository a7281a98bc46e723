#pragma once
// AssetRef<T>: a designer-set reference to an asset by catalogue address. The content reader
// resolves it when the template, scene or data asset is read; copies of an object share the
// asset.
//
// LazyAssetRef<T>: the same, but the asset is read when first asked for (get, ->, a test for
// none) instead of with the file that names it. The reader checks only that the catalogue names
// the address; an asset that then cannot be read (a malformed file, an asset of another class)
// is reported once, at that first use, and the reference reads as none from then on. Copies
// share the pending read, so the file is read once however many copies ask. Under a
// ReferenceProblemScope (the content check) a lazy reference is read at once like any other.
#include <memory>
#include <string>

#include "engine/reflect/Describe.h"

namespace engine {

// The read of one lazily referenced asset, shared by the references that name it.
class DeferredAsset final : public Object {
  public:
    // `accepts` says whether the asset read fits the field; `where` names the field for the
    // report ("file: $.path"), `expected` the class the field takes.
    DeferredAsset(std::string address, bool (*accepts)(const Object*), std::string where,
                  std::string expected);
    // The asset, read on the first call; none from then on when it could not be read (the
    // failure is logged once).
    const std::shared_ptr<Object>& Get();
    bool read() const { return read_; }

  private:
    std::string address_;
    bool (*accepts_)(const Object*);
    std::string where_;
    std::string expected_;
    std::shared_ptr<Object> asset_;
    bool read_ = false;
};

template <typename T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::string address, std::shared_ptr<T> asset)
        : address_(std::move(address)), asset_(std::move(asset)) {}
    // A reference whose asset is read on first use.
    AssetRef(std::string address, std::shared_ptr<DeferredAsset> deferred)
        : address_(std::move(address)), deferred_(std::move(deferred)) {}

    const std::string& address() const { return address_; }
    const std::shared_ptr<T>& asset() const {
        if (deferred_)
            Resolve();
        return asset_;
    }
    T* get() const { return asset().get(); }
    // Throws NullReferenceException when none, like a Ref left empty.
    T* operator->() const {
        T* p = get();
        if (p == nullptr)
            throw NullReferenceException();
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsNone() const { return get() == nullptr; }
    // The read still to come (none once the asset has been asked for, or when read at once).
    const std::shared_ptr<DeferredAsset>& deferred() const { return deferred_; }

  private:
    void Resolve() const {
        asset_ = std::dynamic_pointer_cast<T>(deferred_->Get());
        deferred_.reset();
    }

    std::string address_;
    mutable std::shared_ptr<T> asset_;
    mutable std::shared_ptr<DeferredAsset> deferred_;
};

template <typename T>
class LazyAssetRef : public AssetRef<T> {
  public:
    using AssetRef<T>::AssetRef;
    LazyAssetRef() = default;
    LazyAssetRef(AssetRef<T> ref) : AssetRef<T>(std::move(ref)) {}  // NOLINT: implicit by design
};

namespace reflect {
namespace detail {
template <typename T, bool kLazy>
struct AssetRefTraits {
    static const TypeDesc& Desc() {
        static const TypeDesc d{Kind::AssetRef,         0, nullptr, nullptr, &detail::TargetOf<T>,
                                &detail::Accepts<T>, kLazy};
        return d;
    }
    // Copies share the asset (or its pending read).
    static constexpr bool kRemaps = false;
    static void Copy(const AssetRef<T>& from, AssetRef<T>& to, const ObjectRemap&) { to = from; }
    static Value Get(const AssetRef<T>& r) {
        if (const auto& d = r.deferred())
            return AssetRefValue{r.address(), d};
        if (r.address().empty() && !r.asset())
            return Value();
        return AssetRefValue{r.address(), std::shared_ptr<Object>(r.asset())};
    }
    static bool Set(AssetRef<T>& dst, const Value& v) {
        if (v.IsNone()) {
            dst = AssetRef<T>();
            return true;
        }
        const auto* a = v.As<AssetRefValue>();
        if (a == nullptr)
            return false;
        if (auto deferred = std::dynamic_pointer_cast<DeferredAsset>(a->asset)) {
            // Its class is checked when it is read.
            if (deferred->read())
                dst = AssetRef<T>(a->address, std::dynamic_pointer_cast<T>(deferred->Get()));
            else
                dst = AssetRef<T>(a->address, std::move(deferred));
            return true;
        }
        auto typed = std::dynamic_pointer_cast<T>(a->asset);
        if (a->asset && !typed)
            return false;
        dst = AssetRef<T>(a->address, std::move(typed));
        return true;
    }
};
}  // namespace detail

template <typename T>
struct ValueTraits<AssetRef<T>> : detail::AssetRefTraits<T, false> {};
template <typename T>
struct ValueTraits<LazyAssetRef<T>> : detail::AssetRefTraits<T, true> {};
}  // namespace reflect

}  // namespace engine
