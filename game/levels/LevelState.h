#pragma once
// A level's progress state. A level whose state nothing has set holds 0, which is none of these.
#include <cstdint>

#include "engine/reflect/Describe.h"

namespace Game {

enum class LevelState : std::int32_t { Development = -1, Unlock = 1, Lock = 2, Skip = 3 };
TB_ENUM(LevelState, Development, Unlock, Lock, Skip);

}  // namespace Game
