/*
 * Turns JSON text into the engine's value tree, into nlohmann's DOM or into views over a parsed
 * document, and turns trees back into text. A text goes to simdjson first; what that refuses is
 * read again from its start by nlohmann's parser, which gives either the value or an error with
 * line, column and wording. Both routes apply the same rules for number types, repeated keys and
 * nesting, so the resulting tree does not depend on the route taken. A JsonDocument holds its
 * parser while it lives, and its views look into that parser's buffers or into the fallback tree,
 * so they must not outlive it.
 */
#include "engine/json/Json.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <limits>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace engine {

namespace {

// Below this many members a key is found by a linear search; from it on through the index.
constexpr std::size_t kIndexFrom = 8;

// Bytes outside 0x20 to 0x7E become \xNN, so a tab gives \x09 and a UTF-8 e-acute gives \xC3\xA9.
// The cast to unsigned comes first because a plain char may be signed, and 0xC3 would then compare
// as a negative number.
std::string Printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) {
            out += fmt::format("\\x{:02X}", u);
        } else {
            out += c;
        }
    }
    return out;
}

// Leaves `s` as it is when the prefix is absent; substr clamps its length, so a string shorter
// than the prefix simply fails to match.
void RemovePrefix(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) == prefix)
        s.remove_prefix(prefix.size());
}

// Byte offset of the bracket that opens nesting level `limit` + 1, or npos.
std::size_t FindNestingOverflow(std::string_view text, std::size_t limit) {
    // Counts open brackets outside strings. With a limit of 2, "[[[" returns offset 2, the third
    // bracket, while "[[],[]]" never passes depth 2 and returns npos.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The byte after a backslash is skipped, so an escaped quote does not end the string
            // and brackets behind it are not counted by mistake.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // counter round to a huge depth.
            --depth;
        }
    }
    return std::string_view::npos;
}

void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line,
                   std::size_t& column) {
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = offset - lineStart + 1;
}

