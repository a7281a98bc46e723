#pragma once
// Object templates and their copies.
//
// A template is an object tree read from content and kept outside every scene (its components
// never wake). Instantiate builds a fresh tree from a template or from a live object: every
// object, component and designer-set field is copied, references that point inside the original
// tree are re-pointed at the copy, references to objects outside it and to assets stay as they
// are, code-added event listeners are not copied. Fields are copied through their descriptions
// (TB_REFLECT); a component of an undescribed class is left out (logged).
//
// Order: the whole copy is built and filled first, outside any scene; then it is attached, and
// the components of every active object get Awake then OnEnable, object by object depth first
// (parent before children, children in order), components in their order on the object.
#include <memory>
#include <type_traits>

#include "engine/content/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class ObjectTemplate : public Asset {
  public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(std::shared_ptr<GameObject> root) : root_(std::move(root)) {}
    // The template's own tree (never in a scene). Throws NullReferenceException when empty.
    GameObject& root() const;
    bool empty() const { return root_ == nullptr; }

  private:
    std::shared_ptr<GameObject> root_;

    TB_REFLECT(ObjectTemplate, "engine", Asset) {}
};

// A copy at the original's world position and rotation, at the root of the active scene.
Ref<GameObject> Instantiate(const GameObject& original);
// A copy under `parent` (none: the root of the active scene). With worldPositionStays the copy
// keeps the original's world position and rotation, otherwise its local ones.
Ref<GameObject> Instantiate(const GameObject& original, Transform* parent,
                            bool worldPositionStays = false);
// A copy at a world position and rotation, under `parent` when given.
Ref<GameObject> Instantiate(const GameObject& original, Vec3 position, Quaternion rotation,
                            Transform* parent = nullptr);

Ref<GameObject> Instantiate(const ObjectTemplate& original);
Ref<GameObject> Instantiate(const ObjectTemplate& original, Transform* parent,
                            bool worldPositionStays = false);
Ref<GameObject> Instantiate(const ObjectTemplate& original, Vec3 position, Quaternion rotation,
                            Transform* parent = nullptr);

namespace content {
// Where a copy goes (engine use; the Instantiate overloads fill it).
struct Placement {
    enum class Mode { KeepWorld, UnderParent, AtPose } mode = Mode::KeepWorld;
    Transform* parent = nullptr;
    bool worldPositionStays = false;
    Vec3 position;
    Quaternion rotation;
};
Ref<GameObject> InstantiateObject(const GameObject& original, const Placement& placement);
// Copies the component's object; gives the copy's counterpart of `original`, or none.
Ref<Component> InstantiateComponent(const Component& original, const Placement& placement);
}  // namespace content

// A copy of the component's object; gives the copy's counterpart of `original`.
template <typename T>
requires std::is_base_of_v<Component, T> Ref<T> Instantiate(const T& original, Vec3 position,
                                                            Quaternion rotation,
                                                            Transform* parent = nullptr) {
    content::Placement p;
    p.mode = content::Placement::Mode::AtPose;
    p.position = position;
    p.rotation = rotation;
    p.parent = parent;
    return content::InstantiateComponent(original, p).template As<T>();
}
template <typename T>
requires std::is_base_of_v<Component, T> Ref<T> Instantiate(const T& original,
                                                            Transform* parent = nullptr,
                                                            bool worldPositionStays = false) {
    content::Placement p;
    p.mode = parent != nullptr ? content::Placement::Mode::UnderParent
                               : content::Placement::Mode::KeepWorld;
    p.parent = parent;
    p.worldPositionStays = worldPositionStays;
    return content::InstantiateComponent(original, p).template As<T>();
}

}  // namespace engine
