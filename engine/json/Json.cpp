#include "engine/json/Json.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace engine {

namespace {

// Below this many members a key is found by a linear search; from it on through the index.
constexpr std::size_t kIndexFrom = 8;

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

void RemovePrefix(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) == prefix)
        s.remove_prefix(prefix.size());
}

// Byte offset of the bracket that opens nesting level `limit` + 1, or npos.
std::size_t FindNestingOverflow(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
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

    bool null() { return Put(JsonValue(nullptr)); }
    bool boolean(bool b) { return Put(JsonValue(b)); }
    bool number_integer(std::int64_t i) { return Put(JsonValue(i)); }
    bool number_unsigned(std::uint64_t u) {
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Put(JsonValue(static_cast<std::int64_t>(u)));
        return Put(JsonValue(static_cast<double>(u)));
    }
    bool number_float(double d, const std::string&) { return Put(JsonValue(d)); }
    bool string(std::string& s) { return Put(JsonValue(std::move(s))); }
    bool binary(nlohmann::json::binary_t&) { return false; }  // not produced by JSON text
    bool start_object(std::size_t) { return Open(JsonValue(JsonObject())); }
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
        if (e.id == kNumberOverflow && lastToken.size() < position)
            errorPosition_ = position - lastToken.size() + 1;
        errorText_ = e.what();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorPosition() const { return errorPosition_; }
    const std::string& errorText() const { return errorText_; }
    JsonValue TakeRoot() { return std::move(root_); }

  private:
    struct Frame {
        JsonValue value;
        std::string key;
    };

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
        if (stack_.size() >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back({std::move(container), {}});
        return true;
    }
    bool Close() {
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

// The SIMD parser's element tree of `text`, or false where it refuses the text. One parser per
// thread keeps its buffers from one document to the next; the root stays valid until the
// thread's next document.
bool SimdParse(std::string_view text, simdjson::dom::element& root) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    thread_local simdjson::dom::parser parser = [] {
        simdjson::dom::parser p;
        // One level of room past ours, so that a document at the limit still parses here.
        // Should this fail, the parser keeps its own deeper limit; ours is checked after.
        const simdjson::error_code allocated =
            p.allocate(simdjson::SIMDJSON_PADDING, kMaxJsonNesting + 1);
        static_cast<void>(allocated);
        return p;
    }();
    return parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS;
}

// The reader for well-formed text: the SIMD parser checks the whole document (grammar, UTF-8,
// nothing after the value) and its element tree is copied into ours. Whatever it refuses, and
// what our tree holds differently (nesting past the limit, a decimal past the double range), is
// left to the library, which then gives the value or the error with its position and wording.
class SimdReader {
  public:
    // False: not read here (the library decides).
    static bool Read(std::string_view text, JsonValue& out) {
        simdjson::dom::element root;
        if (!SimdParse(text, root))
            return false;
        bool ok = true;
        out = Convert(root, 0, ok);
        return ok;
    }

  private:
    // `depth` containers are open around `e`. Clears `ok` for what is left to the library.
    static JsonValue Convert(simdjson::dom::element e, std::size_t depth, bool& ok) {
        using Type = simdjson::dom::element_type;
        switch (e.type()) {
            case Type::ARRAY: {
                if (depth + 1 > kMaxJsonNesting) {
                    ok = false;
                    return {};
                }
                const simdjson::dom::array items = e.get_array().value_unsafe();
                JsonArray array;
                array.reserve(items.size());
                for (simdjson::dom::element item : items) {
                    array.push_back(Convert(item, depth + 1, ok));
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
            for (auto it = j.begin(); it != j.end(); ++it)
                out.Set(it.key(), Convert(it.value(), depth + 1));
            return out;
        }
        default:
            return nullptr;  // binary values and the parser's discarded marker
    }
}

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
                return x;
            }
        },
        v.storage());
}

}  // namespace

// ---- JsonObject ----

JsonObject::JsonObject(std::initializer_list<Member> members) {
    for (const auto& m : members)
        Set(m.first, m.second);
}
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

void JsonObject::Reserve(std::size_t count) {
    members_.reserve(count);
}

const JsonValue* JsonObject::Find(std::string_view key) const {
    return const_cast<JsonObject*>(this)->Find(key);
}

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

JsonValue& JsonObject::Set(std::string key, JsonValue value) {
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    members_.emplace_back(std::move(key), std::move(value));
    if (index_) {
        index_->emplace(members_.back().first, members_.size() - 1);
    } else if (members_.size() >= kIndexFrom) {
        Reindex();
    }
    return members_.back().second;
}

void JsonObject::Reindex() {
    auto index = std::make_unique<Index>();
    index->reserve(members_.size());
    for (std::size_t i = 0; i < members_.size(); ++i)
        index->emplace(members_[i].first, i);
    index_ = std::move(index);
}

bool JsonObject::operator==(const JsonObject& other) const {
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
    return malformed_ && problem_.starts_with("number overflow");
}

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
    RemovePrefix(msg, "parse error: ");
    if (msg.substr(0, 13) == "syntax error ") {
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
    return JsonParseError(std::string(source), line, column, offset, Printable(msg),
                          Printable(expected));
}

}  // namespace detail

JsonValue ParseJson(std::string_view text, std::string_view source) {
    JsonValue value;
    if (SimdReader::Read(text, value))
        return value;
    return detail::ParseJsonWithLibrary(text, source);
}

namespace detail {

JsonValue ParseJsonWithLibrary(std::string_view text, std::string_view source) {
    RefuseNulBytes(text, source);
    TreeBuilder builder(kMaxJsonNesting);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                        nlohmann::json::input_format_t::json, true);
    if (ok)
        return builder.TakeRoot();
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
    throw MakeJsonParseError(text, source, builder.errorPosition(), builder.errorText());
}

}  // namespace detail

nlohmann::json ParseJsonDom(std::string_view text, std::string_view source) {
    simdjson::dom::element root;
    nlohmann::json dom;
    if (SimdParse(text, root) && ToLibraryDom(root, dom))
        return dom;
    RefuseNulBytes(text, source);
    try {
        // Deeper nesting than the SIMD parser takes is read here, as it always was.
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // The same error, with the same wording and position, as ParseJson gives.
        static_cast<void>(detail::ParseJsonWithLibrary(text, source));
        const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e);
        throw detail::MakeJsonParseError(text, source, syntax != nullptr ? syntax->byte : 0,
                                         e.what());
    }
}

std::string ToJsonText(const JsonValue& value, int indent) {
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
