// Class descriptions: names, bases, factories, fields in declaration order, accessors, methods,
// enum tables, and values that do not fit a field.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using reflect::Registry;
using reflect::TypeOf;
using reflect::Value;

namespace reflect_test {

// The values leave a gap on purpose: 2 fits the underlying byte but belongs to neither name, which
// is what the refusal and NameOf(2) checks below rely on. Renumbering the enumerators breaks those
// tests.
enum class Speed : std::uint8_t { Slow = 1, Fast = 4 };
TB_ENUM(Speed, Slow, Fast);

// Carries one member for each kind of value a description has to handle: narrow signed and
// unsigned integers, a float, an enum, a reference and a value behind accessors. The integer types
// are narrow so that ordinary 64-bit inputs can fall outside their range.
class Gadget : public Behaviour {
  public:
    std::int8_t small = 0;
    std::uint16_t count = 0;
    float ratio = 0.f;
    Speed speed = Speed::Slow;
    Ref<GameObject> target;
    std::string said;
    // This counter and the text above are not described as fields, so they never show up in the
    // field list; the tests use them only to see whether a method really ran.
    int calls = 0;

    int volume() const { return volume_; }
    // Negative input becomes 0. That makes a write through the setter distinguishable from a
    // direct write to the member: setting -3 must read back as 0, not -3.
    void SetVolume(int v) { volume_ = v < 0 ? 0 : v; }
    void Ping() { ++calls; }
    void Say(const std::string& text) { said = text; }
    void Scale(float f) { ratio *= f; }

  private:
    int volume_ = 5;

    // The order of these calls is the order in which the field list is expected, and the property
    // takes its place among the plain fields. Moving a line here means changing the expected list
    // in the first test.
    TB_REFLECT(Gadget, "Tests.Reflect", Behaviour) {
        type.Field("small", &Gadget::small)
            .Field("count", &Gadget::count)
            .Field("ratio", &Gadget::ratio)
            .Field("speed", &Gadget::speed)
            .Field("target", &Gadget::target)
            .Property("volume", &Gadget::volume, &Gadget::SetVolume)
            .Method("Ping", &Gadget::Ping)
            .Method("Say", &Gadget::Say)
            .Method("Scale", &Gadget::Scale);
    }
};

// Adds a single field of its own, enough to show that inherited fields come first and that the
// description of a derived class reaches members declared in its base.
class BigGadget : public Gadget {
  public:
    bool shiny = false;
    TB_REFLECT(BigGadget, "Tests.Reflect", Gadget) { type.Field("shiny", &BigGadget::shiny); }
};

namespace a {
// Has the same short name as the record in the next namespace but a different registered
// namespace, so the two clash only when looked up by short name.
struct Shared {
    int x = 0;
    TB_RECORD(Shared, "Tests.A") { type.Field("x", &Shared::x); }
};
}  // namespace a
namespace b {
struct Shared {
    int y = 0;
    TB_RECORD(Shared, "Tests.B") { type.Field("y", &Shared::y); }
};
}  // namespace b

}  // namespace reflect_test

namespace {

using reflect_test::BigGadget;
using reflect_test::Gadget;
using reflect_test::Speed;

// Returns the names in the order the description yields them, so comparing the result with a
// vector checks order as well as content.
std::vector<std::string> FieldNames(const reflect::TypeInfo& t) {
    std::vector<std::string> out;
    for (const auto& f : t.fields())
        out.push_back(f.name());
    return out;
}

TEST(ReflectTypeTest, ClassesAreFoundByShortAndFullNameWithTheirBase) {
    const auto* big = Registry::Find("Tests.Reflect.BigGadget");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big, &TypeOf<BigGadget>());
    EXPECT_EQ(Registry::Find("BigGadget"), big);
    EXPECT_EQ(big->name(), "BigGadget");
    EXPECT_EQ(big->nameSpace(), "Tests.Reflect");
    EXPECT_EQ(big->base(), &TypeOf<Gadget>());
    EXPECT_TRUE(big->IsA(TypeOf<Behaviour>()));
    EXPECT_FALSE(TypeOf<Gadget>().IsA(*big));
    EXPECT_EQ(TypeOf<GameObject>().fullName(), "engine.GameObject");

