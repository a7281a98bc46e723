#pragma once
// ObjectPool<T>: containers of items made by a factory, handed out by a cyclic search that starts
// after the container examined last. A pool only grows: it makes a new container when every one
// is in use. Items are never removed.
//
// With a liveness test, a container whose item has died is refilled from the factory when it is
// handed out, so a copy destroyed while resting does not cost its container.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Rook::Pooling {

template <typename T>
class ObjectPoolContainer {
  public:
    explicit ObjectPoolContainer(T item) : Item(std::move(item)) {}
    T Item;
    bool Used() const { return used_; }
    void Consume() { used_ = true; }
    void Release() { used_ = false; }

  private:
    bool used_ = false;
};

namespace detail {
// An item's text form for log lines.
inline std::string ItemText(const std::shared_ptr<engine::GameObject>& go) {
    return go ? go->name() + " (GameObject)" : std::string("null");
}
template <typename T>
std::string ItemText(const T& item) {
    if constexpr (fmt::is_formattable<T>::value) {
        return fmt::format("{}", item);
    } else {
        return "item";
    }
}
}  // namespace detail

template <typename T>
class ObjectPool {
  public:
    using Factory = std::function<T()>;
    using LiveTest = std::function<bool(const T&)>;

    ObjectPool(Factory factoryFunc, std::int32_t initialSize, LiveTest isLive = {})
        : factoryFunc_(std::move(factoryFunc)), isLive_(std::move(isLive)) {
        std::size_t n = initialSize > 0 ? static_cast<std::size_t>(initialSize) : 0;
        list_.reserve(n);
        lookup_.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            list_.emplace_back(factoryFunc_());
    }

    std::int32_t Capacity() const { return static_cast<std::int32_t>(list_.capacity()); }
    std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }
    std::int32_t CountUsedItems() const { return static_cast<std::int32_t>(lookup_.size()); }

    T GetItem() {
        std::size_t index = list_.size();
        for (std::size_t tries = 0; tries < list_.size(); ++tries) {
            lastIndex_ = lastIndex_ + 1 >= list_.size() ? 0 : lastIndex_ + 1;
            if (!list_[lastIndex_].Used()) {
                index = lastIndex_;
                break;
            }
        }
        if (index == list_.size())
            list_.emplace_back(factoryFunc_());  // all in use: grow by one
        auto& container = list_[index];
        if (isLive_ && !isLive_(container.Item))
            container.Item = factoryFunc_();
        container.Consume();
        lookup_[container.Item] = index;
        return container.Item;
    }

    // Puts an item that is out of the pool back; anything else is logged as a warning.
    void ReleaseItem(const T& item) {
        auto it = lookup_.find(item);
        if (it == lookup_.end()) {
            engine::Log::Warning("This object pool does not contain the item provided: " +
                                 detail::ItemText(item));
            return;
        }
        list_[it->second].Release();
        lookup_.erase(it);
    }

    bool IsOut(const T& item) const { return lookup_.count(item) != 0; }
    const std::vector<ObjectPoolContainer<T>>& list() const { return list_; }
    std::size_t lastIndex() const { return lastIndex_; }

  private:
    std::vector<ObjectPoolContainer<T>> list_;
    std::unordered_map<T, std::size_t> lookup_;
    Factory factoryFunc_;
    LiveTest isLive_;
    std::size_t lastIndex_ = 0;
};

}  // namespace Rook::Pooling
