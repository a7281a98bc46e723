/*
 * Checks the mounted content and gathers the problems in one report instead of stopping at the
 * first. One pass loads the catalog's entries and records load errors and unresolved references;
 * later passes go through the raw JSON for strings that name something elsewhere, such as text
 * ids, skeleton data, level templates and sprites. The sheets are read before all this, since
 * their text ids are what the later passes compare with. A problem carries its file, a JSON path
 * where known and a message, which Describe joins into one line.
 */
#include "game/check/ContentCheck.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/localization/LocalizationService.h"
#include "data/sheet/RSDAsset.h"
#include "data/text/Keywords.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ReferenceProblems.h"
#include "engine/content/Sprite.h"
#include "engine/content/TemplateReader.h"
#include "engine/reflect/Json.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/localization/LocalizationKey.h"
#include "framework/localization/TextLocalizer.h"
#include "game/levels/LevelRows.h"
#include "levelflow/actions/SceneActions.h"
#include "levelflow/hints/Hints.h"

namespace Game::ContentCheck {

using nlohmann::json;
using namespace engine;
using content::AssetDatabase;
using content::CatalogEntry;
namespace fs = std::filesystem;

namespace {

// String fields of components that name something outside the file.
enum class Names { TextId, SkeletonData };
struct StringField {
    const reflect::TypeInfo* owner;
    const char* field;
    Names names;
};

// Each row makes WalkObject check one string field of a component class and of the classes derived
// from it. Component strings not listed here go unchecked there, so a new field holding a text id
// or a skeleton address needs its own row.
const std::vector<StringField>& StringFields() {
    static const std::vector<StringField> fields{
        {&reflect::TypeOf<Rook::Localization::LabelLocalizer>(), "id", Names::TextId},
        {&reflect::TypeOf<VisualFlow::ShowTextHint>(), "hintTextId", Names::TextId},
        {&reflect::TypeOf<VisualFlow::BubbleChat>(), "dialogId", Names::TextId},
        {&reflect::TypeOf<SkeletonAnimation>(), "skeletonDataAsset", Names::SkeletonData},
    };
    return fields;
}

// One sheet described in a data entry. The rows pointer leads into a document held by
// Checker::sheetData_ and stays null when the cached data has no array under the sheet's name; the
// loops over sheets_ skip such a sheet.
struct Sheet {
    std::string file;
    std::string name;         // the sheet's name in the cached data
    std::string targetClass;  // the row class's full name
    const json* rows = nullptr;
};

class Checker {
  public:
    // Meant for one call per object: the report is moved out at the end, and the collected sheets
    // and ids are not cleared. ReadSheets has to run before WalkTree, CheckKeywords and
    // CheckSheets, which would otherwise find textIds_ empty and report each non-empty id as
    // missing.
    Report Run() {
        const auto& entries = AssetDatabase::catalog().entries();
        ReadSheets(entries);
        {
            // Collects the references that do not resolve while the entries load. They are copied
            // to the report before the block ends and the scope with it; the loads IsSprite makes
            // later fall outside it.
            content::ReferenceProblemScope scope;
            for (const auto& entry : entries)
                Load(entry);
            for (const auto& p : scope.problems()) {
                const bool sprite = p.asset && p.target == "Sprite";
                Add(sprite ? ProblemKind::UnknownSprite : ProblemKind::BrokenReference,
                    Relative(p.file), p.path, p.message);
            }
        }
        for (const auto& entry : entries) {
            if (entry.type == "template" || entry.type == "scene")
                WalkTree(entry);
            else if (entry.type == "data")
                CheckKeywords(entry);
        }
        CheckSheets();
        report_.entries = static_cast<int>(entries.size());
        report_.textIds = static_cast<int>(textIds_.size());
        return std::move(report_);
    }

  private:
    void Add(ProblemKind kind, std::string file, std::string path, std::string message) {
        report_.problems.push_back({kind, std::move(file), std::move(path), std::move(message)});
    }

    // Shortens a path to the part below the content root. With the root "data", "data/ui/a.json"
    // becomes "ui/a.json". "other/a.json" would become "../other/a.json", so it is returned
    // unchanged, as is a path with no relative form, for which the result is empty.
    static std::string Relative(const std::string& file) {
        const auto rel = fs::path(file).lexically_relative(fs::path(AssetDatabase::root()));
        const std::string text = rel.string();
        return text.empty() || text.rfind("..", 0) == 0 ? file : text;
    }

