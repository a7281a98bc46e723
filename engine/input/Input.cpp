#include "engine/input/Input.h"

#include "engine/input/EngineLocal.h"

namespace engine {

namespace {
struct Sensors {
    Vec3 acceleration = Input::kRestingAcceleration;
    static void Bind(Engine& engine, const std::shared_ptr<Sensors>& s) {
        engine.AddPhaseHandler(FramePhase::Input, [s] {});
    }
};
}  // namespace

Vec3 Input::acceleration() {
    return input_detail::EngineLocal<Sensors>().acceleration;
}

void Input::SetAcceleration(Vec3 value) {
    input_detail::EngineLocal<Sensors>().acceleration = value;
}

}  // namespace engine
