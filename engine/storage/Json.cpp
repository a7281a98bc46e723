/*
 * Reads JSON text into a JsonValue tree, writes such a tree back as text, and converts between it
 * and nlohmann's documents. Text enters through ParseJson, which lets nlohmann drive a TreeBuilder
 * event by event; the builder keeps the open containers on a stack and hands over the root at the
 * end. A failed parse becomes a JsonParseError with line, column and offset worked out from the
 * text itself. In the other direction a tree is first turned into an ordered_json and then dumped.
 * Objects keep their members in insertion order on every one of these paths, and JsonObject::Set
 * decides what a repeated key does.
 */
#include "engine/storage/Json.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Below this many members a key is found by a linear search; from it on through the index.
constexpr std::size_t kIndexFrom = 8;

// The result is plain printable ASCII: a newline becomes \x0A and the two bytes of an é become
// \xC3\xA9. A backslash already in the text is copied as it is.
std::string Printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Without the cast a byte from 0x80 up could be a negative char and pass the test for
        // control characters with the wrong value.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) {
            out += fmt::format("\\x{:02X}", u);
        } else {
            out += c;
        }
    }
    return out;
}

// substr stops at the end of a shorter text, so a text shorter than the prefix simply does not
// match.
void RemovePrefix(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) == prefix)
        s.remove_prefix(prefix.size());
}

// Byte offset of the bracket that opens nesting level `limit` + 1, or npos.
std::size_t FindNestingOverflow(std::string_view text, std::size_t limit) {
    // Brackets inside strings must not count, so the scan follows quotes. With limit 2 the text
    // [[[ gives 2, the offset of the third bracket. It is run on text the parser has accepted up
    // to that bracket, so it need not check that brackets match in kind.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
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
    // For {"a":[1]} the object is pushed, "a" waits in its frame, the array is pushed and receives
    // 1; closing the array stores it under "a", and closing the object leaves the stack empty and
    // makes it the root. A handler that returns false stops the parse.
    explicit TreeBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Put(JsonValue(nullptr)); }
    bool boolean(bool b) { return Put(JsonValue(b)); }
    bool number_integer(std::int64_t i) { return Put(JsonValue(i)); }
    // nlohmann reports integers without a minus sign here, while JsonValue holds signed 64-bit
    // ones. Up to 9223372036854775807 the number stays an integer; from 9223372036854775808 on it
    // becomes a decimal and may lose its last digits.
    bool number_unsigned(std::uint64_t u) {
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Put(JsonValue(static_cast<std::int64_t>(u)));
        return Put(JsonValue(static_cast<double>(u)));
    }
    bool number_float(double d, const std::string&) { return Put(JsonValue(d)); }
    bool string(std::string& s) { return Put(JsonValue(std::move(s))); }
    bool binary(nlohmann::json::binary_t&) { return false; }  // not produced by JSON text
    bool start_object(std::size_t) { return Open(JsonValue(JsonObject())); }
    // The key waits in the object's frame until its value is complete, which for a container is
    // only at its closing bracket. Keys of inner objects go to their own frames and cannot
    // overwrite it.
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
        // Positions count from 1. A five-character number that ends at position 6 gives 6 - 5 + 1
        // = 2, which MakeJsonParseError turns into offset 1.
        if (e.id == kNumberOverflow && lastToken.size() < position)
            errorPosition_ = position - lastToken.size() + 1;
        errorText_ = e.what();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorPosition() const { return errorPosition_; }
    const std::string& errorText() const { return errorText_; }
    // Moves the tree out, so it can be taken once, and only after a parse that succeeded.
    JsonValue TakeRoot() { return std::move(root_); }

  private:
    // A container that is still open. The key is used only when the container is an object.
    struct Frame {
        JsonValue value;
        std::string key;
    };

    // Stores a finished value where it belongs: as the root when nothing is open, else in the
    // innermost container. Objects go through Set, so in {"a":1,"a":2} the later value wins.
    bool Put(JsonValue v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Frame& top = stack_.back();
        if (JsonArray* a = top.value.AsArray()) {
            a->push_back(std::move(v));
        } else {
            top.value.AsObject()->Set(std::move(top.key), std::move(v));
        }
        return true;
    }
    bool Open(JsonValue container) {
        // The size before the push is the number of containers already open, so exactly maxDepth_
        // levels are allowed. No parse_error event follows a refusal, which is why the flag is
        // needed.
        if (stack_.size() >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back({std::move(container), {}});
        return true;
    }
    bool Close() {
        // The frame must be popped before Put, since Put writes to the top frame and that has to
        // be the parent by then.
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

// A template, so that one body serves both nlohmann::json and ordered_json. The root has depth 0.
// There is no text to point into, hence the zero line, column and offset in the error.
template <typename J>
JsonValue Convert(const J& j, std::size_t depth) {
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
            // Members arrive in the order the document iterates them: sorted by key for
            // nlohmann::json, as inserted for ordered_json.
            for (auto it = j.begin(); it != j.end(); ++it)
                out.Set(it.key(), Convert(it.value(), depth + 1));
            return out;
        }
        default:
            return nullptr;  // binary values and the parser's discarded marker
    }
}

// Recursive and without a depth limit of its own. The ordered document type is what keeps the
// members in the order of the JsonObject.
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
                // Non-finite decimals are made null here, so the document holds the same value
                // that its text would show.
                if (!std::isfinite(x))
                    return nullptr;
                return x;
            } else {
                return x;
            }
        },
        v.storage());
}

}  // namespace

// ---- JsonObject ----

