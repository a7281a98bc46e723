#pragma once
// The keyword configuration the editor offers keywords from: categories of keyword names, kept
// in a data asset loaded by resource name.
//
//   {"type": "Rook.KeywordsConfig", "fields": {"keyWordCategories": [
//       {"name": "Screens", "expanded": false, "keywords": ["Title", "Play"]}]}}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/reflect/Describe.h"

namespace Rook {

struct KeywordCategory {
    std::string name;
    bool expanded = false;  // for the editor
    std::vector<std::string> keywords;

    KeywordCategory() = default;
    explicit KeywordCategory(std::string categoryName) : name(std::move(categoryName)) {}

    TB_RECORD(KeywordCategory, "Rook") {
        type.Field("name", &KeywordCategory::name)
            .Field("expanded", &KeywordCategory::expanded)
            .Field("keywords", &KeywordCategory::keywords);
    }
};

class KeywordsConfig : public engine::DataAsset {
  public:
    std::vector<KeywordCategory> keyWordCategories;

    TB_REFLECT(KeywordsConfig, "Rook", engine::DataAsset) {
        type.Field("keyWordCategories", &KeywordsConfig::keyWordCategories);
    }
};

// A KeywordsConfig resource loaded on first use. The slot holds it weakly: once nothing else
// keeps it (content unmounted, unused assets unloaded) or it was destroyed, the next Get loads
// it again. None when the resource is missing; none with a logged error when it is of another
// kind.
class KeywordsConfigSlot {
  public:
    explicit KeywordsConfigSlot(std::string resourceName)
        : resourceName_(std::move(resourceName)) {}
    std::shared_ptr<KeywordsConfig> Get();
    const std::string& resourceName() const { return resourceName_; }

  private:
    std::string resourceName_;
    std::weak_ptr<KeywordsConfig> held_;
};

struct Keywords {
    static constexpr std::string_view kConfigResource = "Config/KeywordsConfig";
    // The configuration from the resource "Config/KeywordsConfig".
    static std::shared_ptr<KeywordsConfig> Config();
};

}  // namespace Rook
