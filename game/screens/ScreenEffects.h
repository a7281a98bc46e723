#pragma once
// The small effects of the win and gameplay screens: the swinging multiplier bar, the flying
// brain icons and the wobble of a button.
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Describe.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseNames.h"
#include "engine/tween/Tween.h"

namespace Game {

// Where an object stands for the screens' effects: a rectangle under a canvas by the screen point
// of its pivot (the layout places it, not its transform's own position), anything else by its
// world position. Setting it moves a rectangle on the screen by its local position.
engine::Vec3 PlacePosition(const engine::Transform& t);
void SetPlacePosition(engine::Transform& t, engine::Vec3 position);
// A move of that position, targeted at the transform.
engine::Tween DOPlace(engine::Transform& t, engine::Vec3 to, float duration);

// One segment of the multiplier bar: its multiplier and the mark where it begins.
struct MultiplierInfo {
    float multiplier = 1.f;
    engine::Ref<engine::Transform> startTransform;

    float Multiplier() const { return multiplier; }
    // The world x of the segment's start mark (0 without a mark).
    float PosX() const;

    TB_RECORD(MultiplierInfo, "Game") {
        type.Field("multiplier", &MultiplierInfo::multiplier)
            .Field("startTransform", &MultiplierInfo::startTransform);
    }
};

// An arrow swinging between two marks over segments of multipliers, in bar order (starts
// ascending from left to right). A segment covers [its start, the next start); the last one
// covers everything from its start on and also the arrow left of the first start.
class RewardMultipleBar : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> arrowTransform;
    engine::Ref<engine::Transform> arrowStart;
    engine::Ref<engine::Transform> arrowEnd;
    float arrowMoveDuration = 0.5f;
    engine::Ease arrowMoveEasing = engine::Ease::Linear;
    std::vector<MultiplierInfo> rewards;

    // Throws std::logic_error "Reward list is empty" without segments.
    void StartArrow();
    // Stops the swing where the arrow is and gives the multiplier there.
    float StopArrow();
    float GetMultiplier() const;
    bool IsSwinging() const;

  protected:
    void OnDisable() override { StopArrow(); }

    TB_REFLECT(RewardMultipleBar, "Game", engine::Behaviour) {
        type.Field("arrowTransform", &RewardMultipleBar::arrowTransform)
            .Field("arrowStart", &RewardMultipleBar::arrowStart)
            .Field("arrowEnd", &RewardMultipleBar::arrowEnd)
            .Field("arrowMoveDuration", &RewardMultipleBar::arrowMoveDuration)
            .Field("arrowMoveEasing", &RewardMultipleBar::arrowMoveEasing)
            .Field("rewards", &RewardMultipleBar::rewards);
    }
};

// Icons flying from a point to a target: `maxCoins` copies of the icon template are made once
// and reused; asking for more than are idle skips the rest.
class CoinCollectFx : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> animatedCoinTemplate;
    engine::Ref<engine::Transform> target;
    int maxCoins = 10;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 1.f;
    engine::Ease easeType = engine::Ease::InOutBack;
    float spread = 0.f;

    void Animate(engine::Vec3 position, int amount) { AddCoins(position, amount); }
    void AddCoins(engine::Vec3 position, int amount);
    // Icons idle now, and icons made.
    std::size_t IdleCount() const { return coinsQueue.size(); }
    std::size_t MadeCount() const { return made_.size(); }

  protected:
    void Awake() override;

  private:
    void PrepareCoins();

    std::deque<engine::Ref<engine::GameObject>> coinsQueue;
    std::vector<engine::Ref<engine::GameObject>> made_;
    bool prepared_ = false;

    TB_REFLECT(CoinCollectFx, "Game", engine::Behaviour) {
        type.Field("animatedCoinTemplate", &CoinCollectFx::animatedCoinTemplate)
            .Field("target", &CoinCollectFx::target)
            .Field("maxCoins", &CoinCollectFx::maxCoins)
            .Field("minAnimDuration", &CoinCollectFx::minAnimDuration)
            .Field("maxAnimDuration", &CoinCollectFx::maxAnimDuration)
            .Field("easeType", &CoinCollectFx::easeType)
            .Field("spread", &CoinCollectFx::spread);
    }
};

// A wobble: swings `loop` times between -angle and +angle (each `duration` seconds), back to
// upright in half a duration, a pause of `delay`, and again for ever. A second DoShake replaces
// the first; disabling the component stops it.
class TweenShake : public engine::Behaviour {
  public:
    // All designer data; nothing here is a meaningful default.
    float angle = 0.f;
    float duration = 0.f;
    float delay = 0.f;
    engine::Ease ease = engine::Ease::Unset;
    int loop = 0;
    bool autoStart = false;

    void DoShake();
    void StopShake();
    bool IsShaking() const;

  protected:
    void Start() override {
        if (autoStart)
            DoShake();
    }
    void OnDisable() override { StopShake(); }

    TB_REFLECT(TweenShake, "Game", engine::Behaviour) {
        type.Field("angle", &TweenShake::angle)
            .Field("duration", &TweenShake::duration)
            .Field("delay", &TweenShake::delay)
            .Field("ease", &TweenShake::ease)
            .Field("loop", &TweenShake::loop)
            .Field("autoStart", &TweenShake::autoStart);
    }
};

}  // namespace Game
