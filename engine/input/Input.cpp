#include "engine/input/Input.h"

#include "engine/core/Time.h"
#include "engine/input/EngineLocal.h"

namespace engine {

namespace {
struct Sensors {
    Vec3 acceleration = Input::kRestingAcceleration;
    std::int64_t escapeFrame = -1;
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

bool Input::GetKeyDown(KeyCode key) {
    return key == KeyCode::Escape &&
           input_detail::EngineLocal<Sensors>().escapeFrame == Time::frameCount();
}

void Input::PressKey(KeyCode key) {
    if (key == KeyCode::Escape)
        input_detail::EngineLocal<Sensors>().escapeFrame = Time::frameCount() + 1;
}

}  // namespace engine