    // Base fields first, then the class's own, in the order described.
    EXPECT_EQ(FieldNames(*big), (std::vector<std::string>{"small", "count", "ratio", "speed",
                                                          "target", "volume", "shiny"}));
    // Two classes with one short name: only their full names find them.
    EXPECT_EQ(Registry::Find("Shared"), nullptr);
    // Find gives null both for a name shared by two classes and for one that is not registered;
    // this query is what tells the two cases apart.
    EXPECT_TRUE(Registry::IsAmbiguous("Shared"));
    EXPECT_EQ(Registry::Find("Tests.A.Shared"), &TypeOf<reflect_test::a::Shared>());
    EXPECT_EQ(Registry::Find("Tests.B.Shared"), &TypeOf<reflect_test::b::Shared>());
    EXPECT_EQ(Registry::Find("NoSuchClass"), nullptr);
}

TEST(ReflectTypeTest, FactoriesMakeTheDescribedClassAndObjectsKnowTheirDescription) {
    auto made = TypeOf<BigGadget>().CreateObject();
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<BigGadget*>(made.get()), nullptr);
    // The lookup starts from the object itself and must end at its own class, not at a base such
    // as Gadget or Behaviour.
    EXPECT_EQ(Registry::Of(*made), &TypeOf<BigGadget>());
    EXPECT_FALSE(TypeOf<GameObject>().CanCreate());  // made only through GameObject::Create

    // Fields of a base class work on the derived object.
    BigGadget g;
    const auto* ratio = TypeOf<BigGadget>().FindField("ratio");
    ASSERT_NE(ratio, nullptr);
    // The field is declared in Gadget but found through BigGadget, so the object pointer is first
    // converted by that type's FromObject. The value is a double, and 2.5 narrows to float without
    // loss.
    EXPECT_TRUE(ratio->Set(TypeOf<BigGadget>().FromObject(&g), Value(2.5)));
    EXPECT_FLOAT_EQ(g.ratio, 2.5f);
    EXPECT_EQ(TypeOf<BigGadget>().FindFieldIgnoreCase("SHINY")->name(), "shiny");
}

TEST(ReflectTypeTest, PropertiesGoThroughTheirAccessors) {
    Gadget g;
    const auto* volume = TypeOf<Gadget>().FindField("volume");
    ASSERT_NE(volume, nullptr);
    // The accessor returns int, yet the value is read as a 64-bit integer: that is the form in
    // which a Value carries it.
    EXPECT_EQ(*volume->Get(&g).As<std::int64_t>(), 5);
    // True means the value fitted the property's type and was handed to the setter, not that it
    // was stored as given.
    EXPECT_TRUE(volume->Set(&g, Value(std::int64_t{-3})));
    EXPECT_EQ(g.volume(), 0);  // the setter's own rule applied
}

struct Misfit {
    const char* field;
    Value value;
};

class ReflectMisfitTest : public ::testing::TestWithParam<Misfit> {};

// The starting values all differ from the member defaults, so a refused Set that reset its field
// would be noticed. Each case writes one field, but all four are compared, which also catches a
// write that lands on a neighbour.
TEST_P(ReflectMisfitTest, IsRefusedAndTheFieldKeepsItsValue) {
    Gadget g;
    g.small = 1;
    g.count = 2;
    g.ratio = 3.f;
    g.speed = Speed::Fast;
    const auto* f = TypeOf<Gadget>().FindField(GetParam().field);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Set(&g, GetParam().value));
    EXPECT_EQ(g.small, 1);
    EXPECT_EQ(g.count, 2);
    EXPECT_EQ(g.ratio, 3.f);
    EXPECT_EQ(g.speed, Speed::Fast);
}

// Range cases sit outside the member's type: 300 is above 127, 70000 above 65535, and 1e300 beyond
// the largest float, about 3.4e38. The rest have the wrong kind: Set does not parse text, even "1"
// or a correct enumerator name, and does not take a boolean as a number.
INSTANTIATE_TEST_SUITE_P(
    Reflect, ReflectMisfitTest,
    ::testing::Values(Misfit{"small", Value(std::int64_t{300})},
                      Misfit{"small", Value(std::string("1"))},
                      Misfit{"count", Value(std::int64_t{-1})},
                      Misfit{"count", Value(std::uint64_t{70000})}, Misfit{"ratio", Value(1e300)},
                      Misfit{"ratio", Value(true)},
                      Misfit{"speed", Value(std::int64_t{2})},  // not a named value
                      Misfit{"speed", Value(std::string("Fast"))}));

class ReflectObjectTest : public trickbox::testing::EngineTest {};