// Builds the value tree from nlohmann's parse events.
class TreeBuilder {
  public:
    explicit TreeBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    // Each event returns whether parsing goes on; a false makes sax_parse stop and return false.
    bool null() { return Put(JsonValue(nullptr)); }
    bool boolean(bool b) { return Put(JsonValue(b)); }
    bool number_integer(std::int64_t i) { return Put(JsonValue(i)); }
    bool number_unsigned(std::uint64_t u) {
        // The tree has only signed integers. 9223372036854775807 still fits and stays an integer;
        // 9223372036854775808 becomes a decimal, and larger values may be rounded to the nearest
        // double.
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Put(JsonValue(static_cast<std::int64_t>(u)));
        return Put(JsonValue(static_cast<double>(u)));
    }
    bool number_float(double d, const std::string&) { return Put(JsonValue(d)); }
    bool string(std::string& s) { return Put(JsonValue(std::move(s))); }
    bool binary(nlohmann::json::binary_t&) { return false; }  // not produced by JSON text
    bool start_object(std::size_t) { return Open(JsonValue(JsonObject())); }
    // The key waits in the object's own frame until its value is complete. If that value is a
    // container, it fills in a frame above, and Close then puts it under the key still held here.
    bool key(std::string& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonValue(JsonArray())); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& e) {
        errorPosition_ = position;
        // A number out of range is reported after it was read whole: point at its start.
        constexpr int kNumberOverflow = 406;
        // Positions count from 1 here. For "[1e999]" the parser has read 6 bytes when it reports
        // the 5-byte token, so the position becomes 6 - 5 + 1 = 2, which MakeJsonParseError turns
        // into offset 1, the first digit.
        if (e.id == kNumberOverflow && lastToken.size() < position)
            errorPosition_ = position - lastToken.size() + 1;
        errorText_ = e.what();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorPosition() const { return errorPosition_; }
    const std::string& errorText() const { return errorText_; }
    // Moves the tree out, so it is to be called once, after a parse that returned true.
    JsonValue TakeRoot() { return std::move(root_); }

  private:
    // One container still being filled, with the key its next value goes under; arrays leave the
    // key empty.
    struct Frame {
        JsonValue value;
        std::string key;
    };

    // Adds a finished value to the innermost open container, or makes it the root when none is
    // open. Only Open pushes frames, and only with an array or an object, so a top that is not an
    // array is an object.
    bool Put(JsonValue v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Frame& top = stack_.back();
        if (JsonArray* a = top.value.AsArray()) {
            a->push_back(std::move(v));
        } else {
            // Moving the key out is fine because the next key event assigns it anew before another
            // value comes. A repeated key replaces the earlier value through Set.
            top.value.AsObject()->Set(std::move(top.key), std::move(v));
        }
        return true;
    }
    bool Open(JsonValue container) {
        // The stack's size is the number of containers now open, so with a limit of 2 the third
        // opening bracket is refused. No parse_error event follows such a stop; tooDeep_ is the
        // only sign of it.
        if (stack_.size() >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back({std::move(container), {}});
        return true;
    }
    bool Close() {
        // The container is moved out before its frame is destroyed, and the frame goes before Put
        // runs, so that Put sees the parent on top, or an empty stack when this was the root.
        JsonValue done = std::move(stack_.back().value);
        stack_.pop_back();
        return Put(std::move(done));
    }

    std::size_t maxDepth_;
    std::vector<Frame> stack_;
    JsonValue root_;
    bool tooDeep_ = false;
    std::size_t errorPosition_ = 0;
    std::string errorText_;
};

// A SIMD parser to read one document with. Each thread keeps one parser, whose buffers serve
// one document after the other; while a document of the thread is still looked at (a
// JsonDocument alive), a reading meanwhile gets a parser of its own.
class ParserLease {
  public:
    // The flag is per thread, so no lock is needed. A second lease on the same thread must not
    // share the parser, because a new parse overwrites the buffers that the first lease's elements
    // refer to.
    ParserLease() {
        Shared& shared = Thread();
        if (!shared.busy) {
            shared.busy = true;
            busy_ = &shared.busy;
            parser_ = &shared.parser;
        } else {
            own_ = std::make_unique<simdjson::dom::parser>();
            Limit(*own_);
            parser_ = own_.get();
        }
    }
    // Only the lease that took the shared parser clears the flag; one with a parser of its own has
    // busy_ null. The flag lives in the thread that took the lease, so the lease should end on
    // that thread.
    ~ParserLease() {
        if (busy_ != nullptr)
            *busy_ = false;
    }
    // A copy would clear the same flag twice and free the parser while the other lease still uses
    // it. This also rules out moves, which is why JsonDocument keeps its lease behind a pointer.
    ParserLease(const ParserLease&) = delete;
    ParserLease& operator=(const ParserLease&) = delete;

    simdjson::dom::parser& parser() { return *parser_; }

  private:
    struct Shared {
        simdjson::dom::parser parser;
        bool busy = false;
    };
    static Shared& Thread() {
        // The lambda runs at the first use in each thread, so the nesting limit is set once per
        // thread and not for every document.
        thread_local Shared shared = [] {
            Shared s;
            Limit(s.parser);
            return s;
        }();
        return shared;
    }
    // The parser refuses exactly the nesting the value tree refuses (deeper than
    // kMaxJsonNesting). Should the room not be had, the parser keeps its own deeper limit and
    // the tree's readers check ours after.
    static void Limit(simdjson::dom::parser& p) {
        // The capacity asked for is only a start, as the parser grows its buffers to the size of a
        // document when it parses. What matters here is the depth.
        const simdjson::error_code allocated =
            p.allocate(simdjson::SIMDJSON_PADDING, kMaxJsonNesting);
        static_cast<void>(allocated);
    }

    simdjson::dom::parser* parser_ = nullptr;
    bool* busy_ = nullptr;
    std::unique_ptr<simdjson::dom::parser> own_;
};

// The SIMD parser's element tree of `text`, or false where it refuses the text. The root stays
// valid while the lease is held.
bool SimdParse(ParserLease& lease, std::string_view text, simdjson::dom::element& root) {
    // Drops a UTF-8 byte order mark. Only this local view is shortened, so offsets that the
    // fallback later reports still count from the start of the caller's text.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    // By default parse copies the input into a padded buffer of its own, so `text` needs no spare
    // bytes behind it. Strings of the element tree live in the parser, not in `text`.
    return lease.parser().parse(text.data(), text.size()).get(root) == simdjson::SUCCESS;
}

// The reader for well-formed text: the SIMD parser checks the whole document (grammar, UTF-8,
// nothing after the value) and its element tree is copied into ours. Whatever it refuses, and
// what our tree holds differently (nesting past the limit, a decimal past the double range), is
// left to the library, which then gives the value or the error with its position and wording.
class SimdReader {
  public:
    // False: not read here (the library decides).
    static bool Read(std::string_view text, JsonValue& out) {
        // The lease may end with this call because Convert copies everything, strings included,
        // into the engine's tree.
        ParserLease lease;
        simdjson::dom::element root;
        if (!SimdParse(lease, text, root))
            return false;
        bool ok = true;
        // `out` is written even when `ok` ends up false, so a caller may use it only after a true
        // return.
        out = Convert(root, 0, ok);
        return ok;
    }

    // `depth` containers are open around `e`. Clears `ok` for what is left to the library.
    static JsonValue Convert(simdjson::dom::element e, std::size_t depth, bool& ok) {
        using Type = simdjson::dom::element_type;
        switch (e.type()) {
            case Type::ARRAY: {
                // `depth` leaves out the container about to be opened, hence the + 1: the root
                // array is level 1, and level kMaxJsonNesting is the last one allowed.
                if (depth + 1 > kMaxJsonNesting) {
                    ok = false;
                    return {};
                }
                const simdjson::dom::array items = e.get_array().value_unsafe();
                JsonArray array;
                array.reserve(items.size());
                for (simdjson::dom::element item : items) {
                    array.push_back(Convert(item, depth + 1, ok));
                    // Once something below has failed the partial array is dropped and the failure
                    // passes straight up, without converting the remaining items.
                    if (!ok)
                        return {};
                }
                return JsonValue(std::move(array));
            }
            case Type::OBJECT: {
                if (depth + 1 > kMaxJsonNesting) {
                    ok = false;
                    return {};
                }
                const simdjson::dom::object members = e.get_object().value_unsafe();
                JsonObject object;
                object.Reserve(members.size());
                for (simdjson::dom::key_value_pair member : members) {
                    // Set keeps a repeated key at its first position with its last value, which is
                    // also what TreeBuilder does.
                    object.Set(std::string(member.key), Convert(member.value, depth + 1, ok));
                    if (!ok)
                        return {};
                }
                return JsonValue(std::move(object));
            }
            case Type::INT64:
                return JsonValue(e.get_int64().value_unsafe());
            case Type::UINT64: {
                const std::uint64_t u = e.get_uint64().value_unsafe();
                // The same split as in TreeBuilder::number_unsigned, so a number gets the same
                // type from either reader.
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    return JsonValue(static_cast<std::int64_t>(u));
                return JsonValue(static_cast<double>(u));
            }
            case Type::DOUBLE: {
                const double d = e.get_double().value_unsafe();
                if (!std::isfinite(d))
                    ok = false;
                return JsonValue(d);
            }
            case Type::STRING:
                return JsonValue(e.get_string().value_unsafe());
            case Type::BOOL:
                return JsonValue(e.get_bool().value_unsafe());
            case Type::NULL_VALUE:
                return JsonValue(nullptr);
        }
        ok = false;
        return {};
    }
};

// nlohmann's DOM built from the SIMD parser's element tree, with the library's own number types
// (an integer from zero up is unsigned, a negative one signed). False: left to the library (a
// decimal past the double range).
bool ToLibraryDom(simdjson::dom::element e, nlohmann::json& out) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
        case Type::ARRAY: {
            out = nlohmann::json::array();
            auto& items = out.get_ref<nlohmann::json::array_t&>();
            const simdjson::dom::array array = e.get_array().value_unsafe();
            items.reserve(array.size());
            for (simdjson::dom::element item : array) {
                // The new item starts as null and is filled in place, which spares building a
                // subtree elsewhere and moving it in.
                items.emplace_back();
                if (!ToLibraryDom(item, items.back()))
                    return false;
            }
            return true;
        }
        case Type::OBJECT: {
            out = nlohmann::json::object();
            auto& members = out.get_ref<nlohmann::json::object_t&>();
            const simdjson::dom::object object = e.get_object().value_unsafe();
            for (simdjson::dom::key_value_pair member : object) {
                // A repeated key takes the last value, as the library's parser gives it.
                if (!ToLibraryDom(member.value, members[std::string(member.key)]))
                    return false;
            }
            return true;
        }
        case Type::INT64: {
            const std::int64_t i = e.get_int64().value_unsafe();
            // Zero and 5 are stored as unsigned and -5 as signed, so type checks on this DOM
            // answer as they would after the library's own parse.
            if (i >= 0)
                out = static_cast<std::uint64_t>(i);
            else
                out = i;
            return true;
        }
        case Type::UINT64:
            out = e.get_uint64().value_unsafe();
            return true;
        case Type::DOUBLE: {
            const double d = e.get_double().value_unsafe();
            out = d;
            return std::isfinite(d);
        }
        case Type::STRING:
            out = std::string(e.get_string().value_unsafe());
            return true;
        case Type::BOOL:
            out = e.get_bool().value_unsafe();
            return true;
        case Type::NULL_VALUE:
            out = nullptr;
            return true;
    }
    return false;
}

