/*
 * Turns a Value into text and text back into a Value, both by switching on the kind in a TypeDesc.
 * ToText and FromText call themselves for list elements, and the parse helpers below take a whole
 * text or give nothing, so a partly numeric text never becomes a number. SetFromText runs FromText
 * and then the field's setter, while FieldTexts runs each field's getter and then ToText. Nothing
 * here keeps state between calls.
 */
#include "engine/reflect/Text.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/reflect/Composite.h"
#include "engine/reflect/Type.h"

namespace engine::reflect {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Blank text gives no parts at all, but an empty part between or after commas is kept: "1,,2"
// gives "1", "", "2", and "1," gives "1" and "". Callers that parse numbers then fail on the empty
// part instead of miscounting. The views point into the caller's text.
std::vector<std::string_view> SplitComma(std::string_view s) {
    std::vector<std::string_view> out;
    if (Trim(s).empty())
        return out;
    while (true) {
        std::size_t c = s.find(',');
        // With no comma left `c` is npos, and substr then takes the rest, so the last part needs
        // no separate case.
        out.push_back(Trim(s.substr(0, c)));
        if (c == std::string_view::npos)
            break;
        s.remove_prefix(c + 1);
    }
    return out;
}

std::string FloatText(double d, int bits) {
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    // Narrowing first gives the short float form: a 32-bit 0.1 held in a double would otherwise
    // print as 0.10000000149011612.
    std::string s = bits == 64 ? fmt::format("{}", d) : fmt::format("{}", static_cast<float>(d));
    for (char& c : s) {
        if (c == 'e')
            c = 'E';
    }
    return s;
}

std::optional<double> ParseFloat(std::string_view s) {
    s = Trim(s);
    // from_chars does not accept a leading plus sign, so it is taken off here.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double d = 0.0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // Text left over after the number is a failure too, so "1.5x" is refused, not read as 1.5.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty())
        return std::nullopt;
    return d;
}

// Splits on the sign so that both ends of the 64-bit ranges can be read. The limits come from
// `desc`: for an 8-bit Int, "127" and "-128" pass while "128" and "-129" do not.
std::optional<Value> ParseInt(std::string_view s, const TypeDesc& desc) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    if (s.front() == '-') {
        std::int64_t v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // MinInt is 0 for an unsigned type, so "-1" is refused there by the same test.
        if (ec != std::errc() || p != s.data() + s.size() || v < desc.MinInt())
            return std::nullopt;
        return Value(v);
    }
    std::uint64_t u = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), u);
    if (ec != std::errc() || p != s.data() + s.size() || u > desc.MaxUInt())
        return std::nullopt;
    if (desc.kind == Kind::UInt)
        return Value(u);
    // The cast cannot overflow, because MaxUInt of a signed type is at most the largest int64.
    return Value(static_cast<std::int64_t>(u));
}

std::optional<std::vector<float>> ParseFloats(std::string_view s, std::size_t minCount,
                                              std::size_t maxCount) {
    auto parts = SplitComma(s);
    if (parts.size() < minCount || parts.size() > maxCount)
        return std::nullopt;
    std::vector<float> out;
    for (auto part : parts) {
        auto d = ParseFloat(part);
        // Infinity is refused here along with finite numbers too large for a float, unlike for a
        // single Float in FromText.
        if (!d || std::fabs(*d) > std::numeric_limits<float>::max())
            return std::nullopt;
        out.push_back(static_cast<float>(*d));
    }
    return out;
}

}  // namespace

