// The level catalogue from sheet rows and from a comma-separated level list: orders, lookups,
// next/previous clamping, repeated ids, unknown ids and empty lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/levels/LevelRepository.h"
#include "tests/support/EngineFixture.h"

using engine::LogType;
using Game::LevelState;
using Game::RemoteLevelRepository;
using Game::SheetLevelData;
using Game::SheetLevelRepository;
using Game::UnknownLevelException;

namespace {

// Builds sheet rows in the order the pairs are given, since that order is what numbers the levels.
// Ids go in unchecked, so a test can pass repeated or empty ones.
std::vector<std::shared_ptr<SheetLevelData>> Rows(
    std::vector<std::pair<std::string, std::string>> rows) {
    std::vector<std::shared_ptr<SheetLevelData>> out;
    for (auto& [id, address] : rows) {
        auto row = std::make_shared<SheetLevelData>();
        row->Id = id;
        row->TemplateAddress = address;
        out.push_back(row);
    }
    return out;
}

using LevelRepositoryTest = trickbox::testing::EngineTest;

TEST_F(LevelRepositoryTest, SheetRowsBecomeLevelsInOrder) {
    // Orders start at 1 while the list index starts at 0, so the level at index k must have order
    // k + 1 and template "L" plus k + 1.
    SheetLevelRepository repo(Rows({{"a", "L1"}, {"b", "L2"}, {"c", "L3"}}));
    ASSERT_EQ(repo.LevelNumber(), 3);
    const auto& all = repo.GetAll();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(all[k]->Order(), k + 1);
        EXPECT_EQ(all[k]->TemplateAddress(), "L" + std::to_string(k + 1));
        EXPECT_EQ(static_cast<int>(all[k]->State()), 0);  // nothing set it yet
    }
    // These compare shared pointers, not values: a lookup must hand back the very object the list
    // holds, because level state is kept on that object.
    EXPECT_EQ(repo.GetById("b"), all[1]);
    EXPECT_EQ(repo.GetById("B"), nullptr);  // exact match only
    EXPECT_EQ(repo.GetByOrder(3), all[2]);
    EXPECT_EQ(repo.GetByOrder(4), nullptr);
    EXPECT_EQ(repo.First(), all[0]);
    EXPECT_TRUE(repo.IsFirst(all[0].get()));
    EXPECT_FALSE(repo.IsFirst(all[1].get()));
    // Same values, another object: not the first.
    Game::LevelRuntime copy("a", "L1", 1);
    EXPECT_FALSE(repo.IsFirst(&copy));
    // Setting the state through the list and reading it through GetById shows that both lead to
    // one LevelRuntime.
    all[1]->SetState(LevelState::Skip);
    EXPECT_EQ(repo.GetById("b")->State(), LevelState::Skip);
}

// The catalogue of 3 levels, by order (0 stands for none).
TEST_F(LevelRepositoryTest, NextAndPreviousClampToTheCatalogue) {
    SheetLevelRepository repo(Rows({{"a", "L1"}, {"b", "L2"}, {"c", "L3"}}));
    struct Case {
        int order;
        int next;
        int previous;
    };
    // Order 0 leads on to level 1 and has nothing before it. A negative order gives no level
    // either way, while an order past the end gives the last level both ways: 99 yields 3 and 3.
    // The INT32 limits are here because adding 1 to the largest or taking 1 from the smallest
    // overflows a signed int.
    const Case cases[] = {
        {0, 1, 0},  {1, 2, 0},  {2, 3, 1},         {3, 3, 2},         {4, 3, 3},
        {99, 3, 3}, {-5, 0, 0}, {INT32_MAX, 3, 3}, {INT32_MIN, 0, 0},
    };
    // Turns a null level into 0, which no level uses as its order, so the table can hold "none" as
    // a plain number.
    auto orderOf = [](const std::shared_ptr<Game::LevelRuntime>& level) {
        return level ? level->Order() : 0;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orderOf(repo.GetNextLevel(c.order)), c.next) << c.order;
        EXPECT_EQ(orderOf(repo.GetPreviousLevel(c.order)), c.previous) << c.order;
    }
    // The two ends differ by id as well: the last level is its own next, but the first level has
    // no previous and gives null.
    EXPECT_EQ(repo.GetNextLevel(std::string("a"))->Id(), "b");
    EXPECT_EQ(repo.GetNextLevel(std::string("c"))->Id(), "c");
    EXPECT_EQ(repo.GetPreviousLevel(std::string("a")), nullptr);
    EXPECT_EQ(repo.GetPreviousLevel(std::string("c"))->Id(), "b");

    // True only for the order directly after the first argument: 2 then 3 passes, while a gap, a
    // step back and the same order all fail.
    EXPECT_TRUE(repo.IsNextLevel(2, 3));
    EXPECT_FALSE(repo.IsNextLevel(2, 4));
    EXPECT_FALSE(repo.IsNextLevel(3, 2));
    EXPECT_FALSE(repo.IsNextLevel(2, 2));
    EXPECT_FALSE(repo.IsNextLevel(INT32_MAX, INT32_MIN));  // no wrap-around
}

// An order outside the catalogue is clamped or gives null, but an id that is not in it throws.
// Callers that look up by id must be ready for the exception.
TEST_F(LevelRepositoryTest, NextOrPreviousOfAnUnknownIdThrows) {
    SheetLevelRepository repo(Rows({{"a", "L1"}}));
    EXPECT_THROW(repo.GetNextLevel(std::string("zz")), UnknownLevelException);
    // Caught by hand instead of with EXPECT_THROW because the id and the message are checked too.
    // The message starts with the name of the method that was called, and FAIL covers the case
    // where nothing is thrown.
    try {
        repo.GetPreviousLevel(std::string("zz"));
        FAIL() << "no exception";
    } catch (const UnknownLevelException& e) {
        EXPECT_EQ(e.levelId(), "zz");
        EXPECT_STREQ(e.what(), "GetPreviousLevel: no level with id 'zz'");
    }
}