// A raw NUL byte is valid nowhere in a JSON text (strings must escape it), and the library
// takes one as the end of its input: refuse it, wherever it stands.
void RefuseNulBytes(std::string_view text, std::string_view source) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        std::size_t line = 0;
        std::size_t column = 0;
        LineAndColumn(text, nul, line, column);
        throw JsonParseError(std::string(source), line, column, nul, "unexpected NUL byte", "");
    }
}

// Serves both nlohmann::json and nlohmann::ordered_json. Members arrive in the DOM's own order:
// sorted by key for the first, in insertion order for the second.
template <typename J>
JsonValue Convert(const J& j, std::size_t depth) {
    // `depth` is the number of containers around this value. A DOM has no source text to point
    // into, so the error carries zeros for line, column and offset.
    if (depth > kMaxJsonNesting)
        throw JsonParseError("<json>", 0, 0, 0,
                             fmt::format("nesting deeper than {} levels", kMaxJsonNesting), "");
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return nullptr;
        case nlohmann::json::value_t::boolean:
            return j.template get<bool>();
        case nlohmann::json::value_t::number_integer:
            return j.template get<std::int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            auto u = j.template get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(u);
            return static_cast<double>(u);
        }
        case nlohmann::json::value_t::number_float: {
            double d = j.template get<double>();
            if (!std::isfinite(d))
                return nullptr;
            return d;
        }
        case nlohmann::json::value_t::string:
            return j.template get<std::string>();
        case nlohmann::json::value_t::array: {
            JsonArray out;
            out.reserve(j.size());
            for (const auto& e : j)
                out.push_back(Convert(e, depth + 1));
            return out;
        }
        case nlohmann::json::value_t::object: {
            JsonObject out;
            // Iterators are used because a range-for over a DOM object gives the values without
            // their keys.
            for (auto it = j.begin(); it != j.end(); ++it)
                out.Set(it.key(), Convert(it.value(), depth + 1));
            return out;
        }
        default:
            return nullptr;  // binary values and the parser's discarded marker
    }
}

