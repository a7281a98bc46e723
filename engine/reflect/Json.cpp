/*
 * Converts reflected values to JSON and back, guided by type descriptions. Reading goes down from
 * ReadFields, which finds the field for each key, to ReadValue, which picks a reader by kind and
 * recurses for lists and records; the result is then stored through the field. A JsonPath grows
 * along the way, so the first mismatch throws a JsonReadError that names the spot through FailAt.
 * Writing mirrors this with WriteFields and WriteValue, which yield null for a value that doesn't
 * match its description. References go through a JsonContext, which callers may leave null when
 * none are allowed.
 */
#include "engine/reflect/Json.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/reflect/Composite.h"

namespace engine::reflect {

using nlohmann::json;

namespace {

// The limit counts bytes, not characters, so the cut can split a UTF-8 sequence. DescribeJson
// therefore dumps the result with the replacing error handler. A text of 41 bytes comes back as
// 43: the first 40 plus the dots.
std::string Clip(std::string_view s) {
    constexpr std::size_t kMax = 40;
    if (s.size() <= kMax)
        return std::string(s);
    return std::string(s.substr(0, kMax)) + "...";
}

// The range is tested before the cast because converting a double outside the float range is
// undefined behaviour. 1e39 is refused, while 0.1 is merely rounded to the nearest float. NaN
// needs the isfinite test, as both comparisons are false for it.
float ToFloatChecked(double d, const JsonPath& path, const json& j) {
    if (!std::isfinite(d) || d > FLT_MAX || d < -FLT_MAX)
        FailAt(path, "a number in the float range", &j);
    return static_cast<float>(d);
}

float NumberAt(const json& arr, std::size_t i, JsonPath& path) {
    // Opened before the check, so that a bad element is reported under its own index and not under
    // the whole array.
    JsonPath::Scope s(path, i);
    const json& e = arr[i];
    if (!e.is_number())
        FailAt(path, "a number", &e);
    return ToFloatChecked(e.get<double>(), path, e);
}

// Both limits are inclusive. The text in `what` describes the whole shape and is used for a wrong
// type or length; a bad element gets NumberAt's own message instead.
std::vector<float> Numbers(const json& j, std::size_t minCount, std::size_t maxCount,
                           const char* what, JsonPath& path) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        FailAt(path, what, &j);
    std::vector<float> out;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
        out.push_back(NumberAt(j, i, path));
    return out;
}

// A composite value (Vec2, Vec3, Color, Rect) from its array of numbers.
Value ReadComposite(const json& j, Kind kind, const char* what, JsonPath& path) {
    // The dereference needs a kind that has a composite count, so callers may pass only the
    // composite kinds. A minimum and a maximum are kept because a colour may have three or four
    // numbers.
    const detail::NumberCount count = *detail::CompositeCount(kind);
    return detail::CompositeFromNumbers(kind, Numbers(j, count.min, count.max, what, path));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Negative marks a character that is no hex digit, since 0 is a valid digit value. ReadColor
    // tests for it before combining the pair.
    return -1;
}

constexpr const char* kColorExpected =
    "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";

Value ReadColor(const json& j, JsonPath& path) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // Seven characters are '#' and three pairs, nine are '#' and four pairs. With other
        // lengths ruled out here, the loop below can't read half a pair.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            FailAt(path, kColorExpected, &j);
        // Alpha starts at 1, so the six-digit form gives an opaque colour.
        float channels[4] = {0.f, 0.f, 0.f, 1.f};
        // For 7 characters c runs from 0 to 2, as 3 * 2 + 1 is not below 7. For 9 characters it
        // reaches 3 and reads positions 7 and 8.
        for (std::size_t c = 0; c * 2 + 1 < s.size(); ++c) {
            int hi = HexDigit(s[1 + c * 2]);
            int lo = HexDigit(s[2 + c * 2]);
            if (hi < 0 || lo < 0)
                FailAt(path, kColorExpected, &j);
            // "FF" gives 255 / 255 = 1, and "80" gives 128 / 255, about 0.502.
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    return ReadComposite(j, Kind::Color, kColorExpected, path);
}

// MaxUInt serves as the upper end for signed kinds too, the same limit ReadInteger compares
// against.
std::string IntRange(const TypeDesc& d) {
    if (d.kind == Kind::Int)
        return fmt::format("an integer from {} to {}", d.MinInt(), d.MaxUInt());
    return fmt::format("an integer from 0 to {}", d.MaxUInt());
}

Value ReadInteger(const json& j, const TypeDesc& desc, JsonPath& path) {
    // This holds for signed and unsigned JSON integers but not for floating ones, so 3.0 is
    // refused even though it is whole.
    if (!j.is_number_integer())
        FailAt(path, IntRange(desc), &j);
    // The JSON parser stores non-negative integers as unsigned. They are compared as unsigned
    // because a value above the int64 maximum would wrap if it were fetched as signed.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > desc.MaxUInt())
            FailAt(path, IntRange(desc), &j);
        if (desc.kind == Kind::UInt)
            return u;
        return static_cast<std::int64_t>(u);
    }
    auto s = j.get<std::int64_t>();
    if (desc.kind == Kind::UInt) {
        // The sign is tested before the cast: -1 would turn into 18446744073709551615, which a
        // 64-bit field would accept.
        if (s < 0 || static_cast<std::uint64_t>(s) > desc.MaxUInt())
            FailAt(path, IntRange(desc), &j);
        return static_cast<std::uint64_t>(s);
    }
    // The s > 0 guard keeps negative numbers out of the unsigned comparison, where each would look
    // huge and be refused.
    if (s < desc.MinInt() || (s > 0 && static_cast<std::uint64_t>(s) > desc.MaxUInt()))
        FailAt(path, IntRange(desc), &j);
    return s;
}