JsonObject::JsonObject(std::initializer_list<Member> members) {
    // Goes through Set, so a key given twice keeps its first place and takes its last value.
    for (const auto& m : members)
        Set(m.first, m.second);
}
// Defaulted here and not inside the class, since copying, moving and destroying members needs
// JsonValue as a complete type.
JsonObject::JsonObject(const JsonObject& other) = default;
JsonObject::JsonObject(JsonObject&& other) noexcept = default;
JsonObject& JsonObject::operator=(const JsonObject& other) = default;
JsonObject& JsonObject::operator=(JsonObject&& other) noexcept = default;
JsonObject::~JsonObject() = default;

const JsonValue* JsonObject::Find(std::string_view key) const {
    // The other overload changes nothing, so casting const away only shares its search.
    return const_cast<JsonObject*>(this)->Find(key);
}

JsonValue* JsonObject::Find(std::string_view key) {
    // index_ is either empty or holds every member, so a miss in it is final and needs no linear
    // search. It maps a key to its place in members_.
    if (!index_.empty()) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &members_[it->second].second;
    }
    for (auto& m : members_) {
        if (m.first == key)
            return &m.second;
    }
    return nullptr;
}

// Replaces the value of a key that is already there, without changing its place, or appends a new
// member. Setting "a" in {"a":1,"b":2} leaves "a" first.
JsonValue& JsonObject::Set(std::string key, JsonValue value) {
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    members_.emplace_back(std::move(key), std::move(value));
    // Keeps the index complete once it exists. Below eight members it stays empty; the append that
    // makes the eighth builds it for all of them at once.
    if (!index_.empty()) {
        index_.emplace(members_.back().first, members_.size() - 1);
    } else if (members_.size() >= kIndexFrom) {
        Reindex();
    }
    return members_.back().second;
}

void JsonObject::Reindex() {
    index_.clear();
    index_.reserve(members_.size());
    for (std::size_t i = 0; i < members_.size(); ++i)
        index_.emplace(members_[i].first, i);
}

bool JsonObject::operator==(const JsonObject& other) const {
    // Order counts: {"a":1,"b":2} and {"b":2,"a":1} are not equal. The index is left out, as it
    // only repeats the members.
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
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point here when a type is added.
    return "a value";
}

// Accepts both number types. Integers beyond 2^53 may be rounded: 9007199254740993 gives
// 9007199254740992. On false, out is left as it was.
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

// Null means either that the key is missing or that this value is no object; a caller that must
// tell them apart has to check the type.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const JsonObject* o = AsObject();
    return o != nullptr ? o->Find(key) : nullptr;
}

// ---- Errors ----

JsonParseError::JsonParseError(std::string source, std::size_t line, std::size_t column,
                               std::size_t offset, std::string problem, std::string expected)
    : std::runtime_error(fmt::format("{}:{}:{}: {}{}", source, line, column, problem,
                                     expected.empty() ? "" : "; expected " + expected)),
      source_(std::move(source)),
      line_(line),
      column_(column),
      offset_(offset),
      problem_(std::move(problem)),
      expected_(std::move(expected)) {}

namespace detail {

// The prefixes are cut in the order nlohmann writes them, and a step whose marker is missing
// leaves the message as it is. The message quoted below ends as the problem "unexpected '}'" and
// the expected part "'[', '{', or a literal".
JsonParseError MakeJsonParseError(std::string_view text, std::string_view source,
                                  std::size_t position, std::string_view what) {
    // The parser's position counts from 1 and may lie past the end when the text stops too early,
    // so it is moved down by one and held to the text's length.
    std::size_t offset = position > 0 ? position - 1 : 0;
    if (offset > text.size())
        offset = text.size();
    // nlohmann's messages read "[json.exception.parse_error.101] parse error at line 1,
    // column 4: syntax error while parsing value - unexpected '}'; expected '[', '{', or a
    // literal"; keep the problem and what was expected.
    std::string_view msg = what;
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
    // The form of the same prefix for a message that names no place.
    RemovePrefix(msg, "parse error: ");
    if (msg.substr(0, 13) == "syntax error ") {
        // Drops "while parsing value" and the like, up to the dash.
        auto dash = msg.find(" - ");
        if (dash != std::string_view::npos)
            msg.remove_prefix(dash + 3);
    }
    std::string_view expected;
    auto exp = msg.find("; expected ");
    if (exp != std::string_view::npos) {
        expected = msg.substr(exp + 11);
        msg = msg.substr(0, exp);
    }
    std::size_t line = 0;
    std::size_t column = 0;
    LineAndColumn(text, offset, line, column);
    // The message may quote raw bytes of the input, so both parts are escaped before they reach a
    // log.
    return JsonParseError(std::string(source), line, column, offset, Printable(msg),
                          Printable(expected));
}

}  // namespace detail

JsonValue ParseJson(std::string_view text, std::string_view source) {
    // The final true makes the parser refuse anything but white space after the value.
    TreeBuilder builder(kMaxJsonNesting);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                        nlohmann::json::input_format_t::json, true);
    if (ok)
        return builder.TakeRoot();
    // Must come first: when the builder refused a level, no error position or message was
    // recorded. The offset is found by a second scan of the text, which costs nothing on the
    // normal path.
    if (builder.tooDeep()) {
        std::size_t at = FindNestingOverflow(text, kMaxJsonNesting);
        if (at == std::string_view::npos)
            at = 0;
        std::size_t line = 0;
        std::size_t column = 0;
        LineAndColumn(text, at, line, column);
        throw JsonParseError(std::string(source), line, column, at,
                             fmt::format("nesting deeper than {} levels", kMaxJsonNesting), "");
    }
    throw detail::MakeJsonParseError(text, source, builder.errorPosition(), builder.errorText());
}

std::string ToJsonText(const JsonValue& value, int indent) {
    // Non-ASCII characters are written as they are, and bytes that are not valid UTF-8 are
    // replaced by U+FFFD instead of throwing.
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

}  // namespace engine
