#pragma once
// Scene actions: the small steps with which a level's script changes its own scene (show, hide,
// move, scale, fade, spawn, destroy, sound, vibration, typed speech bubble, areas on and off).
//
// Most finish within the call and never look at the token. The waiting ones end as follows when
// their token is cancelled: BubbleChat and Vibrate fail (the label keeps the characters typed so
// far; the device vibration is not stopped), TweenScale logs "Tween scale canceled" and ends while
// the tween runs on, FadeSprite does not notice and ends when the fade is over. A reference field
// left empty fails the action when it is used (PlayAudio's audioSource is optional).
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseNames.h"
#include "engine/ui/Label.h"
#include "levelflow/areas/BaseArea.h"
#include "levelflow/core/VisualAction.h"

namespace VisualFlow {

// Puts `audioClip` into `audioSource` and starts it, without waiting for the sound; without an
// audio source it does nothing.
class PlayAudio : public VisualAction {
  public:
    std::string audioClip;
    engine::Ref<engine::AudioSource> audioSource;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(PlayAudio, "VisualFlow", VisualAction) {
        type.Field("audioClip", &PlayAudio::audioClip).Field("audioSource", &PlayAudio::audioSource);
    }
};

// Types the localized text of `dialogId` into `chatText`, one character every 30 ms of scaled
// time (an empty text ends at once with an empty label).
class BubbleChat : public VisualAction {
  public:
    static constexpr int kCharacterMs = 30;
    engine::Ref<engine::Label> chatText;
    std::string dialogId;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(BubbleChat, "VisualFlow", VisualAction) {
        type.Field("chatText", &BubbleChat::chatText).Field("dialogId", &BubbleChat::dialogId);
    }
};

class CopyPosition : public VisualAction {
  public:
    engine::Ref<engine::Transform> dest;
    engine::Ref<engine::Transform> source;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(CopyPosition, "VisualFlow", VisualAction) {
        type.Field("dest", &CopyPosition::dest).Field("source", &CopyPosition::source);
    }
};

// Asks the engine to destroy `target` (at the end of the frame, with its children).
class DestroySceneObject : public VisualAction {
  public:
    engine::Ref<engine::GameObject> target;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(DestroySceneObject, "VisualFlow", VisualAction) {
        type.Field("target", &DestroySceneObject::target);
    }
};

class SetActiveSceneObject : public VisualAction {
  public:
    engine::Ref<engine::GameObject> go;
    bool active = false;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(SetActiveSceneObject, "VisualFlow", VisualAction) {
        type.Field("go", &SetActiveSceneObject::go).Field("active", &SetActiveSceneObject::active);
    }
};

class SetEnableComponent : public VisualAction {
  public:
    engine::Ref<engine::Behaviour> component;
    bool enable = false;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(SetEnableComponent, "VisualFlow", VisualAction) {
        type.Field("component", &SetEnableComponent::component)
            .Field("enable", &SetEnableComponent::enable);
    }
};

// Sets the world position of `target`.
class SetPosition : public VisualAction {
  public:
    engine::Ref<engine::Transform> target;
    engine::Vec3 position;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(SetPosition, "VisualFlow", VisualAction) {
        type.Field("target", &SetPosition::target).Field("position", &SetPosition::position);
    }
};

// Makes a new copy of `template` at the template's own position and rotation, at the root of the
// scene. The copy is not kept: it lives on after the action and the level.
class SpawnTemplate : public VisualAction {
  public:
    engine::AssetRef<engine::ObjectTemplate> template_;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(SpawnTemplate, "VisualFlow", VisualAction) {
        type.Field("template", &SpawnTemplate::template_);
    }
};

// Sets `target`'s local scale to startScale and tweens it to endScale, waiting for the tween.
// With setStartValueOnInit the object shows at startScale from the moment it is created.
class TweenScale : public VisualAction {
  public:
    engine::Ref<engine::Transform> target;
    engine::Vec3 startScale{0.f, 0.f, 0.f};
    engine::Vec3 endScale{1.f, 1.f, 1.f};
    engine::Ease ease = engine::Ease::Linear;
    float duration = 0.1f;
    bool setStartValueOnInit = false;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(TweenScale, "VisualFlow", VisualAction) {
        type.Field("target", &TweenScale::target)
            .Field("startScale", &TweenScale::startScale)
            .Field("endScale", &TweenScale::endScale)
            .Field("ease", &TweenScale::ease)
            .Field("duration", &TweenScale::duration)
            .Field("setStartValueOnInit", &TweenScale::setStartValueOnInit);
    }
};

// Fades `target`'s alpha from where it is to endAlpha over `duration` and waits for the fade,
// whatever the token says. setValueToStart puts the alpha at startAlpha when the object is
// created; an execution never does, so a second fade starts where the first ended.
class FadeSprite : public VisualAction {
  public:
    engine::Ref<engine::SpriteRenderer> target;
    float startAlpha = 0.f;
    float endAlpha = 0.f;
    engine::Ease ease = engine::Ease::Unset;
    float duration = 1.f;
    bool setValueToStart = false;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(FadeSprite, "VisualFlow", VisualAction) {
        type.Field("target", &FadeSprite::target)
            .Field("startAlpha", &FadeSprite::startAlpha)
            .Field("endAlpha", &FadeSprite::endAlpha)
            .Field("ease", &FadeSprite::ease)
            .Field("duration", &FadeSprite::duration)
            .Field("setValueToStart", &FadeSprite::setValueToStart);
    }
};

// Asks the vibration service for `milliseconds` of vibration, then waits as long in scaled time
// (the wait runs even while vibration is switched off).
class Vibrate : public VisualAction {
  public:
    std::int32_t milliseconds = 100;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(Vibrate, "VisualFlow", VisualAction) {
        type.Field("milliseconds", &Vibrate::milliseconds);
    }
};

class SetActiveArea : public VisualAction {
  public:
    engine::Ref<BaseArea> dropTarget;
    bool active = true;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(SetActiveArea, "VisualFlow", VisualAction) {
        type.Field("dropTarget", &SetActiveArea::dropTarget).Field("active", &SetActiveArea::active);
    }
};

}  // namespace VisualFlow
