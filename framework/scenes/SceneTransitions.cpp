/*
 * Takes a transition from start to despawn through one done flag: StartTransition begins the
 * effect, and SetIsDone(true) triggers EndTransition, which gives the object back. A fade reaches
 * that point from its tween's completion callback, while the null transition goes there directly.
 */
#include "framework/scenes/SceneTransitions.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace Rook::SceneManagement {

void BaseSceneTransition::SetIsDone(bool done) {
    if (done && !_isDone)
        EndTransition();
    _isDone = done;
}

void BaseSceneTransition::StartTransition() {
    // Lets an object reused from the pool finish again, since SetIsDone(true) ends a transition
    // only when the flag was false.
    _isDone = false;
    engine::Object::DontDestroyOnLoad(gameObjectOrNull());
}

void BaseSceneTransition::Despawn() {
    auto go = gameObjectRef();
    if (!go)
        return;
    if (auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>())
        pools->Despawn(go);
    else
        engine::Object::Destroy(go.get());
}

FadeTransition::FadeTransition() {
    DefineInvokable("Despawn", [this] { Despawn(); });
}

void FadeTransition::Awake() {
    if (!_image)
        _image = GetComponentInChildren<engine::Image>(true);
}

void FadeTransition::StartTransition() {
    BaseSceneTransition::StartTransition();
    float from = 0.f;
    float to = 1.f;
    switch (_fadeMode) {
        case FadeMode::FadeIn:
            break;
        case FadeMode::FadeOut:
            from = 1.f;
            to = 0.f;
            break;
        default:
            throw std::out_of_range("_fadeMode");
    }
    auto image = _image.lock();
    if (!image)
        throw engine::NullReferenceException();
    engine::SetAlpha(*image, from);
    engine::Ref<engine::Image> target = _image;
    // The callbacks hold handles and test them, so a tween that outlives the transition or its
    // image does nothing.
    engine::Ref<FadeTransition> self(this);
    engine::DOFade(*image, to, _duration)
        .OnUpdate([self, target, from, to] {
            // Share of the way covered, in either direction: fading out from 1 to 0, an alpha of
            // 0.25 gives 0.75 / 1 = 0.75.
            if (self && target)
                self->Progress = std::fabs(target->color().a - from) / std::fabs(to - from);
        })
        .OnComplete([self] {
            if (!self)
                return;
            self->SetIsDone(true);
            self->Progress = 1.f;
        });
}

void FadeTransition::EndTransition() {
    Invoke("Despawn", 0.5f);
}

void NullSceneTransition::StartTransition() {
    SetIsDone(true);
}

void NullSceneTransition::EndTransition() {
    Despawn();
}

}  // namespace Rook::SceneManagement
