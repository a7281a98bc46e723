/*
 * Queues asset requests and turns them into stored assets, one load at a time. RequestType fills
 * the queue, Walk works through it and publishes progress_ and isDone_ for a caller that polls
 * them, and Clear gives the loaded handles back and empties every lookup.
 */
#include "framework/scenes/AssetPreloader.h"

#include <fmt/format.h>

namespace Rook::SceneManagement {

std::string LoadingRequest::ToString() const {
    std::string text = "<b>--- Asset preloading request ---</b>\n";
    text += fmt::format("<b>Asset Id:</b> {0}\n", Id);
    text += fmt::format("<b>Asset Type:</b> {0}\n", TypeNames::ShortName(AssetType));
    text += fmt::format("<b>Asset Path:</b> {0}\n", Path);
    return text;
}

void AssetPreloader::RequestType(std::type_index type, const std::string& id,
                                 const std::string& path) {
    // Ids are unique across types, not per type: once "hero" is queued or added as one type, a
    // request for "hero" as another is refused.
    if (_requestLookup.count(id) != 0) {
        engine::Log::Warning("Duplicate resource request id " + id + " with path " + path);
        return;
    }
    // Makes an empty entry for the type, so GetAsset before the load reports a missing id, not a
    // missing type.
    _resourceLookup[type];
    _requestLookup.insert(id);
    _requests.push_back(LoadingRequest{id, path, type});
}

engine::Routine AssetPreloader::LoadingProcessSynchronous_() {
    return Walk(shared_from_this());
}

engine::Routine AssetPreloader::Walk(std::shared_ptr<AssetPreloader> self) {
    self->isDone_ = false;
    self->progress_ = 0.f;
    int loaded = 0;
    const auto requests = self->_requests;  // the walk's own copy: Clear may run meanwhile
    for (const auto& request : requests) {
        auto handle = engine::Addressables::LoadAssetAsync<engine::Asset>(request.Path);
        while (!handle.IsDone())
            co_yield nullptr;
        if (auto asset = handle.Result()) {
            auto& inner = self->_resourceLookup[request.AssetType];
            if (!inner.emplace(request.Id, asset).second)
                engine::Log::Warning("Preloaded asset " + request.Id +
                                     " collides with an asset added under the same id; the "
                                     "earlier one is kept");
            // Kept even when the id collided, so ClearCache releases that load too.
            self->handles_.push_back(handle);
        } else {
            engine::Log::Error("Asset preloading failed. Please ensure resource path is correct " +
                               request.ToString());
        }
        // A failed load counts as well, so progress still reaches 1; two of four requests give
        // 0.5.
        ++loaded;
        self->progress_ = static_cast<float>(loaded) / static_cast<float>(requests.size());
        co_yield nullptr;
    }
    self->_requests.clear();
    self->isDone_ = true;
}

engine::Routine AssetPreloader::StartLoadingProcessParallel() {
    auto self = shared_from_this();
    auto handle = engine::Timing::RunCoroutine(self->LoadingProcessSynchronous_());
    co_yield engine::Timing::WaitUntilDone(handle);
}

void AssetPreloader::ClearCache() {
    for (auto& handle : handles_)
        engine::Addressables::Release(handle);
    handles_.clear();
    // The ids stay as keys with empty assets; GetAsset then returns none without logging an error.
    for (auto& [type, inner] : _resourceLookup) {
        for (auto& [id, asset] : inner)
            asset.reset();
    }
}

void AssetPreloader::Clear() {
    ClearCache();
    _requests.clear();
    _requestLookup.clear();
    _resourceLookup.clear();
}

}  // namespace Rook::SceneManagement
