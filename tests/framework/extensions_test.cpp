// Colour, transform, vector and number helpers: the values callers rely on, and caller errors
// that end in a logged error and a neutral result instead of undefined behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/util/ColorExtension.h"
#include "framework/util/DateTimeExtension.h"
#include "framework/util/MathUtils.h"
#include "framework/util/SceneObjectExtension.h"
#include "framework/util/SceneReference.h"
#include "framework/util/TransformExtension.h"
#include "framework/util/Vector3Extension.h"
#include "tests/framework/FrameworkTest.h"

using namespace engine;
using Rook::ColorExtension;
using Rook::TransformExtension;
using Rook::Vector3Extension;
using Rook::Maths::Bound2D;
using Rook::Maths::MathUtils;
using Rook::Maths::WeightDistribution;

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name along with the log, the
// frame stepping and the reset of shared state.
class ExtensionsTest : public trickbox::testing::FrameworkTest {};

// ---- Colours ----

struct HexCase {
    // The expected channels run from 0 to 255, not from 0 to 1 as in the other colour helpers
    // tested here.
    const char* text;
    Color expected;
    bool error;
};

class HexToColorTest : public ExtensionsTest, public ::testing::WithParamInterface<HexCase> {};

TEST_P(HexToColorTest, ChannelsOnTheByteScale) {
    const HexCase& c = GetParam();
    // Whole numbers up to 255 are exact in a float, so the colours can be compared without a
    // tolerance.
    EXPECT_EQ(ColorExtension::HexToColor(c.text), c.expected);
    EXPECT_EQ(log_->Count(LogType::Error), c.error ? 1u : 0u) << log_->Dump();
}

// Leading hash signs are dropped, however many, and six digits get the alpha 255. For example 80
// is 8 * 16 = 128. A text that fails gives zero in all four channels, so a bad colour is also
// fully transparent.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexToColorTest,
    ::testing::Values(HexCase{"#FF8000", {255, 128, 0, 255}, false},
                      HexCase{"##FF800080", {255, 128, 0, 128}, false},
                      HexCase{"ff8000", {255, 128, 0, 255}, false},
                      HexCase{"0A0B0C0D", {10, 11, 12, 13}, false},
                      HexCase{"#FF80", {0, 0, 0, 0}, true},     // too short
                      HexCase{"#FF80001", {0, 0, 0, 0}, true},  // seven digits: alpha half read
                      HexCase{"#GG8000", {0, 0, 0, 0}, true},   // not hexadecimal
                      HexCase{"###", {0, 0, 0, 0}, true}));

TEST_F(ExtensionsTest, HexTextOfAColourIsClampedAndRoundedHalfToEven) {
    EXPECT_EQ(ColorExtension::GetHexRGB({1.f, 0.5f, 0.f, 1.f}), "FF8000");  // 127.5 -> 128
    // Channel by channel: 2 is cut to FF, -1 to 00, NaN becomes 00, and the alpha 0.5 gives 127.5,
    // which rounds to 128 or 80.
    EXPECT_EQ(ColorExtension::GetHexRGBA({2.f, -1.f, NAN, 0.5f}), "FF000080");
    // Bytes divided by 255 must come back unchanged, for example 48 as 30. Cutting off instead of
    // rounding could lose one when the division falls just short.
    EXPECT_EQ(ColorExtension::GetHexRGBA({16 / 255.f, 32 / 255.f, 48 / 255.f, 1.f}), "102030FF");
}

