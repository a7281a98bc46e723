#pragma once
// Rook::Inspector::Scene: an editor reference to a scene file by its path ("scenes/boot.json").
// It is not the engine's scene (engine::Scene); its text form is the scene's name: the part of
// the path after the last "/" without the scene-file extension ".json".
#include <string>
#include <string_view>

#include "engine/reflect/Describe.h"

namespace Rook::Inspector {

class Scene {
  public:
    static constexpr std::string_view kSceneFileExtension = ".json";

    Scene() = default;
    explicit Scene(std::string name) : _name(std::move(name)) {}

    const std::string& fullPath() const { return _name; }
    std::string ToString() const {
        const auto slash = _name.rfind('/');
        std::string file = slash == std::string::npos ? _name : _name.substr(slash + 1);
        if (file.size() >= kSceneFileExtension.size() &&
            std::string_view(file).substr(file.size() - kSceneFileExtension.size()) ==
                kSceneFileExtension)
            file.resize(file.size() - kSceneFileExtension.size());
        return file;
    }
    operator std::string() const { return ToString(); }  // NOLINT: converts like the design

  private:
    std::string _name;

    TB_RECORD(Scene, "Rook.Inspector") { type.Field("_name", &Scene::_name); }
};

}  // namespace Rook::Inspector
