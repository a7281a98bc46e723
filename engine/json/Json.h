#pragma once
// The one JSON module: the value tree every file format reads into, the reader, the writer, the
// path notation of error messages and the one error type.
//
// Objects are ordered maps (members in document order; a repeated key keeps its first position
// and takes the last value), arrays are lists, and scalars are null, bool, integer (std::int64_t),
// decimal (double) or string (UTF-8). An integer too large for std::int64_t is read as a decimal.
//
// Reading: well-formed text is read by the SIMD parser; anything it refuses (malformed text,
// numbers past its range, nesting past kMaxJsonNesting) is read again by the library's strict
// parser, which gives the value or the error text. A document is exactly the bytes it is given:
// anything after the value but blanks (a NUL byte, a second value, garbage) is refused.
//
// Malformed text never crashes: ParseJson throws a JsonError that names the source, the line and
// column (1-based, counted in bytes) and what was expected there.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Exception.h"

namespace engine {

class JsonValue;
using JsonArray = std::vector<JsonValue>;

// Members in insertion order, found by key in constant time.
class JsonObject {
  public:
    using Member = std::pair<std::string, JsonValue>;

    JsonObject() = default;
    JsonObject(std::initializer_list<Member> members);
    JsonObject(const JsonObject& other);
    JsonObject(JsonObject&& other) noexcept;
    JsonObject& operator=(const JsonObject& other);
    JsonObject& operator=(JsonObject&& other) noexcept;
    ~JsonObject();

    std::size_t size() const;
    bool empty() const;
    // The member's value, or none.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    bool Contains(std::string_view key) const;
    // Adds the member at the end, or replaces the value of an existing one in place.
    JsonValue& Set(std::string key, JsonValue value);
    // Room for `count` members in all.
    void Reserve(std::size_t count);

    std::vector<Member>::const_iterator begin() const;
    std::vector<Member>::const_iterator end() const;
    const std::vector<Member>& members() const { return members_; }
    // The value of the member at `position` (< size()).
    JsonValue& ValueAt(std::size_t position);

    // Same members in the same order.
    bool operator==(const JsonObject& other) const;

  private:
    void Reindex();

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    using Index = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;

    std::vector<Member> members_;
    // Made once the object has enough members to make it pay; none for small objects, which
    // keeps a value of the tree small.
    std::unique_ptr<Index> index_;
};

enum class JsonType : std::uint8_t { Null, Bool, Integer, Decimal, String, Array, Object };

// "null", "a bool", "an integer", "a decimal", "a string", "an array", "an object".
const char* Describe(JsonType type);

class JsonValue {
  public:
    using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonArray,
                                 JsonObject>;

    JsonValue() : data_(nullptr) {}
    JsonValue(std::nullptr_t) : data_(nullptr) {}             // NOLINT: implicit by design
    JsonValue(bool b) : data_(b) {}                           // NOLINT
    JsonValue(std::int64_t i) : data_(i) {}                   // NOLINT
    JsonValue(int i) : data_(std::int64_t{i}) {}              // NOLINT
    JsonValue(double d) : data_(d) {}                         // NOLINT
    JsonValue(std::string s) : data_(std::move(s)) {}         // NOLINT
    JsonValue(const char* s) : data_(std::string(s)) {}       // NOLINT
    JsonValue(std::string_view s) : data_(std::string(s)) {}  // NOLINT
    JsonValue(JsonArray a) : data_(std::move(a)) {}           // NOLINT
    JsonValue(JsonObject o) : data_(std::move(o)) {}          // NOLINT

    JsonType type() const { return static_cast<JsonType>(data_.index()); }
    bool IsNull() const { return type() == JsonType::Null; }
    bool IsBool() const { return type() == JsonType::Bool; }
    bool IsInteger() const { return type() == JsonType::Integer; }
    bool IsDecimal() const { return type() == JsonType::Decimal; }
    bool IsNumber() const { return IsInteger() || IsDecimal(); }
    bool IsString() const { return type() == JsonType::String; }
    bool IsArray() const { return type() == JsonType::Array; }
    bool IsObject() const { return type() == JsonType::Object; }

    // The alternative, or nullptr when the value holds another one.
    const bool* AsBool() const { return std::get_if<bool>(&data_); }
    const std::int64_t* AsInteger() const { return std::get_if<std::int64_t>(&data_); }
    const double* AsDecimal() const { return std::get_if<double>(&data_); }
    const std::string* AsString() const { return std::get_if<std::string>(&data_); }
    std::string* AsString() { return std::get_if<std::string>(&data_); }
    const JsonArray* AsArray() const { return std::get_if<JsonArray>(&data_); }
    JsonArray* AsArray() { return std::get_if<JsonArray>(&data_); }
    const JsonObject* AsObject() const { return std::get_if<JsonObject>(&data_); }
    JsonObject* AsObject() { return std::get_if<JsonObject>(&data_); }
    // Integers and decimals as a double; none for anything else.
    bool ToDouble(double& out) const;

