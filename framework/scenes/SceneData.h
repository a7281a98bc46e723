#pragma once
// SceneData: a designer asset per scene: the engine scene's name, the scene-controller class
// that names the scene, and the templates of its loading screen and transitions. Read-only at
// run time.
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/reflect/Describe.h"
#include "framework/util/ClassReference.h"

namespace Rook::SceneManagement {

class SceneData : public engine::DataAsset {
  public:
    const std::string& SceneName() const { return _sceneName; }
    // The controller class, or none when unset or not a registered class.
    const engine::reflect::TypeInfo* SceneType() const { return _sceneType.Type(); }
    const engine::AssetRef<engine::ObjectTemplate>& LoadingSceneTemplate() const {
        return _loadingSceneTemplate;
    }
    const engine::AssetRef<engine::ObjectTemplate>& EnterTransitionTemplate() const {
        return _enterTransitionTemplate;
    }
    const engine::AssetRef<engine::ObjectTemplate>& ExitTransitionTemplate() const {
        return _exitTransitionTemplate;
    }

    std::string _sceneName;
    ClassReference _sceneType;
    engine::LazyAssetRef<engine::ObjectTemplate> _loadingSceneTemplate;
    engine::LazyAssetRef<engine::ObjectTemplate> _enterTransitionTemplate;
    engine::LazyAssetRef<engine::ObjectTemplate> _exitTransitionTemplate;

    TB_REFLECT(SceneData, "Rook.SceneManagement", engine::DataAsset) {
        type.Field("_sceneName", &SceneData::_sceneName)
            .Field("_sceneType", &SceneData::_sceneType)
            .Field("_loadingSceneTemplate", &SceneData::_loadingSceneTemplate)
            .Field("_enterTransitionTemplate", &SceneData::_enterTransitionTemplate)
            .Field("_exitTransitionTemplate", &SceneData::_exitTransitionTemplate);
    }
};

}  // namespace Rook::SceneManagement