TEST_F(ReflectObjectTest, ReferencesAcceptOnlyObjectsOfTheirTargetClass) {
    auto go = GameObject::Create("Go");
    auto gadget = go->AddComponent<Gadget>();
    const auto* target = TypeOf<Gadget>().FindField("target");
    EXPECT_TRUE(target->Set(gadget.get(), Value(Ref<Object>(go.get()))));
    EXPECT_EQ(gadget->target, go);
    // A component is an Object too, so the Value itself is well formed; it is refused because the
    // field's target is GameObject, and the earlier reference stays in place.
    EXPECT_FALSE(target->Set(gadget.get(), Value(Ref<Object>(gadget.get()))));
    EXPECT_EQ(gadget->target, go);
    // An empty Value is accepted by a reference field and clears it, unlike the misfits above,
    // which leave the field alone.
    EXPECT_TRUE(target->Set(gadget.get(), Value()));
    EXPECT_FALSE(gadget->target);
    EXPECT_TRUE(target->type().accepts(go.get()));
    EXPECT_EQ(target->type().Name(), "reference to GameObject");
}

// The effects are checked together at the end, after the refused call as well: one Ping gives 1,
// the text is still "hi", and the ratio is 2 * 1.5 = 3.
TEST_F(ReflectObjectTest, MethodsAreCalledWithTheirOneConstantArgument) {
    auto go = GameObject::Create("Go");
    auto g = go->AddComponent<Gadget>();
    const auto& type = TypeOf<Gadget>();
    g->ratio = 2.f;
    EXPECT_TRUE(type.FindMethod("Ping")->Invoke(g.get(), {}));
    EXPECT_TRUE(type.FindMethod("Say")->Invoke(g.get(), std::string("hi")));
    EXPECT_TRUE(type.FindMethod("Scale")->Invoke(g.get(), 1.5f));
    EXPECT_FALSE(type.FindMethod("Say")->Invoke(g.get(), 3));            // wrong kind: not called
    EXPECT_TRUE(type.FindMethod("SetEnabled")->Invoke(g.get(), false));  // inherited
    EXPECT_EQ(g->calls, 1);
    EXPECT_EQ(g->said, "hi");
    EXPECT_FLOAT_EQ(g->ratio, 3.f);
    EXPECT_FALSE(g->enabled());
    EXPECT_EQ(type.FindMethod("Say")->argument(), reflect::ArgKind::String);
    EXPECT_EQ(type.FindMethod("Nope"), nullptr);
}

struct TextCase {
    const char* field;
    const char* text;
    const char* back;  // ToText of the value read; none: the text does not convert
};

class ReflectTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReflectTextTest, ReadsAndWritesInvariantText) {
    const auto* f = TypeOf<Gadget>().FindField(GetParam().field);
    auto v = reflect::FromText(GetParam().text, f->type(), true);
    // A null expectation means the text must be refused. The early return also keeps the code
    // below from dereferencing an empty result.
    if (GetParam().back == nullptr) {
        EXPECT_FALSE(v.has_value());
        return;
    }
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(reflect::ToText(*v, f->type()), GetParam().back);
}

// Spaces and a plus sign are accepted but not written back: " +7 " becomes "7". 128 is one past
// the largest 8-bit signed value, 1.5 is refused rather than rounded, and 1e39 is too large for a
// float. "fast" matches without regard to case and returns in its declared spelling.
INSTANTIATE_TEST_SUITE_P(
    Reflect, ReflectTextTest,
    ::testing::Values(TextCase{"small", " +7 ", "7"}, TextCase{"small", "-128", "-128"},
                      TextCase{"small", "128", nullptr}, TextCase{"small", "1.5", nullptr},
                      TextCase{"count", "-1", nullptr}, TextCase{"count", "65535", "65535"},
                      TextCase{"ratio", "1.5E-05", "1.5E-05"}, TextCase{"ratio", "0.1", "0.1"},
                      TextCase{"ratio", "1e39", nullptr}, TextCase{"ratio", "abc", nullptr},
                      TextCase{"speed", "fast", "Fast"}, TextCase{"speed", "Medium", nullptr}));

TEST(ReflectEnumTest, TablesKeepTheExactNamesAndValues) {
    const auto& info = *reflect::ValueTraits<Speed>::Desc().enumInfo;
    EXPECT_EQ(info.typeName(), "Speed");
    // This has to be an ASSERT, since the next lines index the second entry.
    ASSERT_EQ(info.entries().size(), 2u);
    EXPECT_EQ(info.entries()[1].name, "Fast");
    EXPECT_EQ(info.entries()[1].value, 4);
    EXPECT_EQ(*info.NameOf(1), "Slow");
    EXPECT_EQ(info.NameOf(2), nullptr);
    // Matching is exact by default; passing true ignores letter case. A miss is an empty optional
    // here, while NameOf reports one with a null pointer.
    EXPECT_EQ(info.ValueOf("fast"), std::nullopt);
    EXPECT_EQ(info.ValueOf("fast", true), 4);
}

}  // namespace
