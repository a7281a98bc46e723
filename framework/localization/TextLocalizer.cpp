/*
 * Ties a label's text to the localization service for the life of a component. Start stores the
 * service weakly and registers; the service then calls OnLocalizing, which looks up the text and
 * sets it on the label. OnDestroy and the destructor share one unregister step.
 */
#include "framework/localization/TextLocalizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/services/ServiceLocator.h"

namespace Rook::Localization {

LabelLocalizer::~LabelLocalizer() {
    // The service keeps a plain pointer: never leave it behind, also when the component goes
    // without being destroyed by the engine.
    UnregisterFromService();
}

void LabelLocalizer::Start() {
    auto service = Rook::Services::ServiceLocator::GetService<ILocalizationService>();
    if (!service) {
        engine::Log::Error(std::string(KindName()) + ": no ILocalizationService registered");
        return;
    }
    // Both fields are set before Register, because registering paints the label at once and
    // OnLocalizing returns early while service_ is empty.
    service_ = service;
    registered_ = true;
    service->Register(this);
}

void LabelLocalizer::OnDestroy() {
    UnregisterFromService();
}

void LabelLocalizer::UnregisterFromService() {
    if (!registered_)
        return;
    // Clearing the flag first makes a second call return at once, as when the destructor runs
    // after OnDestroy. If the service is already gone, lock() gives null and there is nothing to
    // unregister from.
    registered_ = false;
    if (auto service = service_.lock())
        service->Unregister(this);
    service_.reset();
}

void LabelLocalizer::OnLocalizing(engine::SystemLanguage) {
    auto service = service_.lock();
    if (!service)
        return;
    std::string text = service->GetLocalizedString(id);
    if (auto* processor = _stringProcessor.get())
        text = processor->Process(text);
    auto* label = textComponent.get();
    if (label == nullptr) {
        const auto* owner = gameObjectOrNull();
        engine::Log::Error(std::string(KindName()) + " on " + (owner ? owner->name() : "") +
                           ": no textComponent to show " + id);
        return;
    }
    label->SetText(std::move(text));
}

void LabelLocalizer::Reset() {
    textComponent = GetComponent<engine::Label>();
    if (auto* label = textComponent.get())
        id = label->text();
}

std::string LabelLocalizer::Text() const {
    auto* label = textComponent.get();
    return label != nullptr ? label->text() : std::string();
}

}  // namespace Rook::Localization