TEST_F(ExtensionsTest, SetAlphaKeepsTheOtherChannels) {
    auto image = GameObject::CreateUI("image")->AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.f});
    ColorExtension::SetAlpha(*image, 0.25f);
    EXPECT_EQ(image->color(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

// ---- Transforms ----

class RecordingPools : public Rook::Pools::IPoolService {
  public:
    using IPoolService::Spawn;
    // The names in the order they were given back, which is what the test checks.
    std::vector<std::string> despawned;
    void Preload(const Template&, std::int32_t) override {}
    // Nothing is spawned in the test that uses this pool, so an empty handle is enough.
    Ref<GameObject> Spawn(const Template&) override { return nullptr; }
    Ref<GameObject> Spawn(const Template&, Vec3, Quaternion) override { return nullptr; }
    void Despawn(const Ref<GameObject>& instance) override {
        // The name is copied before the object is destroyed, and the instance is used without a
        // check, so it must not be empty.
        despawned.push_back(instance->name());
        Object::Destroy(instance.get());
    }
    void Reset() override {}
};

TEST_F(ExtensionsTest, ChildrenAreDespawnedLastFirstAndDestroyedByName) {
    auto root = GameObject::Create("keyItem");
    for (const char* n : {"a", "b", "c"})
        GameObject::Create(n, &root->transform());
    auto pools = std::make_shared<RecordingPools>();
    Rook::Services::ServiceLocator::Register<Rook::Pools::IPoolService>(pools);
    TransformExtension::DestroyChildren(root->transform());
    // With the pool gone, the calls further down show that removal by name works without a pool
    // service.
    Rook::Services::ServiceLocator::RemoveService<Rook::Pools::IPoolService>();
    EXPECT_EQ(pools->despawned, (std::vector<std::string>{"c", "b", "a"}));
    // Destroyed objects leave their parent at the end of the frame, so the children are counted
    // only after a step.
    Step();
    EXPECT_EQ(root->transform().childCount(), 0);

    // Descendants at any depth, inactive ones too, but never the transform itself.
    auto keyA = GameObject::Create("key A", &root->transform());
    // This parent's name does not contain "key", so it must survive both calls while its own
    // children are removed.
    auto lock = GameObject::Create("lock", &root->transform());
    auto keyB = GameObject::Create("spare key", &lock->transform());
    keyB->SetActive(false);
    auto exact = GameObject::Create("key", &lock->transform());
    // True asks for the exact name, so "key A" and "spare key" stay.
    TransformExtension::DestroyChildren(root->transform(), "key", true);
    Step();
    EXPECT_FALSE(exact);
    EXPECT_TRUE(keyA && keyB);
    // False matches part of a name and takes the remaining two, one of them inactive and two
    // levels down. The root is called "keyItem" and would match as well, which makes its survival
    // a real check.
    TransformExtension::DestroyChildren(root->transform(), "key", false);
    Step();
    EXPECT_FALSE(keyA || keyB);
    EXPECT_TRUE(root && lock);
}

TEST_F(ExtensionsTest, ChildByNameIsFoundOrMadeAndChildPositionsAreWorldPositions) {
    auto root = GameObject::Create("root");
    // The root is moved away from the origin so that local and world positions differ.
    root->transform().SetPosition({10.f, 0.f, 0.f});
    auto a = GameObject::Create("a", &root->transform());
    a->transform().SetLocalPosition({1.f, 2.f, 0.f});
    auto deep = GameObject::Create("deep", &a->transform());

    // A slash in the name walks down the levels, here to a grandchild.
    EXPECT_EQ(TransformExtension::GetChildByName(root->transform(), "a/deep", false).get(),
              &deep->transform());
    // Without permission to create, a missing child gives an empty Ref and leaves the hierarchy as
    // it was.
    EXPECT_FALSE(TransformExtension::GetChildByName(root->transform(), "b", false));
    auto made = TransformExtension::GetChildByName(root->transform(), "b", true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->parent(), &root->transform());
    EXPECT_EQ(made->gameObject().name(), "b");
    // The new child sits on its parent: zero locally, which is x = 10 in the world.
    EXPECT_EQ(made->localPosition(), Vec3::zero());

    // 10 + 1 gives x = 11 for "a", and the new "b" is at 10. The grandchild is not listed, as only
    // direct children are visited.
    EXPECT_EQ(TransformExtension::GetChildrenPositions(root->transform()),
              (std::vector<Vec3>{{11.f, 2.f, 0.f}, {10.f, 0.f, 0.f}}));
}

TEST_F(ExtensionsTest, LookAtTurnsAboutZBySignedAngles) {
    auto t = GameObject::Create("t");
    // Euler angles are read back from 0 to 360, so anything above 180 is shifted: 315 becomes -45
    // and can be compared with a signed angle.
    auto angle = [&] {
        float z = t->transform().localEulerAngles().z;
        return z > 180.f ? z - 360.f : z;
    };
    struct Case {
        // Chooses which local axis is turned towards the target: Y when true, X when false.
        bool axisY;
        Vec3 target;
        float degrees;
    };
    // The same target (1,1) gives -45 for the Y axis, which starts out pointing up, and 45 for the
    // X axis, which starts out pointing right. One object serves all rounds, so each call must set
    // the angle and not add to it. The last target is the object's own position: there is no
    // direction, and the angle becomes 0.
    for (const Case& c : {Case{true, {-1.f, 1.f, 0.f}, 45.f}, Case{true, {1.f, 1.f, 0.f}, -45.f},
                          Case{false, {1.f, 1.f, 0.f}, 45.f}, Case{false, {1.f, -1.f, 0.f}, -45.f},
                          Case{false, {0.f, 0.f, 0.f}, 0.f}}) {
        if (c.axisY)
            TransformExtension::LookAtAxisY2D(t->transform(), c.target);
        else
            TransformExtension::LookAtAxisX2D(t->transform(), c.target);
        EXPECT_NEAR(angle(), c.degrees, 1e-3) << c.axisY << " " << c.target.x << "," << c.target.y;
    }
}

// ---- Vectors ----

TEST_F(ExtensionsTest, RoundingToDecimalsFollowsTheMidpointRule) {
    using Rook::MidpointRounding;
    // By default a midpoint goes to the even neighbour: 2.5 to 2 and -2.5 to -2. 1.25 is no
    // midpoint at zero decimals, so both rules make it 1.
    EXPECT_EQ(Vector3Extension::Round(Vec3{2.5f, -2.5f, 1.25f}, 0), (Vec3{2.f, -2.f, 1.f}));
    EXPECT_EQ(Vector3Extension::Round(Vec3{2.5f, -2.5f, 1.25f}, 0, MidpointRounding::AwayFromZero),
              (Vec3{3.f, -3.f, 1.f}));
    // 0.375 is exact in binary, so 37.5 hundredths is a true midpoint and goes to the even 38.
    EXPECT_EQ(Vector3Extension::Round(Vec2{1.25f, 0.375f}, 2), (Vec2{1.25f, 0.38f}));
    EXPECT_EQ(log_->Count(LogType::Error), 0u);
    // A negative number of decimals is logged, and the vector is returned unrounded.
    EXPECT_EQ(Vector3Extension::Round(Vec3{1.5f, 0.f, 0.f}, -1), (Vec3{1.5f, 0.f, 0.f}));
    EXPECT_EQ(log_->Count(LogType::Error), 1u);

    // The last argument is held against the squared distance: 0.1 * 0.1 = 0.01 lies under 0.011
    // but over 0.009. Passing a plain distance here would give a different result.
    EXPECT_TRUE(Vector3Extension::Compare({0, 0, 0}, {0.1f, 0, 0}, 0.011));
    EXPECT_FALSE(Vector3Extension::Compare({0, 0, 0}, {0.1f, 0, 0}, 0.009));
    // A distance of exactly 5 (3, 4, 5) still counts as inside.
    EXPECT_TRUE(Vector3Extension::InsideCircle({3, 4, 0}, {0, 0, 0}, 5.f));
    // Height counts as well: with z = 1 the distance is the root of 26, about 5.1, so the shape is
    // really a sphere.
    EXPECT_FALSE(Vector3Extension::InsideCircle({3, 4, 1}, {0, 0, 0}, 5.f));
}

// ---- Numbers ----

TEST_F(ExtensionsTest, RomanNumeralsDivisorsDigitsAndRoundingUp) {
    // Roman numerals have no zero and no negatives, so both give an empty text. The rest cover the
    // subtractive pairs, for example 1994 as M, CM, XC, IV.
    for (auto [n, roman] : std::vector<std::pair<int, std::string>>{
             {0, ""}, {-4, ""}, {9, "IX"}, {14, "XIV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}})
        EXPECT_EQ(MathUtils::ToRomanNumber(n), roman) << n;

    struct Gcd {
        int a, b, gcd;
    };
    // INT_MIN % -1 overflows in C++, which is why that pair is here. The last two results are
    // negative: the sign is kept, since INT_MIN has no positive counterpart in an int.
    for (const Gcd& g : {Gcd{12, 18, 6}, Gcd{7, 0, 7}, Gcd{0, 5, 5}, Gcd{INT_MIN, -1, -1},
                         Gcd{INT_MIN, 0, INT_MIN}})
        EXPECT_EQ(MathUtils::GCD(g.a, g.b), g.gcd) << g.a << " " << g.b;

    struct Up {
        double value;
        int places;
        double result;
    };
    // The places count digits to the left of the decimal point: 123.4 with 1 is ceil(12.34) * 10 =
    // 130. Up means towards plus infinity, so -150 with 2 is ceil(-1.5) * 100 = -100. A value
    // already on a step, like 1200, stays.
    for (const Up& u : {Up{123.4, 1, 130}, Up{1200, 2, 1200}, Up{-150, 2, -100}, Up{0.5, 0, 1}})
        EXPECT_EQ(MathUtils::RoundUp(u.value, u.places), u.result) << u.value << " " << u.places;
    // Only the digits of the whole part count, without the sign; 0.99 has none.
    EXPECT_EQ(MathUtils::GetNumberOfDigits(-999.9), 3);
    EXPECT_EQ(MathUtils::GetNumberOfDigits(0.99), 0);
    EXPECT_EQ(MathUtils::GetNumberOfDigits(1000), 4);
    EXPECT_EQ(log_->Count(LogType::Error), 0u);

    // Bad input is logged and answered with something harmless: the value itself for negative
    // places, and 0 digits for infinity.
    EXPECT_EQ(MathUtils::RoundUp(123.4, -1), 123.4);
    EXPECT_EQ(MathUtils::GetNumberOfDigits(INFINITY), 0);
    EXPECT_EQ(log_->Count(LogType::Error), 2u);
}

TEST_F(ExtensionsTest, DistinctNumbersArePermutationsOrNone) {
    // The result is random, so it is drawn several times and sorted: three picks out of three
    // numbers must contain each number once.
    for (int i = 0; i < 20; ++i) {
        auto picks = MathUtils::RandomDistinctNumber(1, 3, 3);
        std::sort(picks.begin(), picks.end());
        EXPECT_EQ(picks, (std::vector<int>{1, 2, 3}));
    }
    // Asking for more numbers than the range holds, for none, or for a reversed range gives an
    // empty list and not a shorter one.
    EXPECT_TRUE(MathUtils::RandomDistinctNumber(1, 3, 4).empty());
    EXPECT_TRUE(MathUtils::RandomDistinctNumber(1, 3, 0).empty());
    EXPECT_TRUE(MathUtils::RandomDistinctNumber(3, 1, 1).empty());
    // The widest range: no table of four billion numbers is laid out.
    auto wide = MathUtils::RandomDistinctNumber(INT_MIN, INT_MAX, 5);
    // The range holds 2^32 numbers, a count that does not fit in an int. The set would shrink
    // below 5 if a pick were repeated.
    EXPECT_EQ(std::set<int>(wide.begin(), wide.end()).size(), 5u);

    std::vector<int> domain{5, 6, 7, 8};
    std::vector<int> result(4);
    // The domain serves as working space and is shuffled in place, so a caller must not rely on
    // its order afterwards.
    MathUtils::RandomDistinctNumberNonAlloc(domain, result);
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, (std::vector<int>{5, 6, 7, 8}));
    std::sort(domain.begin(), domain.end());
    EXPECT_EQ(domain, (std::vector<int>{5, 6, 7, 8}));  // reordered, nothing lost

    std::vector<int> tooLong(5, -1);
    MathUtils::RandomDistinctNumberNonAlloc(domain, tooLong);
    // Five picks from four numbers are refused before anything is written, so the -1 values are
    // still there.
    EXPECT_EQ(tooLong, std::vector<int>(5, -1));
    // The count covers the whole test so far, so at most one of the refusals above has logged an
    // error.
    EXPECT_EQ(log_->Count(LogType::Error), 1u);

    const std::vector<std::string> names{"a", "b", "c"};
    auto two = MathUtils::RandomSubComponentArray(names, 2);
    ASSERT_EQ(two.size(), 2u);
    // Elements are drawn without repeats, and since the names differ, so must the two picks.
    EXPECT_NE(two[0], two[1]);
    EXPECT_TRUE(MathUtils::RandomSubComponentArray(names, 4).empty());
}

TEST_F(ExtensionsTest, WeightedPicksSkipEmptyWeightsAndRefuseEmptyLists) {
    for (int i = 0; i < 50; ++i) {
        // Only the middle weight is above zero, so index 1 is the one possible answer in each
        // round. The loop is there because a faulty pick could be right by chance.
        EXPECT_EQ(MathUtils::RandomIndexWeighted(std::vector<float>{0.f, 2.f, 0.f}), 1);
        EXPECT_EQ(MathUtils::RandomIndexWeighted(std::vector<int>{0, 0, 3}), 2);
        // This variant returns the chosen weight itself and not its index.
        EXPECT_EQ(MathUtils::RandomWeightedValue(std::vector<float>{0.f, 0.75f}), 0.75f);
        // A negative weight lowers nothing in the range's total and is never chosen.
        float v = MathUtils::RandomWeightedRange(
            {WeightDistribution(0.f, 1.f, -5.f), WeightDistribution(10.f, 20.f, 1.f)});
        // With the first range ruled out, the value has to come from 10 to 20. Had -5 been added
        // to the total, the sum would be -4 and the pick meaningless.
        EXPECT_TRUE(v >= 10.f && v <= 20.f) << v;
    }
    EXPECT_EQ(MathUtils::RandomIndexWeighted(std::vector<float>{0.f, 0.f}), 0);  // none: the first
    EXPECT_EQ(log_->Count(LogType::Error), 0u);
    // An empty list has no index to return, so -1 marks it. The value variants return zero, which
    // a caller cannot tell from a real zero without looking at the log.
    EXPECT_EQ(MathUtils::RandomIndexWeighted(std::vector<float>{}), -1);
    EXPECT_EQ(MathUtils::RandomWeightedValue(std::vector<int>{}), 0);
    EXPECT_EQ(MathUtils::RandomWeightedRange({}), 0.f);
    EXPECT_EQ(MathUtils::GetRandomArrayElement(std::vector<int>{}), 0);
    EXPECT_EQ(log_->Count(LogType::Error), 4u);

    EXPECT_EQ(MathUtils::GetRandomArrayElement(std::vector<int>{7}), 7);
    std::set<int> seen;
    // With two equally likely elements, 200 draws miss one of them with a chance of about 2 in
    // 2^200, so this does not fail at random.
    for (int i = 0; i < 200; ++i)
        seen.insert(MathUtils::GetRandomArrayElement(std::vector<int>{1, 2}));
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(ExtensionsTest, ChanceTablesAndStepsWithTheirCallerErrors) {
    // The table has ten slots. 0.3 fills three with index 0 and 0.5 fills five with index 1. The
    // two left over keep 0, so index 0 ends up with five slots of ten.
    EXPECT_EQ(MathUtils::GetChanceArray({0.3f, 0.5f}),
              (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(log_->Count(LogType::Error), 0u);
    // The chances add up to 1.2, more than the ten slots can hold, so the table stays all zero and
    // an error is logged.
    EXPECT_EQ(MathUtils::GetChanceArray({0.6f, 0.6f}), std::vector<int>(10, 0));
    EXPECT_EQ(log_->Count(LogType::Error), 1u);

    for (int i = 0; i < 50; ++i) {
        float s = MathUtils::RandomStep(1.f, 2.f, 0.25f);
        // 0.25 and its multiples are exact in a float, so the remainder can be compared with
        // exactly 0. A step such as 0.1 would need a tolerance.
        EXPECT_EQ(std::fmod((s - 1.f) / 0.25f, 1.f), 0.f) << s;
        EXPECT_TRUE(s >= 1.f && s <= 2.f) << s;
    }
    // Empties the log, so that the five errors counted below are those of the five bad calls.
    log_->Clear();
    EXPECT_EQ(MathUtils::RandomStep(3.f, 2.f, 0.5f), 3.f);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Min cannot be greater than max"));
    // A step of zero, a NaN step and an infinite upper limit have no usable number of steps. Each
    // call answers with the minimum.
    EXPECT_EQ(MathUtils::RandomStep(1.f, 2.f, 0.f), 1.f);
    EXPECT_EQ(MathUtils::RandomStep(1.f, 2.f, NAN), 1.f);
    EXPECT_EQ(MathUtils::RandomStep(1.f, INFINITY, 0.5f), 1.f);
    // The minimum is returned even when it is NaN itself. NaN equals nothing, so isnan is needed
    // in place of a comparison.
    EXPECT_TRUE(std::isnan(MathUtils::RandomStep(NAN, 2.f, 0.5f)));
    EXPECT_EQ(log_->Count(LogType::Error), 5u);
}

TEST_F(ExtensionsTest, BoundsClampsAndDistributionsReadFromText) {
    // The order is lowest x, highest x, lowest y, highest y, as the centre (0, 1) below confirms.
    Bound2D box(-1.f, 1.f, 0.f, 2.f);
    // The edges belong to the box, and z is ignored.
    EXPECT_TRUE(box.Contains({1.f, 2.f, 99.f}));
    EXPECT_FALSE(box.Contains({1.01f, 1.f, 0.f}));
    EXPECT_EQ(box.Center(), (Vec2{0.f, 1.f}));
    // The second margin moves the right edge out: 1 + 0.5 = 1.5, where x = 5 is stopped. y is held
    // at 0, and z passes through as 3.
    EXPECT_EQ(MathUtils::Bound2D({5.f, -5.f, 3.f}, box, 0.f, 0.5f, 0.f, 0.f), (Vec3{1.5f, 0.f, 3.f}));
    // A lower limit above the upper one settles on the upper one instead of undefined behaviour.
    EXPECT_EQ(MathUtils::Bound2D({0.f, 0.f, 0.f}, box, 3.f, 0.f, 0.f, 0.f).x, 1.f);
    for (int i = 0; i < 20; ++i) {
        Vec3 p = MathUtils::RandomPointInBound2D(box);
        // Points are made in the plane, so z is 0 whatever the box.
        EXPECT_TRUE(box.Contains(p) && p.z == 0.f);
        Vec2 c = MathUtils::RandomInsideCircle({1.f, 1.f}, 0.5f, 2.f);
        float d = Vec2::Distance(c, {1.f, 1.f});
        // The distance from the centre must lie between the two radii, so this is a ring. The
        // small margin allows for float rounding.
        EXPECT_TRUE(d >= 0.5f - 1e-5f && d <= 2.f + 1e-5f) << d;
    }

    // Brackets and the blanks after the separators are accepted.
    WeightDistribution w("(1; 5; 0.5)");
    EXPECT_EQ(w.Min(), 1.f);
    EXPECT_EQ(w.Max(), 5.f);
    EXPECT_EQ(w.Weight(), 0.5f);
    WeightDistribution partly("(2;x;3)");
    // An unreadable part becomes 0 without an error, and the parts after it are still read.
    EXPECT_EQ(partly.Max(), 0.f);
    EXPECT_EQ(partly.Weight(), 3.f);
    EXPECT_EQ(log_->Count(LogType::Error), 0u);
    WeightDistribution shortText("(1;2)");
    // With two parts instead of three the text is refused as a whole: even the readable 1 is not
    // taken over, and an error is logged.
    EXPECT_EQ(shortText.Min(), 0.f);
    EXPECT_EQ(log_->Count(LogType::Error), 1u);

    auto circle = MathUtils::GetPositionsInCircle({0.f, 0.f, 2.f}, 2.f, 4);
    ASSERT_EQ(circle.size(), 4u);
    // Four points lie 90 degrees apart starting on the x axis, so the second one is at (0, 2).
    // Sine and cosine leave tiny remainders, hence the tolerance; z is copied from the centre.
    EXPECT_NEAR(circle[1].x, 0.f, 1e-5);
    EXPECT_NEAR(circle[1].y, 2.f, 1e-5);
    EXPECT_EQ(circle[1].z, 2.f);
    // A count of zero gives no points, and no angle has to be divided by it.
    EXPECT_TRUE(MathUtils::GetPositionsInCircle({}, 1.f, 0).empty());
}

TEST_F(ExtensionsTest, LayersOfObjectsAndMasks) {
    using Rook::LayerMaskExtension;
    using Rook::SceneObjectExtension;
    auto root = GameObject::Create("root");
    auto child = GameObject::Create("child", &root->transform());
    // An inactive child must receive the layer as well.
    child->SetActive(false);
    SceneObjectExtension::SetLayerRecursively(*root, "UI");
    EXPECT_EQ(child->layer(), 5);
    EXPECT_TRUE(SceneObjectExtension::CompareLayer(*child, "UI"));
    // An unknown name and the number 40, outside the 32 layers from 0 to 31, are both refused. The
    // child stays on 5, and each call logs one error.
    SceneObjectExtension::SetLayerRecursively(*root, "no such layer");
    SceneObjectExtension::SetLayerRecursively(*root, 40);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(log_->Count(LogType::Error), 2u);

    EXPECT_EQ(LayerMaskExtension::AddLayer(0, 33), 2);  // modulo 32
    // Bit 31 is the sign bit of an int, so the mask comes out as INT_MIN.
    EXPECT_EQ(LayerMaskExtension::AddLayer(0, 31), INT_MIN);
    // -1 has all bits set; clearing bit 0 leaves -2.
    EXPECT_EQ(LayerMaskExtension::RemoveLayer(-1, 0), -2);
    // The child is on layer 5, so the mask with bit 5 holds it, and the mask 1, which is layer 0
    // alone, does not.
    EXPECT_TRUE(LayerMaskExtension::Contains(1 << 5, *child));
    EXPECT_FALSE(LayerMaskExtension::Contains(1, *child));
}

// ---- Bounds of renderers ----

TEST_F(ExtensionsTest, CombinedBoundsEncloseEveryActiveRendererBelow) {
    // Sets the position in world space after parenting, so the expected bounds can be worked out
    // from the numbers given here.
    auto quad = [](const char* name, Transform* parent, Vec3 at, Vec2 size) {
        auto go = GameObject::Create(name, parent);
        go->transform().SetPosition(at);
        auto mesh = go->AddComponent<MeshRenderer>();
        mesh->SetQuad(size);
        return mesh;
    };
    auto root = quad("root", nullptr, {0, 0, 0}, {2, 2});
    quad("right", &root->transform(), {4, 0, 0}, {2, 2});
    auto hidden = quad("hidden", &root->transform(), {-10, 0, 0}, {2, 2});
    // An inactive object and a disabled renderer are two separate reasons to be left out. Both are
    // placed far away, so counting either would clearly stretch the result.
    hidden->gameObject().SetActive(false);
    auto off = quad("off", &root->transform(), {0, 10, 0}, {2, 2});
    off->SetEnabled(false);
    const Bounds b = TransformExtension::CombineBounds(root->transform());
    EXPECT_EQ(b.min(), (Vec3{-1, -1, 0}));
    // The root covers x from -1 to 1 and the right quad, centred at 4 with width 2, from 3 to 5.
    // Together they reach from -1 to 5, and the flat quads have no depth.
    EXPECT_EQ(b.max(), (Vec3{5, 1, 0}));
    EXPECT_EQ(log_->Count(LogType::Error), 0u);

    auto empty = GameObject::Create("empty");
    empty->transform().SetPosition({3, 3, 0});
    // With no renderer to measure, the bounds fall back to the object's own position and an error
    // is logged.
    EXPECT_EQ(TransformExtension::CombineBounds(empty->transform()).center, (Vec3{3, 3, 0}));
    EXPECT_EQ(log_->Count(LogType::Error), 1u);
}

// ---- Dates ----

TEST_F(ExtensionsTest, DatesWeeksAndReadableSpans) {
    using namespace std::chrono;
    using Rook::DateTimeExtension;
    const sys_days wednesday = year{2026} / December / 30;
    const auto at1500 = wednesday + hours{15} + minutes{4} + seconds{5};
    // The offset is only written behind the time, and the clock is not shifted by it: 15:04:05
    // appears in both lines. 90 minutes becomes +01:30.
    EXPECT_EQ(DateTimeExtension::ToISO8601(at1500, minutes{90}), "2026-12-30 15:04:05+01:30");
    EXPECT_EQ(DateTimeExtension::ToISO8601(at1500, minutes{-300}), "2026-12-30 15:04:05-05:00");
    EXPECT_EQ(DateTimeExtension::StartOfWeek(at1500, Monday), sys_days{year{2026} / December / 28});
    // Late on the starting day itself the answer is that same day at midnight, not the week
    // before.
    EXPECT_EQ(DateTimeExtension::StartOfWeek(sys_days{year{2026} / December / 28} + hours{23}, Monday),
              sys_days{year{2026} / December / 28});
    // Counted from Thursday, a Wednesday is the last day of the week, so the start is six days
    // back: 30 - 6 = 24.
    EXPECT_EQ(DateTimeExtension::StartOfWeek(at1500, Thursday), sys_days{year{2026} / December / 24});
    // 1970-01-01 00:00 UTC is 621355968000000000 ticks after year 1; bit 62 marks UTC.
    EXPECT_EQ(DateTimeExtension::ToUniversalBinaryString(sys_days{year{1970} / January / 1} + hours{2},
                                                         minutes{120}),
              std::to_string(621355968000000000LL + (1LL << 62)));

    // Units that are zero are left out, here the minutes, and each unit written is followed by a
    // blank, the last one too.
    EXPECT_EQ(DateTimeExtension::ToReadableString(days{1} + hours{2} + seconds{5}), "1d 2h 5s ");
    EXPECT_EQ(DateTimeExtension::ToReadableString(seconds{0}), "0 seconds");
    // The sign is dropped: minus 90 seconds reads as 1 minute and 30 seconds.
    EXPECT_EQ(DateTimeExtension::ToReadableString(-seconds{90}), "1m 30s ");
    // Parts of a second are cut off, not rounded, so 999 ms reads like an empty span.
    EXPECT_EQ(DateTimeExtension::ToReadableString(milliseconds{999}), "0 seconds");
}

// ---- Small types ----

class Recurring : public Behaviour {
    // The second argument is the namespace, which makes the reflected name Tests.Recurring, as the
    // message checked below spells it.
    TB_REFLECT(Recurring, "Tests", Behaviour) {}
};
// Serves only as the wrong type argument for the check; no object carries it.
class Other : public Behaviour {
    TB_REFLECT(Other, "Tests", Behaviour) {}
};

TEST_F(ExtensionsTest, SceneReferencesLabelsAndTheSelfTypeCheck) {
    Rook::SceneReference scene;
    // A new reference points at no scene. Since 0 is a valid build index, the empty state must be
    // some other value.
    EXPECT_FALSE(scene.isInBuild());
    scene.SetBuildIndex(0);
    EXPECT_TRUE(scene.isInBuild());
    auto label = GameObject::Create("labelled")->AddComponent<Rook::NamedComponent>();
    EXPECT_EQ(label->scriptNameColor, Color::green());

    auto own = GameObject::Create("own")->AddComponent<Recurring>();
    EXPECT_NO_THROW(Rook::CRTPChecker::Check<Recurring>(*own));
    // Caught by hand because the message is compared as well. ADD_FAILURE makes the test fail if
    // the check returns without throwing.
    try {
        Rook::CRTPChecker::Check<Other>(*own);
        ADD_FAILURE() << "no failure";
    } catch (const Rook::ApplicationException& e) {
        EXPECT_STREQ(e.what(), "Type Tests.Recurring must recur itself but recurred Tests.Other");
    }
}

}  // namespace