// Builds an ordered_json so that members are written in the order the JsonObject holds them; plain
// nlohmann::json would sort them by key.
nlohmann::ordered_json ToDom(const JsonValue& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, JsonArray>) {
                nlohmann::ordered_json out = nlohmann::ordered_json::array();
                for (const auto& e : x)
                    out.push_back(ToDom(e));
                return out;
            } else if constexpr (std::is_same_v<T, JsonObject>) {
                nlohmann::ordered_json out = nlohmann::ordered_json::object();
                for (const auto& [k, e] : x)
                    out[k] = ToDom(e);
                return out;
            } else if constexpr (std::is_same_v<T, double>) {
                if (!std::isfinite(x))
                    return nullptr;
                return x;
            } else {
                // The remaining alternatives convert directly to a DOM value.
                return x;
            }
        },
        v.storage());
}

}  // namespace

// ---- JsonObject ----

JsonObject::JsonObject(std::initializer_list<Member> members) {
    // Going through Set makes a repeated key in the list keep its first place and take its last
    // value.
    for (const auto& m : members)
        Set(m.first, m.second);
}
// The index maps keys to positions in members_, not to addresses, so a clone of it fits the copied
// members.
JsonObject::JsonObject(const JsonObject& other)
    : members_(other.members_),
      index_(other.index_ ? std::make_unique<Index>(*other.index_) : nullptr) {}
JsonObject::JsonObject(JsonObject&& other) noexcept = default;
JsonObject& JsonObject::operator=(const JsonObject& other) {
    if (this != &other) {
        members_ = other.members_;
        index_ = other.index_ ? std::make_unique<Index>(*other.index_) : nullptr;
    }
    return *this;
}
JsonObject& JsonObject::operator=(JsonObject&& other) noexcept = default;
JsonObject::~JsonObject() = default;

// Makes room for members only; the index is still built when the count reaches kIndexFrom, not
// here.
void JsonObject::Reserve(std::size_t count) {
    members_.reserve(count);
}

const JsonValue* JsonObject::Find(std::string_view key) const {
    // The cast is harmless because the other overload only looks the key up and changes nothing in
    // the object.
    return const_cast<JsonObject*>(this)->Find(key);
}

// The pointer is good until a Set that adds a member, since members_ may then move its storage.
JsonValue* JsonObject::Find(std::string_view key) {
    if (index_) {
        auto it = index_->find(key);
        return it == index_->end() ? nullptr : &members_[it->second].second;
    }
    for (auto& m : members_) {
        if (m.first == key)
            return &m.second;
    }
    return nullptr;
}

// Replaces the value of a key already there without moving it, or appends a new member. The
// returned reference is subject to the same limit as Find's pointer.
JsonValue& JsonObject::Set(std::string key, JsonValue value) {
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    members_.emplace_back(std::move(key), std::move(value));
    // While the index exists each appended member must be entered, or Find would miss it. The
    // eighth member finds no index yet, so Reindex enters all eight, the new one included; the
    // ninth is entered alone.
    if (index_) {
        index_->emplace(members_.back().first, members_.size() - 1);
    } else if (members_.size() >= kIndexFrom) {
        Reindex();
    }
    return members_.back().second;
}

// Builds the index aside and installs it at the end, so an exception on the way leaves index_ as
// it was.
void JsonObject::Reindex() {
    auto index = std::make_unique<Index>();
    index->reserve(members_.size());
    for (std::size_t i = 0; i < members_.size(); ++i)
        index->emplace(members_[i].first, i);
    index_ = std::move(index);
}

bool JsonObject::operator==(const JsonObject& other) const {
    // Members are compared in order, so {a, b} and {b, a} with the same values are unequal. The
    // index is left out because it follows from the members.
    return members_ == other.members_;
}

// ---- JsonValue ----

const char* Describe(JsonType type) {
    switch (type) {
        case JsonType::Null:
            return "null";
        case JsonType::Bool:
            return "a bool";
        case JsonType::Integer:
            return "an integer";
        case JsonType::Decimal:
            return "a decimal";
        case JsonType::String:
            return "a string";
        case JsonType::Array:
            return "an array";
        case JsonType::Object:
            return "an object";
    }
    return "a value";
}

// Takes integers as well as decimals. Integers past 2^53 may be rounded: 9007199254740993 gives
// 9007199254740992. On false `out` is left untouched.
bool JsonValue::ToDouble(double& out) const {
    if (const auto* i = AsInteger()) {
        out = static_cast<double>(*i);
        return true;
    }
    if (const auto* d = AsDecimal()) {
        out = *d;
        return true;
    }
    return false;
}

// A value that is not an object gives nullptr, just as a missing key does, so the two cases look
// alike to the caller.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const JsonObject* o = AsObject();
    return o != nullptr ? o->Find(key) : nullptr;
}

