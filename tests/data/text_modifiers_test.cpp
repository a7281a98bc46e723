// Text modifiers and their processor, text helpers and the packed date-time fallback.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/text/StringExtensions.h"
#include "data/text/StringProcessor.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace std::chrono;
using Rook::Util::PackedDateTime;
using Rook::Util::StringExtensions;
using Rook::Util::UniversalDateTime;

namespace {

// Modifiers are components and need a game object to live on. One holder per test carries them
// all, including several of the same type.
class StringModifierTest : public trickbox::testing::EngineTest {
  protected:
    template <typename T>
    engine::Ref<T> Add() {
        // The holder is made on first use, when the engine set up by the base fixture is already
        // running.
        if (!holder_)
            holder_ = engine::GameObject::Create("Texts");
        return holder_->AddComponent<T>();
    }
    engine::Ref<engine::GameObject> holder_;
};

TEST_F(StringModifierTest, EachModifierTransformsItsText) {
    auto append = Add<Rook::Util::AppendModifier>();
    append->text = " brains";
    auto prefix = Add<Rook::Util::PrefixModifier>();
    prefix->prefix = "+";
    auto first = Add<Rook::Util::FirstCharUpperModifier>();
    auto title = Add<Rook::Util::TitleCaseModifier>();
    auto upper = Add<Rook::Util::UpperCaseModifier>();
    // A second component of the same type on the same object, differing only in its invariant
    // flag.
    auto upperInvariant = Add<Rook::Util::UpperCaseModifier>();
    upperInvariant->invariant = true;

    // The table holds plain pointers, which stay valid because the references above live until the
    // end of the test. Several rows show the rules: first-character casing also lowers the rest,
    // title casing starts a new word after a space, hyphen, digit or underscore but not after an
    // apostrophe, and the two bytes of an accented letter pass unchanged while counting as part of
    // a word, so the T after one is lowered.
    const struct {
        Rook::Util::BaseStringModifier* modifier;
        const char* input;
        const char* expected;
    } cases[] = {
        {append.get(), "75", "75 brains"},
        {prefix.get(), "75", "+75"},
        {first.get(), "hELLO wORLD", "Hello world"},
        {first.get(), "", ""},
        {first.get(), "1ST", "1st"},
        {title.get(), "hELLO wORLD-wide", "Hello World-Wide"},
        {title.get(), "don't STOP 3rd_time", "Don't Stop 3Rd_Time"},
        {title.get(), "", ""},
        {title.get(), "caf\xc3\xa9 NOIR", "Caf\xc3\xa9 Noir"},
        {title.get(), "\xc3\xa9T\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {upper.get(), "abc caf\xc3\xa9", "ABC CAF\xc3\xa9"},
        {upperInvariant.get(), "i said hi", "I SAID HI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.modifier->Processing(c.input), c.expected) << c.input;
}

TEST_F(StringModifierTest, ProcessorChainsPresentModifiersInOrder) {
    auto processor = Add<Rook::Util::StringProcessor>();
    auto prefix = Add<Rook::Util::PrefixModifier>();
    prefix->prefix = "pre-";
    auto upper = Add<Rook::Util::UpperCaseModifier>();
    auto append = Add<Rook::Util::AppendModifier>();
    append->text = "!";
    // Each modifier gets the output of the one before: "abc" becomes "pre-abc", then "PRE-ABC",
    // then "PRE-ABC!". The null entry is passed over.
    processor->modifiers = {prefix, nullptr, upper, append};
    EXPECT_EQ(processor->Process("abc"), "PRE-ABC!");

    // Order matters: the appended text comes after the upper-casing.
    append->text = "?x";
    EXPECT_EQ(processor->Process("abc"), "PRE-ABC?x");

    // The destroyed component stays in the list and must be skipped like the null entry. Step runs
    // before the next check so that the destruction has taken effect.
    engine::Object::Destroy(upper.get());
    Step();
    EXPECT_EQ(processor->Process("abc"), "pre-abc?x");

    // With no modifiers the input comes back unchanged.
    processor->modifiers.clear();
    EXPECT_EQ(processor->Process("abc"), "abc");
}

TEST(StringExtensionsTest, RemoveBetweenKeepsTheTagsAndScansFromTheRight) {
    // The search takes the last end tag, then the nearest start tag before it, and goes on to the
    // left. In "[[x]]" this pairs the second "[" with the last "]" and drops "x]". In "|a|b|" the
    // middle bar is used up as the start for "b", so "a" has no pair left and stays. Missing tags
    // or tags in the wrong order change nothing.
    const struct {
        const char* source;
        const char* start;
        const char* end;
        const char* expected;
    } cases[] = {
        {"a<b>x</b>c<b>yy</b>d", "<b>", "</b>", "a<b></b>c<b></b>d"},
        {"[[x]]", "[", "]", "[[]"},
        {"|a|b|", "|", "|", "|a||"},
        {"a<b>x", "<b>", "</b>", "a<b>x"},
        {"x</b>y<b>", "<b>", "</b>", "x</b>y<b>"},
        {"<b></b>", "<b>", "</b>", "<b></b>"},
        {"a<b>x</b>", "", "</b>", "a<b>x</b>"},
        {"a<b>x</b>", "<b>", "", "a<b>x</b>"},
        {"", "<b>", "</b>", ""},
        {"<b>a\nb</b>", "<b>", "</b>", "<b></b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtensions::RemoveBetween(c.source, c.start, c.end), c.expected)
            << c.source;
}

TEST(StringExtensionsTest, NullAndEmptyTextsAreNotPresent) {
    // Null has to be tested while it is still a character pointer, because building a std::string
    // from null is undefined.
    const char* none = nullptr;
    EXPECT_FALSE(StringExtensions::IsNotNullOrEmpty(none));
    EXPECT_FALSE(StringExtensions::IsNotEmpty(none));
    EXPECT_FALSE(StringExtensions::IsNotNullOrEmpty(std::string()));
    // A single blank counts as content, since nothing is trimmed.
    EXPECT_TRUE(StringExtensions::IsNotEmpty(std::string(" ")));
}

// The wall clock is fixed at 2024-03-09 18:00 UTC with the local zone two hours ahead.
class PackedDateTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the clock is changed only while
        // it is in place.
        EngineTest::SetUp();
        engine::Clock::SetFixedUtc(sys_days{year{2024} / 3 / 9} + hours{18});
        engine::Clock::SetLocalOffset(minutes{120});
    }
    void TearDown() override {
        // The clock is static and outlives the fixture, so a fixed time left behind would reach
        // later tests.
        engine::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
    static UniversalDateTime At(sys_days day, hours h) {
        return UniversalDateTime{
            duration_cast<Rook::Util::DateTimeTicks>((day + h).time_since_epoch())};
    }
    // Time points count from 1970 while packed ticks count from the first day of year 1, so the
    // distance between the two is added.
    static std::int64_t TicksOf(UniversalDateTime t) {
        return t.time_since_epoch().count() + PackedDateTime::kUnixEpochTicks;
    }
};

TEST_F(PackedDateTest, ReadsEveryKindAndFallsBackToNowForBadText) {
    // The same instant as the fixed clock. Rows that expect it are those whose text is refused.
    const UniversalDateTime now = At(sys_days{year{2024} / 3 / 9}, hours{18});
    const UniversalDateTime noon = At(sys_days{year{2023} / 12 / 31}, hours{12});
    const UniversalDateTime first = At(sys_days{year{1} / 1 / 1}, hours{0});
    const std::int64_t ticks = TicksOf(noon);
    // The top two bits of a packed value hold the kind and the rest the ticks: bit 62 alone marks
    // UTC, the sign bit marks local time, and neither means unspecified.
    const std::int64_t utcBit = std::int64_t{1} << 62;
    // Local values are negative as signed numbers, so their text starts with a minus sign and the
    // parser has to accept one.
    const std::int64_t localBits = static_cast<std::int64_t>(0x8000'0000'0000'0000ull);
    const std::int64_t overMax = PackedDateTime::kMaxTicks + 1;
    const struct {
        std::string text;
        UniversalDateTime expected;
    } cases[] = {
        {std::to_string(ticks | utcBit), noon},
        {" +" + std::to_string(ticks | utcBit) + "\t", noon},
        // Unspecified is local time: noon two hours ahead of UTC is 10:00 UTC.
        {std::to_string(ticks), noon - hours{2}},
        // Local values are stored as UTC ticks.
        {std::to_string(ticks | localBits), noon},
        {std::to_string(utcBit), first},
        // Unspecified midnight of the first day lies before the first UTC instant: held there.
        {"0", first},
        {"", now},
        {"   ", now},
        {"abc", now},
        {"12x", now},
        {"1.5", now},
        {"+-5", now},
        {"99999999999999999999", now},
        {std::to_string(overMax | utcBit), now},
        {std::to_string(overMax), now},
        // Local ticks whose local time passes the last day.
        {std::to_string(PackedDateTime::kMaxTicks | localBits), now},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtensions::ToBinaryUniversalDateTime(c.text), c.expected) << c.text;
}

TEST_F(PackedDateTest, PackingRoundTripsAndRefusesTheUnrepresentable) {
    const UniversalDateTime when =
        At(sys_days{year{2031} / 7 / 4}, hours{5}) + Rook::Util::DateTimeTicks{7};
    const auto packed = PackedDateTime::Pack(when);
    // Stops the test here on failure, because reading an empty optional below would be undefined.
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(PackedDateTime::ToUniversal(*packed), when);
    EXPECT_EQ(StringExtensions::ToBinaryUniversalDateTime(std::to_string(*packed)), when);
    // One tick before year 1 and the first instant of year 10000 lie just outside the two ends of
    // the range, and both give an empty result.
    EXPECT_FALSE(PackedDateTime::Pack(At(sys_days{year{1} / 1 / 1}, hours{0}) -
                                      Rook::Util::DateTimeTicks{1}));
    EXPECT_FALSE(PackedDateTime::Pack(At(sys_days{year{10000} / 1 / 1}, hours{0})));
}

}  // namespace
