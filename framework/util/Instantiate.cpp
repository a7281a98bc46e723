#include "framework/util/Instantiate.h"

#include "engine/content/Template.h"

namespace Rook::Util {

engine::Ref<engine::GameObject> Instantiate(const engine::GameObject& original,
                                            engine::Vec3 position, engine::Quaternion rotation,
                                            engine::Transform* parent) {
    return engine::Instantiate(original, position, rotation, parent);
}

}  // namespace Rook::Util
