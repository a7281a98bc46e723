#pragma once
// Shaders, materials and the blend modes the renderer draws them with.
//
// A shader is a name: the 2-D renderer has no programmable shading, so each known name maps to
// one fixed blend mode (the table is in docs/render.md). Shader::Find gives a shader for any
// name; a name outside the table draws with the default blend and is warned about once.
// A material is a shader plus named properties (textures, floats, colours) that effects and
// the scratch surface read and write by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class RenderTexture;

enum class BlendMode {
    Alpha,     // straight alpha over what is there (the default)
    Additive,  // source colour times alpha added
    Multiply,  // destination times source colour
    Erase,     // destination alpha lowered by the source alpha (rubbing out)
    Opaque,    // copied as it is, alpha included
};

class Shader : public Object {
  public:
    explicit Shader(std::string name) : Object(name) {}
    // A shader of that name; the same object for the same name within one engine.
    static std::shared_ptr<Shader> Find(std::string_view name);
};

// The blend mode for a shader name; `known` (when given) says whether the name is in the table.
BlendMode BlendModeForShader(std::string_view name, bool* known = nullptr);
// The same, warning once per engine about a name outside the table ("Sprites/Default" then).
BlendMode ResolveBlendMode(std::string_view name);
// The shader name new renderers use.
inline constexpr const char* kDefaultShader = "Sprites/Default";

class Material : public Object {
  public:
    explicit Material(std::shared_ptr<Shader> shader);
    // A copy: same shader, same properties.
    explicit Material(const Material& other);

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);
    BlendMode blendMode() const;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // The texture "_MainTex".
    std::shared_ptr<RenderTexture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<RenderTexture> t) { SetTexture("_MainTex", std::move(t)); }

    void SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture);
    // None when not set.
    std::shared_ptr<RenderTexture> GetTexture(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // 0 when not set.
    float GetFloat(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

  private:
    std::shared_ptr<Shader> shader_;
    Color color_ = Color::white();
    std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> textures_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
