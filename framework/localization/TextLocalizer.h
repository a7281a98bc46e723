#pragma once
// Text localizers: components that keep a label showing the text of `id` in the current
// language. `TextLocalizer` is for a plain label, `RichTextLocalizer` for a rich-text one; both
// work on engine::Label and behave the same.
//
// - Start registers with the ILocalizationService the service locator holds, which paints the
//   label at once. With no service registered the error "<class>: no ILocalizationService
//   registered" is logged and the label is left alone.
// - OnLocalizing looks `id` up in the current language, passes the text through
//   `_stringProcessor` when one is set, and puts it on `textComponent` (none: logged, skipped).
// - Destroying the component unregisters it from the service it registered with, even when the
//   locator has since been given another one.
// - Reset (the editor's reset) takes the label on the component's own object as `textComponent`
//   and that label's present text as `id`.
#include <memory>
#include <string>

#include "data/localization/ILocalizationService.h"
#include "data/text/StringProcessor.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Label.h"

namespace Rook::Localization {

class LabelLocalizer : public engine::Behaviour, public ILocalizable {
  public:
    ~LabelLocalizer() override;

    engine::Ref<engine::Label> textComponent;
    std::string id;
    engine::Ref<Rook::Util::StringProcessor> _stringProcessor;

    void OnLocalizing(engine::SystemLanguage language) override;
    void Reset();
    // The label's present text (empty without a label).
    std::string Text() const;

    void Start() override;

  protected:
    void OnDestroy() override;
    // The class name used in log lines.
    virtual const char* KindName() const = 0;

  private:
    void UnregisterFromService();

    std::weak_ptr<ILocalizationService> service_;
    bool registered_ = false;

    TB_REFLECT(LabelLocalizer, "Rook.Localization", engine::Behaviour) {
        type.Field("textComponent", &LabelLocalizer::textComponent)
            .Field("id", &LabelLocalizer::id)
            .Field("_stringProcessor", &LabelLocalizer::_stringProcessor);
    }
};

class TextLocalizer : public LabelLocalizer {
  protected:
    const char* KindName() const override { return "TextLocalizer"; }

    TB_REFLECT(TextLocalizer, "Rook.Localization", LabelLocalizer) {}
};

class RichTextLocalizer : public LabelLocalizer {
  protected:
    const char* KindName() const override { return "RichTextLocalizer"; }

    TB_REFLECT(RichTextLocalizer, "Rook.Localization", LabelLocalizer) {}
};

}  // namespace Rook::Localization
