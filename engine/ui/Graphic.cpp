#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    GameObject* go = gameObjectOrNull();
    return go == nullptr ? nullptr : dynamic_cast<RectTransform*>(&go->transform());
}

Canvas* Graphic::canvas() const {
    GameObject* go = gameObjectOrNull();
    if (go == nullptr)
        return nullptr;
    for (Transform* t = &go->transform(); t != nullptr; t = t->parent()) {
        if (auto c = t->gameObject().GetComponent<Canvas>())
            return c.get();
    }
    return nullptr;
}

}  // namespace engine