// ---- Errors ----

JsonError::JsonError(std::string source, std::size_t line, std::size_t column, std::size_t offset,
                     std::string problem, std::string expected)
    : engine::Exception(fmt::format("{}:{}:{}: {}{}", source, line, column, problem,
                                     expected.empty() ? "" : "; expected " + expected)),
      malformed_(true),
      source_(std::move(source)),
      line_(line),
      column_(column),
      offset_(offset),
      problem_(std::move(problem)),
      expected_(std::move(expected)) {}

bool JsonError::numberOutOfRange() const {
    // Recognised by the library's wording, which MakeJsonParseError leaves at the start of the
    // problem once it has cut the bracketed tag. Changing that trimming can break this test.
    return malformed_ && problem_.starts_with("number overflow");
}

// The form for a well-formed value of the wrong kind: it names a path instead of a place in the
// text, as in "$.size: expected an integer, found a string". The base class formats its message
// before the members below move the strings away.
JsonError::JsonError(std::string path, std::string expected, std::string found)
    : engine::Exception(found.empty()
                             ? fmt::format("{}: expected {}", path, expected)
                             : fmt::format("{}: expected {}, found {}", path, expected, found)),
      malformed_(false),
      path_(std::move(path)),
      found_(std::move(found)),
      expected_(std::move(expected)) {}

// ---- Paths ----

namespace {

// Decides whether a key can follow a dot in a path. An empty key can't, as nothing would show
// there. The cast is needed because isalnum is undefined for negative values other than EOF.
bool IsPlainKey(std::string_view key) {
    if (key.empty())
        return false;
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_')
            return false;
    }
    return true;
}

}  // namespace

// Steps past depth_ are leftovers kept for reuse, which saves allocating keys again. A reused step
// still has its old contents, so the caller must set isIndex and the field that goes with it.
JsonPath::Step& JsonPath::Next() {
    if (depth_ == steps_.size())
        steps_.emplace_back();
    return steps_[depth_++];
}

void JsonPath::PushKey(std::string_view key) {
    Step& step = Next();
    step.isIndex = false;
    step.key.assign(key.data(), key.size());
}

void JsonPath::PushIndex(std::size_t index) {
    Step& step = Next();
    step.isIndex = true;
    step.index = index;
}

// The key "items", the index 3 and the key "max hp" give $.items[3]["max hp"]. Only the first
// depth_ steps count.
std::string JsonPath::ToString() const {
    std::string out = "$";
    for (std::size_t i = 0; i < depth_; ++i) {
        const Step& step = steps_[i];
        if (step.isIndex) {
            out += fmt::format("[{}]", step.index);
        } else if (IsPlainKey(step.key)) {
            out += '.';
            out += step.key;
        } else {
            out += '[';
            // Dumping the key as a JSON string quotes and escapes it. The replace handler puts
            // U+FFFD for invalid UTF-8, where the default would throw while an error message is
            // being made.
            out += nlohmann::json(step.key).dump(-1, ' ', false,
                                                 nlohmann::json::error_handler_t::replace);
            out += ']';
        }
    }
    return out;
}

namespace detail {

JsonParseError MakeJsonParseError(std::string_view text, std::string_view source,
                                  std::size_t position, std::string_view what) {
    // The library counts the bytes read, so the byte at fault is one before `position`. A position
    // of 0 stays 0, and the clamp below covers an error reported past the end of the text.
    std::size_t offset = position > 0 ? position - 1 : 0;
    if (offset > text.size())
        offset = text.size();
    // nlohmann's messages read "[json.exception.parse_error.101] parse error at line 1,
    // column 4: syntax error while parsing value - unexpected '}'; expected '[', '{', or a
    // literal"; keep the problem and what was expected.
    std::string_view msg = what;
    // Each cut applies only when its marker is found, so a message worded otherwise passes through
    // whole. The example above ends as the problem "unexpected '}'" and the expectation "'[', '{',
    // or a literal".
    if (!msg.empty() && msg.front() == '[') {
        auto close = msg.find("] ");
        if (close != std::string_view::npos)
            msg.remove_prefix(close + 2);
    }
    if (msg.substr(0, 15) == "parse error at ") {
        auto colon = msg.find(": ");
        if (colon != std::string_view::npos)
            msg.remove_prefix(colon + 2);
    }
    RemovePrefix(msg, "parse error: ");
    if (msg.substr(0, 13) == "syntax error ") {
        auto dash = msg.find(" - ");
        if (dash != std::string_view::npos)
            msg.remove_prefix(dash + 3);
    }
    std::string_view expected;
    auto exp = msg.find("; expected ");
    if (exp != std::string_view::npos) {
        // 11 is the length of "; expected "; the expectation is taken before `msg` is shortened to
        // the part in front of it.
        expected = msg.substr(exp + 11);
        msg = msg.substr(0, exp);
    }
    std::size_t line = 0;
    std::size_t column = 0;
    LineAndColumn(text, offset, line, column);
    // The library's message can quote raw bytes of the input, hence Printable on both parts.
    return JsonParseError(std::string(source), line, column, offset, Printable(msg),
                          Printable(expected));
}

}  // namespace detail

