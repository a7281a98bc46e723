/*
 * Turns a position in the scenes into a list of indices that sorts like a depth-first walk. Of
 * climbs from the object to its root, noting the sibling index at each level, then reverses the
 * list so that the root's place is compared first. Vectors compare element by element and a prefix
 * sorts first, so [2] (a root) comes before [2, 0] (its first child).
 */
#include "engine/core/HierarchyOrder.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// The largest size_t, so anything not found compares after every real index.
constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

template <typename T, typename U>
std::size_t IndexIn(const std::vector<std::shared_ptr<T>>& list, const U& item) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &item)
            return i;
    }
    return kNowhere;
}

// The root's place among the roots of the loaded scenes in load order, then the persistent
// scene's, as FindObjectsOfType walks them.
std::size_t RootPlace(const GameObject& root) {
    std::size_t before = 0;
    // If the first scene has 3 roots, the second root of the next scene gets 3 + 1 = 4.
    const auto place = [&](const Scene& scene) {
        const std::size_t i = IndexIn(scene.roots(), root);
        if (i == kNowhere) {
            before += scene.roots().size();
            return false;
        }
        before += i;
        return true;
    };
    for (const Scene* scene : SceneManager::loadedScenes()) {
        if (place(*scene))
            return before;
    }
    return place(SceneManager::persistentScene()) ? before : kNowhere;
}

}  // namespace

bool HierarchyKey::InScenes(const GameObject& object) {
    const Scene* scene = object.scene();
    return scene != nullptr && (scene->isLoaded() || scene == &SceneManager::persistentScene());
}

HierarchyKey HierarchyKey::Of(const GameObject& object) {
    HierarchyKey key;
    std::vector<std::size_t>& path = key.path_;
    const Transform* t = &object.transform();
    for (; t->parent() != nullptr; t = t->parent())
        path.push_back(IndexIn(t->parent()->childObjects(), t->gameObject()));
    path.push_back(RootPlace(t->gameObject()));
    std::reverse(path.begin(), path.end());
    return key;
}

HierarchyKey HierarchyKey::Of(const Component& component) {
    const GameObject* object = component.gameObjectOrNull();
    if (object == nullptr) {
        // Without an object there is no path to climb; such components sort last and equal to each
        // other.
        HierarchyKey key;
        key.path_.push_back(kNowhere);
        key.component_ = kNowhere;
        return key;
    }
    HierarchyKey key = Of(*object);
    key.component_ = IndexIn(object->components(), component);
    return key;
}

}  // namespace engine
