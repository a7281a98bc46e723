#pragma once
// VisualCondition: a condition placed in a level, answered at the moment it is asked.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace VisualFlow {

class VisualCondition : public engine::Behaviour {
  public:
    virtual bool Check() = 0;

    TB_REFLECT(VisualCondition, "VisualFlow", engine::Behaviour) {}
};

}  // namespace VisualFlow
