/*
 * Writes a reflected record as compact JSON by walking its field descriptions and appending to the
 * caller's string. AppendRecordText makes a Writer for one text; its Fields handles the outermost
 * record and Value calls itself for lists and nested records. The Writer keeps the escaped keys of
 * the record types it has met, so a list of many equal records prepares them once. Kinds without a
 * case of their own are handed to the reflection codec. When something throws midway, the text
 * written so far stays in the caller's string.
 */
#include "engine/storage/RecordText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Json.h"
#include "engine/storage/StorageErrors.h"

namespace engine::storage {

namespace {

using reflect::Kind;
using reflect::TypeDesc;

constexpr char kHex[] = "0123456789abcdef";

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    // The first byte gives the length, and bytes that cannot start a sequence (0x80 to 0xC1 and
    // above 0xF4) give 0. For E2 82 AC the result is 3. ASCII also gives 0, so callers handle it
    // before.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = b(i);
    std::size_t len = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
    } else {
        return 0;
    }
    // Must precede the loop, which reads the following bytes without a check of its own.
    if (s.size() - i < len)
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
    }
    unsigned char b1 = b(i + 1);
    if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F) ||  // overlong, surrogate
        (b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 > 0x8F))    // overlong, past U+10FFFF
        return 0;
    return len;
}

// True for each byte that ends a plain run. Bytes from 0x80 up are among them because they must be
// checked as UTF-8; AppendString then copies them without escaping.
bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
}

// Appends s in quotes. For a"b the run a is copied, the quote becomes \" and the run b follows. An
// exception leaves the opening quote and the part before the bad byte in out.
void AppendString(std::string_view s, std::string& out) {
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        // The plain run up to the next byte that needs a look, in one piece.
        std::size_t run = i;
        while (run < s.size() && !NeedsEscape(static_cast<unsigned char>(s[run])))
            ++run;
        out.append(s.data() + i, run - i);
        i = run;
        if (i == s.size())
            break;
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            std::size_t len = Utf8Length(s, i);
            if (len == 0) {
                throw ArgumentException(
                    fmt::format("Cannot write a text field as JSON: it is not valid UTF-8 "
                                "(byte {} of the text)",
                                i));
            }
            out.append(s.data() + i, len);
            // Steps over the whole sequence, so that i is at the start of a character each time
            // round.
            i += len;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(esc, sizeof esc);
            }
        }
        ++i;
    }
    out += '"';
}

template <typename I>
void AppendInteger(I v, std::string& out) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;  // 24 bytes always fit a 64-bit integer
    out.append(buf, end);
}

// Values arrive as double whatever the field's width; bits tells whether the field is a 64-bit
// one.
void AppendFloat(double d, int bits, std::string& out) {
    if (!std::isfinite(d)) {
        out += "null";  // as the JSON codec writes it
        return;
    }
    std::size_t start = out.size();
    if (bits == 64) {
        fmt::format_to(std::back_inserter(out), "{}", d);
    } else {
        // The shortest text that gives the float back: 0.1, not 0.100000001.
        fmt::format_to(std::back_inserter(out), "{}", static_cast<float>(d));
    }
    // The search begins at start, so a point in earlier text does not count. 3.0 is formatted as 3
    // and becomes 3.0, while a text with an exponent is left alone.
    if (out.find_first_of(".eE", start) == std::string::npos)
        out += ".0";  // stays a decimal when read back
}

// Writes values into `out`, with each record type's member keys made once per text.
class Writer {
  public:
    // Keeps a reference, so the string must outlive the Writer.
    explicit Writer(std::string& out) : out(out) {}