std::string EnumNames(const EnumInfo& info) {
    std::string out;
    for (const auto& e : info.entries()) {
        if (!out.empty())
            out += ", ";
        out += e.name;
    }
    return out;
}

std::string MethodNames(const TypeInfo& type) {
    std::string out;
    for (const auto& m : type.methods()) {
        if (!out.empty())
            out += ", ";
        out += m.name();
    }
    return out.empty() ? "none" : out;
}

// A missing argument and a null one both give the zero value of the type the method declares, so
// the stored alternative still fits the method. Anything else must match that type exactly, apart
// from integers being accepted for a float.
CallArgument ReadArgument(const json* j, const MethodInfo& method, JsonPath& path) {
    if (j == nullptr || j->is_null()) {
        switch (method.argument()) {
            case ArgKind::None:
                return {};
            case ArgKind::Bool:
                return false;
            case ArgKind::Int:
                return std::int32_t{0};
            case ArgKind::Float:
                return 0.f;
            case ArgKind::String:
                return std::string();
        }
        return {};
    }
    JsonPath::Scope s(path, "argument");
    switch (method.argument()) {
        case ArgKind::None:
            // No break is needed, since FailAt always throws.
            FailAt(path, fmt::format("no argument ({} takes none)", method.name()), j);
        case ArgKind::Bool:
            if (!j->is_boolean())
                FailAt(path, "a bool argument", j);
            return j->get<bool>();
        case ArgKind::Int:
            // The two storage forms are checked apart, because an unsigned value above the int64
            // maximum would wrap when fetched as signed. 2147483648 is refused and -2147483648 is
            // accepted.
            if (!j->is_number_integer() ||
                (j->is_number_unsigned()
                     ? j->get<std::uint64_t>() >
                           static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                     : !std::in_range<std::int32_t>(j->get<std::int64_t>())))
                FailAt(path, "an int32 argument", j);
            return static_cast<std::int32_t>(j->get<std::int64_t>());
        case ArgKind::Float:
            if (!j->is_number())
                FailAt(path, "a number argument", j);
            return ToFloatChecked(j->get<double>(), path, *j);
        case ArgKind::String:
            if (!j->is_string())
                FailAt(path, "a text argument", j);
            return j->get<std::string>();
    }
    return {};
}

// Null reads as an event with no calls. Within a call the order matters: the target gives the
// type, the type gives the method, and the method decides how the argument is read.
EventValue ReadEvent(const json& j, JsonContext* context, JsonPath& path) {
    EventValue out;
    if (j.is_null())
        return out;
    if (!j.is_array())
        FailAt(path, "a list of calls [{\"target\", \"method\", \"argument\"}]", &j);
    for (std::size_t i = 0; i < j.size(); ++i) {
        JsonPath::Scope s(path, i);
        const json& call = j[i];
        if (!call.is_object())
            FailAt(path, "a call {\"target\", \"method\", \"argument\"}", &call);
        // Without this a misspelt "argument" would pass unnoticed and the call would get a zero
        // value.
        CheckKeys(call, {"target", "method", "argument"}, path);
        PersistentCall pc;
        {
            // Fetched before the scope opens, so a missing member is reported on the call itself
            // and a bad value on the member.
            const json& target = Member(call, "target", path);
            JsonPath::Scope t(path, "target");
            if (context == nullptr)
                FailAt(path, "no call targets (references are not allowed here)", &target);
            pc.target = context->ReadCallTarget(target, path);
        }
        const MethodInfo* info = nullptr;
        {
            const json& method = Member(call, "method", path);
            JsonPath::Scope m(path, "method");
            if (!method.is_string())
                FailAt(path, "a method name", &method);
            Object* target = pc.target.get();
            // The type comes from the resolved object, so a call whose target resolves to null has
            // no type to search and is refused below.
            const TypeInfo* type = target != nullptr ? Registry::Of(*target) : nullptr;
            info =
                type != nullptr ? type->FindMethod(method.get_ref<const std::string&>()) : nullptr;
            if (info == nullptr) {
                FailAt(path,
                       type != nullptr ? fmt::format("a callable method of {} ({})", type->name(),
                                                     MethodNames(*type))
                                       : std::string("a target of a described class"),
                       &method);
            }
        }
        pc.method = info->name();
        pc.argument = ReadArgument(OptionalMember(call, "argument"), *info, path);
        out.push_back(std::move(pc));
    }
    return out;
}

