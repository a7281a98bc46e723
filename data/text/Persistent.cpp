/*
 * Hands the component to the engine's DontDestroyOnLoad when it wakes.
 */
#include "data/text/Persistent.h"

namespace HollinGames::Utils {

void Persistent::Awake() {
    engine::Object::DontDestroyOnLoad(this);
}

}  // namespace HollinGames::Utils
