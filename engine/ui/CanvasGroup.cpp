#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiKinds.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::isnan(a) ? 0.f : std::clamp(a, 0.f, 1.f);
}

namespace {
// Calls fn(group) for every enabled group on `object` and above, up to the first object whose
// group ignores its parents; stops early when fn returns false.
template <typename F>
void WalkGroups(const GameObject& object, F&& fn) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if ((uikinds::On(t->gameObject()) & uikinds::kCanvasGroup) == 0)
            continue;
        bool stop = false;
        for (const auto& group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!group || !group->enabled())
                continue;
            if (!fn(*group))
                return;
            stop = stop || group->ignoreParentGroups();
        }
        if (stop)
            return;
    }
}
}  // namespace

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable(); });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
    return ok;
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

}  // namespace engine
