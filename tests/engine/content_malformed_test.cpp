// Malformed input: each reader answers with one error naming the file, the JSON path and what was
// expected, and leaves nothing behind in the scene.
#include <gtest/gtest.h>

#include "engine/content/Addressables.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Catalog.h"
#include "engine/content/Resources.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/Scene.h"
#include "tests/engine/content_fixture.h"

using namespace engine;
using namespace std::string_view_literals;
using content_test::ContentTest;

namespace {

// The text is a view so that it can contain a NUL byte, which a plain C string would cut off.
// Neither the view nor the pointers own anything, so what they refer to must live as long as the
// tests.
struct BadInput {
    const char* name;
    std::string_view text;
    const char* error;  // expected in the message, after "bad.json: "
};

// Wraps one JSON object of field values in a complete template. The object tree is fixed: Door
// with the children Hinge, Twin and Twin. The two equal names are there to make the path
// "Door/Twin" ambiguous.
std::string Door(const char* fields) {
    return std::string(
               R"({"root": {"name": "Door", "components": [{"type": "Tests.Door", "fields": )") +
           fields + R"(}], "children": [{"name": "Hinge"}, {"name": "Twin"}, {"name": "Twin"}]}})";
}

// Nests objects through their children lists, opening and closing the same number of levels. A
// depth of 1 gives {"root": {"children": [{}]}}, so the innermost object lies depth levels below
// the root.
std::string Nested(int depth) {
    std::string s = R"({"root": )";
    for (int i = 0; i < depth; ++i)
        s += R"({"children": [)";
    s += "{}";
    for (int i = 0; i < depth; ++i)
        s += "]}";
    return s + "}";
}

class ContentMalformedTemplateTest : public ContentTest,
                                     public ::testing::WithParamInterface<BadInput> {};

// Runs for each row of the table below. The reader must return null and fill in the error text; it
// must not throw.
TEST_P(ContentMalformedTemplateTest, GivesOneClearErrorAndNoObjects) {
    const BadInput& in = GetParam();
    std::string error;
    auto t = content::ReadTemplateText(in.text, "bad.json", &error);
    EXPECT_FALSE(t);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the file name and a JSON path.
    EXPECT_EQ(error.rfind("bad.json: $", 0), 0u) << error;
    // A substring is enough, so a row may give only the telling part of a long message, such as
    // the end of the one for an unknown address.
    EXPECT_NE(error.find(in.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // Bad input may show up only after some objects were read, so the scene is checked for
    // leftovers, and the empty trace shows that no test component was woken on the way.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    EXPECT_TRUE(trace.empty());
}

// 70 levels go past the limit of 64 that the message states. The string is a constant at namespace
// scope because BadInput only points into it; a temporary would leave the pointer dangling.
const std::string kDepth = Nested(70);
// The table below picks these by index, so the order matters: entry 7 is the ambiguous Twin path
// and entry 12 the unknown icon address. Add new ones at the end, or the later indices shift and
// rows test the wrong input.
const std::string kFields[] = {
    Door(R"({"spede": 1})"),
    Door(R"({"code": "x"})"),
    Door(R"({"code": 3000000000})"),
    Door(R"({"mode": "Fast"})"),
    Door(R"({"hinge": "Door/Nope"})"),
    Door(R"({"hinge": "Door//Hinge"})"),
    Door(R"({"partner": "Door/Hinge"})"),
    Door(R"({"panel": "Door/Twin"})"),
    Door(R"({"hinge": {"object": "Door", "component": "Tests.Nothing"}})"),
    Door(R"({"onOpen": [{"target": "Door", "method": "Explode"}]})"),
    Door(
        R"({"onOpen": [{"target": {"object": "Door", "component": "Tests.Door"}, "method": "SetLabel", "argument": 5}]})"),
    Door(R"({"onOpen": [{"method": "Open"}]})"),
    Door(R"({"icon": "Nope"})"),
    Door(R"({"icon": "Door"})"),
    Door(R"({"icon": "../sprites/pixel.png"})"),
    Door(R"({"icon": "Icons[moon]"})"),
    Door(R"({"icon": 5})"),
};

// The document {"root": {}} is 12 characters long, so whatever follows it is reported at column
// 13; the sv suffix keeps the trailing NUL in the view. Numbers are chosen just outside their
// ranges or well past them: layer 40 against 31, and 3000000000 against 2147483647. A call target
// given only as "Door" means the object itself, so the unknown method is answered with the
// GameObject list and not with the methods of the Door component. The names become test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentMalformedTemplateTest,
    ::testing::Values(
        BadInput{"Syntax", R"({"root": {"name": "x",)",
                 "$: expected valid JSON (syntax error at line 1"},
        BadInput{"NumberOverflow", R"({"root": {"layer": 1E999}})",
                 "$: expected valid JSON (a number is out of range)"},
        // A file is its text: nothing may follow the document, not even a NUL byte.
        BadInput{"TrailingNul", "{\"root\": {}}\0"sv,
                 "$: expected valid JSON (syntax error at line 1, column 13)"},
        BadInput{"SecondDocument", R"({"root": {}}{"root": {}})",
                 "$: expected valid JSON (syntax error at line 1, column 13)"},
        BadInput{"NotAnObject", "[1, 2]",
                 "$: expected a template {\"root\": {...}}, found a list of 2"},
        BadInput{"NoRoot", "{}", "$: expected a member \"root\""},
        BadInput{"UnknownKey", R"({"root": {"nmae": "x"}})",
                 "$.root.nmae: expected one of the members name,"},
        BadInput{"NameNotText", R"({"root": {"name": 3}})",
                 "$.root.name: expected a text, found the number 3"},
        BadInput{"ActiveNotBool", R"({"root": {"active": "yes"}})",
                 "$.root.active: expected true or false, found the text \"yes\""},
        BadInput{"Layer", R"({"root": {"layer": 40}})",
                 "$.root.layer: expected a layer from 0 to 31, found the number 40"},
        BadInput{"Position", R"({"root": {"transform": {"position": [1]}}})",
                 "$.root.transform.position: expected a vector [x, y, z], found a list of 1"},
        BadInput{"RectKeyOnTransform", R"({"root": {"transform": {"pivot": [0, 0]}}})",
                 "$.root.transform.pivot: expected one of the members position, rotation, scale"},
        BadInput{"BothTransforms", R"({"root": {"transform": {}, "rectTransform": {}}})",
                 "$.root.rectTransform: expected either \"transform\" or \"rectTransform\""},
        BadInput{"ChildrenNotList", R"({"root": {"children": {}}})",
                 "$.root.children: expected a list of objects, found an object"},
        BadInput{"ChildNotObject", R"({"root": {"children": [7]}})",
                 "$.root.children[0]: expected an object"},
        BadInput{"TooDeep", kDepth.c_str(), "expected objects nested at most 64 deep"},
        BadInput{"UnknownType", R"({"root": {"components": [{"type": "Nope"}]}})",
                 "$.root.components[0].type: expected the name of a described component class, "
                 "found the text \"Nope\""},
        BadInput{
            "NotAComponent", R"({"root": {"components": [{"type": "Tests.LevelSettings"}]}})",
            "$.root.components[0].type: expected a component class (LevelSettings is not one)"},
        BadInput{"TransformComponent",
                 R"({"root": {"components": [{"type": "engine.Transform"}]}})",
                 "$.root.components[0].type: expected a component other than a transform"},
        BadInput{"AbstractComponent",
                 R"({"root": {"components": [{"type": "Tests.AbstractPart"}]}})",
                 "$.root.components[0].type: expected a class that can be made"},
        BadInput{
            "EnabledOnComponent",
            R"({"root": {"components": [{"type": "Tests.Marker", "enabled": false}]}})",
            "$.root.components[0].enabled: expected no \"enabled\" (only behaviours have one)"},
        BadInput{"UnknownField", kFields[0].c_str(),
                 "$.root.components[0].fields.spede: expected a field of Door (code, label, mode,"},
        BadInput{"WrongFieldType", kFields[1].c_str(),
                 "$.root.components[0].fields.code: expected an integer from -2147483648 to "
                 "2147483647, found the text \"x\""},
        BadInput{"IntOutOfRange", kFields[2].c_str(),
                 "$.root.components[0].fields.code: expected an integer from -2147483648 to "
                 "2147483647, found the number 3000000000"},
        BadInput{"EnumName", kFields[3].c_str(),
                 "$.root.components[0].fields.mode: expected a Mode name (Idle, Spin), found the "
                 "text \"Fast\""},
        BadInput{"MissingPath", kFields[4].c_str(),
                 "$.root.components[0].fields.hinge: expected a path to an object of this file (no "
                 "\"Nope\" there)"},
        BadInput{"EmptyPathPart", kFields[5].c_str(),
                 "$.root.components[0].fields.hinge: expected a path of object names"},
        BadInput{"WrongTarget", kFields[6].c_str(),
                 "$.root.components[0].fields.partner: expected an object with a Door (\"Hinge\" "
                 "has none)"},
        BadInput{"AmbiguousPath", kFields[7].c_str(),
                 "$.root.components[0].fields.panel: expected a path without ambiguity (two "
                 "objects are named \"Twin\" there)"},
        BadInput{"UnknownComponentName", kFields[8].c_str(),
                 "$.root.components[0].fields.hinge.component: expected the name of a described "
                 "component class"},
        BadInput{"UnknownMethod", kFields[9].c_str(),
                 "$.root.components[0].fields.onOpen[0].method: expected a callable method of "
                 "GameObject (SetActive), found the text \"Explode\""},
        BadInput{"ArgumentType", kFields[10].c_str(),
                 "$.root.components[0].fields.onOpen[0].argument: expected a text argument, found "
                 "the number 5"},
        BadInput{"CallWithoutTarget", kFields[11].c_str(),
                 "$.root.components[0].fields.onOpen[0]: expected a member \"target\""},
        BadInput{"UnknownAddress", kFields[12].c_str(),
                 "$.root.components[0].fields.icon: expected the address of a loadable Sprite "
                 "(unknown address \"Nope\"), found the text \"Nope\""},
        BadInput{"AssetOfAnotherType", kFields[13].c_str(),
                 "$.root.components[0].fields.icon: expected the address of a Sprite (it holds a "
                 "ObjectTemplate)"},
        BadInput{"PathLikeAddress", kFields[14].c_str(),
                 "(unknown address \"../sprites/pixel.png\")"},
        BadInput{"UnknownAtlasSprite", kFields[15].c_str(),
                 "atlas \"Icons\" has no sprite \"moon\""},
        BadInput{"AddressNotText", kFields[16].c_str(),
                 "$.root.components[0].fields.icon: expected an address of a Sprite (a text) or "
                 "null, found the number 5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same reader error seen from a load by address: it reaches the handle with the file's path
// inside the content folder in front, and it is also logged, but once only. The JSON path leads to
// the hits field, which expects an integer.
TEST_F(ContentTest, AMalformedTemplateLoadedByAddressFailsWithOneLoggedError) {
    auto handle = Addressables::LoadAssetAsync<ObjectTemplate>("Broken");
    Step();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(handle.errorMessage().find(
                  "templates/broken.json: $.root.components[0].fields.hits: expected an integer"),
              std::string::npos)
        << handle.errorMessage();
    EXPECT_EQ(log_->Count(LogType::Error), 1u) << log_->Dump();
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

// Both addresses are in the catalogue, so the lookup succeeds and the file is what fails. One
// cannot be read at all, so its message has no JSON path; the other is read but is not a PNG
// image.
TEST_F(ContentTest, MalformedAssetFilesGiveOneErrorEach) {
    struct Case {
        const char* address;
        const char* error;
    } cases[] = {
        {"Missing", "templates/missing.json: cannot read the file"},
        {"BadImage", "sprites/broken.png: $: expected a PNG image"},
    };
    for (const auto& c : cases) {
        // Without this the second case would count the first one's error as well.
        log_->Clear();
        // Asking for the base class keeps a type mismatch from hiding the file error that is being
        // tested.
        auto handle = Addressables::LoadAssetAsync<Asset>(c.address);
        Step();
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed) << c.address;
        EXPECT_NE(handle.errorMessage().find(c.error), std::string::npos) << handle.errorMessage();
        EXPECT_EQ(log_->Count(LogType::Error), 1u) << log_->Dump();
    }
}

// The text has to be well-formed JSON, since it is parsed before the catalogue code sees it. What
// is wrong must lie in its structure or values.
struct BadCatalog {
    const char* name;
    const char* text;
    const char* error;
};

// Built on plain googletest and not on ContentTest: the catalogue is parsed from a value in
// memory, so no content has to be mounted.
class ContentMalformedCatalogTest : public ::testing::TestWithParam<BadCatalog> {};

TEST_P(ContentMalformedCatalogTest, IsRefusedWithItsPath) {
    std::string error;
    // The json::parse call throws on a syntax error, so a badly typed row would fail with an
    // exception here and never reach Catalog::Parse.
    auto catalog =
        content::Catalog::Parse(nlohmann::json::parse(GetParam().text), "catalog.json", &error);
    EXPECT_FALSE(catalog);
    // The expected text is joined straight to the file name, so the match also fixes the JSON path
    // as the first thing after it.
    EXPECT_NE(error.find(std::string("catalog.json: ") + GetParam().error), std::string::npos)
        << error;
}

// File names may not leave the content folder, even by a detour: a/../../b.txt goes down one level
// and up two, ending one above it. A repeated address is reported at the second entry, assets[1],
// since the first was fine when it was read. Brackets are refused in addresses because forms such
// as Icons[star] use them to pick a sprite from an atlas. A resource name alone is enough for
// other assets, but a scene needs an address.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentMalformedCatalogTest,
    ::testing::Values(
        BadCatalog{"NoAssets", R"({})", "$: expected a member \"assets\""},
        BadCatalog{"ParentPath",
                   R"({"assets": [{"address": "x", "type": "text", "file": "../secret.txt"}]})",
                   "$.assets[0].file: expected a relative file name inside the content folder"},
        BadCatalog{"AbsolutePath",
                   R"({"assets": [{"address": "x", "type": "text", "file": "/etc/passwd"}]})",
                   "$.assets[0].file: expected a relative file name inside the content folder"},
        BadCatalog{"InnerParentPath",
                   R"({"assets": [{"address": "x", "type": "text", "file": "a/../../b.txt"}]})",
                   "$.assets[0].file: expected a relative file name"},
        BadCatalog{
            "UnknownType", R"({"assets": [{"address": "x", "type": "movie", "file": "a.txt"}]})",
            "$.assets[0].type: expected an asset type (atlas, data, renderTexture, scene, skeleton, sprite, template, text"},
        BadCatalog{"NoKey", R"({"assets": [{"type": "text", "file": "a.txt"}]})",
                   "$.assets[0]: expected an \"address\" or a \"resource\" name"},
        BadCatalog{"BracketAddress",
                   R"({"assets": [{"address": "a[b]", "type": "text", "file": "a.txt"}]})",
                   "$.assets[0].address: expected an address without [ or ]"},
        BadCatalog{
            "DuplicateAddress",
            R"({"assets": [{"address": "a", "type": "text", "file": "a.txt"}, {"address": "a", "type": "text", "file": "b.txt"}]})",
            "$.assets[1].address: expected an address no other asset has"},
        BadCatalog{"SceneWithoutAddress",
                   R"({"assets": [{"resource": "s", "type": "scene", "file": "s.json"}]})",
                   "$.assets[0]: expected an \"address\" for the scene"},
        BadCatalog{
            "UnknownMember",
            R"({"assets": [{"address": "a", "type": "text", "file": "a.txt", "path": "x"}]})",
            "$.assets[0].path: expected one of the members address, resource, type, file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses no fixture, because ContentTest would mount the real content first. The test therefore
// captures the log itself and has to undo its own change to the log settings.
TEST(ContentMountTest, AMissingCatalogueIsOneErrorAndNothingMounted) {
    trickbox::testing::LogCapture log;
    engine::Log::SetConsole(false);
    // A mount that fails returns false and logs the reason. The caller passes only the folder, and
    // the error shows that catalog.json is looked for inside it.
    EXPECT_FALSE(content::Mount("/nonexistent/content"));
    EXPECT_FALSE(content::AssetDatabase::IsMounted());
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/content/catalog.json: cannot read the file"));
    // The checks above are the non-fatal kind, so this line is reached even when one fails and the
    // console setting does not carry over into later tests.
    engine::Log::Reset();
}

}  // namespace