    // An object's member, or none (also when this is not an object).
    const JsonValue* Find(std::string_view key) const;

    const Storage& storage() const { return data_; }
    bool operator==(const JsonValue& other) const { return data_ == other.data_; }

  private:
    Storage data_;
};

inline std::size_t JsonObject::size() const {
    return members_.size();
}
inline JsonValue& JsonObject::ValueAt(std::size_t position) {
    return members_[position].second;
}
inline bool JsonObject::empty() const {
    return members_.empty();
}
inline bool JsonObject::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}
inline std::vector<JsonObject::Member>::const_iterator JsonObject::begin() const {
    return members_.begin();
}
inline std::vector<JsonObject::Member>::const_iterator JsonObject::end() const {
    return members_.end();
}

// Nesting of arrays and objects deeper than this is refused.
constexpr std::size_t kMaxJsonNesting = 512;

// Every JSON failure: text that is not JSON, or JSON that is not what its reader expected.
class JsonError : public engine::Exception {
  public:
    // Malformed text: "<source>:<line>:<column>: <problem>; expected <expected>".
    JsonError(std::string source, std::size_t line, std::size_t column, std::size_t offset,
              std::string problem, std::string expected);
    // A well-formed value of the wrong shape: "<path>: expected <expected>, found <found>"
    // (", found ..." left out when `found` is empty).
    JsonError(std::string path, std::string expected, std::string found);

    // True for malformed text, false for a value of the wrong shape.
    bool malformed() const { return malformed_; }
    // Malformed text whose fault is a number too large for any number type.
    bool numberOutOfRange() const;
    // Malformed text: the source, its 1-based line and column and the bytes before the
    // offending one.
    const std::string& source() const { return source_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }
    std::size_t offset() const { return offset_; }
    // What was wrong ("unexpected '}'", "unexpected end of input", "invalid literal ...").
    const std::string& problem() const { return problem_; }
    // A value of the wrong shape: where ("$.rows[2].id") and what was there.
    const std::string& path() const { return path_; }
    const std::string& found() const { return found_; }
    // What would have been right there ("':'", "string literal", "a text", ...), or empty.
    const std::string& expected() const { return expected_; }

  private:
    bool malformed_;
    std::string source_;
    std::size_t line_ = 0;
    std::size_t column_ = 0;
    std::size_t offset_ = 0;
    std::string problem_;
    std::string path_;
    std::string found_;
    std::string expected_;
};

// The name malformed-text handlers catch by.
using JsonParseError = JsonError;

// A position in a JSON document, written "$.root.children[2].name" (a key that is not a plain
// name in brackets: $["two words"]). Readers push a step for every key and index they read, so a
// step only holds the key or the index; the text is made when an error asks for it.
class JsonPath {
  public:
    void PushKey(std::string_view key);
    void PushIndex(std::size_t index);
    void Pop() { --depth_; }
    std::size_t depth() const { return depth_; }
    std::string ToString() const;

    // Pushes on construction, pops on destruction.
    class Scope {
      public:
        Scope(JsonPath& path, std::string_view key) : path_(path) { path_.PushKey(key); }
        Scope(JsonPath& path, std::size_t index) : path_(path) { path_.PushIndex(index); }
        ~Scope() { path_.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        JsonPath& path_;
    };

  private:
    struct Step {
        bool isIndex = false;
        std::size_t index = 0;
        std::string key;
    };
    Step& Next();

    // The first depth_ steps are the path; the ones after them are kept for their key's room.
    std::vector<Step> steps_;
    std::size_t depth_ = 0;
};

// The value in `text` (UTF-8; a leading byte-order mark is skipped). `source` names the text in
// errors: a file name, an item identifier, an asset address.
JsonValue ParseJson(std::string_view text, std::string_view source = "<text>");

// The document in `text` as nlohmann's DOM, for the readers built on it (content, templates, the
// reflection codec, preferences, skeletons, save items). Read like ParseJson: well-formed text by
// the SIMD parser, the rest by the library's parser, and the same JsonError for malformed text (a
// NUL byte or anything else after the value included). Numbers have the library's types (an
// integer from zero up is unsigned); nesting deeper than kMaxJsonNesting is read, not refused.
nlohmann::json ParseJsonDom(std::string_view text, std::string_view source = "<text>");

// ---- Reading in place ----

// A value of a JsonDocument, looked at where it stands: no tree is made for it, and a string is a
// view into the document. Valid while its document lives. A default JsonView is null.
class JsonView {
  public:
    class ItemIterator;
    class MemberIterator;
    template <typename It>
    struct Range {
        It first;
        It last;
        It begin() const { return first; }
        It end() const { return last; }
    };

