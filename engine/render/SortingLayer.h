#pragma once
// Sorting layers: named bands that renderers draw in, bottom to top; within a layer, renderers
// draw by their order in layer. The default list is kDefaultSortingLayers; content may set its
// own (the layer "Default" is always there).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline const std::vector<std::string> kDefaultSortingLayers{"Background", "Default",
                                                            "Foreground", "Line", "Effects"};

class SortingLayer {
  public:
    // Sets the layers, bottom first; "Default" is added at the bottom when missing, repeated
    // names count once.
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& layers();
    // The layer's place from the bottom (0 up). A name that is no layer counts as "Default",
    // with one warning per name.
    static int GetLayerValueFromName(std::string_view name);
    static bool Exists(std::string_view name);
};

}  // namespace engine
