#pragma once
// SceneReference: a scene named in data (name, path, build index); NamedComponent: a component
// that only carries a label for the designers; CRTPChecker: the check that a base class's type
// argument is the instance's own class.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Exception.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Type.h"
#include "framework/util/ClassReference.h"

namespace Rook {

struct SceneReference {
    std::string m_Name;
    std::string m_Path;
    std::int32_t m_BuildIndex = -1;

    const std::string& name() const { return m_Name; }
    void SetName(std::string v) { m_Name = std::move(v); }
    const std::string& path() const { return m_Path; }
    void SetPath(std::string v) { m_Path = std::move(v); }
    std::int32_t buildIndex() const { return m_BuildIndex; }
    void SetBuildIndex(std::int32_t v) { m_BuildIndex = v; }
    bool isInBuild() const { return m_BuildIndex >= 0; }

    TB_RECORD(SceneReference, "Rook") {
        type.Field("m_Name", &SceneReference::m_Name)
            .Field("m_Path", &SceneReference::m_Path)
            .Field("m_BuildIndex", &SceneReference::m_BuildIndex);
    }
};

class NamedComponent : public engine::Behaviour {
  public:
    std::string scriptName;
    engine::Color scriptNameColor = engine::Color::green();

    TB_REFLECT(NamedComponent, "Rook", engine::Behaviour) {
        type.Field("scriptName", &NamedComponent::scriptName)
            .Field("scriptNameColor", &NamedComponent::scriptNameColor);
    }
};

class ApplicationException : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

struct CRTPChecker {
    // Throws ApplicationException "Type {0} must recur itself but recurred {1}" ({0} the
    // instance's class, {1} T) when `instance` is not a T.
    template <typename T, typename Instance>
    static void Check(const Instance& instance) {
        if constexpr (std::is_base_of_v<T, Instance>) {
            return;
        } else if (dynamic_cast<const T*>(&instance) != nullptr) {
            return;
        }
        const engine::reflect::TypeInfo* own = nullptr;
        if constexpr (std::is_base_of_v<engine::Object, Instance>)
            own = engine::reflect::Registry::Of(instance);
        throw ApplicationException(fmt::format(
            "Type {0} must recur itself but recurred {1}",
            own ? own->fullName() : TypeNames::FullName(typeid(instance)), TypeNames::FullName<T>()));
    }
};

}  // namespace Rook
