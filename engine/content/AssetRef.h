#pragma once
// AssetRef<T>: a designer-set reference to an asset by catalogue address. The content reader
// resolves it when the template, scene or data asset is read; copies of an object share the
// asset.
#include <memory>
#include <string>

#include "engine/reflect/Describe.h"

namespace engine {

template <typename T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::string address, std::shared_ptr<T> asset)
        : address_(std::move(address)), asset_(std::move(asset)) {}

    const std::string& address() const { return address_; }
    const std::shared_ptr<T>& asset() const { return asset_; }
    T* get() const { return asset_.get(); }
    // Throws NullReferenceException when none, like a Ref left empty.
    T* operator->() const {
        if (!asset_)
            throw NullReferenceException();
        return asset_.get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return asset_ != nullptr; }
    bool IsNone() const { return asset_ == nullptr; }

  private:
    std::string address_;
    std::shared_ptr<T> asset_;
};

namespace reflect {
template <typename T>
struct ValueTraits<AssetRef<T>> {
    static const TypeDesc& Desc() {
        static const TypeDesc d{Kind::AssetRef,     0, nullptr, nullptr, &detail::TargetOf<T>,
                                &detail::Accepts<T>};
        return d;
    }
    // Copies share the asset.
    static constexpr bool kRemaps = false;
    static void Copy(const AssetRef<T>& from, AssetRef<T>& to, const ObjectRemap&) { to = from; }
    static Value Get(const AssetRef<T>& r) {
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
        auto typed = std::dynamic_pointer_cast<T>(a->asset);
        if (a->asset && !typed)
            return false;
        dst = AssetRef<T>(a->address, std::move(typed));
        return true;
    }
};
}  // namespace reflect

}  // namespace engine
