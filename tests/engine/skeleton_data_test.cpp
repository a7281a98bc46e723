// Reading skeleton data from our JSON format: the sample asset, every kind of malformed input,
// and a mutation sweep that must only ever produce data or one SkeletonDataError.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

using namespace engine;

namespace {

// Feeds JSON text to SkeletonData::FromJson and checks either the data it builds or the
// SkeletonDataError it throws. The tests go from a sample asset through small hand-written inputs
// to randomly damaged copies of that asset. SampleText finds the asset relative to this source
// file, so the working directory does not matter but the source tree must be present. A file that
// cannot be opened comes back as an empty string and not as an error, so a caller has to check for
// that.
std::string SampleText() {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../content/skeletons" /
                      "sample_character.json";
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SkeletonDataTest, TheSampleAssetReadsWhole) {
    const std::string text = SampleText();
    ASSERT_FALSE(text.empty());
    auto data = SkeletonData::FromJson(text, "skeletons/sample_character.json");
    EXPECT_EQ(data->name(), "sample_character");
    ASSERT_EQ(data->bones().size(), 5u);
    const BoneData* hand = data->FindBone("hand");
    ASSERT_NE(hand, nullptr);
    // A bone stores its parent as an index into bones(), with -1 for a root, so the index has to
    // be checked or known to be valid before it is used like this.
    EXPECT_EQ(data->bones()[static_cast<std::size_t>(hand->parent)].name, "arm");
    EXPECT_FLOAT_EQ(hand->x, 0.6f);
    EXPECT_NEAR(hand->color.b, 192.f / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(data->FindBone("arm")->rotation, -30.f);
    EXPECT_EQ(data->FindBone("root")->parent, -1);
    EXPECT_EQ(data->FindBone("nose"), nullptr);

    ASSERT_EQ(data->slots().size(), 5u);
    EXPECT_EQ(data->FindSlot("hat")->attachment, "hat");
    // Slots refer to their bone by index as well, so the comparison is with FindBoneIndex and not
    // with a name.
    EXPECT_EQ(data->FindSlot("hat")->bone, data->FindBoneIndex("head"));
    EXPECT_NEAR(data->FindSlot("hand")->color.a, 0.8f, 1e-6f);

    ASSERT_NE(data->defaultSkin(), nullptr);
    EXPECT_EQ(data->defaultSkin()->entries().size(), 3u);
    auto red = data->FindSkin("hat_red");
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(red->entries().size(), 1u);
    // An entry ties a slot index and an attachment name to the picture to show. The whole entry is
    // compared, so a right name on the wrong slot would fail.
    EXPECT_EQ(red->entries()[0],
              (SkinEntry{data->FindSlotIndex("hat"), "hat", "Character[hat_red]"}));
    EXPECT_EQ(data->FindSkin("nope"), nullptr);

    std::vector<std::string> names;
    for (const auto& a : data->animations())
        names.push_back(a.name());
    // This order is not alphabetical, so a container that sorts animations by name would not pass.
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "wave", "blush", "open_door"}));
    EXPECT_FLOAT_EQ(data->FindAnimation("wave")->duration(), 1.f);
}

TEST(SkeletonDataTest, DefaultsAndAnImpliedDuration) {
    // The first key has only a time, which is enough for a rotate key. With no duration given, the
    // last key's time of 1.5 is used.
    auto data = SkeletonData::FromJson(R"({
        "bones": [{"name": "root"}],
        "animations": [{"name": "a", "bones": {"root": {"rotate": [{"time": 0.25}, {"time": 1.5, "angle": 3}]}}}]
    })",
                                       "inline");
    EXPECT_EQ(data->name(), "inline");  // no name: the source's
    const BoneData& root = data->bones()[0];
    EXPECT_EQ(root.scaleX, 1.f);
    EXPECT_EQ(root.color, Color::white());
    EXPECT_FLOAT_EQ(data->FindAnimation("a")->duration(), 1.5f);  // the last key
    EXPECT_TRUE(data->slots().empty());
    EXPECT_EQ(data->defaultSkin(), nullptr);
}

struct BadCase {
    const char* name;
    std::string json;
    std::string message;  // the whole message after "bad.json: "
};

