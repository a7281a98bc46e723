#pragma once
// Identity and display names of a C++ type, for the buses' type tables and failure messages.
//
// Identity is std::type_index. A class described for the reflection registry (TB_REFLECT,
// TB_RECORD) takes its names from there: its full name ("Game.Toys.Spinner") and short name
// ("Spinner"). Any other type is named by the compiler's own spelling (not the mangled
// typeid().name()), with "::" written as ".", so a class declared in namespace
// Tavrin::Actions::Async::Bus reads "Tavrin.Actions.Async.Bus.CommandBus" (FullName) and
// "CommandBus" (Name). Template arguments keep their brackets and the compiler's spelling:
// "Tavrin.Actions.Async.Bus.ICommandHandler<Game.Ping>".
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/reflect/Describe.h"

namespace Tavrin::Internal {

template <typename T>
constexpr const char* PrettyTypeSignature() {
    return __PRETTY_FUNCTION__;
}

class TypeInfo {
  public:
    // One instance per type, made on first use (thread-safe).
    template <typename T>
    static const TypeInfo& Of() {
        if constexpr (engine::reflect::Described<T>) {
            static const TypeInfo info(typeid(T), engine::reflect::TypeOf<T>());
            return info;
        } else {
            static const TypeInfo info(typeid(T), PrettyTypeSignature<T>());
            return info;
        }
    }

    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    std::type_index Id() const noexcept { return id_; }
    // Namespace-qualified name, joined with ".".
    const std::string& FullName() const noexcept { return fullName_; }
    // The name without its namespaces.
    const std::string& Name() const noexcept { return name_; }

    friend bool operator==(const TypeInfo& a, const TypeInfo& b) noexcept { return a.id_ == b.id_; }

    // Reads the type out of PrettyTypeSignature<T>()'s text; exposed for tests.
    static std::string FullNameFromSignature(std::string_view signature);
    static std::string NameFromFullName(std::string_view fullName);

  private:
    TypeInfo(const std::type_info& id, std::string_view signature);
    TypeInfo(const std::type_info& id, const engine::reflect::TypeInfo& described);

    std::type_index id_;
    std::string fullName_;
    std::string name_;
};

}  // namespace Tavrin::Internal
