/*
 * Builds game objects, places them in scenes and passes their changes on to Lifecycle. The
 * creation functions go through Make, which yields an object outside any scene; Place or AttachTo
 * then gives it to a parent or a scene. Only a root holds a scene pointer, so a question about the
 * scene climbs to the root first.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Key, std::string name) : Object(std::move(name)) {}
GameObject::~GameObject() = default;

// The transform is wired by hand, not through AddComponent, so it is the first entry of
// components_ and no lifecycle hook runs here. Its back pointer is raw, which avoids an ownership
// cycle.
std::shared_ptr<GameObject> GameObject::Make(std::string name, bool rect) {
    auto go = std::make_shared<GameObject>(Key{}, std::move(name));
    std::shared_ptr<Transform> t;
    if (rect) {
        t = std::make_shared<RectTransform>();
    } else {
        t = std::make_shared<Transform>();
    }
    t->SetName(go->name());
    t->gameObject_ = go.get();
    go->transform_ = t;
    go->components_.push_back(t);
    return go;
}

std::shared_ptr<GameObject> GameObject::CreateDetached(std::string name, bool rectTransform) {
    return Make(std::move(name), rectTransform);
}

namespace {
// The by-value pointer keeps the object alive until a parent or scene has taken it.
Ref<GameObject> Place(std::shared_ptr<GameObject> go, Transform* parent) {
    Ref<GameObject> ref(go.get());
    if (parent != nullptr) {
        go->transform().SetParent(parent, false);
    } else {
        go->AttachTo(nullptr);
    }
    return ref;
}
}  // namespace

Ref<GameObject> GameObject::Create(std::string name, Transform* parent) {
    return Place(Make(std::move(name), false), parent);
}

Ref<GameObject> GameObject::CreateUI(std::string name, Transform* parent) {
    return Place(Make(std::move(name), true), parent);
}

void GameObject::AttachTo(Scene* scene) {
    if (destroyed())
        return;
    // A child of a detached tree is refused too, since only the top of a tree can become a root.
    if (transform_->parent() != nullptr || scene_ != nullptr) {
        Log::Error("AttachTo: the object is already in a scene");
        return;
    }
    Scene& target = scene != nullptr ? *scene : SceneManager::GetActiveScene();
    target.AddRoot(std::static_pointer_cast<GameObject>(shared_from_this()));
}

bool GameObject::attached() const {
    return scene() != nullptr;
}

Scene* GameObject::scene() const {
    const Transform* t = transform_.get();
    while (t->parent() != nullptr)
        t = t->parent();
    return t->gameObject().scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed())
        return;
    // Stored before Refresh, which reads it to work out the wanted state. Under an inactive parent
    // only this flag changes.
    activeSelf_ = active;
    Lifecycle::Refresh(*this);
}

void GameObject::AddComponent(std::shared_ptr<Component> component) {
    if (!component || destroyed())
        return;
    if (component->gameObject_ != nullptr) {
        Log::Error("AddComponent: the component already belongs to an object");
        return;
    }
    // Set before ComponentAdded, because Awake may run inside that call and ask for its object.
    component->gameObject_ = this;
    if (component->name().empty())
        component->SetName(name());
    // Taken before the move, which leaves `component` null.
    Component& c = *component;
    components_.push_back(std::move(component));
    Transform::NoteHierarchyChanged();
    Lifecycle::ComponentAdded(*this, c);
}

Ref<GameObject> GameObject::Find(std::string_view name) {
    Ref<GameObject> found;
    // Depth-first over active objects.
    struct Walker {
        std::string_view name;
        Ref<GameObject>& found;
        bool Walk(GameObject& go) {
            // Skipping the whole subtree loses nothing: no child is active in the hierarchy below
            // an inactive parent.
            if (go.destroyed() || !go.activeInHierarchy())
                return false;
            if (go.name() == name) {
                found = Ref<GameObject>(&go);
                return true;
            }
            for (const auto& c : go.transform().childObjects()) {
                if (Walk(*c))
                    return true;
            }
            return false;
        }
    } walker{name, found};
    for (GameObject* root : AllRoots()) {
        if (walker.Walk(*root))
            break;
    }
    return found;
}

// Destroyed roots are not filtered out here, so callers test for them.
std::vector<GameObject*> GameObject::AllRoots() {
    std::vector<GameObject*> out;
    for (Scene* s : SceneManager::loadedScenes()) {
        for (const auto& r : s->roots())
            out.push_back(r.get());
    }
    for (const auto& r : SceneManager::persistentScene().roots())
        out.push_back(r.get());
    return out;
}

}  // namespace engine
