#pragma once
// Class references chosen by designers: a registered class name kept in data (a template field
// or a scene-data asset) and turned into a run-time class through the reflection registry.
//
//   ClassReference ref{"Game.BootScene"};
//   const engine::reflect::TypeInfo* type = ref.Type();  // none when unset or unknown
//
// TypeNames gives the registered names of C++ classes for messages: the full name
// ("Rook.UI.MenuPresenter") or the short one; a class that is not described answers
// "<unregistered>" (names never come from the compiler's type names).
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/reflect/Describe.h"
#include "engine/reflect/Type.h"

namespace Rook {

struct ClassReference {
    std::string typeName;

    // The described class named by `typeName` (full name, or an unambiguous short name), or
    // none when the name is empty or names no class.
    const engine::reflect::TypeInfo* Type() const;
    bool IsSet() const { return !typeName.empty(); }

    TB_RECORD(ClassReference, "Rook") { type.Field("typeName", &ClassReference::typeName); }
};

struct TypeNames {
    static std::string FullName(std::type_index type);
    static std::string ShortName(std::type_index type);
    template <typename T>
    static std::string FullName() {
        return FullName(std::type_index(typeid(T)));
    }
    template <typename T>
    static std::string ShortName() {
        return ShortName(std::type_index(typeid(T)));
    }
};

}  // namespace Rook
