/*
 * Keeps the ordered list of sorting layers, where a name's index is its drawing place from the
 * bottom. The list lives in the render state together with the warnings already given, and Reset
 * replaces both.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderState.h"

namespace engine {

namespace {
const ResetWithEngine kResetRender(&render::Reset);
}  // namespace

namespace render {

// The state is built on the first call, with the default layers in place.
RenderFacilityState& State() {
    static RenderFacilityState state{{}, {}, kDefaultSortingLayers, {}};
    return state;
}

void Reset() {
    State() = RenderFacilityState{{}, {}, kDefaultSortingLayers, {}};
}

}  // namespace render

void SortingLayer::SetLayers(std::vector<std::string> names) {
    std::vector<std::string> unique;
    for (auto& n : names) {
        // The first of several equal names keeps its place: A, B, A becomes Default, A, B.
        if (std::find(unique.begin(), unique.end(), n) == unique.end())
            unique.push_back(std::move(n));
    }
    if (std::find(unique.begin(), unique.end(), "Default") == unique.end())
        unique.insert(unique.begin(), "Default");
    render::State().sortingLayers = std::move(unique);
}

const std::vector<std::string>& SortingLayer::layers() {
    return render::State().sortingLayers;
}

bool SortingLayer::Exists(std::string_view name) {
    const auto& l = layers();
    return std::find(l.begin(), l.end(), name) != l.end();
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    auto& state = render::State();
    const auto& l = state.sortingLayers;
    auto it = std::find(l.begin(), l.end(), name);
    if (it == l.end()) {
        // emplace reports whether the name is new, so each unknown layer is logged once until
        // Reset.
        if (state.warnedLayers.emplace(name).second)
            Log::Warning("Unknown sorting layer \"" + std::string(name) + "\": drawn in Default");
        // Default need not be at index 0, so its place is looked up.
        it = std::find(l.begin(), l.end(), "Default");
    }
    return static_cast<int>(it - l.begin());
}

}  // namespace engine