    // A reader's error "<file>: $.path: expected ..." split into its path and the rest.
    void AddUnreadable(const CatalogEntry& entry, std::string message) {
        const std::string full = AssetDatabase::FilePath(entry);
        if (message.rfind(full + ": ", 0) == 0)
            message.erase(0, full.size() + 2);
        std::string path;
        // With the file prefix gone, "$.root.name: expected a string" splits at the first colon
        // and space into the path "$.root.name" and the message "expected a string". Text that
        // does not start with a $ path stays whole, and the problem's path is empty.
        if (message.rfind("$", 0) == 0) {
            const auto colon = message.find(": ");
            if (colon != std::string::npos) {
                path = message.substr(0, colon);
                message.erase(0, colon + 2);
            }
        }
        Add(ProblemKind::Unreadable, entry.file, std::move(path), std::move(message));
    }

    // Loads one entry, keeping what loads so that each file is read once.
    void Load(const CatalogEntry& entry) {
        // An exception ends only this entry: it becomes one Unreadable problem, and Run goes on
        // with the next.
        try {
            if (entry.type == "scene") {
                const std::string file = AssetDatabase::FilePath(entry);
                auto doc = content::ParseJsonText(content::ReadFileText(file), file);
                scenes_.push_back(content::ReadSceneDocument(doc, file, content::CatalogResolver()));
                return;
            }
            auto asset = AssetDatabase::LoadEntry(entry);
            if (entry.type == "template")
                ++report_.templates;
            loaded_.push_back(std::move(asset));
        } catch (const std::exception& e) {
            AddUnreadable(entry, e.what());
        }
    }