// An empty result stands for a none value, a kind without a text form, and a value whose held type
// does not fit `desc`; the last case leaves the switch by its break.
std::string ToText(const Value& v, const TypeDesc& desc) {
    if (v.IsNone())
        return {};
    switch (desc.kind) {
        case Kind::Bool:
            if (const auto* b = v.As<bool>())
                return *b ? "True" : "False";
            break;
        case Kind::Int:
        case Kind::UInt:
            // Either signedness is accepted for both kinds, since the held type decides how the
            // number prints.
            if (const auto* i = v.As<std::int64_t>())
                return std::to_string(*i);
            if (const auto* u = v.As<std::uint64_t>())
                return std::to_string(*u);
            break;
        case Kind::Float:
            if (const auto* d = v.As<double>())
                return FloatText(*d, desc.bits);
            break;
        case Kind::String:
            if (const auto* s = v.As<std::string>())
                return *s;
            break;
        case Kind::Enum:
            if (const auto* i = v.As<std::int64_t>()) {
                // A value that has no named entry is still written, as its decimal number.
                if (const std::string* name = desc.enumInfo->NameOf(*i))
                    return *name;
                return std::to_string(*i);
            }
            break;
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Color:
        case Kind::Rect:
            if (auto numbers = detail::CompositeNumbers(v, desc.kind)) {
                std::string out;
                for (float f : *numbers) {
                    // FloatText never returns an empty text, so `out` is empty only before the
                    // first number.
                    if (!out.empty())
                        out += ',';
                    out += FloatText(f, 32);
                }
                return out;
            }
            break;
        case Kind::List:
            if (const auto* list = v.As<ValueList>()) {
                std::string out;
                for (std::size_t i = 0; i < list->size(); ++i) {
                    // The index decides here, not whether `out` is empty, because an element's own
                    // text may be empty: the texts "" and "a" give ",a".
                    if (i > 0)
                        out += ',';
                    out += ToText((*list)[i], *desc.element);
                }
                return out;
            }
            break;
        case Kind::AssetRef:
            if (const auto* a = v.As<AssetRefValue>())
                return a->address;
            break;
        case Kind::Record:
        case Kind::ObjectRef:
        case Kind::Event:
            break;
    }
    return {};
}

std::optional<Value> FromText(std::string_view text, const TypeDesc& desc, bool ignoreCase) {
    switch (desc.kind) {
        case Kind::Bool: {
            auto t = Trim(text);
            if (EqualsIgnoreCase(t, "true"))
                return Value(true);
            if (EqualsIgnoreCase(t, "false"))
                return Value(false);
            return std::nullopt;
        }
        case Kind::Int:
        case Kind::UInt:
            return ParseInt(text, desc);
        case Kind::Float: {
            auto d = ParseFloat(text);
            // Only finite numbers are held to the float range, so infinity and NaN still pass for
            // a 32-bit field.
            if (!d || (desc.bits != 64 && std::isfinite(*d) &&
                       std::fabs(*d) > std::numeric_limits<float>::max()))
                return std::nullopt;
            // Rounds to float precision now, so the Value already holds what a 32-bit field can
            // store.
            if (desc.bits != 64)
                return Value(static_cast<double>(static_cast<float>(*d)));
            return Value(*d);
        }
        case Kind::String:
            // Text is taken as it is, blanks included; as a list element it was already trimmed by
            // SplitComma.
            return Value(std::string(text));
        case Kind::Enum: {
            auto v = desc.enumInfo->ValueOf(Trim(text), ignoreCase);
            if (!v)
                return std::nullopt;
            return Value(*v);
        }
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Color:
        case Kind::Rect: {
            const detail::NumberCount count = *detail::CompositeCount(desc.kind);
            auto n = ParseFloats(text, count.min, count.max);
            if (!n)
                return std::nullopt;
            return detail::CompositeFromNumbers(desc.kind, *n);
        }
        case Kind::List: {
            // The comma would separate both elements and their parts: "1,2,3,4" does not show
            // where one element ends.
            if (desc.element->kind == Kind::List || desc.element->kind == Kind::Vec2 ||
                desc.element->kind == Kind::Vec3 || desc.element->kind == Kind::Color ||
                desc.element->kind == Kind::Rect)
                return std::nullopt;  // no unambiguous text form
            ValueList out;
            // Blank text gives an empty list, and one element that fails makes the whole list
            // fail.
            for (auto part : SplitComma(text)) {
                auto e = FromText(part, *desc.element, ignoreCase);
                if (!e)
                    return std::nullopt;
                out.push_back(std::move(*e));
            }
            return Value(std::move(out));
        }
        case Kind::AssetRef:
        case Kind::Record:
        case Kind::ObjectRef:
        case Kind::Event:
            break;
    }
    return std::nullopt;
}

bool SetFromText(void* self, const FieldInfo& field, std::string_view text, bool ignoreCase) {
    auto v = FromText(text, field.type(), ignoreCase);
    // The setter runs only after a successful conversion, and its own refusal also gives false.
    return v && field.Set(self, *v);
}

std::vector<std::pair<std::string, std::string>> FieldTexts(const void* self,
                                                            const TypeInfo& type) {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(type.fields().size());
    // Fields without a text form stay in the result with an empty text, so entries line up with
    // type.fields().
    for (const auto& f : type.fields())
        out.emplace_back(f.name(), ToText(f.Get(self), f.type()));
    return out;
}

const FieldInfo* IdField(const TypeInfo& type) {
    return type.FindFieldIgnoreCase("id");
}

}  // namespace engine::reflect