json WriteArgument(const CallArgument& a) {
    // An empty argument becomes null, which ReadArgument takes back as no argument. The other
    // alternatives convert to JSON directly.
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else {
                return v;
            }
        },
        a);
}

// A float 0.1 widened to double is 0.10000000149011612. Formatting it as a float gives "0.1", and
// parsing that gives the double that prints as 0.1. 64-bit values already print in full, and
// non-finite ones pass through unchanged.
double ShortFloat(double d, int bits) {
    if (bits == 64 || !std::isfinite(d))
        return d;
    // The shortest text that gives the float back, so files show 0.1 rather than 0.100000001.
    std::string s = fmt::format("{}", static_cast<float>(d));
    return std::strtod(s.c_str(), nullptr);
}

}  // namespace

// Always throws, and callers count on it: several end in this call with no return, and others use
// the checked value straight after. The path is turned into text here, while the callers' scopes
// are still open. A null `found` leaves the description empty.
void FailAt(const JsonPath& path, std::string expected, const json* found) {
    throw JsonReadError(path.ToString(), std::move(expected),
                        found != nullptr ? DescribeJson(*found) : std::string());
}

// Dumping a JSON string adds the quotes and escapes. The replace handler substitutes invalid
// UTF-8, where the default one would throw.
std::string Quote(std::string_view text) {
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string DescribeJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return fmt::format("a list of {}", j.size());
        // Clipped before quoting, so the limit applies to the raw text and the closing quote
        // survives. A throwing handler here would hide the read error being built.
        case json::value_t::string:
            return fmt::format("the text {}",
                               json(Clip(j.get_ref<const std::string&>()))
                                   .dump(-1, ' ', false, json::error_handler_t::replace));
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return fmt::format("the number {}", j.dump());
        default:
            return "something else";
    }
}

// The reference points into `object`, which must outlive it. A missing key is reported at the path
// of the object that lacks it.
const json& Member(const json& object, std::string_view key, JsonPath& path) {
    auto it = object.find(key);
    if (it == object.end()) {
        FailAt(path, fmt::format("a member \"{}\"", key));
    }
    return *it;
}

// A member that is present but null gives a pointer to a null value, not nullptr. ReadArgument
// treats the two alike.
const json* OptionalMember(const json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Finds unknown keys only; a required key that is absent is left for Member to report. `object`
// must be a JSON object, because iterators over other values have no key.
void CheckKeys(const json& object, std::initializer_list<std::string_view> keys, JsonPath& path) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (auto k : keys)
            known = known || k == it.key();
        if (!known) {
            std::string list;
            for (auto k : keys) {
                if (!list.empty())
                    list += ", ";
                list += k;
            }
            // Adds the unknown key to the path, so the message points at it while listing the
            // accepted names.
            JsonPath::Scope s(path, it.key());
            FailAt(path, fmt::format("one of the members {}", list), nullptr);
        }
    }
}

// The base context refuses references, so a context that supports them overrides these methods.
// The message asks for null because ReadValue handles null before it calls here.
Ref<Object> JsonContext::ReadObjectRef(const json& j, const TypeDesc&, JsonPath& path) {
    FailAt(path, "null (object references are not allowed here)", &j);
}

Ref<Object> JsonContext::ReadCallTarget(const json& j, JsonPath& path) {
    FailAt(path, "no call targets (references are not allowed here)", &j);
}

AssetRefValue JsonContext::ReadAssetRef(const std::string& address, const TypeDesc&,
                                        JsonPath& path) {
    // Wrapped as JSON only so that FailAt can describe the address it found.
    json j = address;
    FailAt(path, "null (asset references are not allowed here)", &j);
}

