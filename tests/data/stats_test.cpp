// Stats (base value, ordered modifiers, constraints, listeners) and resource amounts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "data/stats/ResourceValue.h"
#include "data/stats/Stat.h"
#include "tests/support/EngineFixture.h"

using engine::LogType;
using Rook::Stats::Listener;
using Rook::Stats::ResourceValue;
using Rook::Stats::Stat;
using Rook::Stats::StatModifier;
using Rook::Stats::StatModifierPtr;
using Rook::Stats::StatModType;
using Rook::Stats::StatModTypeHelper;

namespace {

// Passes no source and no Order, so the order follows from the type: 0 for Flat, 1 for PercentAdd
// and 2 for PercentMul, as the tests below check.
StatModifierPtr Mod(float v, StatModType t) {
    return std::make_shared<StatModifier>(v, t, static_cast<const void*>(nullptr));
}

class StatTest : public trickbox::testing::EngineTest {};

// The product form needs no ordering: (10 + 5) * (1 + 0.1 + 0.2) = 19.5. Positive and negative
// multiplications then give separate factors, 1.5 and 0.5, hence 14.625. Summing them together
// would cancel them out and leave 19.5.
TEST_F(StatTest, ProductOfSumsIgnoresOrderAndSplitsPercentMultiplicationsBySign) {
    Stat stat(10);
    stat.AddModifier(Mod(5, StatModType::Flat));
    stat.AddModifier(Mod(0.1f, StatModType::PercentAdd));
    stat.AddModifier(Mod(0.2f, StatModType::PercentAdd));
    EXPECT_FLOAT_EQ(stat.CalculateFinalValuePOE(10), 19.5f);
    EXPECT_FLOAT_EQ(stat.Value(), 19.5f);
    stat.AddModifier(Mod(0.5f, StatModType::PercentMul));
    stat.AddModifier(Mod(-0.5f, StatModType::PercentMul));
    EXPECT_FLOAT_EQ(stat.CalculateFinalValuePOE(10), 19.5f * 1.5f * 0.5f);
}

TEST_F(StatTest, OrderedFormRoundsToTwoDecimalsWhileProductFormDoesNot) {
    Stat stat(10);
    stat.AddModifier(Mod(0.333f, StatModType::PercentMul));
    EXPECT_FLOAT_EQ(stat.CalculateFinalValue(10), 13.33f);
    EXPECT_FLOAT_EQ(stat.CalculateFinalValuePOE(10), 10.f * (1.f + 0.333f));
    // The modifier is edited in place, and both forms read its current value on the next call. 10
    // * 1.3333 is 13.333, which the ordered form cuts back to 13.33, the same result as before the
    // edit.
    stat.GetModifier(0)->SetValue(0.3333f);
    EXPECT_FLOAT_EQ(stat.CalculateFinalValue(10), 13.33f);
    EXPECT_FLOAT_EQ(stat.CalculateFinalValuePOE(10), 13.333f);
}

TEST_F(StatTest, OrderedFormSumsARunOfPercentAdditionsBeforeMultiplying) {
    // Order: flat 5 (0), add 0.5 (1), add 0.5 (1), mul 1 (2), flat 1 (3).
    Stat stat;
    // An explicit order of 3 places this flat bonus after the multiplication, although Flat
    // modifiers otherwise come first. It is added first here, so the list must be sorted by Order
    // and not by time of arrival.
    stat.AddModifier(std::make_shared<StatModifier>(1.f, StatModType::Flat, 3));
    stat.AddModifier(Mod(1.f, StatModType::PercentMul));
    stat.AddModifier(Mod(0.5f, StatModType::PercentAdd));
    stat.AddModifier(Mod(5.f, StatModType::Flat));
    stat.AddModifier(Mod(0.5f, StatModType::PercentAdd));
    std::vector<int> orders;
    for (const auto& m : stat.Modifiers())
        orders.push_back(m->Order);
    // Equal orders sit side by side, which lets the two percent additions be summed as one run:
    // 0.5 + 0.5 gives a factor of 2, where multiplying them one by one would give 2.25.
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 1, 2, 3}));
    // ((10 + 5) * 2) * 2 + 1, not (10 + 5) * 1.5 * 1.5 * 2 + 1.
    EXPECT_FLOAT_EQ(stat.CalculateFinalValue(10), 61.f);
}

