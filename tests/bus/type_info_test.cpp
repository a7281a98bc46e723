// Type names as the buses print them: a described class by its reflection names, any other type
// by the compiler's spelling with namespaces joined with ".", template arguments kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus/TypeInfo.h"
#include "engine/reflect/Describe.h"

namespace bus_type_test {
struct Plain {};
struct Outer {
    struct Inner {};
};
template <typename A, typename B>
struct Pair {};
namespace deeper {
struct Thing {};
}  // namespace deeper
// Described under a namespace of its own, unlike its C++ one.
struct Jumped {
    int height = 0;
    TB_RECORD(Jumped, "Game.Moves") { type.Field("height", &Jumped::height); }
};
struct Unnamespaced {
    TB_RECORD(Unnamespaced, "") {}
};
}  // namespace bus_type_test

struct GlobalType {};

namespace {

using Tavrin::Internal::TypeInfo;

struct NameCase {
    const TypeInfo& type;
    std::string fullName;
    std::string name;
};

TEST(BusTypeInfo, NamesAreNamespaceQualifiedWithDots) {
    const std::vector<NameCase> cases = {
        {TypeInfo::Of<bus_type_test::Plain>(), "bus_type_test.Plain", "Plain"},
        {TypeInfo::Of<bus_type_test::Outer::Inner>(), "bus_type_test.Outer.Inner", "Inner"},
        {TypeInfo::Of<bus_type_test::deeper::Thing>(), "bus_type_test.deeper.Thing", "Thing"},
        {TypeInfo::Of<bus_type_test::Pair<bus_type_test::Plain, bus_type_test::deeper::Thing>>(),
         "bus_type_test.Pair<bus_type_test.Plain, bus_type_test.deeper.Thing>",
         "Pair<bus_type_test.Plain, bus_type_test.deeper.Thing>"},
        {TypeInfo::Of<GlobalType>(), "GlobalType", "GlobalType"},
        {TypeInfo::Of<int>(), "int", "int"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type.FullName(), c.fullName);
        EXPECT_EQ(c.type.Name(), c.name);
    }
}

TEST(BusTypeInfo, ADescribedClassIsNamedByItsDescription) {
    const std::vector<NameCase> cases = {
        {TypeInfo::Of<bus_type_test::Jumped>(), "Game.Moves.Jumped", "Jumped"},
        {TypeInfo::Of<bus_type_test::Unnamespaced>(), "Unnamespaced", "Unnamespaced"},
        // A template is not described: the compiler spells it, arguments included.
        {TypeInfo::Of<bus_type_test::Pair<bus_type_test::Jumped, int>>(),
         "bus_type_test.Pair<bus_type_test.Jumped, int>", "Pair<bus_type_test.Jumped, int>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type.FullName(), c.fullName);
        EXPECT_EQ(c.type.Name(), c.name);
    }
}

TEST(BusTypeInfo, ReadsBothCompilersSignatures) {
    EXPECT_EQ(TypeInfo::FullNameFromSignature(
                  "const char* Tavrin::Internal::PrettyTypeSignature() [with T = a::B<c::D>]"),
              "a.B<c.D>");
    EXPECT_EQ(TypeInfo::FullNameFromSignature(
                  "const char *Tavrin::Internal::PrettyTypeSignature() [T = a::B]"),
              "a.B");
}

}  // namespace