json JsonContext::WriteObjectRef(const Ref<Object>&) {
    return nullptr;
}

// Picks a reader by kind and returns a Value holding the alternative that WriteValue looks for
// under that kind. A null `context` is allowed, but then non-null object and asset references and
// any event call fail.
Value ReadValue(const json& j, const TypeDesc& desc, JsonContext* context, JsonPath& path) {
    // Each list index and field name adds to the path, so its depth follows the recursion and this
    // bounds the stack used by deeply nested input. A depth equal to the limit is still accepted.
    if (path.depth() > kMaxJsonDepth)
        FailAt(path, fmt::format("at most {} levels of nesting", kMaxJsonDepth));
    switch (desc.kind) {
        case Kind::Bool:
            if (!j.is_boolean())
                FailAt(path, "true or false", &j);
            return j.get<bool>();
        case Kind::Int:
        case Kind::UInt:
            return ReadInteger(j, desc, path);
        case Kind::Float:
            if (!j.is_number())
                FailAt(path, "a number", &j);
            if (desc.bits == 64)
                return j.get<double>();
            // Narrowed to float and widened again, so the Value already holds the rounded number a
            // 32-bit field can store.
            return static_cast<double>(ToFloatChecked(j.get<double>(), path, j));
        case Kind::String:
            if (!j.is_string())
                FailAt(path, "a text", &j);
            return j.get<std::string>();
        case Kind::Enum: {
            const EnumInfo& info = *desc.enumInfo;
            // Stays empty both for a JSON value that isn't a string and for an unknown name, so
            // one check reports either.
            std::optional<std::int64_t> v;
            if (j.is_string())
                v = info.ValueOf(j.get_ref<const std::string&>());
            if (!v)
                FailAt(path, fmt::format("a {} name ({})", info.typeName(), EnumNames(info)), &j);
            return *v;
        }
        case Kind::Vec2:
            return ReadComposite(j, desc.kind, "a vector [x, y]", path);
        case Kind::Vec3:
            return ReadComposite(j, desc.kind, "a vector [x, y, z]", path);
        case Kind::Color:
            return ReadColor(j, path);
        case Kind::Rect:
            return ReadComposite(j, desc.kind, "a rectangle [x, y, width, height]", path);
        case Kind::List: {
            if (!j.is_array())
                FailAt(path, fmt::format("a list of {}", desc.element->Name()), &j);
            ValueList out;
            out.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                JsonPath::Scope s(path, i);
                out.push_back(ReadValue(j[i], *desc.element, context, path));
            }
            return out;
        }
        case Kind::Record: {
            const TypeInfo* type = desc.target();
            if (!j.is_object())
                FailAt(path, fmt::format("a {} record (an object)", type->name()), &j);
            // The fields are read into a fresh instance, so those absent from the JSON keep the
            // values Create gave them. The instance serves only to collect the values copied out
            // below.
            auto instance = type->Create();
            if (!instance)
                FailAt(path, fmt::format("a record class that can be made ({})", type->name()));
            ReadFields(instance.get(), *type, j, context, path);
            // Values are stored without names, in the order of type->fields(). WriteValue pairs
            // them by the same positions.
            RecordValue out;
            out.fields.reserve(type->fields().size());
            for (const auto& f : type->fields())
                out.fields.push_back(f.Get(instance.get()));
            return out;
        }
        case Kind::ObjectRef:
            if (j.is_null())
                return Value();
            if (context == nullptr)
                FailAt(path, "null (object references are not allowed here)", &j);
            return context->ReadObjectRef(j, desc, path);
        case Kind::AssetRef:
            // An empty address counts as no asset, matching WriteValue, which writes null for one.
            if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty()))
                return Value();
            // `desc.target` is tested before it is called because an asset description may come
            // without a target type; the message then says just "asset".
            if (!j.is_string())
                FailAt(path,
                       fmt::format("an address of a {} (a text) or null",
                                   desc.target != nullptr && desc.target() != nullptr
                                       ? desc.target()->name()
                                       : std::string("asset")),
                       &j);
            if (context == nullptr)
                FailAt(path, "null (asset references are not allowed here)", &j);
            return context->ReadAssetRef(j.get<std::string>(), desc, path);
        case Kind::Event:
            return ReadEvent(j, context, path);
    }
    FailAt(path, "a supported value");
}

