#pragma once
// Persistent: keeps its object across every scene change. When the component wakes (its object
// is first active in a scene), the object moves to the persistent scene; it must be a root
// object, otherwise the engine warns and the object stays in its scene.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace HollinGames::Utils {

class Persistent : public engine::Behaviour {
  protected:
    void Awake() override;

    TB_REFLECT(Persistent, "HollinGames.Utils", engine::Behaviour) {}
};

}  // namespace HollinGames::Utils