JsonValue ParseJson(std::string_view text, std::string_view source) {
    // The fallback starts again from the text, so nothing of a refused first attempt reaches the
    // result. Errors are thrown from there.
    JsonValue value;
    if (SimdReader::Read(text, value))
        return value;
    return detail::ParseJsonWithLibrary(text, source);
}

namespace detail {

JsonValue ParseJsonWithLibrary(std::string_view text, std::string_view source) {
    RefuseNulBytes(text, source);
    TreeBuilder builder(kMaxJsonNesting);
    // The last argument makes the parse strict: anything but whitespace after the value is an
    // error.
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                        nlohmann::json::input_format_t::json, true);
    if (ok)
        return builder.TakeRoot();
    // Must be tested before the error text is used, since a stop for depth leaves errorText_ empty
    // and errorPosition_ at 0.
    if (builder.tooDeep()) {
        // The events for opening brackets carry no position, so the text is scanned again to find
        // the bracket that went too deep.
        std::size_t at = FindNestingOverflow(text, kMaxJsonNesting);
        if (at == std::string_view::npos)
            at = 0;
        std::size_t line = 0;
        std::size_t column = 0;
        LineAndColumn(text, at, line, column);
        throw JsonParseError(std::string(source), line, column, at,
                             fmt::format("nesting deeper than {} levels", kMaxJsonNesting), "");
    }
    throw MakeJsonParseError(text, source, builder.errorPosition(), builder.errorText());
}

}  // namespace detail

nlohmann::json ParseJsonDom(std::string_view text, std::string_view source) {
    {
        // The inner block gives the shared parser back before the slower route starts, and
        // discards a DOM that was only partly filled.
        ParserLease lease;
        simdjson::dom::element root;
        nlohmann::json dom;
        if (SimdParse(lease, text, root) && ToLibraryDom(root, dom))
            return dom;
    }
    RefuseNulBytes(text, source);
    try {
        // Deeper nesting than the SIMD parser takes is read here, as it always was.
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // The same error, with the same wording and position, as ParseJson gives.
        static_cast<void>(detail::ParseJsonWithLibrary(text, source));
        // Reached when the call above accepts the text after all. Only parse_error carries a byte
        // position; other exceptions are reported at the start of the text.
        const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e);
        throw detail::MakeJsonParseError(text, source, syntax != nullptr ? syntax->byte : 0,
                                         e.what());
    }
}

std::string ToJsonText(const JsonValue& value, int indent) {
    // A negative indent writes everything on one line; zero or more starts a new line for each
    // item. Invalid UTF-8 in strings is replaced by U+FFFD instead of throwing.
    return ToDom(value).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonValue FromNlohmann(const nlohmann::ordered_json& j) {
    return Convert(j, 0);
}
JsonValue FromNlohmann(const nlohmann::json& j) {
    return Convert(j, 0);
}
nlohmann::ordered_json ToNlohmann(const JsonValue& value) {
    return ToDom(value);
}

// ---- Reading in place ----

namespace {

using SimdElement = simdjson::dom::element;
using SimdItem = simdjson::dom::array::iterator;
using SimdMember = simdjson::dom::object::iterator;

// Load and Store copy these handles as raw bytes through 16-byte arrays, which works only for
// small, trivially copyable types. If a simdjson upgrade changes that, the build stops here and
// Store can't write past its array.
static_assert(sizeof(SimdElement) <= 16 && std::is_trivially_copyable_v<SimdElement>);
static_assert(sizeof(SimdItem) <= 16 && std::is_trivially_copyable_v<SimdItem>);
static_assert(sizeof(SimdMember) <= 16 && std::is_trivially_copyable_v<SimdMember>);

// The SIMD parser's handles are kept as their bytes, so that the header needs none of its types.
template <typename T>
T Load(const unsigned char (&bytes)[16]) {
    // Copying into a real object avoids reading the byte array through a cast pointer, which may
    // be misaligned for T.
    T out;
    std::memcpy(static_cast<void*>(&out), bytes, sizeof(T));
    return out;
}
template <typename T>
void Store(const T& from, unsigned char (&bytes)[16]) {
    std::memcpy(bytes, static_cast<const void*>(&from), sizeof(T));
}

constexpr std::uint64_t kInt64Max =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

}  // namespace

// The lease sits beside the root because the root's data lives in the leased parser. `tree` is
// filled only when inPlace is false. Moving a document hands over the pointer to this struct, so
// addresses inside it, and views on them, stay good.
struct JsonDocument::Impl {
    ParserLease lease;
    SimdElement root;
    JsonValue tree;
    bool inPlace = false;
};

JsonDocument::JsonDocument(std::string_view text, std::string_view source)
    : impl_(std::make_unique<Impl>()) {
    // Every number the SIMD parser gives fits the tree (it refuses decimals past the double
    // range) and its nesting limit is the tree's: what it reads, ParseJson reads the same.
    impl_->inPlace = SimdParse(impl_->lease, text, impl_->root);
    // If this throws, the Impl is destroyed with the unfinished document and its lease is given
    // back.
    if (!impl_->inPlace)
        impl_->tree = detail::ParseJsonWithLibrary(text, source);
}
JsonDocument::JsonDocument(JsonDocument&& other) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept = default;
JsonDocument::~JsonDocument() = default;

bool JsonDocument::inPlace() const {
    return impl_->inPlace;
}

JsonView JsonDocument::root() const {
    // The element view copies a handle and the tree view keeps a pointer; both depend on this
    // document. A document that was moved from has no Impl and must not be asked for its root.
    return impl_->inPlace ? JsonView::OfElement(&impl_->root) : JsonView::OfTree(&impl_->tree);
}

namespace {

// The tree's type of an element of the SIMD parser's reading.
JsonType TypeOf(const SimdElement& e) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
        case Type::ARRAY:
            return JsonType::Array;
        case Type::OBJECT:
            return JsonType::Object;
        case Type::INT64:
            return JsonType::Integer;
        case Type::UINT64:
            // The same split as in Convert, so type() of a view agrees with the type ToValue would
            // give.
            return e.get_uint64().value_unsafe() <= kInt64Max ? JsonType::Integer
                                                              : JsonType::Decimal;
        case Type::DOUBLE:
            return JsonType::Decimal;
        case Type::STRING:
            return JsonType::String;
        case Type::BOOL:
            return JsonType::Bool;
        case Type::NULL_VALUE:
            return JsonType::Null;
    }
    return JsonType::Null;
}

}  // namespace

