/*
 * Builds a type's two display names, either by copying them from a reflection description or by
 * parsing signature text. Parsing runs in two steps: the signature yields a dotted full name, and
 * the short name is cut from that. Both steps are static and touch no shared state.
 */
#include "bus/TypeInfo.h"

namespace Tavrin::Internal {

// name_ is computed from fullName_, so fullName_ must stay declared before it in the class.
TypeInfo::TypeInfo(const std::type_info& id, std::string_view signature)
    : id_(id), fullName_(FullNameFromSignature(signature)), name_(NameFromFullName(fullName_)) {}

TypeInfo::TypeInfo(const std::type_info& id, const engine::reflect::TypeInfo& described)
    : id_(id), fullName_(described.fullName()), name_(described.name()) {}

std::string TypeInfo::FullNameFromSignature(std::string_view signature) {
    // g++: "... PrettyTypeSignature() [with T = A::B<C::D>]"; clang: "... [T = A::B<C::D>]".
    constexpr std::string_view marker = "T = ";
    std::size_t begin = signature.find(marker);
    // Searching from the back keeps brackets inside the type, as in "T = int [3]]".
    std::size_t end = signature.rfind(']');
    if (begin == std::string_view::npos || end == std::string_view::npos || end < begin) {
        return std::string(signature);
    }
    begin += marker.size();
    std::string_view spelled = signature.substr(begin, end - begin);
    std::string name;
    name.reserve(spelled.size());
    for (std::size_t i = 0; i < spelled.size(); ++i) {
        if (spelled[i] == ':' && i + 1 < spelled.size() && spelled[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += spelled[i];
        }
    }
    return name;
}

std::string TypeInfo::NameFromFullName(std::string_view fullName) {
    // The last "." outside template brackets ends the namespaces.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == '.' && depth == 0) {
            start = i + 1;
        }
    }
    // "A.B<C.D>" gives start 2 and "B<C.D>"; without an outer dot the whole name returns.
    return std::string(fullName.substr(start));
}

}  // namespace Tavrin::Internal