TEST(SkeletonDataTest, MalformedInputGivesOneErrorWithTheSourcePathAndExpectation) {
    const std::string bone = R"({"name": "root"})";
    // The rest is pasted in after the bones array, so it must begin with its own comma. With one
    // root bone and no rest the result is {"bones": [{"name": "root"}]}.
    auto withBones = [&](const std::string& bones, const std::string& rest = "") {
        return "{\"bones\": [" + bones + "]" + rest + "}";
    };
    auto withAnim = [&](const std::string& anim) {
        return withBones(bone, ", \"animations\": [" + anim + "]");
    };
    // Most cases break one rule in otherwise valid input, so the expected path points at the exact
    // member. Paths are JSON Pointers, where a slash inside a name is written ~1 and a/b becomes
    // a~1b. The value 1e39 is a valid double but exceeds the float limit of about 3.4e38. Parents
    // must come earlier in the list, so a parent's index is lower than its child's.
    const std::vector<BadCase> cases = {
        {"not an object", "[1, 2]", "at /: expected a skeleton object, found an array"},
        {"no bones", "{}", "at /bones: expected an array of bones"},
        {"bones not an array", R"({"bones": {}})",
         "at /bones: expected an array of bones, found an object"},
        {"a bone without a name", withBones("{}"),
         "at /bones/0/name: expected a bone name (a non-empty string)"},
        {"an empty bone name", withBones(R"({"name": ""})"),
         "at /bones/0/name: expected a bone name (a non-empty string), found the string \"\""},
        {"a bone named twice", withBones(bone + "," + bone),
         "at /bones/1/name: expected a bone name not used before, found the string \"root\""},
        {"a parent named later", withBones(R"({"name": "a", "parent": "b"}, {"name": "b"})"),
         "at /bones/0/parent: expected the name of an earlier bone, found the string \"b\""},
        {"a misspelt member", withBones(R"({"name": "a", "rotaion": 3})"),
         "at /bones/0/rotaion: expected one of the members name, parent, x, y, rotation, scaleX, "
         "scaleY, color"},
        {"a number as text", withBones(R"({"name": "a", "x": "3"})"),
         "at /bones/0/x: expected a finite number, found the string \"3\""},
        {"a number too big for a float", withBones(R"({"name": "a", "y": 1e39})"),
         "at /bones/0/y: expected a finite number, found the number 1e+39"},
        {"a colour of five digits", withBones(R"({"name": "a", "color": "fffff"})"),
         "at /bones/0/color: expected a colour \"rrggbb\" or \"rrggbbaa\" in hexadecimal, found "
         "the string \"fffff\""},
        {"a colour with a bad digit", withBones(R"({"name": "a", "color": "ffggff"})"),
         "at /bones/0/color: expected a colour"},
        {"a slot on no bone", withBones(bone, R"(, "slots": [{"name": "s", "bone": "arm"}])"),
         "at /slots/0/bone: expected the name of a bone, found the string \"arm\""},
        {"an attachment on no slot",
         withBones(bone,
                   R"(, "skins": [{"name": "k", "attachments": [{"slot": "x", "name": "n"}]}])"),
         "at /skins/0/attachments/0/slot: expected the name of a slot"},
        {"an attachment listed twice",
         withBones(bone, R"(, "slots": [{"name": "s", "bone": "root"}], "skins": [{"name": "k",
             "attachments": [{"slot": "s", "name": "n"}, {"slot": "s", "name": "n"}]}])"),
         "at /skins/0/attachments/1/name: expected an attachment not listed before for this slot"},
        {"a skin named twice", withBones(bone, R"(, "skins": [{"name": "k"}, {"name": "k"}])"),
         "at /skins/1/name: expected a skin name not used before"},
        {"keys of an unknown bone",
         withAnim(R"({"name": "a", "bones": {"tail": {"rotate": [{"time": 0}]}}})"),
         "at /animations/0/bones/tail: expected the name of a bone as the member name"},
        {"a misspelt timeline", withAnim(R"({"name": "a", "bones": {"root": {"scales": []}}})"),
         "at /animations/0/bones/root/scales: expected one of the members translate, rotate, "
         "scale, color"},
        {"a scale factor as text",
         withAnim(R"({"name": "a", "bones": {"root": {"scale": [{"time": 0, "x": "2"}]}}})"),
         "at /animations/0/bones/root/scale/0/x: expected a finite number, found the string \"2\""},
        {"a key without a time", withAnim(R"({"name": "a", "bones": {"root": {"rotate": [{}]}}})"),
         "at /animations/0/bones/root/rotate/0/time: expected a finite number of 0 or more"},
        {"a negative time",
         withAnim(R"({"name": "a", "bones": {"root": {"translate": [{"time": -1}]}}})"),
         "at /animations/0/bones/root/translate/0/time: expected a finite number of 0 or more, "
         "found the number -1"},
        {"times going back",
         withAnim(R"({"name": "a", "bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"),
         "at /animations/0/bones/root/rotate/1/time: expected key times in ascending order, "
         "found the number 0.5"},
        {"a colour key without a colour",
         withAnim(R"({"name": "a", "bones": {"root": {"color": [{"time": 0}]}}})"),
         "at /animations/0/bones/root/color/0/color: expected a colour"},
        {"a duration shorter than the keys",
         withAnim(R"({"name": "a", "duration": 1, "bones": {"root": {"rotate": [{"time": 2}]}}})"),
         "at /animations/0/duration: expected a duration of at least 2 (the last key), found the "
         "number 1"},
        {"an animation named twice", withAnim(R"({"name": "a"}, {"name": "a"})"),
         "at /animations/1/name: expected an animation name not used before"},
        {"a slash in a member name", withAnim(R"({"name": "a", "bones": {"a/b": {}}})"),
         "at /animations/0/bones/a~1b: expected the name of a bone as the member name"},
        {"not JSON", "{\"bones\": [", "not valid JSON: "},
        {"nothing at all", "", "not valid JSON: "},
    };
    for (const auto& c : cases) {
        try {
            SkeletonData::FromJson(c.json, "bad.json");
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const SkeletonDataError& e) {
            const std::string what = e.what();
            const std::string expected = "bad.json: " + c.message;
            // Only the start of the message is compared. Some cases therefore leave out the
            // "found" part, and the two for broken JSON stop before the parser's own wording.
            EXPECT_EQ(what.substr(0, expected.size()), expected) << c.name;
        }
    }
}

