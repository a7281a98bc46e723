#pragma once
// GameObject: a named node of a scene with a Transform, components and children.
//
// An object is "attached" when it sits in a scene (as a root or under an attached parent).
// activeInHierarchy = attached && activeSelf && parent active. Components get Awake when their
// object is first active in the hierarchy: at once for objects created in a scene, at attachment
// for trees built detached (templates are instantiated that way).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
    struct Key {};

  public:
    GameObject(Key, std::string name);
    ~GameObject() override;

    // A new active object at the root of the active scene, or under `parent` when given.
    static Ref<GameObject> Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Same, with a RectTransform instead of a Transform.
    static Ref<GameObject> CreateUI(std::string name = "GameObject", Transform* parent = nullptr);
    // A new object that belongs to no scene yet. The returned pointer is the only owner until
    // AttachTo or Transform::SetParent puts it somewhere; Awake of its components waits till then.
    static std::shared_ptr<GameObject> CreateDetached(std::string name, bool rectTransform = false);
    // Puts a detached root object at the root of `scene` (the active scene when none).
    void AttachTo(Scene* scene = nullptr);
    bool attached() const;

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    // The scene this object belongs to (through its root), or none while detached.
    Scene* scene() const;

    template <typename T>
    Ref<T> AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_shared<T>();
        NoteFrameHooks(*c);
        T* raw = c.get();
        AddComponent(std::shared_ptr<Component>(std::move(c)));
        return Ref<T>(raw);
    }
    // Adds an already made component (the content loader uses this for types made by name).
    void AddComponent(std::shared_ptr<Component> component);
    // Room for `components` more components and `children` more children, so that code building
    // a tree whose counts it knows (a copy of a template) grows each list once.
    void Reserve(std::size_t components, std::size_t children) {
        components_.reserve(components_.size() + components);
        transform_->children_.reserve(transform_->children_.size() + children);
    }

    template <typename T>
    Ref<T> GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed())
                continue;
            if (auto* p = dynamic_cast<T*>(c.get()))
                return Ref<T>(p);
        }
        return {};
    }
    template <typename T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        AppendComponents<T>(out);
        return out;
    }
    // Depth-first, this object first, children in order.
    template <typename T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && attached())
            return {};
        if (auto r = GetComponent<T>())
            return r;
        for (const auto& child : transform_->childObjects()) {
            if (child->destroyed())
                continue;
            if (!includeInactive && !child->activeSelf_)
                continue;
            if (auto r = child->GetComponentInChildren<T>(includeInactive))
                return r;
        }
        return {};
    }
    template <typename T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        if (!includeInactive && attached() && !activeInHierarchy_)
            return out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <typename T>
    Ref<T> GetComponentInParent() const {
        for (Transform* t = transform_.get(); t != nullptr; t = t->parent()) {
            if (auto r = t->gameObject().GetComponent<T>())
                return r;
        }
        return {};
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Every live object of type T in the loaded scenes (active ones only unless asked),
    // scenes in load order, each depth-first.
    template <typename T>
    static std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false);
    template <typename T>
    static Ref<T> FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? Ref<T>() : all.front();
    }
    // First active object with this name in the loaded scenes.
    static Ref<GameObject> Find(std::string_view name);
    // Every root object of every loaded scene, in scene order (engine use).
    static std::vector<GameObject*> AllRoots();

  private:
    friend class Transform;
    friend class Lifecycle;
    friend class Scene;
    template <typename T>
    void AppendComponents(std::vector<Ref<T>>& out) const {
        for (const auto& c : components_) {
            if (c->destroyed())
                continue;
            if (auto* p = dynamic_cast<T*>(c.get()))
                out.emplace_back(p);
        }
    }
    template <typename T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
        if (!includeInactive && !activeSelf_)
            return;
        AppendComponents<T>(out);
        for (const auto& child : transform_->childObjects()) {
            if (!child->destroyed())
                child->CollectInChildren<T>(out, includeInactive);
        }
    }
    static std::shared_ptr<GameObject> Make(std::string name, bool rect);

    std::shared_ptr<Transform> transform_;
    std::vector<std::shared_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // set on roots only
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
};

template <typename T>
Ref<T> Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <typename T>
std::vector<Ref<T>> Component::GetComponents() const {
    return gameObject().GetComponents<T>();
}
template <typename T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject().GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
Ref<T> Component::GetComponentInParent() const {
    return gameObject().GetComponentInParent<T>();
}

template <typename T>
std::vector<Ref<T>> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<Ref<T>> out;
    for (GameObject* root : AllRoots()) {
        if (root->destroyed())
            continue;
        if constexpr (std::is_same_v<GameObject, T>) {
            // Every object of the tree, depth first in hierarchy order, as for components.
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* object = stack.back();
                stack.pop_back();
                if (object->destroyed() || (!includeInactive && !object->activeInHierarchy()))
                    continue;
                out.emplace_back(object);
                const Transform& t = object->transform();
                for (int i = t.childCount() - 1; i >= 0; --i)
                    stack.push_back(&t.GetChild(i).gameObject());
            }
        } else {
            static_assert(!std::is_base_of_v<GameObject, T>, "game objects are found as GameObject");
            root->CollectInChildren<T>(out, includeInactive);
        }
    }
    return out;
}

}  // namespace engine
