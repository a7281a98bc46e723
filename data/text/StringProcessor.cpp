/*
 * Runs a text through a chain of modifiers, where each one builds a new string from the view it is
 * given. Process owns the working copy, so that view stays valid until the result replaces it.
 */
#include "data/text/StringProcessor.h"

#include "data/text/StringExtensions.h"

namespace Rook::Util {

std::string StringProcessor::Process(std::string_view str) const {
    std::string text(str);
    for (const auto& modifier : modifiers) {
        if (auto* m = modifier.get())
            text = m->Processing(text);
    }
    return text;
}

std::string AppendModifier::Processing(std::string_view input) {
    return std::string(input) + text;
}

std::string PrefixModifier::Processing(std::string_view input) {
    return prefix + std::string(input);
}

std::string FirstCharUpperModifier::Processing(std::string_view input) {
    std::string out = StringExtensions::ToLowerInvariant(input);
    // Only the first byte is raised, so a leading multi-byte UTF-8 character stays unchanged;
    // "hELLO" gives "Hello".
    if (!out.empty())
        out.front() = StringExtensions::ToUpperInvariant(out.substr(0, 1)).front();
    return out;
}

std::string TitleCaseModifier::Processing(std::string_view input) {
    return StringExtensions::ToTitleCase(input);
}

std::string UpperCaseModifier::Processing(std::string_view input) {
    return StringExtensions::ToUpperInvariant(input);
}

}  // namespace Rook::Util
