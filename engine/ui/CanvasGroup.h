#pragma once
// CanvasGroup: alpha, interactability and raycast blocking for the UI tree under its object.
// A disabled group has no effect. A group with ignoreParentGroups ends the walk up the tree.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
  public:
    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // What the groups on `object` and above it allow. Widgets that react to input (buttons,
    // toggles) test InteractableAt; the raycast tests BlocksRaycastsAt.
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
    // The product of the group alphas.
    static float AlphaAt(const GameObject& object);

  private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;

    TB_REFLECT(CanvasGroup, "engine", Behaviour) {
        type.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
            .Field("interactable", &CanvasGroup::interactable_)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
    }
};

}  // namespace engine
