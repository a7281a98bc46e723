// The JSON reader: the value tree, object order and lookup, and errors for malformed text.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace {

using engine::JsonArray;
using engine::JsonObject;
using engine::JsonParseError;
using engine::JsonType;
using engine::JsonValue;
using engine::ParseJson;

// Checks the JSON reader from text to result: a JsonValue tree, views into a document, or
// nlohmann's DOM, and for malformed text a JsonParseError with source, line and column. Two
// parameterized suites hold single values and single errors; plain tests cover object lookup, the
// end of a document, nesting and number types. The later tests set the readers against each other:
// Outcome() turns a read into comparable text, ReadInPlace() rebuilds a tree through views alone,
// and ExpectReadersAgree() wants the same value or the same message from each. The DOM reader is
// the one exception, since it also reads nesting past the tree's limit.
struct ValueCase {
    const char* name;
    std::string text;
    JsonValue expected;
};

class JsonValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(JsonValues, ReadAsTheSmallValueType) {
    const auto& c = GetParam();
    JsonValue v = ParseJson(c.text);
    // Checked apart from equality, so a failure tells a wrong kind, such as an integer for 3.0,
    // from a wrong value.
    EXPECT_EQ(v.type(), c.expected.type()) << c.text;
    EXPECT_TRUE(v == c.expected) << c.text << " read as " << engine::ToJsonText(v);
}

// The integers row ends on both limits of std::int64_t, which must still be integers. In the
// escapes row the surrogate pair has to join into one character of four UTF-8 bytes, while the
// single escape before it becomes two bytes.
INSTANTIATE_TEST_SUITE_P(
    Reader, JsonValues,
    ::testing::Values(
        ValueCase{"null", "null", JsonValue(nullptr)},
        ValueCase{"bools", " [true,false] ", JsonValue(JsonArray{true, false})},
        ValueCase{"integers", "[0, -7, 9223372036854775807, -9223372036854775808]",
                  JsonValue(JsonArray{0, -7, std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()})},
        // Past the signed range an integer becomes a decimal rather than wrapping.
        ValueCase{"integer past int64", "18446744073709551615", JsonValue(18446744073709551615.0)},
        ValueCase{"decimals", "[1.5, -0.25, 1e3, 2E-2]",
                  JsonValue(JsonArray{1.5, -0.25, 1000.0, 0.02})},
        ValueCase{"integral decimal stays decimal", "3.0", JsonValue(3.0)},
        ValueCase{"string escapes", R"("a\"b\\c\n\u00e9\ud83d\ude00")",
                  JsonValue("a\"b\\c\n\xC3\xA9\xF0\x9F\x98\x80")},
        ValueCase{"empty containers", R"({"a":[],"b":{}})",
                  JsonValue(JsonObject{{"a", JsonArray{}}, {"b", JsonObject{}}})},
        ValueCase{
            "nested", R"({"rows":[{"id":1,"name":"x","tags":["a",null]}]})",
            JsonValue(JsonObject{
                {"rows", JsonArray{JsonObject{
                             {"id", 1}, {"name", "x"}, {"tags", JsonArray{"a", nullptr}}}}}})},
        ValueCase{"byte-order mark skipped", "\xEF\xBB\xBF[1]", JsonValue(JsonArray{1})}),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores in a parameter name, so
        // "byte-order mark skipped" becomes "byte_order_mark_skipped".
        std::string n = info.param.name;
        for (char& ch : n)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(JsonObjects, KeepDocumentOrderAndTheLastValueOfARepeatedKey) {
    JsonValue v = ParseJson(R"({"zeta":1,"alpha":2,"mid":3,"alpha":4})");
    const JsonObject* o = v.AsObject();
    ASSERT_NE(o, nullptr);
    std::vector<std::string> keys;
    for (const auto& [k, value] : *o)
        keys.push_back(k);
    // The second alpha overwrites the value but does not move the member: it stays between zeta
    // and mid.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    ASSERT_NE(o->Find("alpha"), nullptr);
    EXPECT_EQ(*o->Find("alpha")->AsInteger(), 4);
    EXPECT_EQ(o->Find("missing"), nullptr);
    EXPECT_EQ(v.Find("mid")->AsInteger() != nullptr, true);
    // Lookup on a value that is no object gives null, so a caller need not test the kind first.
    EXPECT_EQ(JsonValue(1).Find("mid"), nullptr);
}