    // The file's JSON, or none (its fault was reported when it was loaded).
    static std::optional<json> ReadJson(const CatalogEntry& entry) {
        try {
            const std::string file = AssetDatabase::FilePath(entry);
            return content::ParseJsonText(content::ReadFileText(file), file);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // An empty id passes, as no text is named. Any other has to match an id in textIds_ exactly;
    // usedAs opens the message and tells what the string was used for.
    void CheckTextId(const std::string& id, const std::string& file, const std::string& path,
                     const std::string& usedAs) {
        if (!id.empty() && textIds_.count(id) == 0)
            Add(ProblemKind::MissingTextId, file, path,
                fmt::format("{} {} is not in the localization sheet", usedAs, reflect::Quote(id)));
    }

    // --- sheets ----------------------------------------------------------------------------

    void ReadSheets(const std::vector<CatalogEntry>& entries) {
        const std::string sheetClass = reflect::TypeOf<Rook::Sheet::RSDAsset>().fullName();
        for (const auto& entry : entries) {
            if (entry.type != "data")
                continue;
            auto doc = ReadJson(entry);
            if (!doc || !doc->is_object() || doc->value("type", "") != sheetClass)
                continue;
            const json* fields = doc->contains("fields") ? &(*doc)["fields"] : nullptr;
            if (fields == nullptr || !fields->is_object())
                continue;
            const auto cached = fields->find("_cachedJsonData");
            const auto sheets = fields->find("_sheets");
            if (cached == fields->end() || !cached->is_string() || sheets == fields->end() ||
                !sheets->is_array())
                continue;  // the loader reports a malformed asset
            // The rows are JSON stored as a string inside the JSON file, so they need a parse of
            // their own. With the last argument false, bad text gives a discarded value instead of
            // an exception, and the loop can report it and go on.
            auto data = json::parse(cached->get<std::string>(), nullptr, false);
            if (data.is_discarded() || !data.is_object()) {
                Add(ProblemKind::Unreadable, entry.file, "$.fields._cachedJsonData",
                    "expected the sheets' rows as a JSON object");
                continue;
            }
            // Each document sits behind its own pointer because Sheet::rows keeps addresses into
            // it: when the vector grows, the pointers move but the documents stay where they are.
            sheetData_.push_back(std::make_unique<json>(std::move(data)));
            const json& rowsByName = *sheetData_.back();
            for (const auto& desc : *sheets) {
                if (!desc.is_object())
                    continue;
                Sheet s{entry.file, desc.value("SheetName", ""), desc.value("TargetClass", ""),
                        nullptr};
                const auto rows = rowsByName.find(s.name);
                if (rows != rowsByName.end() && rows->is_array())
                    s.rows = &*rows;
                sheets_.push_back(s);
            }
        }
        // Runs once the sheets of all entries are known, so several localization sheets feed one
        // set. A row without a string Id adds nothing, and a repeated id counts once.
        const std::string textClass = reflect::TypeOf<Rook::Localization::LocalizationData>().fullName();
        for (const auto& s : sheets_) {
            if (s.targetClass != textClass || s.rows == nullptr)
                continue;
            for (const auto& row : *s.rows) {
                if (row.is_object() && row.contains("Id") && row["Id"].is_string())
                    textIds_.insert(row["Id"].get<std::string>());
            }
        }
    }

    // Row 3 of a sheet named Levels gives $.fields._cachedJsonData.Levels[3].TemplateAddress. Rows
    // count from 0, and the path continues into the stored string as if its JSON were part of the
    // file.
    static std::string RowPath(const Sheet& s, std::size_t row, const char* column) {
        return fmt::format("$.fields._cachedJsonData.{}[{}].{}", s.name, row, column);
    }

    // A missing column, a value that is not a string and a row that is not an object all give an
    // empty string, so callers need not tell them apart.
    static std::string Cell(const json& row, const char* column) {
        if (!row.is_object())
            return {};
        const auto it = row.find(column);
        return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
    }

    void CheckSheets() {
        const std::string levelClass = reflect::TypeOf<SheetLevelData>().fullName();
        const std::string mapClass = reflect::TypeOf<SheetMapConfig>().fullName();
        const auto& catalog = AssetDatabase::catalog();
        for (const auto& s : sheets_) {
            if (s.rows == nullptr)
                continue;
            for (std::size_t i = 0; i < s.rows->size(); ++i) {
                const json& row = (*s.rows)[i];
                if (s.targetClass == levelClass) {
                    const std::string address = Cell(row, "TemplateAddress");
                    const auto* target = catalog.FindAddress(address);
                    if (target == nullptr || target->type != "template")
                        Add(ProblemKind::BrokenReference, s.file, RowPath(s, i, "TemplateAddress"),
                            fmt::format("expected the address of a level template, found {}",
                                        reflect::Quote(address)));
                    // The win text's id comes from the template address, with W_ in place of each
                    // capital L, wherever it stands: L12 gives W_12. The id is checked even if the
                    // address was just reported, so one row can give two problems.
                    std::string win;
                    for (char c : address)
                        win += c == 'L' ? std::string("W_") : std::string(1, c);
                    CheckTextId(win, s.file, RowPath(s, i, "TemplateAddress"), "the win text");
                } else if (s.targetClass == mapClass) {
                    for (const char* column : {"BackgroundKey", "StatueKey"}) {
                        const std::string key = Cell(row, column);
                        // An empty cell passes, which includes a missing or non-string one, as
                        // Cell returns those as empty.
                        if (!key.empty() && !IsSprite(key))
                            Add(ProblemKind::UnknownSprite, s.file, RowPath(s, i, column),
                                fmt::format("expected the address of a sprite, found {}",
                                            reflect::Quote(key)));
                    }
                }
            }
        }
    }

    // Decides by loading the asset and testing its class, so an address whose load throws and one
    // that leads to another kind of asset both give false.
    bool IsSprite(const std::string& address) {
        try {
            auto asset = AssetDatabase::LoadAddress(address);
            // Has to come before the next line, which moves the pointer away and leaves asset
            // empty.
            const bool sprite = std::dynamic_pointer_cast<Sprite>(asset) != nullptr;
            loaded_.push_back(std::move(asset));
            return sprite;
        } catch (const std::exception&) {
            return false;
        }
    }

    // --- templates and scenes ----------------------------------------------------------------

    void WalkTree(const CatalogEntry& entry) {
        auto doc = ReadJson(entry);
        if (!doc || !doc->is_object())
            return;
        // Accepts a single root object or an array of them; if both are present, only root is
        // walked.
        if (doc->contains("root")) {
            WalkObject((*doc)["root"], "$.root", entry.file);
        } else if (doc->contains("roots") && (*doc)["roots"].is_array()) {
            const json& roots = (*doc)["roots"];
            for (std::size_t i = 0; i < roots.size(); ++i)
                WalkObject(roots[i], fmt::format("$.roots[{}]", i), entry.file);
        }
    }

    // Checks one object's components, then calls itself for the children, extending the path: the
    // first component of the root's second child is at $.root.children[1].components[0]. It works
    // on the raw JSON, so an entry that failed to load is still examined if its text parses.
    void WalkObject(const json& object, const std::string& path, const std::string& file) {
        if (!object.is_object())
            return;
        if (const auto components = object.find("components");
            components != object.end() && components->is_array()) {
            for (std::size_t i = 0; i < components->size(); ++i) {
                const json& c = (*components)[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string() ||
                    !c.contains("fields") || !c["fields"].is_object())
                    continue;
                const auto* type = reflect::Registry::Find(c["type"].get<std::string>());
                if (type == nullptr)
                    continue;
                const json& fields = c["fields"];
                for (const auto& f : StringFields()) {
                    const auto value = fields.find(f.field);
                    // IsA lets a table row cover derived classes too. The loop does not stop at a
                    // match, so one component can be checked against several rows.
                    if (!type->IsA(*f.owner) || value == fields.end() || !value->is_string())
                        continue;
                    const std::string text = value->get<std::string>();
                    const std::string where =
                        fmt::format("{}.components[{}].fields.{}", path, i, f.field);
                    if (f.names == Names::TextId) {
                        CheckTextId(text, file, where, "the text id");
                    } else if (!text.empty()) {
                        const auto* target = AssetDatabase::catalog().FindAddress(text);
                        // Skeleton data is a skeleton entry, or a text entry in its format.
                        if (target == nullptr ||
                            (target->type != "skeleton" && target->type != "text"))
                            Add(ProblemKind::BrokenReference, file, where,
                                fmt::format("expected the address of skeleton data, found {}",
                                            reflect::Quote(text)));
                    }
                }
            }
        }
        if (const auto children = object.find("children");
            children != object.end() && children->is_array()) {
            for (std::size_t i = 0; i < children->size(); ++i)
                WalkObject((*children)[i], fmt::format("{}.children[{}]", path, i), file);
        }
    }

    // The localization keys configuration lists text ids for the editor.
    void CheckKeywords(const CatalogEntry& entry) {
        // Run passes in each data entry; only one with the configuration's resource name goes
        // further.
        if (entry.resource != Rook::Localization::LocalizationKeys::kConfigResource)
            return;
        auto doc = ReadJson(entry);
        if (!doc || !doc->is_object() || !doc->contains("fields"))
            return;
        const json& fields = (*doc)["fields"];
        const auto categories = fields.find("keyWordCategories");
        if (categories == fields.end() || !categories->is_array())
            return;
        for (std::size_t i = 0; i < categories->size(); ++i) {
            const json& category = (*categories)[i];
            if (!category.is_object() || !category.contains("keywords") ||
                !category["keywords"].is_array())
                continue;
            const json& keywords = category["keywords"];
            for (std::size_t k = 0; k < keywords.size(); ++k) {
                if (keywords[k].is_string())
                    CheckTextId(keywords[k].get<std::string>(), entry.file,
                                fmt::format("$.fields.keyWordCategories[{}].keywords[{}]", i, k),
                                "the localization key");
            }
        }
    }

    Report report_;
    std::set<std::string> textIds_;
    std::vector<std::unique_ptr<json>> sheetData_;
    std::vector<Sheet> sheets_;
    std::vector<std::shared_ptr<Asset>> loaded_;
    std::vector<content::SceneDocument> scenes_;
};

}  // namespace

// Each call uses a fresh Checker, so nothing carries over from one check to the next.
Report CheckMountedContent() { return Checker().Run(); }

const char* KindName(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::Unreadable: return "unreadable";
        case ProblemKind::BrokenReference: return "broken reference";
        case ProblemKind::MissingTextId: return "missing text id";
        case ProblemKind::UnknownSprite: return "unknown sprite";
    }
    // Reached only by a value outside the cases above; without it, such a value would run off the
    // end of the function.
    return "problem";
}

// Gives "a.json: $.root: broken reference: message", or "a.json: unreadable: message" when the
// path is empty, so that no blank part is left between the colons.
std::string Describe(const Problem& problem) {
    if (problem.path.empty())
        return fmt::format("{}: {}: {}", problem.file, KindName(problem.kind), problem.message);
    return fmt::format("{}: {}: {}: {}", problem.file, problem.path, KindName(problem.kind),
                       problem.message);
}

}  // namespace Game::ContentCheck