// `value` must not be null and has to outlive the view, which keeps the pointer and copies
// nothing.
JsonView JsonView::OfTree(const JsonValue* value) {
    JsonView view;
    view.tree_ = value;
    view.type_ = value->type();
    return view;
}

// `element` must point to a SimdElement. Its bytes are copied, so it may be a local variable that
// ends right after the call; the parser's buffers behind it must stay.
JsonView JsonView::OfElement(const void* element) {
    JsonView view;
    view.simd_ = true;
    const auto& e = *static_cast<const SimdElement*>(element);
    view.type_ = TypeOf(e);
    Store(e, view.element_);
    return view;
}

// Like the readers below, this handles three kinds of view: one on the tree, one on a SIMD
// element, and an empty one. A value of another type gives the default, here false, and no error.
bool JsonView::AsBool() const {
    if (tree_ != nullptr) {
        const bool* b = tree_->AsBool();
        return b != nullptr && *b;
    }
    if (!simd_)
        return false;
    bool b = false;
    return Load<SimdElement>(element_).get_bool().get(b) == simdjson::SUCCESS && b;
}

std::int64_t JsonView::AsInteger() const {
    if (tree_ != nullptr) {
        const std::int64_t* i = tree_->AsInteger();
        return i != nullptr ? *i : 0;
    }
    if (!simd_)
        return 0;
    const auto e = Load<SimdElement>(element_);
    if (e.type() == simdjson::dom::element_type::INT64)
        return e.get_int64().value_unsafe();
    // Unsigned values past the int64 range count as decimals and give 0 here; AsDecimal returns
    // them.
    if (e.type() == simdjson::dom::element_type::UINT64) {
        const std::uint64_t u = e.get_uint64().value_unsafe();
        return u <= kInt64Max ? static_cast<std::int64_t>(u) : 0;
    }
    return 0;
}

// Integers are not converted: 5 gives 0.0 here, while 5.0 gives 5.0 and 9223372036854775808 gives
// its value as a double.
double JsonView::AsDecimal() const {
    if (tree_ != nullptr) {
        const double* d = tree_->AsDecimal();
        return d != nullptr ? *d : 0.0;
    }
    if (!simd_)
        return 0.0;
    const auto e = Load<SimdElement>(element_);
    if (e.type() == simdjson::dom::element_type::DOUBLE)
        return e.get_double().value_unsafe();
    if (e.type() == simdjson::dom::element_type::UINT64) {
        const std::uint64_t u = e.get_uint64().value_unsafe();
        return u > kInt64Max ? static_cast<double>(u) : 0.0;
    }
    return 0.0;
}

// No characters are copied: the result points into the tree's string or the parser's string buffer
// and is good only as long as those are.
std::string_view JsonView::AsString() const {
    if (tree_ != nullptr) {
        const std::string* s = tree_->AsString();
        return s != nullptr ? std::string_view(*s) : std::string_view();
    }
    if (!simd_)
        return {};
    std::string_view s;
    if (Load<SimdElement>(element_).get_string().get(s) != simdjson::SUCCESS)
        return {};
    return s;
}

std::size_t JsonView::size() const {
    if (tree_ != nullptr) {
        if (const JsonArray* a = tree_->AsArray())
            return a->size();
        if (const JsonObject* o = tree_->AsObject())
            return o->size();
        return 0;
    }
    if (!simd_)
        return 0;
    const auto e = Load<SimdElement>(element_);
    if (e.type() == simdjson::dom::element_type::ARRAY)
        return e.get_array().value_unsafe().size();
    if (e.type() == simdjson::dom::element_type::OBJECT)
        return e.get_object().value_unsafe().size();
    return 0;
}

