#pragma once
// Reading object trees (templates and scenes) from JSON; the format is in docs/content-format.md.
// A tree is built outside every scene, so nothing wakes while it is read, and a malformed file
// leaves nothing behind: the error is thrown before anything is attached.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetKinds.h"
#include "engine/content/Template.h"

namespace engine::content {

// Finds an asset for an asset reference; throws ContentError when it cannot.
using AssetResolver = std::function<std::shared_ptr<Asset>(std::string_view address)>;

// The resolver that loads through the mounted catalogue.
AssetResolver CatalogResolver();

// {"root": {object}}. Throws ContentError "<label>: <path>: expected ...".
std::shared_ptr<GameObject> ReadTemplateTree(const nlohmann::json& doc, const std::string& label,
                                             const AssetResolver& resolve);

struct SceneDocument {
    std::string name;  // empty when the file gives none
    std::vector<std::shared_ptr<GameObject>> roots;
};
// {"name": "Boot", "roots": [{object}, ...]}.
SceneDocument ReadSceneDocument(const nlohmann::json& doc, const std::string& label,
                                const AssetResolver& resolve);

// Text in, template out; none (with the one error in `error`) for malformed input.
std::shared_ptr<ObjectTemplate> ReadTemplateText(std::string_view text, const std::string& label,
                                                 std::string* error);

}  // namespace engine::content
