#pragma once
// Instantiate: a copy of an object template, as the framework's pools and singletons make them,
// through the content library: placed at `position` and `rotation` in world space, under
// `parent` when given (else at the root of the active scene); its components wake as for any
// new object.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Rook::Util {

engine::Ref<engine::GameObject> Instantiate(const engine::GameObject& original,
                                            engine::Vec3 position, engine::Quaternion rotation,
                                            engine::Transform* parent = nullptr);

}  // namespace Rook::Util