    // self must point to an object of exactly this type, since the fields are read through it by
    // their descriptions. keys and fields run in parallel.
    void Fields(const void* self, const reflect::TypeInfo& type) {
        const auto& keys = KeysOf(type);
        const auto& fields = type.fields();
        out += '{';
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += keys[i];
            Value(fields[i].Get(self), fields[i].type(), 1);
        }
        out += '}';
    }

    void Value(const reflect::Value& v, const TypeDesc& desc, std::size_t depth);

  private:
    // `"name":` for each field, with the separating comma before all but the first.
    const std::vector<std::string>& KeysOf(const reflect::TypeInfo& type) {
        // Saves the map lookup when the same type comes again, as it does for the elements of a
        // list of flat records.
        if (lastType_ == &type)
            return *lastKeys_;
        // References to the elements of an unordered_map survive a rehash. Value relies on it: it
        // holds one type's keys while nested records add others.
        auto [it, added] = keys_.try_emplace(&type);
        if (added) {
            for (const auto& f : type.fields()) {
                // An empty list of keys marks the first field. Fields hp and name give "hp": and
                // ,"name": so the writer never has to place a comma between members itself.
                std::string key = it->second.empty() ? "" : ",";
                AppendString(f.name(), key);
                key += ':';
                it->second.push_back(std::move(key));
            }
        }
        lastType_ = &type;
        lastKeys_ = &it->second;
        return it->second;
    }

    std::string& out;
    std::unordered_map<const reflect::TypeInfo*, std::vector<std::string>> keys_;
    const reflect::TypeInfo* lastType_ = nullptr;
    const std::vector<std::string>* lastKeys_ = nullptr;
};

// The description picks the JSON form and the value must hold the matching type; a mismatch breaks
// out of the switch to the null at the end.
void Writer::Value(const reflect::Value& v, const TypeDesc& desc, std::size_t depth) {
    // Comes before the depth check, so a missing value below the deepest level is still written as
    // null.
    if (v.IsNone()) {
        out += "null";
        return;
    }
    if (depth > reflect::kMaxJsonDepth) {
        throw ArgumentException(fmt::format("Cannot write a record nested deeper than {} levels",
                                            reflect::kMaxJsonDepth));
    }
    switch (desc.kind) {
        case Kind::Bool:
            if (const bool* b = v.As<bool>()) {
                out += *b ? "true" : "false";
                return;
            }
            break;
        case Kind::Int:
        case Kind::UInt:
        case Kind::Float:
            // The three number kinds share this code: the type the value holds decides how it is
            // written, not the kind.
            if (const auto* i = v.As<std::int64_t>()) {
                AppendInteger(*i, out);
                return;
            }
            if (const auto* u = v.As<std::uint64_t>()) {
                AppendInteger(*u, out);
                return;
            }
            if (const auto* d = v.As<double>()) {
                AppendFloat(*d, desc.bits, out);
                return;
            }
            break;
        case Kind::String:
            if (const auto* s = v.As<std::string>()) {
                AppendString(*s, out);
                return;
            }
            break;
        case Kind::Enum:
            if (const auto* i = v.As<std::int64_t>()) {
                // A number that the enum has no name for is written as the number, so it is not
                // lost.
                if (const std::string* name = desc.enumInfo->NameOf(*i)) {
                    AppendString(*name, out);
                } else {
                    AppendInteger(*i, out);
                }
                return;
            }
            break;
        case Kind::List:
            if (const auto* list = v.As<reflect::ValueList>()) {
                out += '[';
                for (std::size_t i = 0; i < list->size(); ++i) {
                    if (i != 0)
                        out += ',';
                    Value((*list)[i], *desc.element, depth + 1);
                }
                out += ']';
                return;
            }
            break;
        case Kind::Record:
            if (const auto* rec = v.As<reflect::RecordValue>()) {
                const reflect::TypeInfo* type = desc.target();
                const auto& fields = type->fields();
                const auto& keys = KeysOf(*type);
                out += '{';
                // Bounded by both counts: when the value holds fewer fields than the type
                // describes, the remaining ones are left out.
                for (std::size_t i = 0; i < fields.size() && i < rec->fields.size(); ++i) {
                    out += keys[i];
                    Value(rec->fields[i], fields[i].type(), depth + 1);
                }
                out += '}';
                return;
            }
            break;
        default: {
            // Vectors, colours, rectangles, references and events: the codec's own form.
            try {
                out += reflect::WriteValue(v, desc).dump();
            } catch (const nlohmann::json::exception& e) {
                // Turns nlohmann's own exception, for instance for text that is not UTF-8, into
                // the type that the rest of this writer throws.
                throw ArgumentException(fmt::format("Cannot write a field as JSON: {}", e.what()));
            }
            return;
        }
    }
    out += "null";  // a value that does not fit its field, as the codec writes it
}

}  // namespace

void AppendRecordText(const void* self, const reflect::TypeInfo& type, std::string& out) {
    // A new Writer for each call, so the prepared keys last for one text and nothing is shared
    // between threads.
    Writer(out).Fields(self, type);
}

}  // namespace engine::storage
