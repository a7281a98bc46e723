/*
 * Places and tweens objects in one shared position space, and builds the reward bar, coin flight
 * and shake on top. PlacePosition reads a place, SetPlacePosition writes one and DOPlace animates
 * through both, so interface elements and plain transforms can be mixed. The endless swing and
 * shake carry their game object as tween target, and their stop and state methods look for that
 * target.
 */
#include "game/screens/ScreenEffects.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/RectLayout.h"

namespace Game {

using namespace engine;

Vec3 PlacePosition(const Transform& t) {
    if (dynamic_cast<const RectTransform*>(&t) != nullptr) {
        // Interface elements give screen coordinates with z 0; when the layout has no answer, the
        // transform's own position is used.
        if (auto screen = RectLayout::LocalToScreen(t, {0.f, 0.f}))
            return {screen->x, screen->y, 0.f};
    }
    return t.position();
}

void SetPlacePosition(Transform& t, Vec3 position) {
    if (dynamic_cast<RectTransform*>(&t) != nullptr && t.parent() != nullptr) {
        auto now = RectLayout::LocalToScreen(t, {0.f, 0.f});
        auto want = RectLayout::ScreenToLocal(*t.parent(), {position.x, position.y});
        auto have = now ? RectLayout::ScreenToLocal(*t.parent(), *now) : std::nullopt;
        if (want && have) {
            // Moves by the difference in the parent's space, so the anchors need not be known. If
            // the element is at (10, 0) there and should be at (30, 5), (20, 5) is added to its
            // local position and z is kept.
            const Vec2 d = *want - *have;
            t.SetLocalPosition(t.localPosition() + Vec3{d.x, d.y, 0.f});
            return;
        }
    }
    t.SetPosition(position);
}

Tween DOPlace(Transform& t, Vec3 to, float duration) {
    // The tween may outlast the object, so both callbacks test this reference.
    Ref<Transform> ref(&t);
    return Tweens::To([ref]() -> Vec3 { return ref ? PlacePosition(*ref) : Vec3{}; },
                      [ref](Vec3 p) {
                          if (ref)
                              SetPlacePosition(*ref, p);
                      },
                      to, duration)
        .SetTarget(&t);
}

float MultiplierInfo::PosX() const {
    return startTransform ? PlacePosition(*startTransform).x : 0.f;
}

void RewardMultipleBar::StartArrow() {
    // The checks come before the kill, so a failed call leaves a running swing alone.
    if (rewards.empty())
        throw std::logic_error("Reward list is empty");
    if (!arrowTransform || !arrowStart || !arrowEnd)
        throw NullReferenceException("RewardMultipleBar: arrow or marks not set");
    Tweens::KillByTarget(&gameObject());
    SetPlacePosition(*arrowTransform, PlacePosition(*arrowStart));
    // The end mark is read once, here. The target set by DOPlace is then replaced with the bar's
    // game object, which StopArrow and IsSwinging use.
    DOPlace(*arrowTransform, PlacePosition(*arrowEnd), arrowMoveDuration)
        .SetEase(arrowMoveEasing)
        .SetLoops(-1, LoopType::Yoyo)
        .SetId(TweenId(gameObject()))
        .SetTarget(&gameObject());
}

float RewardMultipleBar::StopArrow() {
    // The swing ends before the position is read, so the result matches where the arrow stays.
    if (gameObjectOrNull() != nullptr)
        Tweens::KillByTarget(&gameObject());
    return GetMultiplier();
}

bool RewardMultipleBar::IsSwinging() const {
    return gameObjectOrNull() != nullptr && Tweens::IsTweening(gameObjectOrNull());
}

float RewardMultipleBar::GetMultiplier() const {
    if (rewards.empty())
        return 1.f;
    const float x = arrowTransform ? PlacePosition(*arrowTransform).x : 0.f;
    // Expects marks in rising x. With marks at 0, 100 and 200, x = 150 gives the second reward.
    // The last reward has no end mark and is the answer when no earlier span holds x.
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (i + 1 == rewards.size())
            return rewards[i].Multiplier();
        if (x >= rewards[i].PosX() && x < rewards[i + 1].PosX())
            return rewards[i].Multiplier();
    }
    return 1.f;
}