// Truncations, byte flips, deep nesting: the reader gives data or a SkeletonDataError, nothing
// else, and never crashes (run it under the sanitizers).
TEST(SkeletonDataTest, DamagedInputNeverEscapesAsAnythingButTheReadersError) {
    const std::string text = SampleText();
    // Catches the reader's own error type and nothing else. Any other exception leaves the lambda
    // and fails the test, which is the point of the sweep.
    auto read = [](const std::string& t) {
        try {
            SkeletonData::FromJson(t, "fuzz");
            return true;
        } catch (const SkeletonDataError&) {
            return false;
        }
    };
    int parsed = 0;
    // Cuts at lengths 0, 7, 14 and so on, always below the full size, so the complete text is
    // never among them.
    for (std::size_t n = 0; n < text.size(); n += 7)
        parsed += read(text.substr(0, n)) ? 1 : 0;
    EXPECT_EQ(parsed, 0);  // every strict prefix is incomplete JSON
    // Mostly characters with a meaning in JSON, which damage the structure more often than random
    // letters would. The byte 0xff can never occur in valid UTF-8.
    const char bytes[] = {'"', '{', '}', '[', ']', ',', ':', '-', '1', 'e', '\0', '\xff', ' ', 'x'};
    // A fixed seed repeats the same damage on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(7);
    // Both ends of this distribution are inclusive, hence the - 1 to stay on the last valid index.
    std::uniform_int_distribution<std::size_t> where(0, text.size() - 1);
    std::uniform_int_distribution<std::size_t> which(0, sizeof bytes - 1);
    for (int i = 0; i < 1500; ++i) {
        std::string t = text;
        // Overwrites up to three bytes, fewer if a position is drawn twice or already holds the
        // same byte. The length stays the same, so the damage here differs from the truncations
        // above.
        for (int k = 0; k < 3; ++k)
            t[where(rng)] = bytes[which(rng)];
        // The result is ignored because changed text may still be valid, for instance when a
        // letter inside a name is replaced.
        read(t);
    }
    // A reader that recurses once per bracket could run out of stack at this depth, and a stack
    // overflow cannot be caught as an exception.
    EXPECT_FALSE(read(std::string(100000, '[')));
    // These brackets are balanced, so the text is well-formed JSON. It has to be refused because
    // the first entry of bones is an array and not a bone object.
    EXPECT_FALSE(read("{\"bones\": " + std::string(5000, '[') + std::string(5000, ']') + "}"));
}

}  // namespace