// Both inputs are exact in binary, so they are true halves at the third decimal: 12.5 hundredths
// go down to 12 and 37.5 go up to 38. Rounding halves away from zero would turn the first into
// 0.13.
TEST_F(StatTest, HalvesRoundToTheEvenNeighbour) {
    Stat stat;
    EXPECT_FLOAT_EQ(stat.CalculateFinalValue(0.125f), 0.12f);
    EXPECT_FLOAT_EQ(stat.CalculateFinalValue(0.375f), 0.38f);
}

TEST_F(StatTest, ListenersHearMovesAboveTheThresholdOnly) {
    Stat stat(1);
    std::vector<float> heard;
    Listener<float> l([&](float v) { heard.push_back(v); });
    stat.AddListener(l);
    ASSERT_EQ(heard, std::vector<float>{1.f});  // called at once
    // A move of about 0.00005 is too small to be announced, but the stat still takes the new
    // value, as LastValue shows further down.
    stat.SetBaseValue(1.00005f);
    EXPECT_EQ(heard.size(), 1u);
    stat.SetBaseValue(1.001f);
    ASSERT_EQ(heard.size(), 2u);
    // The listener gets 1.001 and not 1, so the announced value has not gone through the
    // two-decimal rounding of the ordered form.
    EXPECT_FLOAT_EQ(heard.back(), 1.001f);
    // LastValue is the value before the latest change, even if that value was never announced. The
    // last one heard was 1.
    EXPECT_FLOAT_EQ(stat.LastValue, 1.00005f);
    stat.RemoveListener(l);
    stat.SetBaseValue(5);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(StatTest, RemoveListenerTakesOnlyTheFirstOccurrence) {
    Stat stat;
    int calls = 0;
    Listener<float> l([&](float) { ++calls; });
    stat.AddListener(l);
    stat.AddListener(l);
    stat.RemoveListener(l);
    // Each AddListener call invokes the listener at once, so the count is cleared to leave just
    // the calls caused by the base change.
    calls = 0;
    stat.SetBaseValue(3);
    // One call means one registration is left. Two would mean that nothing was removed, and none
    // that both were.
    EXPECT_EQ(calls, 1);
}

TEST_F(StatTest, ConstraintsClampAndRefuseAnInconsistentRange) {
    Stat stat;
    // A fresh stat has the range 0 to the largest float. A maximum below the current minimum is
    // logged and dropped, and the old limit stays in force.
    stat.SetConstraintMax(-1);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Max value -1 cannot be smaller than Min value 0"));
    EXPECT_EQ(stat.ConstraintMax(), std::numeric_limits<float>::max());
    // The maximum has to be lowered first, since a minimum of 20 is refused only because it is
    // compared with this 10.
    stat.SetConstraintMax(10);
    stat.SetConstraintMin(20);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Min value 20 cannot be greater than Max value 10"));
    EXPECT_EQ(stat.ConstraintMin(), 0.f);
    stat.SetBaseValue(50);
    // The base itself is stored clamped, so the 50 is lost and would not come back if the maximum
    // were raised later.
    EXPECT_EQ(stat.BaseValue(), 10.f);
    stat.AddModifier(Mod(5, StatModType::Flat));
    EXPECT_EQ(stat.Value(), 10.f);  // the final value is clamped too
    EXPECT_EQ(stat.CalculateTemporaryValue(-100), 0.f);
}

TEST_F(StatTest, RangedConstructorSetsTheBaseBeforeTheConstraints) {
    // The arguments are base, minimum and maximum. No error may be logged on the way, so the
    // limits must be applied in steps that never cross the defaults of 0 and the largest float.
    Stat stat(5, 1, 8);
    EXPECT_EQ(stat.BaseValue(), 5.f);
    EXPECT_EQ(stat.ConstraintMin(), 1.f);
    EXPECT_EQ(stat.ConstraintMax(), 8.f);
    EXPECT_EQ(log_->Count(LogType::Error), 0u);
}

TEST_F(StatTest, ModifiersFollowTheirStat) {
    Stat stat(10);
    auto flat = Mod(2, StatModType::Flat);
    stat.AddModifier(flat);
    // Adding a modifier gives it a pointer back to its stat, and removing it clears that pointer.
    // This link is how a later SetValue reaches the stat.
    EXPECT_EQ(flat->GetStat(), &stat);
    // Nothing is called on the stat here: the attached modifier makes it recalculate, 10 + 4 = 14.
    flat->SetValue(4);
    EXPECT_EQ(stat.Value(), 14.f);
    // A clone takes the value but not the link to the stat. Membership goes by identity, so an
    // equal copy is neither found nor removed.
    auto copy = flat->Clone();
    EXPECT_EQ(copy->GetStat(), nullptr);
    EXPECT_EQ(copy->Value(), 4.f);
    EXPECT_FALSE(stat.HasModifier(copy));
    EXPECT_FALSE(stat.RemoveModifier(copy));
    EXPECT_TRUE(stat.RemoveModifier(flat));
    EXPECT_EQ(flat->GetStat(), nullptr);
    EXPECT_EQ(stat.Value(), 10.f);
    flat->SetValue(100);  // detached: the stat no longer moves
    EXPECT_EQ(stat.Value(), 10.f);
}

TEST_F(StatTest, RemovingBySourceMatchesIdentityAndAlwaysRecalculates) {
    // Both variables hold 0, so comparing sources by content would remove all three modifiers.
    // Comparing addresses leaves the one from b, and 10 + 2 = 12.
    int a = 0, b = 0;
    Stat stat(10);
    stat.AddModifier(std::make_shared<StatModifier>(1.f, StatModType::Flat, &a));
    stat.AddModifier(std::make_shared<StatModifier>(2.f, StatModType::Flat, &b));
    stat.AddModifier(std::make_shared<StatModifier>(3.f, StatModType::Flat, &a));
    EXPECT_EQ(stat.CountModifiersFromSource(&a), 2);
    EXPECT_TRUE(stat.RemoveAllModifiersFromSource(&a));
    EXPECT_EQ(stat.Value(), 12.f);
    // A change made while detached is seen only at the next recalculation, which a removal by
    // a source that owns nothing still makes.
    stat.GetModifier(0)->SetStat(nullptr);
    // The stat still holds this modifier, but with the link cleared the new value is not passed on
    // and the cached 12 stays.
    stat.GetModifier(0)->SetValue(7);
    EXPECT_EQ(stat.Value(), 12.f);
    int none = 0;
    // The result is false because nothing matched, yet the recalculation picks up the pending 7:
    // 10 + 7 = 17.
    EXPECT_FALSE(stat.RemoveAllModifiersFromSource(&none));
    EXPECT_EQ(stat.Value(), 17.f);
    EXPECT_EQ(stat.LastValue, 12.f);
    EXPECT_EQ(stat.GetModifier(5), nullptr);
}

TEST_F(StatTest, TextForms) {
    Stat stat(1.5f);
    // A percent addition of 2 means plus 200 percent, so 1.5 * (1 + 2) gives the 4.5 in the text.
    stat.AddModifier(Mod(2, StatModType::PercentAdd));
    EXPECT_EQ(stat.ToString(),
              "_baseValue: 1.5, _value: 4.5, _minValue: 0, _maxValue: 3.4028235E+38, "
              "attributeModifiers count: 1");
    // An integer as third argument sets the Order, here 7 in place of the 2 that goes with the
    // type. A missing source and stat are written as nothing after their labels.
    StatModifier free(0.25f, StatModType::PercentMul, 7);
    EXPECT_EQ(free.ToString(), "value: 0.25, type: PercentMul, Order: 7, Source: , stat: ");
}

TEST(StatModTypeTest, NamesAndFormats) {
    // The name read for PercentMul is "PercentMult". Text that matches no name falls back to Flat
    // without an error.
    const struct {
        const char* text;
        StatModType type;
    } cases[] = {{"Flat", StatModType::Flat},
                 {"PercentAdd", StatModType::PercentAdd},
                 {"PercentMult", StatModType::PercentMul},
                 {"PercentMul", StatModType::Flat},
                 {"", StatModType::Flat}};
    for (const auto& c : cases)
        EXPECT_EQ(StatModifier::StringToType(c.text), c.type) << c.text;
    EXPECT_EQ(StatModTypeHelper::FormatString(StatModType::Flat), "{0:0}");
    EXPECT_EQ(StatModTypeHelper::FormatString(StatModType::PercentAdd), "{0:p}");
    EXPECT_EQ(StatModTypeHelper::FormatString(StatModType::PercentMul), "{0:p}");
    // Formatting has no fallback, unlike parsing: a value outside the enumeration throws.
    EXPECT_THROW(StatModTypeHelper::FormatString(static_cast<StatModType>(9)),
                 std::invalid_argument);
    EXPECT_EQ(StatModifier(1, StatModType::PercentMul, nullptr).Order, 2);
}

class ResourceValueTest : public trickbox::testing::EngineTest {};

TEST_F(ResourceValueTest, AmountsStayWithinZeroAndTheMaximum) {
    ResourceValue brain(100);
    std::vector<float> heard;
    brain.AddListener(Listener<float>([&](float v) { heard.push_back(v); }));
    EXPECT_TRUE(heard.empty());  // not called at once
    // The steps run in sequence on one object, so each starts from the amount the previous one
    // left: 30 + 90 is held at 100, then 100 - 150 is held at 0.
    const struct {
        char op;
        float amount;
        float expected;
    } steps[] = {{'+', 30, 30}, {'+', 90, 100},  {'-', 150, 0},
                 {'+', 0, 0},   {'=', 250, 100}, {'=', -4, 0}};
    std::vector<float> want;
    for (const auto& s : steps) {
        if (s.op == '+')
            brain.Add(s.amount, true);
        else if (s.op == '-')
            brain.Substract(s.amount, true);
        else
            brain.SetAmount(s.amount, true);
        EXPECT_EQ(brain.TotalAmountFloat(), s.expected) << s.op << s.amount;
        want.push_back(s.expected);
    }
    // Listeners get the clamped amount and not the requested one, and are called even when nothing
    // moved, as for adding 0 to 0.
    EXPECT_EQ(heard, want);
}

TEST_F(ResourceValueTest, RefusesNegativeAmountsAndChangesNothing) {
    ResourceValue brain(100);
    brain.SetAmount(40, false);
    int calls = 0;
    brain.AddListener(Listener<float>([&](float) { ++calls; }));
    brain.Add(-1, true);
    brain.Substract(-1, true);
    // Every ordered comparison with NaN is false, so a plain test for amounts below zero would let
    // it through and spoil the total.
    brain.Add(std::nanf(""), true);
    EXPECT_EQ(brain.TotalAmountFloat(), 40.f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Added amount need to be greater than 0"));
    EXPECT_TRUE(log_->Contains(LogType::Error, "Substracted amount need to be greater than 0"));
}

TEST_F(ResourceValueTest, GainModifiersScaleWhatIsEarned) {
    ResourceValue brain(1000);
    // The source is just an address to match on at removal, so the resource can serve as its own
    // key.
    auto bonus = std::make_shared<StatModifier>(0.5f, StatModType::PercentAdd, &brain);
    brain.AddModifier(bonus);
    brain.Add(10, false);
    EXPECT_FLOAT_EQ(brain.TotalAmountFloat(), 15.f);
    // PredictAdd multiplies by the gain stat's current final value (15 after that Add).
    EXPECT_FLOAT_EQ(brain.PredictAdd(2), 45.f);
    // A prediction leaves the amount alone: 15 + 2 * 15 = 45 was only returned.
    EXPECT_FLOAT_EQ(brain.TotalAmountFloat(), 15.f);
    // The source alone is enough to find the modifier, and the first argument may be null. Without
    // the bonus the next 10 counts as 10, giving 25.
    EXPECT_TRUE(brain.RemoveModifierFromSource(nullptr, &brain));
    EXPECT_TRUE(brain.Modifiers().empty());
    brain.Add(10, false);
    EXPECT_FLOAT_EQ(brain.TotalAmountFloat(), 25.f);
}

TEST_F(ResourceValueTest, TotalAmountRoundsUp) {
    // The largest float as maximum keeps 1e20 from being clamped, so the whole-number form has to
    // hold it at the largest int. Converting such a float directly is undefined in C++.
    ResourceValue r(std::numeric_limits<float>::max());
    const struct {
        float amount;
        int whole;
    } cases[] = {{2.1f, 3}, {2.f, 2}, {0.f, 0}, {1e20f, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        r.SetAmount(c.amount, false);
        EXPECT_EQ(r.TotalAmount(), c.whole) << c.amount;
    }
}

TEST_F(ResourceValueTest, GainIsClampedToTheMaximumAndMaxValueWritesAloneTheAmount) {
    ResourceValue r(50);
    r.AddModifier(Mod(10, StatModType::PercentMul));
    r.Add(10, false);  // 10 * 11 = 110, clamped by the gain stat to 50
    EXPECT_EQ(r.GainCalculator().Value(), 50.f);
    EXPECT_EQ(r.TotalAmountFloat(), 50.f);
    // The resource maximum and the limit of the gain stat are separate. Lowering the first neither
    // cuts the amount already held nor moves the second, which SetConstrainMax changes.
    r.SetMaxValue(20);
    EXPECT_EQ(r.TotalAmountFloat(), 50.f);
    EXPECT_EQ(r.GainCalculator().ConstraintMax(), 50.f);
    r.SetConstrainMax(30);
    EXPECT_EQ(r.GainCalculator().ConstraintMax(), 30.f);
}

}  // namespace
