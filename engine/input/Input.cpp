/*
 * Keeps the sensor state in one record per engine and answers key queries by comparing frame
 * numbers.
 */
#include "engine/input/Input.h"

#include "engine/core/EngineState.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Sensors {
    Vec3 acceleration = Input::kRestingAcceleration;
    std::int64_t escapeFrame = -1;
};
}  // namespace

Vec3 Input::acceleration() {
    return EngineLocal<Sensors>().acceleration;
}

void Input::SetAcceleration(Vec3 value) {
    EngineLocal<Sensors>().acceleration = value;
}

bool Input::GetKeyDown(KeyCode key) {
    return key == KeyCode::Escape && EngineLocal<Sensors>().escapeFrame == Time::frameCount();
}

void Input::PressKey(KeyCode key) {
    // Stamping the coming frame's number means nothing has to clear the press: noted in frame 7,
    // it reads as down in frame 8 alone.
    if (key == KeyCode::Escape)
        EngineLocal<Sensors>().escapeFrame = Time::frameCount() + 1;
}

}  // namespace engine
