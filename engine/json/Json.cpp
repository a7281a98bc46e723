#include "engine/json/Json.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <system_error>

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

// The reader for well-formed text: one pass over the bytes, building the tree directly. It
// accepts exactly what the library's strict parser accepts and gives the same values; whenever it
// meets anything else (malformed text, nesting past the limit, numbers it does not convert
// exactly itself) it gives up, and the text is read again by the library, which then gives the
// value or the error with its position and wording.
// Bytes that stand for themselves inside a string: printable ASCII but the quote and the
// backslash.
constexpr auto kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (unsigned c = 0x20; c < 0x80; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}();

class FastReader {
  public:
    explicit FastReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // False: not read here (the library decides).
    bool Read(JsonValue& out) {
        if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF &&
            static_cast<unsigned char>(p_[1]) == 0xBB && static_cast<unsigned char>(p_[2]) == 0xBF)
            p_ += 3;
        SkipBlanks();
        if (!Value(out, 0))
            return false;
        SkipBlanks();
        return p_ == end_;
    }

  private:
    static bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipBlanks() {
        while (p_ != end_ && IsBlank(*p_))
            ++p_;
    }

    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // `depth` containers are open around the value.
    bool Value(JsonValue& out, std::size_t depth) {
        if (p_ == end_)
            return false;
        switch (*p_) {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"': {
                std::string s;
                if (!String(s))
                    return false;
                out = JsonValue(std::move(s));
                return true;
            }
            case 't':
                out = JsonValue(true);
                return Literal("true");
            case 'f':
                out = JsonValue(false);
                return Literal("false");
            case 'n':
                out = JsonValue(nullptr);
                return Literal("null");
            default:
                return Number(out);
        }
    }

    // Elements and members are gathered in a list kept per nesting level and reused, then
    // moved into a container of the right size: one allocation per container.
    template <typename T>
    static std::vector<T>& Scratch(std::deque<std::vector<T>>& lists, std::size_t depth) {
        while (lists.size() < depth)
            lists.emplace_back();
        auto& list = lists[depth - 1];
        list.clear();
        return list;
    }

    bool Array(JsonValue& out, std::size_t depth) {
        if (depth > kMaxJsonNesting)
            return false;
        ++p_;
        SkipBlanks();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = JsonValue(JsonArray());
            return true;
        }
        auto& items = Scratch(items_, depth);
        while (true) {
            items.emplace_back();
            if (!Value(items.back(), depth))
                return false;
            SkipBlanks();
            if (p_ == end_)
                return false;
            if (*p_ == ',') {
                ++p_;
                SkipBlanks();
                continue;
            }
            if (*p_ != ']')
                return false;
            ++p_;
            JsonArray array;
            array.reserve(items.size());
            for (auto& item : items)
                array.push_back(std::move(item));
            items.clear();
            out = JsonValue(std::move(array));
            return true;
        }
    }

    bool Object(JsonValue& out, std::size_t depth) {
        if (depth > kMaxJsonNesting)
            return false;
        ++p_;
        SkipBlanks();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = JsonValue(JsonObject());
            return true;
        }
        auto& members = Scratch(members_, depth);
        while (true) {
            if (p_ == end_ || *p_ != '"')
                return false;
            members.emplace_back();
            JsonObject::Member& member = members.back();
            if (!String(member.first))
                return false;
            SkipBlanks();
            if (p_ == end_ || *p_ != ':')
                return false;
            ++p_;
            SkipBlanks();
            if (!Value(member.second, depth))
                return false;
            SkipBlanks();
            if (p_ == end_)
                return false;
            if (*p_ == ',') {
                ++p_;
                SkipBlanks();
                continue;
            }
            if (*p_ != '}')
                return false;
            ++p_;
            JsonObject object;
            object.Reserve(members.size());
            for (auto& [key, value] : members)
                object.Set(std::move(key), std::move(value));
            members.clear();
            out = JsonValue(std::move(object));
            return true;
        }
    }

    static bool InRange(char c, unsigned lo, unsigned hi) {
        const auto u = static_cast<unsigned char>(c);
        return u >= lo && u <= hi;
    }

    // One well-formed UTF-8 sequence of two to four bytes at p_, appended whole.
    bool Utf8Sequence(std::string& out) {
        const auto lead = static_cast<unsigned char>(*p_);
        unsigned lo = 0x80;
        unsigned hi = 0xBF;
        std::size_t trail = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            if (lead == 0xE0)
                lo = 0xA0;
            else if (lead == 0xED)
                hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            if (lead == 0xF0)
                lo = 0x90;
            else if (lead == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end_ - p_) <= trail)
            return false;
        if (!InRange(p_[1], lo, hi))
            return false;
        for (std::size_t k = 2; k <= trail; ++k) {
            if (!InRange(p_[k], 0x80, 0xBF))
                return false;
        }
        out.append(p_, trail + 1);
        p_ += trail + 1;
        return true;
    }

    // Four hex digits after "\u".
    bool Hex4(unsigned& out) {
        if (end_ - p_ < 4)
            return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = *p_++;
            unsigned d = 0;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            out = out * 16 + d;
        }
        return true;
    }

    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    bool Escape(std::string& out) {
        if (p_ == end_)
            return false;
        const char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out.push_back(c);
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u': {
                unsigned cp = 0;
                if (!Hex4(cp))
                    return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    return false;  // a low surrogate without its high one
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = 0;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                        return false;
                    p_ += 2;
                    if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, cp);
                return true;
            }
            default:
                return false;
        }
    }

    // A string literal at p_ (on its opening quote).
    bool String(std::string& out) {
        ++p_;
        while (true) {
            const char* run = p_;
            while (p_ != end_ && kPlainByte[static_cast<unsigned char>(*p_)])
                ++p_;
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_)
                return false;
            const auto u = static_cast<unsigned char>(*p_);
            if (u == '"') {
                ++p_;
                return true;
            }
            if (u == '\\') {
                ++p_;
                if (!Escape(out))
                    return false;
            } else if (u >= 0x80) {
                if (!Utf8Sequence(out))
                    return false;
            } else {
                return false;  // a control character
            }
        }
    }

    bool Number(JsonValue& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative)
            ++p_;
        if (p_ == end_ || !IsDigit(*p_))
            return false;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && IsDigit(*p_))
                ++p_;
        }
        bool decimal = false;
        if (p_ != end_ && *p_ == '.') {
            decimal = true;
            ++p_;
            if (p_ == end_ || !IsDigit(*p_))
                return false;
            while (p_ != end_ && IsDigit(*p_))
                ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            decimal = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (p_ == end_ || !IsDigit(*p_))
                return false;
            while (p_ != end_ && IsDigit(*p_))
                ++p_;
        }
        if (decimal) {
            double d = 0;
            const auto r = std::from_chars(start, p_, d);
            // Out of range (overflow or a result the library may round differently at the
            // edge): the library decides.
            if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d))
                return false;
            out = JsonValue(d);
            return true;
        }
        if (negative) {
            std::int64_t i = 0;
            const auto r = std::from_chars(start, p_, i);
            if (r.ec != std::errc() || r.ptr != p_)
                return false;  // below the range: a decimal, read by the library
            out = JsonValue(i);
            return true;
        }
        std::uint64_t u = 0;
        const auto r = std::from_chars(start, p_, u);
        if (r.ec != std::errc() || r.ptr != p_)
            return false;
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            out = JsonValue(static_cast<std::int64_t>(u));
        else
            out = JsonValue(static_cast<double>(u));
        return true;
    }

    const char* p_;
    const char* end_;
    std::deque<std::vector<JsonValue>> items_;
    std::deque<std::vector<JsonObject::Member>> members_;
};

// The reader for well-formed text: the SIMD parser checks the whole document (grammar, UTF-8,
// nothing after the value) and its element tree is copied into ours. Whatever it refuses, and
// what our tree holds differently (nesting past the limit, a decimal past the double range), is
// left to the library, which then gives the value or the error with its position and wording.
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
    : std::runtime_error(fmt::format("{}:{}:{}: {}{}", source, line, column, problem,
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
    : std::runtime_error(found.empty()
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

JsonValue ParseJsonHandWritten(std::string_view text, std::string_view source) {
    JsonValue value;
    if (FastReader(text).Read(value))
        return value;
    return ParseJsonWithLibrary(text, source);
}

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
