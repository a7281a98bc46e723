// Refreshing a spreadsheet-data asset from the spreadsheet service (against a loopback server),
// and the id source generator.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data/sheet/RSDAsset.h"
#include "data/sheet/RSDFetch.h"
#include "data/sheet/SheetDataIdGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Describe.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SheetAsset.h"

using engine::LogType;
using Rook::Sheet::RSDAsset;
using Rook::Sheet::RSDFetchRequest;
using Rook::Sheet::SheetDataIdGenerator;

namespace pulltest {

// Id is the key used by GetFromSheet. The sheet descriptions name this type as "Tests.Pull.Row",
// built from the record's namespace text and type name, so a rename has to be made in both places.
struct Row {
    std::string Id;
    int value = 0;
    TB_RECORD(Row, "Tests.Pull") { type.Field("Id", &Row::Id).Field("value", &Row::value); }
};

class Owner : public engine::Behaviour {
  public:
    TB_REFLECT(Owner, "Tests.Pull", engine::Behaviour) {}
};

// The two answers differ in the value of "a" (1 or 2) and in "b", which exists only in the new
// one, so a test can tell which text was read.
constexpr const char* kOld = R"({"Rows":[{"Id":"a","value":1}]})";
constexpr const char* kNew = R"({"Rows":[{"Id":"a","value":2},{"Id":"b","value":3}]})";

// Holds an asset that has already read kOld and a local server to pull from. Without an owner the
// asset's pulls block; a test that calls OwnAsset() first gets pulls that finish over later
// frames.
class SheetPullTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        asset_ = std::make_shared<RSDAsset>();
        asset_->SetServer(server_.Url(""), "sheet 1");
        ASSERT_TRUE(trickbox::testing::ReadSheets(
            *asset_, {trickbox::testing::SheetDesc("Rows", "Tests.Pull.Row")}, kOld));
    }
    // Gives the asset a live owner, so that pulls do not block.
    void OwnAsset() {
        owner_ = engine::GameObject::Create("owner")->AddComponent<Owner>();
        asset_->Init(owner_.get(), trickbox::testing::SheetReader());
    }
    // Steps until `done` is set, with real time between frames.
    bool StepUntil(const std::optional<bool>& done, float dt = kDt, int frames = 400) {
        // Waits for a value to be present, so a reported false ends the loop as well as true. With
        // the defaults it sleeps at least 400 x 3 ms = 1.2 s in total before it gives up.
        for (int i = 0; i < frames && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            Step(1, dt);
        }
        return done.has_value();
    }

    // Declared first and so destroyed last: the server outlives the asset that may still be
    // talking to it.
    trickbox::testing::LoopbackServer server_;
    std::shared_ptr<RSDAsset> asset_;
    engine::Ref<Owner> owner_;
};

TEST_F(SheetPullTest, AddressesAndRequestData) {
    const std::pair<const char*, const char*> slashes[] = {
        {"http://h/x", "http://h/x/"}, {"http://h/x/", "http://h/x/"}, {"", "/"}};
    for (const auto& [in, out] : slashes)
        EXPECT_EQ(RSDFetchRequest::AddTrailingSlash(in), out);

    RSDAsset two;
    auto columns = trickbox::testing::SheetDesc("B", "Tests.Pull.Row");
    // Makes the second sheet differ from the default, so the request data shows both forms: "Rows"
    // for A and "Columns" for B.
    columns.MajorDimension = Rook::Sheet::Dimension::Columns;
    two.SetSheetDescriptions({trickbox::testing::SheetDesc("A", "Tests.Pull.Row"), columns});
    EXPECT_EQ(two.RequestData(), "A:Rows,B:Columns");
    EXPECT_EQ(RSDAsset().RequestData(), "");
    two.SetServer("https://sheets.test/api", "id&1");
    // The values are percent-encoded as a whole, including the separators of the request data: ':'
    // becomes %3A, ',' becomes %2C, and the '&' in the id becomes %26 so that it does not start a
    // new parameter.
    EXPECT_EQ(two.RequestURL(),
              "https://sheets.test/api/getSheets?spreadsheetId=id%261&requestData=A%3ARows%2CB%3AColumns");
    auto request = RSDFetchRequest::Create("https://sheets.test/api", "x", nullptr);
    EXPECT_EQ(request->ConstructFetchSheetURL("My sheet"),
              "https://sheets.test/api/getData?spreadsheetId=x&sheetName=My%20sheet");
}