TEST(JsonObjects, LookupStaysRightOnceTheObjectIsLarge) {
    // Large objects are found through an index; replacing, adding and copying must keep it true.
    JsonObject o;
    for (int i = 0; i < 40; ++i)
        o.Set("k" + std::to_string(i), i);
    // Replaces the value where it stands: the size stays 40 and the member keeps position 3. It is
    // a string from here on, which is why the integer loop below skips it.
    o.Set("k3", "three");
    JsonObject copy = o;
    // Adds to the copy alone. If the two objects shared their members or index, o would find
    // "extra" as well.
    copy.Set("extra", true);
    JsonObject moved = std::move(copy);
    EXPECT_EQ(o.size(), 40u);
    EXPECT_EQ(*o.Find("k3")->AsString(), "three");
    EXPECT_EQ(o.Find("extra"), nullptr);
    // The move has to bring the lookup along with the members: 40 copied ones plus "extra".
    ASSERT_EQ(moved.size(), 41u);
    for (int i = 0; i < 40; ++i) {
        if (i == 3)
            continue;
        ASSERT_NE(moved.Find("k" + std::to_string(i)), nullptr) << i;
        EXPECT_EQ(*moved.Find("k" + std::to_string(i))->AsInteger(), i);
    }
    EXPECT_EQ(moved.members()[3].first, "k3");
    EXPECT_EQ(moved.members().back().first, "extra");
}

// The parameterized tests of the same name run as Reader/JsonValues, so this plain test forms a
// suite of its own.
TEST(JsonValues, NumbersConvertToDoubleAndNothingElseDoes) {
    double d = 0;
    EXPECT_TRUE(JsonValue(7).ToDouble(d));
    EXPECT_EQ(d, 7.0);
    EXPECT_TRUE(JsonValue(0.5).ToDouble(d));
    EXPECT_EQ(d, 0.5);
    EXPECT_FALSE(JsonValue("7").ToDouble(d));
    EXPECT_FALSE(JsonValue(true).ToDouble(d));
    EXPECT_EQ(JsonValue(7).AsDecimal(), nullptr);
    EXPECT_EQ(JsonValue(0.5).AsInteger(), nullptr);
}

struct BadCase {
    const char* name;
    std::string text;
    std::size_t line;
    // Where the reader gives up, which depends on the error. Input that ends early points one past
    // the last byte, so [1,2 gives 5; a bad literal points at the byte that broke it, so [tru]
    // gives 5 as well; a number that overflows points at its first digit, so [1e400] gives 2.
    std::size_t column;
    const char* problem;   // part of problem()
    const char* expected;  // part of expected(); "" when none is given
};

class JsonMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonMalformed, IsAnErrorWithSourcePositionAndExpectation) {
    const auto& c = GetParam();
    try {
        ParseJson(c.text, "levels.json");
        FAIL() << "parsed: " << c.text;
    } catch (const JsonParseError& e) {
        EXPECT_EQ(e.source(), "levels.json");
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_EQ(e.column(), c.column) << e.what();
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        std::string prefix =
            "levels.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ";
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
        // Messages are printable: raw bytes of the input are escaped.
        for (char ch : std::string(e.what()))
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 &&
                        static_cast<unsigned char>(ch) < 0x7f)
                << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, JsonMalformed,
    ::testing::Values(
        BadCase{"empty", "", 1, 1, "unexpected end of input", "'[', '{', or a literal"},
        BadCase{"blank", "  \n ", 2, 2, "unexpected end of input", "literal"},
        BadCase{"trailing comma in array", "[1,}", 1, 4, "unexpected '}'", "literal"},
        BadCase{"missing colon", "{\"a\" 1}", 1, 6, "unexpected number", "':'"},
        BadCase{"trailing comma in object", "{\"a\":1,}", 1, 8, "unexpected '}'", "string literal"},
        BadCase{"unclosed array", "[1,2", 1, 5, "unexpected end of input", "']'"},
        BadCase{"second line", "{\n  \"a\": [1, 2,, 3]\n}", 2, 14, "unexpected ','", "literal"},
        BadCase{"bad literal", "[tru]", 1, 5, "invalid literal", ""},
        BadCase{"text after the value", "[1] x", 1, 5, "invalid literal", "end of input"},
        BadCase{"ill-formed UTF-8", "\"ab\xFF\"", 1, 4, "ill-formed UTF-8", ""},
        BadCase{"number overflow", "[1e400]", 1, 2, "number overflow", ""},
        BadCase{"control character in string", "\"a\x01\"", 1, 3, "control character", ""},
        BadCase{"NUL after the document", std::string("123\0", 4), 1, 4, "NUL byte", ""},
        BadCase{"NUL after blanks", std::string("{\"a\":1}\n \0", 10), 2, 2, "NUL byte", ""},
        BadCase{"NUL inside an array", std::string("[1,\0 2]", 7), 1, 4, "NUL byte", ""}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Case names must still differ after this: two that differ only in punctuation would
        // become the same name, and googletest refuses duplicates.
        for (char& ch : n)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// A document is exactly the text it is given: what follows the value (a NUL byte, a second
// value, stray bytes) is refused, and bytes past the end of the text are never looked at.
TEST(JsonDocuments, EndWhereTheirTextEnds) {
    struct Trailing {
        // A std::string rather than a pointer, since some of the texts contain NUL bytes.
        std::string text;
        // A bracket is reported where it stands, but a whole string literal at its closing quote:
        // the second string of "a" "b" starts at column 5 and is reported at 7.
        std::size_t column;
        const char* problem;
    };
    const Trailing refused[] = {
        {std::string("{\"a\":1}\0", 8), 8, "NUL byte"},
        {std::string("[1]\0\0\0\0", 7), 4, "NUL byte"},
        {"{}{}", 3, "unexpected '{'"},
        {"[1] [2]", 5, "unexpected '['"},
        {"\"a\" \"b\"", 7, "unexpected string literal"},
        {"{} garbage", 4, "invalid literal"},
        {"true\x01", 5, "invalid literal"},
        {"1 2", 3, "unexpected number"},
    };
    // The unary plus turns the lambda into a plain function pointer. The braced list in the loop
    // below needs one common type for its three readers, and a bare lambda would have a type of
    // its own.
    const auto byDom = +[](std::string_view text, std::string_view source) {
        return engine::FromNlohmann(engine::ParseJsonDom(text, source));
    };
    for (const auto& c : refused) {
        for (auto read : {&ParseJson, &engine::detail::ParseJsonWithLibrary, byDom}) {
            try {
                // Default arguments are lost through a function pointer, so the source name has to
                // be passed here.
                read(c.text, "doc.json");
                // ADD_FAILURE lets the remaining readers and texts run, where FAIL would leave the
                // test at once.
                ADD_FAILURE() << "read: " << ::testing::PrintToString(c.text);
            } catch (const JsonParseError& e) {
                EXPECT_EQ(e.line(), 1u) << e.what();
                EXPECT_EQ(e.column(), c.column) << e.what();
                EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
            }
        }
    }
    // The text is a view into a larger buffer whose rest is garbage: only the view is read.
    const std::string buffer = std::string("{\"id\":[1,2]}\0]]}garbage", 22);
    // The first 12 bytes are the complete object; the 13th is a NUL. The cut at 10 bytes further
    // down ends after the 2, with the missing brackets right behind it in the buffer, so a reader
    // that ran past its view would finish the value instead of throwing.
    const std::string_view document = std::string_view(buffer).substr(0, 12);
    const JsonValue expected(JsonObject{{"id", JsonArray{1, 2}}});
    EXPECT_TRUE(ParseJson(document) == expected);
    EXPECT_TRUE(engine::detail::ParseJsonWithLibrary(document) == expected);
    EXPECT_EQ(engine::ParseJsonDom(document), nlohmann::json::parse(R"({"id":[1,2]})"));
    // A view cut inside the value is an unfinished document, not a read into the rest.
    EXPECT_THROW(ParseJson(std::string_view(buffer).substr(0, 10)), JsonParseError);
}

TEST(JsonNesting, IsRefusedPastTheLimitAtTheBracketThatGoesTooDeep) {
    const std::size_t limit = engine::kMaxJsonNesting;
    std::string ok = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_TRUE(ParseJson(ok).IsArray());

    std::string deep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    try {
        ParseJson(deep, "deep");
        FAIL();
    } catch (const JsonParseError& e) {
        EXPECT_EQ(e.line(), 1u);
        // The first bracket over the limit is the one reported: limit brackets are accepted, and
        // the next stands at column limit + 1.
        EXPECT_EQ(e.column(), limit + 1);
        EXPECT_NE(e.problem().find("nesting"), std::string::npos);
    }
    // Far deeper than any stack would take: still only an error.
    std::string hostile = "{\"a\":\"[{\"," + std::string(200000, '[');
    // The brackets inside the string value are not nesting. The long run after the comma stands
    // where a key is due, so the text is malformed as well as deep, and either reason must surface
    // as a JsonParseError.
    EXPECT_THROW(ParseJson(hostile), JsonParseError);
}

// Code on nlohmann's DOM tells unsigned integers from signed ones and from decimals: the DOM
// reader gives each number the type the library's parser gives it.
TEST(JsonDom, NumbersHaveTheLibrarysTypes) {
    // The library's parser makes non-negative integers unsigned and negative ones signed, and
    // falls back to a decimal once 64 bits are not enough: 18446744073709551615 is still unsigned,
    // 18446744073709551616 is not. JsonValue differs here, as it already turns to a decimal past
    // std::int64_t.
    for (const char* text : {"3", "0", "-3", "9223372036854775807", "9223372036854775808",
                             "-9223372036854775808", "18446744073709551615", "18446744073709551616",
                             "1.0", "1e2", "-0.0", "[2, -2, 2.5]"}) {
        const nlohmann::json dom = engine::ParseJsonDom(text);
        const nlohmann::json library = nlohmann::json::parse(text);
        // For the array row this picks the second element, -2, so a signed number inside a
        // container is checked too.
        const nlohmann::json& d = dom.is_array() ? dom[1] : dom;
        const nlohmann::json& l = library.is_array() ? library[1] : library;
        // The kinds need checks of their own because nlohmann compares numbers across kinds: 3 and
        // 3.0 are equal to it.
        EXPECT_EQ(d.is_number_unsigned(), l.is_number_unsigned()) << text;
        EXPECT_EQ(d.is_number_float(), l.is_number_float()) << text;
        EXPECT_EQ(dom, library) << text;
    }
    // Past the tree's nesting limit the DOM is read, as the library reads it.
    const std::size_t deep = engine::kMaxJsonNesting + 10;
    EXPECT_TRUE(engine::ParseJsonDom(std::string(deep, '[') + std::string(deep, ']')).is_array());
}

TEST(JsonText, RoundTripsThroughTheWriterAndNlohmann) {
    const std::string text = R"({"b":[1,2.5,"x\u0000y",true,null,{"c":{}}],"a":-3,"u":"\u00fc"})";
    JsonValue v = ParseJson(text);
    // The text holds an escaped NUL inside a string, so the writer has to escape it again for the
    // result to be read back. The second call does the same with indented output.
    EXPECT_TRUE(ParseJson(engine::ToJsonText(v)) == v);
    EXPECT_TRUE(ParseJson(engine::ToJsonText(v, 2)) == v);
    // Member order survives both ways.
    EXPECT_EQ(engine::ToJsonText(v).substr(0, 5), "{\"b\":");
    // ordered_json keeps the order of insertion. The plain json type sorts its keys, so the last
    // check below asks only for one member by name.
    nlohmann::ordered_json dom = engine::ToNlohmann(v);
    EXPECT_EQ(dom.begin().key(), "b");
    EXPECT_TRUE(engine::FromNlohmann(dom) == v);
    EXPECT_TRUE(engine::FromNlohmann(nlohmann::json::parse(text)).Find("a")->IsInteger());
}

// The reader has a fast path of its own (the SIMD parser) and leaves everything it does not read to
// the library: both must give the same tree, or the same error, for any text.
std::string Outcome(JsonValue (*read)(std::string_view, std::string_view), std::string_view text,
                    JsonValue& value) {
    try {
        // Assigned only once the read has returned. After an error the caller's value is still the
        // default, so two failed reads compare equal as values and their messages decide.
        value = read(text, "doc.json");
        // The leading word keeps results and errors apart, and since the writer keeps member
        // order, the text compares that order too.
        return "value " + engine::ToJsonText(value);
    } catch (const JsonParseError& e) {
        return std::string("error ") + e.what();
    }
}

// A document looked at in place, rebuilt through the view's accessors alone (a repeated key
// keeps its first place and takes its last value, as the tree has it).
JsonValue FromView(const engine::JsonView& v) {
    // Recurses once per nesting level; the depth is bounded because a document nested past the
    // tree's limit is refused before there is a view of it.
    switch (v.type()) {
        case JsonType::Null:
            return nullptr;
        case JsonType::Bool:
            return v.AsBool();
        case JsonType::Integer:
            return v.AsInteger();
        case JsonType::Decimal:
            return v.AsDecimal();
        case JsonType::String:
            // The view only refers to the characters, so they are copied for a tree that outlives
            // the document.
            return std::string(v.AsString());
        case JsonType::Array: {
            JsonArray items;
            for (const engine::JsonView item : v.Items())
                items.push_back(FromView(item));
            // The size a view reports has to match what iterating it yields. Objects have no such
            // check: {"a":1,"a":2} yields two members but leaves one in the tree.
            EXPECT_EQ(items.size(), v.size());
            return items;
        }
        case JsonType::Object: {
            JsonObject members;
            for (const auto& [key, member] : v.Members())
                members.Set(std::string(key), FromView(member));
            return members;
        }
    }
    // Reached only for a type outside the cases above, since each of them returns.
    return nullptr;
}

// Has the signature of ParseJson so that Outcome() can call either. Malformed text throws from the
// JsonDocument constructor, before any view is taken. The tree the view builds itself through
// ToValue() must equal the one rebuilt by hand.
JsonValue ReadInPlace(std::string_view text, std::string_view source) {
    const engine::JsonDocument document(text, source);
    JsonValue value = FromView(document.root());
    EXPECT_TRUE(document.root().ToValue() == value);
    return value;
}

// Runs one text through the tree reader, the library path, the in-place views and the DOM reader.
// The tree reader's outcome is the reference for the others, and each failure prints the text with
// its unprintable bytes escaped.
void ExpectReadersAgree(std::string_view text) {
    JsonValue fast;
    JsonValue library;
    JsonValue inPlace;
    const std::string a = Outcome(&ParseJson, text, fast);
    const std::string b = Outcome(&engine::detail::ParseJsonWithLibrary, text, library);
    EXPECT_EQ(a, b) << "text: " << ::testing::PrintToString(std::string(text));
    EXPECT_TRUE(fast == library) << "text: " << ::testing::PrintToString(std::string(text));
    EXPECT_EQ(Outcome(&ReadInPlace, text, inPlace), a)
        << "text: " << ::testing::PrintToString(std::string(text));
    EXPECT_TRUE(inPlace == fast) << "text: " << ::testing::PrintToString(std::string(text));
    // The DOM reader gives the library's own DOM of the text, or the same error; it reads
    // nesting past the tree's limit, as the library does.
    std::string d;
    try {
        const nlohmann::json dom = engine::ParseJsonDom(text, "doc.json");
        d = "value";
        // Should the library refuse a text that the DOM reader took, its exception is no
        // JsonParseError: it passes the handler below and fails the test.
        EXPECT_EQ(dom, nlohmann::json::parse(text.begin(), text.end()))
            << "text: " << ::testing::PrintToString(std::string(text));
    } catch (const JsonParseError& e) {
        d = std::string("error ") + e.what();
    }
    // A DOM means the tree reader must have succeeded too, unless it stopped at its nesting limit.
    // An error from the DOM reader must match the tree reader's message word for word.
    if (d == "value")
        EXPECT_TRUE(a.starts_with("value") || a.find("nesting deeper") != std::string::npos)
            << a;
    else
        EXPECT_EQ(d, a) << "text: " << ::testing::PrintToString(std::string(text));
}

TEST(JsonReaders, AgreeOnEdgesOfTheGrammar) {
    // The rows do not say whether they are valid, as only agreement counts; a new one needs no
    // expected result. The last one repeats k3 when nine members are already there, so the
    // replacement happens in a larger object.
    const char* const structure[] = {
        "",
        " ",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF{}",
        "\xEF\xBB{}",
        "\xEF{}",
        " \xEF\xBB\xBF{}",
        "{}",
        "[]",
        "[ ]",
        "{ }",
        "\t\r\n[]\n",
        "\v[]",
        "[1,]",
        "{,}",
        "[,1]",
        "{\"a\"}",
        "{1:2}",
        "{\"a\":}",
        "{\"a\" 1}",
        "[1 2]",
        "1 2",
        "[1]x",
        "[1] ",
        "{\"a\":1,\"a\":2}",
        "{\"a\" : [ 1 , 2 ] , \"b\" : { \"c\" : null } }",
        "{\"k0\":0,\"k1\":1,\"k2\":2,\"k3\":3,\"k4\":4,\"k5\":5,\"k6\":6,\"k7\":7,\"k8\":8,"
        "\"k3\":\"again\",\"k9\":9}"};
    // Besides the grammar, the rows sit on both sides of the limits of a double: 4.9e-324 is the
    // smallest value above zero and 2e-324 rounds to zero, while 1.7976931348623157e308 is the
    // largest finite one and the row after it is too large. The long integers do the same around
    // the signed and unsigned 64-bit limits.
    const char* const numbers[] = {"01",
                                   "-",
                                   "-0",
                                   "-0.0",
                                   "0.0",
                                   "1.",
                                   ".5",
                                   "1e",
                                   "1e+",
                                   "1E+2",
                                   "1e5",
                                   "1E-5",
                                   "0e0",
                                   "-0e-0",
                                   "[-]",
                                   "[+1]",
                                   "00",
                                   "1.5e3",
                                   "1e-400",
                                   "-1e-400",
                                   "1e400",
                                   "-1e400",
                                   "2.2250738585072014e-308",
                                   "4.9e-324",
                                   "2e-324",
                                   "1.7976931348623157e308",
                                   "1.7976931348623159e308",
                                   "0.30000000000000004",
                                   "123456789.123456789e-5",
                                   "9223372036854775807",
                                   "9223372036854775808",
                                   "-9223372036854775808",
                                   "-9223372036854775809",
                                   "18446744073709551615",
                                   "18446744073709551616",
                                   "123456789012345678901234567890",
                                   "-123456789012345678901234567890"};
    const char* const literals[] = {"true", "false", "null",    "tru", "truex",
                                    "nul",  "nulll", " null\n", "True"};
    // Covers surrogate halves alone, a high half followed by something else, and proper pairs in
    // either letter case. Among the raw bytes, C0 80 and E0 9F 80 are overlong forms, ED A0 80
    // would encode a surrogate, and F4 90 80 80 lies past the last Unicode code point.
    const char* const strings[] = {
        "\"\"", "\"abc", "\"\\u0041\"", "\"\\u00e9\\u20AC\"", "\"\\ud83d\"", "\"\\ud83d\\u0041\"",
        "\"\\ud83dx\"", "\"\\udc00\"", "\"\\ud83d\\ude00\"", "\"\\uD83D\\uDE00\"", "\"\\u00\"",
        "\"\\u00g0\"", "\"\\x\"", "\"\\", "\"\\u", "\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"", "\"a\tb\"",
        "\"a\nb\"",
        // UTF-8: the edges of each well-formed range and the first byte past them
        "\"\x7f\"", "\"\x80\"", "\"\xc0\x80\"", "\"\xc1\xbf\"", "\"\xc2\x80\"", "\"\xdf\xbf\"",
        "\"\xe0\x9f\x80\"", "\"\xe0\xa0\x80\"", "\"\xed\x9f\xbf\"", "\"\xed\xa0\x80\"",
        "\"\xef\xbf\xbf\"", "\"\xf0\x8f\xbf\xbf\"", "\"\xf0\x90\x80\x80\"", "\"\xf4\x8f\xbf\xbf\"",
        "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xe2\x82\""};
    std::vector<std::string> texts;
    for (const char* t : structure)
        texts.emplace_back(t);
    for (const char* t : numbers)
        texts.emplace_back(t);
    for (const char* t : literals)
        texts.emplace_back(t);
    for (const char* t : strings)
        texts.emplace_back(t);
    // NUL bytes inside and after a value, and nesting up to and past the limit.
    texts.emplace_back("\"a\0b\"", 5);
    texts.emplace_back("[1]\0", 4);
    const std::size_t limit = engine::kMaxJsonNesting;
    texts.push_back(std::string(limit, '[') + std::string(limit, ']'));
    texts.push_back(std::string(limit + 1, '[') + std::string(limit + 1, ']'));
    // Mixes both kinds of container: limit - 1 arrays, the object and the empty object inside it
    // make limit + 1 levels, one too many.
    texts.push_back(std::string(limit - 1, '[') + "{\"a\":{}}" + std::string(limit - 1, ']'));
    for (const auto& text : texts)
        ExpectReadersAgree(text);
}

TEST(JsonReaders, AgreeOnEveryCutAndOneByteChangeOfASheet) {
    const std::string sheet =
        "{\"Texts\": [{\"Id\": \"T_1\", \"English\": \"Tap it \\u00e9 \xC3\xA9\", \"n\": -12.5e3, "
        "\"b\": [true, false, null, 0]},\n {\"Id\": \"T_2\", \"x\": {}, \"y\": []}]}";
    // Quotes, a backslash, punctuation, parts of numbers, a control character and a byte that
    // UTF-8 never uses. Where one equals the byte already there, the unchanged sheet is simply
    // read again.
    const std::string replacements = "\"\\,:]}[{0-e. \x01\xFF";
    // Runs from the empty text to the whole sheet, both included, and so also cuts inside the
    // escape, the two-byte character, the number and the literals.
    for (std::size_t cut = 0; cut <= sheet.size(); ++cut)
        ExpectReadersAgree(std::string_view(sheet).substr(0, cut));
    for (std::size_t at = 0; at < sheet.size(); ++at) {
        std::string dropped = sheet;
        dropped.erase(at, 1);
        ExpectReadersAgree(dropped);
        for (char c : replacements) {
            std::string changed = sheet;
            changed[at] = c;
            ExpectReadersAgree(changed);
        }
    }
}

// Views look at the document where it stands: every one of them stays valid while the document
// lives, also across other documents read on the same thread meanwhile.
TEST(JsonDocuments, AreLookedAtInPlaceWhileOthersAreRead) {
    const engine::JsonDocument document(
        R"({"a": [1, "two", 3.5, true, null, 18446744073709551615], "b": {"c": "d"}, "a": 7})",
        "doc");
    // Everything below is about views into the document itself, so a fall-back to the library's
    // tree must end the test here.
    ASSERT_TRUE(document.inPlace());
    const engine::JsonView root = document.root();
    std::vector<std::string_view> keys;
    std::vector<engine::JsonView> values;
    for (const auto& [key, value] : root.Members()) {
        keys.push_back(key);
        values.push_back(value);
    }
    // Members as written, the repeated key twice.
    EXPECT_EQ(keys, (std::vector<std::string_view>{"a", "b", "a"}));
    std::vector<engine::JsonView> items;
    for (const engine::JsonView item : values[0].Items())
        items.push_back(item);
    ASSERT_EQ(items.size(), 6u);
    // Held as a view, not a copy, so the comparison after the other readings shows whether its
    // bytes were touched.
    const std::string_view two = items[1].AsString();

    // Readings meanwhile, of larger texts, on the same thread.
    std::string large = "[";
    for (int i = 0; i < 5000; ++i)
        large += "\"overwrite\",";
    // Closes the list with an element that has no comma after it, which makes 5000 + 1 = 5001
    // elements.
    large += "0]";
    // Three kinds of reading follow while the first document is alive. Were its views to point
    // into a buffer shared by the thread, the larger text would overwrite it.
    const engine::JsonDocument other(large);
    EXPECT_EQ(other.root().size(), 5001u);
    EXPECT_TRUE(ParseJson(large).IsArray());
    EXPECT_TRUE(engine::ParseJsonDom(large).is_array());

    EXPECT_EQ(two, "two");
    EXPECT_EQ(items[0].AsInteger(), 1);
    EXPECT_EQ(items[2].AsDecimal(), 3.5);
    EXPECT_TRUE(items[3].AsBool());
    EXPECT_EQ(items[4].type(), JsonType::Null);
    EXPECT_EQ(items[5].type(), JsonType::Decimal);  // past std::int64_t, as the tree has it
    EXPECT_EQ(items[5].AsDecimal(), 18446744073709551615.0);
    // The second "a", reached by its position; in a tree it would have replaced the first.
    EXPECT_EQ(values[2].AsInteger(), 7);
    EXPECT_TRUE(values[1].ToValue() == ParseJson(R"({"c": "d"})"));

    // Asked for another kind: nothing, never a fault.
    EXPECT_EQ(items[1].AsInteger(), 0);
    EXPECT_EQ(items[0].AsString(), "");
    EXPECT_FALSE(items[1].AsBool());
    EXPECT_EQ(items[0].size(), 0u);
    EXPECT_TRUE(values[0].Members().begin() == values[0].Members().end());
    EXPECT_TRUE(values[1].Items().begin() == values[1].Items().end());
    EXPECT_EQ(engine::JsonView().type(), JsonType::Null);
}

// What the SIMD parser refuses is the library's to read: a value it can hold is looked at in its
// tree, anything else is ParseJson's error word for word.
TEST(JsonDocuments, TextTheFastParserRefusesIsReadByTheLibrary) {
    // One more than the largest unsigned 64-bit integer. The number one lower, in the test above,
    // is still read in place.
    const engine::JsonDocument big("[18446744073709551616]");
    EXPECT_FALSE(big.inPlace());
    EXPECT_EQ((*big.root().Items().begin()).type(), JsonType::Decimal);
    for (const char* text : {"{\"a\": [1, 2", "[1]x", "{\"a\" 1}"}) {
        std::string expected;
        try {
            // If this did not throw, expected would stay empty and the comparison below would
            // fail, so a text that became valid could not pass unnoticed.
            ParseJson(text, "sheet.json");
        } catch (const JsonParseError& e) {
            expected = e.what();
        }
        try {
            // The error has to come from the constructor: no root() is asked for here.
            engine::JsonDocument document(text, "sheet.json");
            ADD_FAILURE() << text;
        } catch (const JsonParseError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

}  // namespace
