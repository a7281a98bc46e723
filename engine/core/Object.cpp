/*
 * Gives objects their ids and is the entry point for destroying them or keeping them across scene
 * loads. Destruction is only checked here and then handed to Lifecycle, while DontDestroyOnLoad
 * moves a root between scenes itself.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {
InstanceId NextInstanceId() {
    static std::atomic<InstanceId> next{1};
    // Relaxed order is enough, since the ids only have to be unique, also across threads.
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

Object::Object() : name_(), id_(detail::NextInstanceId()) {}
Object::Object(std::string name) : name_(std::move(name)), id_(detail::NextInstanceId()) {}
Object::~Object() = default;

void Object::Destroy(Object* obj, float delaySeconds) {
    if (obj == nullptr || obj->destroyed())
        return;
    Lifecycle::QueueDestroy(*obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (obj == nullptr || obj->destroyed())
        return;
    Lifecycle::DestroyNow(*obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (obj == nullptr || obj->destroyed())
        return;
    // A component stands for its game object; any other kind of object is ignored.
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(obj))
            go = &c->gameObject();
    }
    if (go == nullptr)
        return;
    if (go->transform().parent() != nullptr) {
        Log::Warning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Scene* from = go->scene();
    Scene& to = SceneManager::persistentScene();
    if (from == &to)
        return;
    // Holds the object while it is in neither scene: RemoveRoot drops the old scene's reference
    // before AddRoot takes a new one.
    std::shared_ptr<GameObject> keep;
    if (from != nullptr)
        keep = from->RemoveRoot(go);
    // The object was in no scene's root list, so the strong reference comes from the object
    // itself.
    if (!keep)
        keep = std::static_pointer_cast<GameObject>(go->shared_from_this());
    to.AddRoot(std::move(keep));
}

}  // namespace engine