TEST_F(SheetPullTest, NonBlockingPullOutcomes) {
    OwnAsset();
    struct Case {
        const char* name;
        trickbox::testing::LoopbackServer::Answer answer;
        bool success;
        const char* cachedAfter;
        const char* logLine;
    };
    const Case cases[] = {
        {"good answer", {200, kNew}, true, kNew, "[RSDFetchRequestAsync] complete "},
        {"server error", {500, "oops"}, false, kOld,
         "[RSDFetchRequestAsync] RequestCoroutine : Server returned 'HTTP/1.1 500'"},
        {"malformed body", {200, "<html>not json</html>"}, false, kOld, "is not a JSON object"},
        {"JSON but no object", {200, "[1,2]"}, false, kOld, "is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row leaves kNew in the cache, so it is put back to kOld; otherwise the failing
        // rows would compare with the wrong text.
        asset_->SetCachedJsonData(kOld);
        server_.Set("/getSheets", c.answer);
        std::optional<bool> done;
        // False here means only that the result is not known yet, even in the row that later
        // succeeds. The outcome arrives through the callback.
        EXPECT_FALSE(asset_->PullDataAndCache([&](bool ok) { done = ok; }));
        ASSERT_TRUE(StepUntil(done));
        EXPECT_EQ(*done, c.success);
        EXPECT_EQ(asset_->CachedJsonData(), c.cachedAfter);
        EXPECT_TRUE(log_->Contains(c.logLine)) << log_->Dump();
    }
    EXPECT_TRUE(log_->Contains("[RSDAsset] PullData : Cache, Do not deserialize"));
    EXPECT_NE(server_.LastTarget().find("requestData=Rows%3ARows"), std::string::npos);
}

// The reverse of a cached pull: the rows come from the new answer, since "b" is found and "a" is
// 2, while the cached text is still kOld.
TEST_F(SheetPullTest, PullDataReadsWithoutCaching) {
    OwnAsset();
    server_.Set("/getSheets", {200, kNew});
    std::optional<bool> done;
    asset_->PullData([&](bool ok) { done = ok; });
    ASSERT_TRUE(StepUntil(done));
    EXPECT_TRUE(*done);
    EXPECT_EQ(asset_->CachedJsonData(), kOld);
    ASSERT_NE(asset_->GetFromSheet<Row>("b"), nullptr);
    EXPECT_EQ(asset_->GetFromSheet<Row>("a")->value, 2);
}

TEST_F(SheetPullTest, NonBlockingPullTimesOutAfterSixtySeconds) {
    OwnAsset();
    server_.Set("/getSheets", {200, kNew, 700});
    std::optional<bool> done;
    asset_->PullDataAndCache([&](bool ok) { done = ok; });
    // The limit is counted in frame time and not on the clock: 30 s leaves the pull pending, and
    // 30 + 30.5 = 60.5 s passes the sixty. Calling Step directly, without the sleeps of StepUntil,
    // keeps the real time short.
    Step(1, 30.f);
    EXPECT_FALSE(done);
    Step(1, 30.5f);
    ASSERT_TRUE(done);
    EXPECT_FALSE(*done);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Timeout"));
    EXPECT_EQ(asset_->CachedJsonData(), kOld);
}

TEST_F(SheetPullTest, OwnerDestroyedMidPullStillReports) {
    OwnAsset();
    server_.Set("/getSheets", {200, kNew, 300});
    std::optional<bool> done;
    asset_->PullDataAndCache([&](bool ok) { done = ok; });
    // The owner goes while the answer is still outstanding. The callback must come within the next
    // frame and report false, so a caller is not left waiting.
    engine::Object::Destroy(owner_->gameObjectOrNull());
    Step();
    ASSERT_TRUE(done);
    EXPECT_FALSE(*done);
    EXPECT_EQ(asset_->CachedJsonData(), kOld);
}

// No owner is set, so the call itself waits: its return value is the outcome, and the callback has
// run by the time it returns.
TEST_F(SheetPullTest, BlockingPullAlwaysCallsBack) {
    server_.Set("/getSheets", {200, kNew});
    std::optional<bool> done;
    EXPECT_TRUE(asset_->PullDataAndCache([&](bool ok) { done = ok; }));
    ASSERT_TRUE(done);
    EXPECT_TRUE(*done);
    EXPECT_EQ(asset_->CachedJsonData(), kNew);
    EXPECT_TRUE(log_->Contains("FetchSheet complete"));

    server_.Set("/getSheets", {503, "busy"});
    // Cleared so that the check below sees the second pull's callback and not the value left by
    // the first.
    done.reset();
    EXPECT_FALSE(asset_->PullDataAndCache([&](bool ok) { done = ok; }));
    ASSERT_TRUE(done);
    EXPECT_FALSE(*done);
    EXPECT_EQ(asset_->CachedJsonData(), kNew);
    EXPECT_TRUE(log_->Contains(LogType::Error, "[RSDFetchRequestSync] FetchSheet : Server returned"));
}

// ---- id sources ----

TEST(SheetIdGenerator, NumbersIdsBySheetAndCompiles) {
    // Ids count up within a sheet, and each sheet starts 10000 after the previous one: Levels
    // gives 0 and 1, Words gives 10000 and 10001. The blank in "Level 2" is dropped to form the
    // name Level2.
    SheetDataIdGenerator generator("SheetIds", {{"Levels", {"L1", "Level 2"}}, {"Words", {"w_a", "wB"}}});
    const std::string enumText = generator.TransformText();
    EXPECT_NE(enumText.find("enum class SheetIds {\r\n"), std::string::npos);
    for (const char* line : {"         L1 = 0,\r\n", "         Level2 = 1,\r\n",
                             "         w_a = 10000,\r\n", "         wB = 10001,\r\n"})
        EXPECT_NE(enumText.find(line), std::string::npos) << line;

    // Blanks leave the name but stay in the text, escaped.
    SheetDataIdGenerator spaced("Texts", {{"S", {"tab\tbed", "two\nlines"}}});
    const std::string structText = spaced.TransformTextStaticClass();
    EXPECT_NE(structText.find("         static constexpr const char* tabbed = \"tab\\tbed\";\r\n"),
              std::string::npos)
        << structText;
    EXPECT_NE(structText.find("twolines = \"two\\nlines\";"), std::string::npos);

    // The generated text is C++ that compiles.
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test runs at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("tb-ids-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "ids.cpp";
    const std::vector<std::string> codes{"a", "b c"};
    {
        // The inner block closes the stream, so the whole text is on disk before the compiler
        // reads it. Binary mode keeps the \r\n line ends as generated.
        std::ofstream out(file, std::ios::binary);
        out << enumText << structText << SheetDataIdGenerator("SheetIdTexts", {{"Levels", {"L1", "Level 2"}}})
                               .TransformTextStaticClass()
            << Rook::Sheet::SheetDataIdGeneratorCode("Codes", &codes)
                   .TransformText()
            << "static_assert(static_cast<int>(SheetIds::wB) == 10001);\n"
               "static_assert(SheetIdTexts::Level2[5] == ' ');\n"
               "int main() { return Codes::bc[0] == 'b' ? 0 : 1; }\n";
    }
    const char* cxx = std::getenv("CXX");
    // The compiler checks the text without building a program, so main is not run and the
    // static_asserts do the testing: "Level 2" has its blank at index 5. The test needs a
    // compiler, named by CXX or found as c++.
    const std::string command = std::string(cxx ? cxx : "c++") + " -std=c++20 -fsyntax-only " +
                                file.string() + " 2>" + (dir / "errors.txt").string();
    EXPECT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir / "errors.txt").rdbuf();
    fs::remove_all(dir);
}

TEST(SheetIdGenerator, RefusesIdsThatAreNoIdentifiers) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
    };
    // The rules apply to the name left after blanks are removed: "a b" and "ab" both become ab and
    // clash, and an id of blanks alone leaves nothing.
    const Case refused[] = {
        {"empty", {"a", ""}},          {"blank only", {"  "}},
        {"duplicate", {"a b", "ab"}},  {"digit first", {"1st"}},
        {"keyword", {"class"}},        {"reserved", {"_Big"}},
        {"punctuation", {"a-b"}},      {"non-ASCII", {"\xC3\xA9t\xC3\xA9"}},
    };
    for (const auto& c : refused) {
        EXPECT_THROW(SheetDataIdGenerator("Ids", {{"S", c.ids}}), std::invalid_argument) << c.name;
        EXPECT_THROW(Rook::Sheet::SheetDataIdGeneratorCode("Ids", &c.ids), std::invalid_argument)
            << c.name;
    }
    try {
        // Both arguments are bad, and the message must be about the class name, so that check has
        // to come before the one for null ids.
        Rook::Sheet::SheetDataIdGeneratorCode("", nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("generatedClassName"), std::string::npos);
    }
    try {
        Rook::Sheet::SheetDataIdGeneratorCode("Ids", nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ids cannot be null!");
    }
}

}  // namespace pulltest
