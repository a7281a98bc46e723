#pragma once
// Conditions that WaitCondition polls.
#include <vector>

#include "engine/core/GameObject.h"
#include "levelflow/areas/BaseArea.h"
#include "levelflow/core/VisualCondition.h"

namespace VisualFlow {

// The negation of `condition`.
class Invert : public VisualCondition {
  public:
    engine::Ref<VisualCondition> condition;
    bool Check() override;

    TB_REFLECT(Invert, "VisualFlow", VisualCondition) {
        type.Field("condition", &Invert::condition);
    }
};

// area1.Intersect(area2).
class IsAreaIntersect : public VisualCondition {
  public:
    engine::Ref<BaseArea> area1;
    engine::Ref<BaseArea> area2;
    bool Check() override;

    TB_REFLECT(IsAreaIntersect, "VisualFlow", VisualCondition) {
        type.Field("area1", &IsAreaIntersect::area1).Field("area2", &IsAreaIntersect::area2);
    }
};

// Every object is active by its own flag (parents not considered); true for none.
class IsSceneObjectActive : public VisualCondition {
  public:
    std::vector<engine::Ref<engine::GameObject>> sceneObjects;
    bool Check() override;

    TB_REFLECT(IsSceneObjectActive, "VisualFlow", VisualCondition) {
        type.Field("sceneObjects", &IsSceneObjectActive::sceneObjects);
    }
};

}  // namespace VisualFlow
