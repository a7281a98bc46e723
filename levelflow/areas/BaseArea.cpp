/*
 * Reads and switches the active flag of the game object carrying the area.
 */
#include "levelflow/areas/BaseArea.h"

#include "engine/core/GameObject.h"

namespace VisualFlow {

bool BaseArea::Active() const {
    return gameObject().activeSelf();
}

void BaseArea::SetActive(bool active) {
    gameObject().SetActive(active);
}

}  // namespace VisualFlow
