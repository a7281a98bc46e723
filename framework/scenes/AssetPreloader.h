#pragma once
// AssetPreloader: assets a scene controller asks for while its scene is set up, loaded by
// address one after another behind the loading screen and released when the scene is left.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/content/Addressables.h"
#include "engine/content/Asset.h"
#include "engine/core/Log.h"
#include "framework/util/ClassReference.h"

namespace Rook::SceneManagement {

struct LoadingRequest {
    std::string Id;
    std::string Path;
    std::type_index AssetType = typeid(void);
    // Four lines naming the id, the class's short name and the address.
    std::string ToString() const;
};

class AssetPreloader : public std::enable_shared_from_this<AssetPreloader> {
  public:
    float Progress() const { return progress_; }
    bool IsDone() const { return isDone_; }
    bool HasAnyRequest() const { return !_requests.empty(); }

    template <typename T>
    void Request(const std::string& id, const std::string& path) {
        RequestType(std::type_index(typeid(T)), id, path);
    }
    template <typename T>
    void AddAsset(const std::string& id, std::shared_ptr<engine::Asset> asset) {
        auto& inner = _resourceLookup[std::type_index(typeid(T))];
        inner.emplace(id, std::move(asset));  // an id already held keeps the earlier asset
        _requestLookup.insert(id);
    }
    // The stored asset as T; none with an error when nothing is stored for T or for the id.
    // An asset of another class is an invalid conversion (std::bad_cast).
    template <typename T>
    std::shared_ptr<T> GetAsset(const std::string& id) const {
        auto inner = _resourceLookup.find(std::type_index(typeid(T)));
        if (inner == _resourceLookup.end()) {
            engine::Log::Error("There is no preloaded asset of type " + TypeNames::FullName<T>());
            return nullptr;
        }
        auto it = inner->second.find(id);
        if (it == inner->second.end()) {
            engine::Log::Error("There is no preloaded asset with id " + id);
            return nullptr;
        }
        if (!it->second)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(it->second);
        if (!typed)
            throw std::bad_cast();
        return typed;
    }
    // Whether the asset is loaded or added (a request only queued answers false).
    template <typename T>
    bool HasRequest(const std::string& id) const {
        if (id.empty())
            return false;
        auto inner = _resourceLookup.find(std::type_index(typeid(T)));
        return inner != _resourceLookup.end() && inner->second.count(id) != 0;
    }

    // The loading walk; it keeps the preloader alive while it runs.
    engine::Routine LoadingProcessSynchronous_();
    // Runs the walk on the global scheduler and waits until it has ended.
    engine::Routine StartLoadingProcessParallel();
    void ClearCache();
    void Clear();

    const std::vector<LoadingRequest>& Requests() const { return _requests; }

  private:
    void RequestType(std::type_index type, const std::string& id, const std::string& path);
    static engine::Routine Walk(std::shared_ptr<AssetPreloader> self);

    std::unordered_map<std::type_index, std::map<std::string, std::shared_ptr<engine::Asset>>>
        _resourceLookup;
    std::vector<LoadingRequest> _requests;
    std::set<std::string> _requestLookup;
    std::vector<engine::AssetHandle<engine::Asset>> handles_;
    float progress_ = 0.f;
    bool isDone_ = false;
};

}  // namespace Rook::SceneManagement