// Fields are set one by one as their keys come up. Those not mentioned stay untouched, and a
// failure part way leaves the earlier ones already changed in `self`.
void ReadFields(void* self, const TypeInfo& type, const json& object, JsonContext* context,
                JsonPath& path) {
    if (!object.is_object())
        FailAt(path, fmt::format("the fields of {} (an object)", type.name()), &object);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        JsonPath::Scope s(path, it.key());
        // A field that can't be written is treated like an unknown one: skipped if the context
        // ignores unknown fields, an error otherwise. A null context is always strict.
        if (field == nullptr || !field->writable()) {
            if (context != nullptr && context->ignoreUnknownFields)
                continue;
            std::string names;
            for (const auto& f : type.fields()) {
                if (!names.empty())
                    names += ", ";
                names += f.name();
            }
            FailAt(path,
                   fmt::format("a field of {} ({})", type.name(), names.empty() ? "none" : names));
        }
        Value v = ReadValue(*it, field->type(), context, path);
        // A value can match the kind and still be turned down by the field, so a false result
        // becomes a read error at this key.
        if (!field->Set(self, v))
            FailAt(path, fmt::format("a value that fits {}", field->type().Name()), &*it);
    }
}

// Does not report mismatches: when the stored alternative doesn't fit the kind, the case breaks
// out to the null at the end.
json WriteValue(const Value& v, const TypeDesc& desc, JsonContext* context) {
    if (v.IsNone())
        return nullptr;
    switch (desc.kind) {
        case Kind::Bool:
            if (const auto* b = v.As<bool>())
                return *b;
            break;
        case Kind::Int:
        case Kind::UInt:
        case Kind::Float:
            // The stored alternative picks the output form, whichever of the three kinds is
            // described. The bit width matters only for doubles.
            if (const auto* i = v.As<std::int64_t>())
                return *i;
            if (const auto* u = v.As<std::uint64_t>())
                return *u;
            if (const auto* d = v.As<double>())
                return ShortFloat(*d, desc.bits);
            break;
        case Kind::String:
            if (const auto* s = v.As<std::string>())
                return *s;
            break;
        case Kind::Enum:
            if (const auto* i = v.As<std::int64_t>()) {
                // A value without a name is written as its number.
                if (const std::string* name = desc.enumInfo->NameOf(*i))
                    return *name;
                return *i;
            }
            break;
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Color:
        case Kind::Rect:
            // Composite parts are floats whatever the description says, so they are shortened as
            // 32-bit numbers.
            if (auto numbers = detail::CompositeNumbers(v, desc.kind)) {
                json out = json::array();
                for (float f : *numbers)
                    out.push_back(ShortFloat(f, 32));
                return out;
            }
            break;
        case Kind::List:
            if (const auto* list = v.As<ValueList>()) {
                json out = json::array();
                for (const auto& e : *list)
                    out.push_back(WriteValue(e, *desc.element, context));
                return out;
            }
            break;
        case Kind::Record:
            if (const auto* rec = v.As<RecordValue>()) {
                const TypeInfo* type = desc.target();
                json out = json::object();
                const auto& fields = type->fields();
                // Names come from the type and values from the record, matched by position. Both
                // limits are needed because the record may hold fewer values than the type has
                // fields.
                for (std::size_t i = 0; i < fields.size() && i < rec->fields.size(); ++i)
                    out[fields[i].name()] = WriteValue(rec->fields[i], fields[i].type(), context);
                return out;
            }
            break;
        case Kind::ObjectRef:
            if (const auto* r = v.As<Ref<Object>>())
                return context != nullptr ? context->WriteObjectRef(*r) : json(nullptr);
            break;
        case Kind::AssetRef:
            if (const auto* a = v.As<AssetRefValue>())
                return a->address.empty() ? json(nullptr) : json(a->address);
            break;
        case Kind::Event:
            if (const auto* calls = v.As<EventValue>()) {
                // Targets can't be written without a context, so the whole event becomes null,
                // which ReadEvent reads as no calls.
                if (context == nullptr)
                    return nullptr;
                json out = json::array();
                for (const auto& c : *calls) {
                    // The JSON library turns a braced list of pairs that start with strings into
                    // an object. The keys must stay those that ReadEvent accepts.
                    out.push_back({{"target", context->WriteObjectRef(c.target)},
                                   {"method", c.method},
                                   {"argument", WriteArgument(c.argument)}});
                }
                return out;
            }
            break;
    }
    return nullptr;
}

json WriteFields(const void* self, const TypeInfo& type, JsonContext* context) {
    // Starting from an object makes a type with no fields give {} and not null. The default JSON
    // object keeps its keys sorted, so the output follows the names, not the order of the fields.
    json out = json::object();
    for (const auto& f : type.fields())
        out[f.name()] = WriteValue(f.Get(self), f.type(), context);
    return out;
}

}  // namespace engine::reflect
