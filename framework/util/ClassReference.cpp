#include "framework/util/ClassReference.h"

namespace Rook {

const engine::reflect::TypeInfo* ClassReference::Type() const {
    if (typeName.empty())
        return nullptr;
    return engine::reflect::Registry::Find(typeName);
}

std::string TypeNames::FullName(std::type_index type) {
    const auto* info = engine::reflect::Registry::FindCpp(type);
    return info != nullptr ? info->fullName() : std::string("<unregistered>");
}

std::string TypeNames::ShortName(std::type_index type) {
    const auto* info = engine::reflect::Registry::FindCpp(type);
    return info != nullptr ? info->name() : std::string("<unregistered>");
}

}  // namespace Rook