    JsonView() = default;

    // The type the value tree gives the value (an integer beyond std::int64_t is a decimal).
    JsonType type() const { return type_; }
    bool IsObject() const { return type() == JsonType::Object; }
    bool IsArray() const { return type() == JsonType::Array; }
    bool IsString() const { return type() == JsonType::String; }
    // The scalar of that type; false, 0 or the empty text for a value of another type.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDecimal() const;
    std::string_view AsString() const;
    // Items of an array, members of an object; 0 for anything else.
    std::size_t size() const;
    // An array's items in order; none for anything else.
    Range<ItemIterator> Items() const;
    // An object's members in document order. A repeated key may come more than once (the value
    // tree keeps its first place and its last value); none for anything else.
    Range<MemberIterator> Members() const;
    // The same members put into `out` (emptied first) in one call, for readers that walk many
    // objects.
    void Members(std::vector<std::pair<std::string_view, JsonView>>& out) const;
    // The value copied into the value tree, as ParseJson reads it.
    JsonValue ToValue() const;

  private:
    friend class JsonDocument;
    static JsonView OfTree(const JsonValue* value);
    // `element` points at an element of the SIMD parser's reading.
    static JsonView OfElement(const void* element);

    // One of: a value of the document's tree, an element of the SIMD parser's reading (its bytes
    // kept here), or neither (null).
    const JsonValue* tree_ = nullptr;
    bool simd_ = false;
    JsonType type_ = JsonType::Null;
    alignas(std::uint64_t) unsigned char element_[16] = {};
};

class JsonView::ItemIterator {
  public:
    JsonView operator*() const;
    ItemIterator& operator++();
    bool operator==(const ItemIterator& other) const;

  private:
    friend class JsonView;
    const JsonValue* tree_ = nullptr;
    bool simd_ = false;
    alignas(std::uint64_t) unsigned char at_[16] = {};
};

class JsonView::MemberIterator {
  public:
    std::pair<std::string_view, JsonView> operator*() const;
    MemberIterator& operator++();
    bool operator==(const MemberIterator& other) const;

  private:
    friend class JsonView;
    const JsonObject::Member* tree_ = nullptr;
    bool simd_ = false;
    alignas(std::uint64_t) unsigned char at_[16] = {};
};

// A document read to be looked at in place (JsonView). Well-formed text is kept as the SIMD
// parser's reading with no tree made; what that parser leaves to the library's parser is read
// into a tree held here. Values, refusals and errors are ParseJson's (JsonError for malformed
// text). A document is read, looked at and dropped on one thread; a document read while another
// is alive on the same thread gets a parser of its own.
class JsonDocument {
  public:
    explicit JsonDocument(std::string_view text, std::string_view source = "<text>");
    JsonDocument(JsonDocument&& other) noexcept;
    JsonDocument& operator=(JsonDocument&& other) noexcept;
    ~JsonDocument();

    JsonView root() const;
    // True when the SIMD parser's reading is looked at, false for the library's tree.
    bool inPlace() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Compact JSON text of `value` (`indent` >= 0: pretty, with that many spaces per level).
std::string ToJsonText(const JsonValue& value, int indent = -1);

// Conversions to and from nlohmann's DOM (for code that feeds the reflection codec). Integers
// beyond std::int64_t become decimals; a non-finite decimal becomes null.
JsonValue FromNlohmann(const nlohmann::ordered_json& j);
JsonValue FromNlohmann(const nlohmann::json& j);
nlohmann::ordered_json ToNlohmann(const JsonValue& value);

namespace detail {
// The JsonParseError for nlohmann's parse failure at byte `position` (its 1-based count) of
// `text`, whose message is `what`.
JsonParseError MakeJsonParseError(std::string_view text, std::string_view source,
                                  std::size_t position, std::string_view what);
// ParseJson through the library's own parser alone: the same values and errors, slower. Tests
// and the fuzz target hold the readers to each other.
JsonValue ParseJsonWithLibrary(std::string_view text, std::string_view source = "<text>");
}  // namespace detail

}  // namespace engine
