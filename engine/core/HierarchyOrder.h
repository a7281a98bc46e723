#pragma once
// Where objects and components stand in the order a walk of every loaded scene meets them (the
// order of GameObject::FindObjectsOfType): scenes in load order, then the persistent scene; each
// tree depth-first, an object before its children, children in sibling order; on one object,
// components in the order they were added. Lists kept in no particular order (the registries
// that queries look through instead of walking the scenes) use it to put the few items a query
// returns back in that order.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <vector>

namespace engine {

class Component;
class GameObject;

class HierarchyKey {
  public:
    // Whether the object sits in a loaded scene or the persistent one (what a walk of the scenes
    // meets), found by walking up to its root.
    static bool InScenes(const GameObject& object);

    // An object that belongs to no loaded scene sorts after every one that does.
    static HierarchyKey Of(const GameObject& object);
    // The component's object's key, then its place among the object's components (a component no
    // longer on its object sorts after those that are).
    static HierarchyKey Of(const Component& component);

    auto operator<=>(const HierarchyKey&) const = default;
    bool operator==(const HierarchyKey&) const = default;

  private:
    // The root's place among the roots of every scene walked, then the sibling index at each
    // level below it; compared before the component's index on its object.
    std::vector<std::size_t> path_;
    std::size_t component_ = 0;
};

// Puts components (pointers) in hierarchy order; lists of zero or one item cost nothing.
template <typename T>
void SortInHierarchyOrder(std::vector<T*>& items) {
    if (items.size() < 2)
        return;
    struct Keyed {
        HierarchyKey key;
        T* item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (T* item : items)
        keyed.push_back({HierarchyKey::Of(*item), item});
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = keyed[i].item;
}

}  // namespace engine