JsonView::Range<JsonView::ItemIterator> JsonView::Items() const {
    // Both ends start out empty and compare equal, so returning the range unchanged makes a loop
    // over a non-array run zero times.
    Range<ItemIterator> range;
    if (tree_ != nullptr) {
        if (const JsonArray* a = tree_->AsArray()) {
            range.first.tree_ = a->data();
            range.last.tree_ = a->data() + a->size();
        }
        return range;
    }
    if (!simd_)
        return range;
    const auto e = Load<SimdElement>(element_);
    if (e.type() != simdjson::dom::element_type::ARRAY)
        return range;
    const simdjson::dom::array array = e.get_array().value_unsafe();
    // Both ends need the mark, because the comparison uses the stored SIMD iterators only when
    // both sides are marked.
    range.first.simd_ = range.last.simd_ = true;
    Store(array.begin(), range.first.at_);
    Store(array.end(), range.last.at_);
    return range;
}

JsonView::Range<JsonView::MemberIterator> JsonView::Members() const {
    Range<MemberIterator> range;
    if (tree_ != nullptr) {
        if (const JsonObject* o = tree_->AsObject()) {
            // A tree's members lie in one contiguous block in insertion order, so plain pointers
            // serve as iterators.
            range.first.tree_ = o->members().data();
            range.last.tree_ = o->members().data() + o->size();
        }
        return range;
    }
    if (!simd_)
        return range;
    const auto e = Load<SimdElement>(element_);
    if (e.type() != simdjson::dom::element_type::OBJECT)
        return range;
    const simdjson::dom::object object = e.get_object().value_unsafe();
    range.first.simd_ = range.last.simd_ = true;
    Store(object.begin(), range.first.at_);
    Store(object.end(), range.last.at_);
    return range;
}

// Gives an independent copy that may outlive the document.
JsonValue JsonView::ToValue() const {
    if (tree_ != nullptr)
        return *tree_;
    if (!simd_)
        return JsonValue();
    // The flag is not looked at because the document constructor accepts only readings whose
    // nesting and numbers the tree can hold.
    bool ok = true;
    return SimdReader::Convert(Load<SimdElement>(element_), 0, ok);
}

JsonView JsonView::ItemIterator::operator*() const {
    if (tree_ != nullptr)
        return OfTree(tree_);
    if (!simd_)
        return JsonView();
    // The element is a temporary; OfElement copies its bytes, so the view does not refer to this
    // local.
    const SimdElement e = *Load<SimdItem>(at_);
    return OfElement(&e);
}

JsonView::ItemIterator& JsonView::ItemIterator::operator++() {
    if (tree_ != nullptr) {
        ++tree_;
    } else if (simd_) {
        // The SIMD iterator exists only as bytes, so it is unpacked, advanced and packed again;
        // without the Store the loop would never move on.
        auto it = Load<SimdItem>(at_);
        ++it;
        Store(it, at_);
    }
    return *this;
}

bool JsonView::ItemIterator::operator==(const ItemIterator& other) const {
    if (simd_ && other.simd_)
        return !(Load<SimdItem>(at_) != Load<SimdItem>(other.at_));
    return simd_ == other.simd_ && tree_ == other.tree_;
}

// Returns a pair made on the spot, so a loop should take it by value. The key refers to the tree
// or the parser's buffer, like the result of AsString.
std::pair<std::string_view, JsonView> JsonView::MemberIterator::operator*() const {
    if (tree_ != nullptr)
        return {tree_->first, OfTree(&tree_->second)};
    if (!simd_)
        return {};
    const auto it = Load<SimdMember>(at_);
    const SimdElement value = it.value();
    return {it.key(), OfElement(&value)};
}

void JsonView::Members(std::vector<std::pair<std::string_view, JsonView>>& out) const {
    // Clearing keeps the vector's capacity, so a caller can pass the same vector for one object
    // after another without allocating each time. On a value that is not an object it ends up
    // empty.
    out.clear();
    if (tree_ != nullptr) {
        if (const JsonObject* o = tree_->AsObject()) {
            for (const auto& member : o->members())
                out.emplace_back(member.first, OfTree(&member.second));
        }
        return;
    }
    // OfElement set type_ from the element itself, so this test is enough before value_unsafe,
    // which does no checking of its own.
    if (type_ != JsonType::Object)
        return;
    const simdjson::dom::object object = Load<SimdElement>(element_).get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair member : object)
        out.emplace_back(member.key, OfElement(&member.value));
}

JsonView::MemberIterator& JsonView::MemberIterator::operator++() {
    if (tree_ != nullptr) {
        ++tree_;
    } else if (simd_) {
        auto it = Load<SimdMember>(at_);
        ++it;
        Store(it, at_);
    }
    return *this;
}

bool JsonView::MemberIterator::operator==(const MemberIterator& other) const {
    if (simd_ && other.simd_)
        return !(Load<SimdMember>(at_) != Load<SimdMember>(other.at_));
    return simd_ == other.simd_ && tree_ == other.tree_;
}

}  // namespace engine