TEST_F(LevelRepositoryTest, RepeatedAndEmptyIdsStayWithTheirOwnOrders) {
    // The third row repeats the id of the first. GetById stops at the first match, so level 3 can
    // be reached by its order but not by its id, and an empty id is looked up like any other.
    SheetLevelRepository repo(Rows({{"a", "L1"}, {"", "L2"}, {"a", "L3"}}));
    ASSERT_EQ(repo.LevelNumber(), 3);
    EXPECT_EQ(repo.GetById("a")->Order(), 1);  // the first
    EXPECT_EQ(repo.GetById("a")->TemplateAddress(), "L1");
    EXPECT_EQ(repo.GetByOrder(3)->Id(), "a");
    EXPECT_EQ(repo.GetById("")->Order(), 2);
    // The next of a repeated id follows the first of them.
    EXPECT_EQ(repo.GetNextLevel(std::string("a"))->Order(), 2);
}

TEST_F(LevelRepositoryTest, NullSheetRowIsSkippedAndLogged) {
    auto rows = Rows({{"a", "L1"}, {"b", "L2"}});
    // The null goes between the two real rows, at index 1. The log counts rows from 0 and so names
    // row 1, while "b" gets order 2 and not 3: a skipped row leaves no gap in the orders.
    rows.insert(rows.begin() + 1, nullptr);
    SheetLevelRepository repo(rows);
    ASSERT_EQ(repo.LevelNumber(), 2);
    EXPECT_EQ(repo.GetById("b")->Order(), 2);
    EXPECT_TRUE(log_->Contains(LogType::Error, "[SheetLevelRepository] row 1 is empty"));
}

// Both sources give the same catalogue.
TEST_F(LevelRepositoryTest, LevelListTextInItsForms) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The remote value is one line, records separated by single spaces; the context has turned
    // every space into a line break before the catalogue reads it.
    auto spacesToLines = [](std::string text) {
        // Each space is replaced on its own, so two spaces in a row become an empty line and a
        // trailing space becomes a final line break.
        for (auto& c : text) {
            if (c == ' ')
                c = '\n';
        }
        return text;
    };
    // Every text holds the same three levels. Between them they need a missing last line break,
    // blank lines between records, columns found by their header and not by position, and quotes
    // on only some of the fields.
    const Case cases[] = {
        {"lines", "Id,TemplateAddress\na,L1\nb,L2\nc,L3\n"},
        {"crlf", "Id,TemplateAddress\r\na,L1\r\nb,L2\r\nc,L3"},
        {"one line", spacesToLines("Id,TemplateAddress a,L1 b,L2 c,L3")},
        {"doubled spaces", spacesToLines("Id,TemplateAddress  a,L1 b,L2  c,L3 ")},
        {"columns swapped", "TemplateAddress,Id\nL1,a\nL2,b\nL3,c"},
        {"quoted", "\"Id\",\"TemplateAddress\"\n\"a\",\"L1\"\nb,L2\nc,\"L3\""},
    };
    SheetLevelRepository sheet(Rows({{"a", "L1"}, {"b", "L2"}, {"c", "L3"}}));
    for (const auto& c : cases) {
        RemoteLevelRepository remote(c.text);
        // Stops the test on a wrong count, because the loop below indexes three levels in both
        // catalogues.
        ASSERT_EQ(remote.LevelNumber(), sheet.LevelNumber()) << c.name;
        for (int k = 0; k < 3; ++k) {
            const auto& got = *remote.GetAll()[k];
            const auto& want = *sheet.GetAll()[k];
            EXPECT_EQ(got.Id(), want.Id()) << c.name;
            EXPECT_EQ(got.TemplateAddress(), want.TemplateAddress()) << c.name;
            EXPECT_EQ(got.Order(), want.Order()) << c.name;
        }
        EXPECT_EQ(remote.GetNextLevel(std::string("a"))->Id(), "b") << c.name;
    }
    // Blank lines and carriage returns are part of the accepted forms, so reading them must not
    // log an error either.
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

TEST_F(LevelRepositoryTest, LevelListWithoutLevelsGivesAnEmptyCatalogue) {
    for (std::string text :
         {"", "       ", "\n\n\n", "Id,TemplateAddress", "Id,TemplateAddress\n\n"}) {
        // Cleared on each round so that every text has to log its own error and cannot pass on the
        // one before it.
        log_->Clear();
        RemoteLevelRepository repo(text);
        EXPECT_EQ(repo.LevelNumber(), 0) << '"' << text << '"';
        EXPECT_TRUE(repo.GetAll().empty());
        EXPECT_EQ(repo.First(), nullptr);
        // First() is null here too, so comparing the two pointers alone would answer true. A null
        // level must not count as the first.
        EXPECT_FALSE(repo.IsFirst(nullptr));
        EXPECT_EQ(repo.GetNextLevel(0), nullptr);
        EXPECT_EQ(repo.GetPreviousLevel(1), nullptr);
        // Orders give null on an empty catalogue, but an id still throws, just as it does when
        // other levels exist.
        EXPECT_THROW(repo.GetNextLevel(std::string("a")), UnknownLevelException);
        EXPECT_TRUE(log_->Contains(LogType::Error,
                                   "[RemoteLevelRepository] the level list holds no levels"));
    }
    SheetLevelRepository sheet({});
    EXPECT_EQ(sheet.First(), nullptr);
}

}  // namespace
