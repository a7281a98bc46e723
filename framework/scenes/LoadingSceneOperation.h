#pragma once
// LoadingSceneOperation: one engine load operation seen as a loading screen sees it: Progress is
// the operation's progress plus 0.1 (so a load held back at 0.9 reads 1), IsDone its done flag.
#include <memory>
#include <utility>

#include "engine/core/Scene.h"

namespace Rook::SceneManagement {

class LoadingSceneOperation {
  public:
    // Wraps a new, empty operation (progress 0, not done).
    LoadingSceneOperation() : _asyncOperation(std::make_shared<engine::AsyncOperation>()) {}
    // Wraps `operation`; none is taken as a new, empty one.
    explicit LoadingSceneOperation(std::shared_ptr<engine::AsyncOperation> operation)
        : _asyncOperation(operation ? std::move(operation)
                                    : std::make_shared<engine::AsyncOperation>()) {}

    float Progress() const { return _asyncOperation->progress() + 0.1f; }
    bool IsDone() const { return _asyncOperation->isDone(); }
    const std::shared_ptr<engine::AsyncOperation>& Operation() const { return _asyncOperation; }

    // One operation over a new, empty load, made on first use.
    static const LoadingSceneOperation& NullOperation() {
        static const LoadingSceneOperation none;
        return none;
    }

  private:
    std::shared_ptr<engine::AsyncOperation> _asyncOperation;
};

}  // namespace Rook::SceneManagement