void CoinCollectFx::Awake() {
    PrepareCoins();
}

void CoinCollectFx::PrepareCoins() {
    // Runs once, but without a template the flag stays false and a later call tries again.
    if (prepared_ || !animatedCoinTemplate)
        return;
    prepared_ = true;
    for (int i = 0; i < maxCoins; ++i) {
        Ref<GameObject> coin = Instantiate(*animatedCoinTemplate, &transform(), false);
        if (!coin)
            continue;
        coin->SetActive(false);
        made_.push_back(coin);
        coinsQueue.push_back(coin);
    }
}

void CoinCollectFx::AddCoins(Vec3 position, int amount) {
    // Makes the pool if Awake could not.
    PrepareCoins();
    for (int i = 0; i < amount; ++i) {
        while (!coinsQueue.empty() && !coinsQueue.front())
            coinsQueue.pop_front();  // destroyed meanwhile
        // Coins are not created on demand: asking for 10 with 6 free shows 6.
        if (coinsQueue.empty())
            continue;
        Ref<GameObject> coin = coinsQueue.front();
        // Out of the queue while it flies, so another call cannot take the same coin.
        coinsQueue.pop_front();
        Transform& t = coin->transform();
        t.SetLocalScale({1.f, 1.f, 1.f});
        coin->SetActive(true);
        const float s = std::max(0.f, spread);
        SetPlacePosition(t, {position.x + Random::Range(-s, s), position.y, position.z});
        const Vec3 to = target ? PlacePosition(*target) : position;
        // Sorted, so swapped duration settings still give a valid range.
        const float lo = std::min(minAnimDuration, maxAnimDuration);
        const float hi = std::max(minAnimDuration, maxAnimDuration);
        Ref<CoinCollectFx> self(this);
        // The coin is hidden even when the effect has gone; it returns to the queue only while the
        // effect exists.
        DOPlace(t, to, Random::Range(lo, hi)).SetEase(easeType).OnComplete([self, coin] {
            if (!coin)
                return;
            coin->SetActive(false);
            if (self)
                self->coinsQueue.push_back(coin);
        });
    }
}

void TweenShake::StopShake() {
    if (gameObjectOrNull() == nullptr)
        return;
    // The outer loop is found by the game object; tweens aimed at the transform are ended
    // separately.
    Tweens::KillByTarget(&gameObject());
    Tweens::KillByTarget(&transform());
}

bool TweenShake::IsShaking() const {
    return gameObjectOrNull() != nullptr && Tweens::IsTweening(gameObjectOrNull());
}

void TweenShake::DoShake() {
    StopShake();
    Transform& t = transform();
    // Starts at one extreme, so the first swing covers the full arc from -angle to angle.
    t.SetLocalRotation(Quaternion::Euler(0.f, 0.f, -angle));
    Sequence swing = Tweens::NewSequence();
    swing.Append(DOLocalRotate(t, {0.f, 0.f, angle}, duration).SetEase(ease))
        .Append(DOLocalRotate(t, {0.f, 0.f, -angle}, duration).SetEase(ease))
        .SetLoops(loop, LoopType::Yoyo);
    // One round is the swings, a half-length return to 0 and the pause. With duration 0.1, loop 2
    // and delay 1 that is 0.4 + 0.05 + 1 = 1.45 seconds, repeated until StopShake.
    Sequence outer = Tweens::NewSequence();
    outer.Append(swing)
        .Append(DOLocalRotate(t, {0.f, 0.f, 0.f}, duration * 0.5f).SetEase(ease))
        .AppendInterval(delay)
        .SetLoops(-1, LoopType::Restart)
        .SetTarget(&gameObject());
}

}  // namespace Game
