/*
 * Answers configuration reads from a map of defaults and converts the stored integer, float, text
 * or boolean to the type asked for. The getters look at the non-text kinds first and leave the
 * text for last, since only a text has to be parsed. A conversion that fails ends in one shared
 * helper that logs it and returns an empty value. SetDefaultValues fills the map that GetValue
 * searches, so it has to run before any key can be found.
 */
#include "services/config/NullConfigProvider.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/sdk/RemoteConfigService.h"

namespace Tavrin::Configs::Core {

namespace {

// T{} is 0, 0.0 or false, so the caller cannot tell a failed conversion from a real zero; the log
// line is the only trace.
template <typename T>
T Neutral(std::string_view what, const std::string& text) {
    engine::Log::Error(fmt::format("Config value \"{}\" cannot be read as {}", text, what));
    return T{};
}

// Texts are read as numbers by the remote configuration's own conversions, so both providers
// accept the same spellings.
std::optional<double> ParseDouble(const std::string& text) {
    return engine::sdk::RemoteValue(text, engine::sdk::ValueSource::Remote).TryDouble();
}

// Parses at 64 bits and narrows afterwards: 3000000000 passes for a 64-bit target and gives none
// for a 32-bit one.
template <typename I>
std::optional<I> ParseInteger(const std::string& text) {
    auto whole = engine::sdk::RemoteValue(text, engine::sdk::ValueSource::Remote).TryLong();
    if (!whole)
        return std::nullopt;
    // For a 64-bit target the range test could not fail, so it is compiled out.
    if constexpr (!std::is_same_v<I, std::int64_t>) {
        if (*whole < std::numeric_limits<I>::min() || *whole > std::numeric_limits<I>::max())
            return std::nullopt;
    }
    return static_cast<I>(*whole);
}

// A float rounded half to even into I, when it fits.
template <typename I>
std::optional<I> RoundToInteger(double value) {
    // NaN compares false with both limits, so the range test below would let it through to the
    // cast.
    if (!std::isfinite(value))
        return std::nullopt;
    // 2.5 becomes 2 and 3.5 becomes 4; 2147483648 equals the negated 32-bit minimum and is refused
    // for that type.
    double rounded = std::nearbyint(value);  // the default rounding mode: half to even
    // The range test in double: I's limits are exact powers of two (or one less).
    if (rounded < static_cast<double>(std::numeric_limits<I>::min()) ||
        rounded >= -static_cast<double>(std::numeric_limits<I>::min())) {
        return std::nullopt;
    }
    return static_cast<I>(rounded);
}

template <typename I>
I ToInteger(const ConfigObject& value, std::string_view what) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return static_cast<I>(*i);
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    if (const auto* f = std::get_if<float>(&value)) {
        if (auto r = RoundToInteger<I>(static_cast<double>(*f)))
            return *r;
        return Neutral<I>(what, fmt::format("{}", *f));
    }
    // std::get throws when the variant holds something else, so a kind added to ConfigObject needs
    // its own branch above.
    const std::string& text = std::get<std::string>(value);
    if (auto r = ParseInteger<I>(text))
        return *r;
    return Neutral<I>(what, text);
}

}  // namespace

double NullConfigValue::Double() const {
    if (const auto* i = std::get_if<std::int32_t>(&value_))
        return *i;
    if (const auto* f = std::get_if<float>(&value_))
        return *f;
    if (const auto* b = std::get_if<bool>(&value_))
        return *b ? 1.0 : 0.0;
    const std::string& text = std::get<std::string>(value_);
    if (auto d = ParseDouble(text))
        return *d;
    return Neutral<double>("a number", text);
}

// A text is parsed at double precision and narrowed once; a failed parse is logged in Double() and
// arrives here as 0.
float NullConfigValue::Float() const {
    return detail::NarrowToFloat(Double());
}

std::int32_t NullConfigValue::Int() const {
    return ToInteger<std::int32_t>(value_, "a 32-bit integer");
}

std::int64_t NullConfigValue::Long() const {
    return ToInteger<std::int64_t>(value_, "a 64-bit integer");
}

// fmt writes nan, inf and a lower-case exponent letter, so floats are adjusted by hand: 1.5e-05
// comes out as "1.5E-05".
std::string NullConfigValue::String() const {
    if (const auto* i = std::get_if<std::int32_t>(&value_))
        return fmt::format("{}", *i);
    if (const auto* f = std::get_if<float>(&value_)) {
        if (std::isnan(*f))
            return "NaN";
        if (std::isinf(*f))
            return *f > 0 ? "Infinity" : "-Infinity";
        std::string text = fmt::format("{}", *f);
        for (char& c : text) {
            if (c == 'e')
                c = 'E';
        }
        return text;
    }
    if (const auto* b = std::get_if<bool>(&value_))
        return *b ? "True" : "False";
    return std::get<std::string>(value_);
}

// A non-zero number is true, and so is a float NaN, which compares unequal to zero. A text has to
// be the word true or false, in either letter case and with blanks around it ignored; the text "1"
// is therefore logged and reads as false, while the integer 1 is true.
bool NullConfigValue::Boolean() const {
    if (const auto* i = std::get_if<std::int32_t>(&value_))
        return *i != 0;
    if (const auto* f = std::get_if<float>(&value_))
        return *f != 0.0f;
    if (const auto* b = std::get_if<bool>(&value_))
        return *b;
    const std::string& text = std::get<std::string>(value_);
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // A text of blanks alone has no first character to cut from and becomes an empty view, which
    // matches neither word.
    const std::string_view t =
        first == std::string::npos
            ? std::string_view()
            : std::string_view(text).substr(first, text.find_last_not_of(kBlanks) - first + 1);
    auto equals = [t](std::string_view word) {
        if (t.size() != word.size())
            return false;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // tolower is undefined for negative values, so the character goes through unsigned
            // char first.
            if (std::tolower(static_cast<unsigned char>(t[i])) != word[i])
                return false;
        }
        return true;
    };
    if (equals("true"))
        return true;
    if (equals("false"))
        return false;
    return Neutral<bool>("a boolean", text);
}

// The value is copied into the result, which stays valid after the defaults are replaced.
std::unique_ptr<IConfigValue> NullConfigProvider::GetValue(std::string_view id) const {
    for (const auto& [key, value] : defaults) {
        if (key == id)
            return std::make_unique<NullConfigValue>(value);
    }
    // The text "0" parses to zero for the number getters; Boolean() matches neither word in it,
    // logs and returns false.
    return std::make_unique<NullConfigValue>(std::string("0"));
}

// A null blueprint keeps the earlier defaults and still gives a completed task. Any other replaces
// the whole map, so keys it lacks are gone.
engine::Task<> NullConfigProvider::SetDefaultValues(std::shared_ptr<IConfigBlueprint> config) {
    if (config)
        defaults = config->Export();
    return engine::Task<>::CompletedTask();
}

}  // namespace Tavrin::Configs::Core
