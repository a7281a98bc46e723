// List helpers (empty lists, negative indices, ranges) and keywords.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "data/text/IListExtension.h"
#include "data/text/Keyword.h"
#include "data/text/StringNumber.h"
#include "engine/core/Random.h"
#include "tests/support/EngineFixture.h"

using Rook::Keyword;
using Rook::Util::IListExtension;

namespace {

// The tests share the engine fixture because shuffles and random picks draw on engine::Random.
class ListExtensionTest : public trickbox::testing::EngineTest {};

TEST_F(ListExtensionTest, EmptyListsGiveNone) {
    std::vector<int> empty;
    EXPECT_FALSE(IListExtension::Last(empty).has_value());
    EXPECT_FALSE(IListExtension::Pop(empty).has_value());
    EXPECT_FALSE(IListExtension::RandomElement(empty).has_value());
    // With no elements there is no size to wrap index 3 by, so the answer must be none; a plain
    // modulo would divide by zero.
    EXPECT_FALSE(IListExtension::NextItemClosedLoop(empty, 3).has_value());
    EXPECT_TRUE(IListExtension::GetRandomElements(empty, 2).empty());
    IListExtension::Shuffle(empty);
    // A product over zero lists is one empty combination, not an empty result, so the expected
    // value holds a single empty vector.
    EXPECT_EQ(IListExtension::CartesianProduct(std::vector<std::vector<int>>{}),
              (std::vector<std::vector<int>>{{}}));
}

// Indices wrap by the list size of 3: 7 gives 1 and so 20, while -4 gives 2 and so 30. INT32_MIN
// leaves remainder -2, which wraps to 1 and gives 20; it has no positive int counterpart, so
// negating the index first would overflow.
TEST_F(ListExtensionTest, ClosedLoopIndexWrapsBothWays) {
    const std::vector<int> list{10, 20, 30};
    const struct {
        int index;
        int expected;
    } cases[] = {{0, 10}, {2, 30}, {3, 10}, {7, 20}, {-1, 30}, {-4, 30}, {INT32_MIN, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(IListExtension::NextItemClosedLoop(list, c.index), c.expected) << c.index;
}

TEST_F(ListExtensionTest, ShufflesKeepTheElementsAndRangesStayInside) {
    engine::Random::InitState(7);
    std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Both bounds are inclusive: positions 2 to 5 may change places and the other six must keep
    // their values.
    IListExtension::ShuffleRange(v, 2, 5);
    for (int i : {0, 1, 6, 7, 8, 9})
        EXPECT_EQ(v[static_cast<std::size_t>(i)], i);
    std::vector<int> middle(v.begin() + 2, v.begin() + 6);
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (std::vector<int>{2, 3, 4, 5}));
    // The rejected ranges are a negative start, a start after the end, and an end of 10, which is
    // one past the last index because the end is inclusive.
    for (auto [s, e] : {std::pair{-1, 2}, std::pair{3, 2}, std::pair{0, 10}})
        EXPECT_THROW(IListExtension::ShuffleRange(v, s, e), std::invalid_argument) << s << e;
    IListExtension::Shuffle(v);
    // Sorting removes the random order, so a lost or duplicated element still shows up whatever
    // the shuffle did.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(IListExtension::GetRandomElements(v, 3).size(), 3u);
    // A request for more than the list holds is capped at its size, here 10, and a negative count
    // gives an empty result.
    EXPECT_EQ(IListExtension::GetRandomElements(v, 50).size(), 10u);
    EXPECT_TRUE(IListExtension::GetRandomElements(v, -1).empty());
}

TEST_F(ListExtensionTest, ProductsSubsetsAndCleanUp) {
    // The last list varies fastest, and the order of the combinations is part of the check.
    EXPECT_EQ(IListExtension::CartesianProduct(std::vector<std::vector<int>>{{1, 2}, {3, 4}}),
              (std::vector<std::vector<int>>{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));
    EXPECT_TRUE(IListExtension::IsSubsetOf(std::vector<int>{1, 3}, std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(IListExtension::IsSubsetOf(std::vector<int>{4}, std::vector<int>{3}));
    std::vector<int> v{1, 2};
    // CleanUp resets the values but keeps the length, so the Pop below still finds a 0 to take and
    // leaves one element.
    IListExtension::CleanUp(v);
    EXPECT_EQ(v, (std::vector<int>{0, 0}));
    EXPECT_EQ(IListExtension::Pop(v), 0);
    EXPECT_EQ(v.size(), 1u);
}

// The split is at the last slash, which belongs to neither half: "Screens/Win/Title" gives
// "Screens/Win" and "Title". Without a slash the category is empty, and with a trailing slash the
// text is.
TEST(KeywordTest, SplitsCategoryAndName) {
    const struct {
        const char* key;
        const char* text;
        const char* category;
    } cases[] = {{"Screens/Win/Title", "Title", "Screens/Win"},
                 {"Plain", "Plain", ""},
                 {"", "", ""},
                 {"Trailing/", "", "Trailing"}};
    for (const auto& c : cases) {
        Keyword k(c.key);
        EXPECT_EQ(std::string(k), c.text) << c.key;
        EXPECT_EQ(k.category(), c.category) << c.key;
        EXPECT_EQ(k.fullPath(), c.key);
    }
}

}  // namespace

namespace {

using HollinGames::StringNumber;

TEST(StringNumberTest, TablesClampTheirIndices) {
    const struct {
        const char* name;
        // Filled while the table is built, so every conversion has run before the first
        // comparison. NaN and 1e30f do not fit an int, and casting them is undefined in C++, so
        // the range must be settled before the cast.
        std::string got;
        const char* expected;
    } cases[] = {
        {"int", StringNumber::IntToText(42), "42"},
        {"int below", StringNumber::IntToText(-5), "0"},
        {"int past the end", StringNumber::ToText(250000), "199999"},
        {"float cut toward zero", StringNumber::ToIntText(7.9f), "7"},
        {"float NaN", StringNumber::ToIntText(std::nanf("")), "0"},
        {"float huge", StringNumber::ToIntText(1e30f), "199999"},
        {"time", StringNumber::IntToTimeText(5), "05"},
        {"time past the end", StringNumber::IntToTimeText(75), "59"},
        {"percentage", StringNumber::PercentageToText(12.34f), "12.30"},
        {"percentage top", StringNumber::PercentageToText(100.f), "100.00"},
        {"percentage below", StringNumber::PercentageToText(-3.f), "0.00"},
        {"minutes", StringNumber::SecondsToMinuteText(125), "2m 5s"},
        {"under a minute", StringNumber::SecondsToMinuteText(59), "0m 59s"},
        {"whole minutes", StringNumber::SecondsToMinuteText(120), "2m 0s"},
        {"time with a leading zero", StringNumber::IntToTimeText(7), "07"},
        {"time below", StringNumber::IntToTimeText(-1), "00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

}  // namespace
