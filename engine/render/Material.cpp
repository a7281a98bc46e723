/*
 * Turns shader names into fixed blend modes through a table and keeps the named values that
 * materials carry. Shader objects and the set of names already warned about live in the shared
 * render::State(), so lookups by different materials meet in the same registry. A material holds a
 * shader that is never set to null here, and its blend mode is worked out from the shader's name
 * on each request.
 */
#include "engine/render/Material.h"

#include <array>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/RenderState.h"

namespace engine {

namespace {

struct BlendEntry {
    std::string_view shader;
    BlendMode mode;
};

// Keep in step with the table in docs/render.md.
constexpr std::array<BlendEntry, 15> kBlendTable{{
    {"Sprites/Default", BlendMode::Alpha},
    {"UI/Default", BlendMode::Alpha},
    {"Unlit/Transparent", BlendMode::Alpha},
    {"Unlit/Texture", BlendMode::Opaque},
    {"Unlit/Color", BlendMode::Opaque},
    {"Particles/Additive", BlendMode::Additive},
    {"Particles/Alpha Blended", BlendMode::Alpha},
    {"Mobile/Particles/Additive", BlendMode::Additive},
    {"Sprites/Multiply", BlendMode::Multiply},
    {"Hidden/ClearFlagsImageEffect", BlendMode::Alpha},
    {"Custom/MaskBrush", BlendMode::Alpha},
    {"Custom/EraseMask", BlendMode::Erase},
    {"Custom/ScratchMask", BlendMode::Alpha},
    {"Custom/ScratchProgress", BlendMode::Alpha},
    {"Custom/ScratchProgressCutOff", BlendMode::Alpha},
}};

}  // namespace

// Creates the shader on first request and registers it, so later calls with an equal name return
// the same pointer. The table is not consulted here: an unknown name still yields a shader, and
// the fallback comes when its blend mode is resolved.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& shaders = render::State().shaders;
    auto it = shaders.find(name);
    if (it != shaders.end())
        return it->second;
    auto shader = std::make_shared<Shader>(std::string(name));
    shaders.emplace(std::string(name), shader);
    return shader;
}

BlendMode BlendModeForShader(std::string_view name, bool* known) {
    for (const BlendEntry& e : kBlendTable) {
        if (e.shader == name) {
            if (known != nullptr)
                *known = true;
            return e.mode;
        }
    }
    if (known != nullptr)
        *known = false;
    return BlendMode::Alpha;
}

// The insert into warnedShaders succeeds just once per name, which limits the log to one line even
// though materials resolve their mode repeatedly.
BlendMode ResolveBlendMode(std::string_view name) {
    bool known = false;
    const BlendMode mode = BlendModeForShader(name, &known);
    if (!known) {
        auto& warned = render::State().warnedShaders;
        if (warned.emplace(name).second)
            Log::Warning("Unknown material \"" + std::string(name) + "\": drawn with " +
                         kDefaultShader);
    }
    return mode;
}

// The base is initialised before shader_, so the name is read from the parameter before it is
// moved from. A null shader gives the default name here and the default shader in the body.
Material::Material(std::shared_ptr<Shader> shader)
    : Object(shader ? shader->name() : std::string(kDefaultShader)), shader_(std::move(shader)) {
    if (!shader_)
        shader_ = Shader::Find(kDefaultShader);
}

// Textures are copied as shared pointers, so both materials refer to the same render textures;
// replacing an entry in one leaves the other alone.
Material::Material(const Material& other)
    : Object(other.name()),
      shader_(other.shader_),
      color_(other.color_),
      textures_(other.textures_),
      floats_(other.floats_) {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    shader_ = shader ? std::move(shader) : Shader::Find(kDefaultShader);
}

BlendMode Material::blendMode() const {
    return ResolveBlendMode(shader_->name());
}

// Storing null keeps the entry, so GetTexture returns null while HasProperty still reports the
// name as present.
void Material::SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture) {
    auto it = textures_.find(name);
    if (it != textures_.end())
        it->second = std::move(texture);
    else
        textures_.emplace(std::string(name), std::move(texture));
}

std::shared_ptr<RenderTexture> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(name), value);
}

// A stored 0 and a missing name look alike here; HasProperty tells them apart.
float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

// Looks at floats and textures; the colour held in color_ is not counted.
bool Material::HasProperty(std::string_view name) const {
    return floats_.find(name) != floats_.end() || textures_.find(name) != textures_.end();
}

}  // namespace engine
