/*
 * Carries out each scene action as a coroutine. The instant ones do their work and co_return
 * without waiting, while the typed text, the tweens and the vibration suspend until their time is
 * over. The two tween actions can also set a start value during initializing, after the base class
 * has finished its own.
 */
#include "levelflow/actions/SceneActions.h"

#include <exception>

#include "data/localization/ILocalizationService.h"
#include "engine/async/FrameWaits.h"
#include "engine/core/Log.h"
#include "engine/tween/Shortcuts.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/IVibrationService.h"

namespace VisualFlow {

using engine::CancellationToken;
using engine::Task;
using Rook::Services::ServiceLocator;

Task<> PlayAudio::OnExecuting(CancellationToken) {
    if (audioSource) {
        audioSource->SetClip(audioClip);
        audioSource->Play();
    }
    co_return;
}

Task<> BubbleChat::OnExecuting(CancellationToken token) {
    auto localization = ServiceLocator::GetService<Rook::Localization::ILocalizationService>();
    // The text cannot be shown without the service, so the action fails here, before the label is
    // touched.
    if (!localization)
        throw engine::NullReferenceException();
    const std::string text = localization->GetLocalizedString(dialogId);
    chatText->SetText({});
    // Appends to what the label holds, which is why it is emptied first. The wait follows each
    // character, the last one too, so ten characters take 300 ms.
    for (char c : text) {
        chatText->SetText(chatText->text() + c);
        co_await engine::Delay(kCharacterMs, engine::DelayType::Scaled, token);
    }
}

Task<> CopyPosition::OnExecuting(CancellationToken) {
    // Copies the position once; dest does not follow if source moves later.
    dest->SetPosition(source->position());
    co_return;
}

Task<> DestroySceneObject::OnExecuting(CancellationToken) {
    engine::Object::Destroy(target.operator->());
    co_return;
}

Task<> SetActiveSceneObject::OnExecuting(CancellationToken) {
    go->SetActive(active);
    co_return;
}

Task<> SetEnableComponent::OnExecuting(CancellationToken) {
    component->SetEnabled(enable);
    co_return;
}

Task<> SetPosition::OnExecuting(CancellationToken) {
    target->SetPosition(position);
    co_return;
}

Task<> SpawnTemplate::OnExecuting(CancellationToken) {
    (void)engine::Instantiate(*template_);
    co_return;
}

Task<> TweenScale::OnInitializing() {
    co_await VisualAction::OnInitializing();
    if (setStartValueOnInit)
        target->SetLocalScale(startScale);
}

Task<> TweenScale::OnExecuting(CancellationToken token) {
    try {
        // Set again on every execution, so a repeated run plays the whole way from startScale and
        // not from where the last one ended.
        target->SetLocalScale(startScale);
        auto tween = engine::DOScale(*target, endScale, duration).SetEase(ease);
        // Cancellation and other standard exceptions are caught below and only logged, so the
        // caller sees the action end normally. The cancellation handler stands first to get its
        // own message.
        co_await tween.AwaitCompletion(token);
    } catch (const engine::OperationCanceledException&) {
        engine::Log::Error("Tween scale canceled");
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
    }
}

Task<> FadeSprite::OnInitializing() {
    co_await VisualAction::OnInitializing();
    if (setValueToStart)
        engine::SetAlpha(*target, startAlpha);
}

Task<> FadeSprite::OnExecuting(CancellationToken) {
    // The alpha is not reset here, so the fade starts from the sprite's current value; startAlpha
    // matters only in OnInitializing.
    auto tween = engine::DOFade(*target, endAlpha, duration).SetEase(ease);
    co_await tween.AwaitCompletion();
}

Task<> Vibrate::OnExecuting(CancellationToken token) {
    // The service is optional here, unlike in BubbleChat: without it the action still waits its
    // full time, which keeps the script's timing the same.
    if (auto vibration = ServiceLocator::GetService<VibrationService::IVibrationService>())
        vibration->Play(milliseconds);
    co_await engine::Delay(milliseconds, engine::DelayType::Scaled, token);
}

Task<> SetActiveArea::OnExecuting(CancellationToken) {
    dropTarget->SetActive(active);
    co_return;
}

}  // namespace VisualFlow
