#pragma once
// Per-engine state of the render facility (engine-internal); Reset gives a fresh engine's.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Shader;
}

namespace engine::render {

struct RenderFacilityState {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    std::set<std::string, std::less<>> warnedShaders;
    std::vector<std::string> sortingLayers;
    std::set<std::string, std::less<>> warnedLayers;
};

RenderFacilityState& State();
// Back to a fresh engine's state (called when an engine is made and torn down).
void Reset();

}  // namespace engine::render
