#pragma once
// Text modifiers and the processor that chains them. The text localizers pass every looked-up
// text through their processor; designers put the modifiers on objects and list them, in order,
// in the processor's `modifiers` (empty slots allowed).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace Rook::Util {

class BaseStringModifier : public engine::Behaviour {
  public:
    virtual std::string Processing(std::string_view text) = 0;

    TB_REFLECT(BaseStringModifier, "Rook.Util", engine::Behaviour) {}
};

class StringProcessor : public engine::Behaviour {
  public:
    std::vector<engine::Ref<BaseStringModifier>> modifiers;

    // The text through every present modifier in list order, each taking the previous result;
    // empty slots and destroyed modifiers are skipped.
    std::string Process(std::string_view str) const;

    TB_REFLECT(StringProcessor, "Rook.Util", engine::Behaviour) {
        type.Field("modifiers", &StringProcessor::modifiers);
    }
};

// The text followed by `text`.
class AppendModifier : public BaseStringModifier {
  public:
    std::string text;
    std::string Processing(std::string_view input) override;

    TB_REFLECT(AppendModifier, "Rook.Util", BaseStringModifier) {
        type.Field("text", &AppendModifier::text);
    }
};

// `prefix` followed by the text.
class PrefixModifier : public BaseStringModifier {
  public:
    std::string prefix;
    std::string Processing(std::string_view input) override;

    TB_REFLECT(PrefixModifier, "Rook.Util", BaseStringModifier) {
        type.Field("prefix", &PrefixModifier::prefix);
    }
};

// The text in lower case with its first character in upper case.
class FirstCharUpperModifier : public BaseStringModifier {
  public:
    std::string Processing(std::string_view input) override;

    TB_REFLECT(FirstCharUpperModifier, "Rook.Util", BaseStringModifier) {}
};

// StringExtensions::ToTitleCase of the text.
class TitleCaseModifier : public BaseStringModifier {
  public:
    std::string Processing(std::string_view input) override;

    TB_REFLECT(TitleCaseModifier, "Rook.Util", BaseStringModifier) {}
};

// The text in upper case. `invariant` picks the invariant culture over the current one; the
// current culture is the invariant one here, so both give the same text.
class UpperCaseModifier : public BaseStringModifier {
  public:
    bool invariant = false;
    std::string Processing(std::string_view input) override;

    TB_REFLECT(UpperCaseModifier, "Rook.Util", BaseStringModifier) {
        type.Field("invariant", &UpperCaseModifier::invariant);
    }
};

}  // namespace Rook::Util
