#pragma once
// The catalogue's solution scripts, and playing one on the level that is on the screen.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "framework/messaging/Messenger.h"
#include "game/autoplay/SolutionScript.h"
#include "game/core/EventKey.h"

namespace game_test {

// Every level's scripts by address: {"L1": {"solution": [...], "wrong": [...]}, ...}.
inline nlohmann::json LevelSolutions() {
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(
        engine::content::AssetDatabase::LoadAddress("LevelSolutions"));
    return text ? nlohmann::json::parse(text->text()) : nlohmann::json::object();
}

// Counts the "lvcoml" broadcasts while it lives (a scene change clears the listener).
class CompletionCounter {
  public:
    CompletionCounter() {
        Rook::EventSystem::Messenger::AddListener(Game::EventKey::LevelComplete, this,
                                                  &CompletionCounter::OnComplete);
    }
    ~CompletionCounter() {
        Rook::EventSystem::Messenger::RemoveListener(Game::EventKey::LevelComplete, this,
                                                     &CompletionCounter::OnComplete);
    }
    CompletionCounter(const CompletionCounter&) = delete;
    CompletionCounter& operator=(const CompletionCounter&) = delete;
    int count() const { return count_; }

  private:
    void OnComplete() { ++count_; }
    int count_ = 0;
};

// Plays `script` on `level`, one frame per `step`, to its end or until `limit` frames have
// passed; the frames it took until `solved` first held, or -1 if it never did. Once solved, only
// the gesture under way is finished (the level may be gone).
inline int PlaySolution(const engine::Ref<engine::GameObject>& level, const nlohmann::json& script,
                        const std::string& name, const std::function<void()>& step,
                        const std::function<bool()>& solved, int limit) {
    Game::SolutionPlayer player(level, Game::ParseSolutionScript(script.dump(), name), 1.f / 60.f);
    int solvedAt = -1;
    for (int frame = 0; frame < limit && (solvedAt < 0 || player.GestureUnderWay()); ++frame) {
        player.Advance();
        step();
        if (solvedAt < 0 && solved())
            solvedAt = frame + 1;
    }
    return solvedAt;
}

}  // namespace game_test
