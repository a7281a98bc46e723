#pragma once
// RectMask2D: clips the UI drawn under its object (its own graphics included) to its rectangle's
// screen box. Nested masks clip to the overlap. A disabled mask clips nothing.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace engine {

class RectMask2D : public Behaviour {
    TB_REFLECT(RectMask2D, "engine", Behaviour) {}
};

}  // namespace engine
