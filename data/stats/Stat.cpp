/*
 * Computes a value from a base and an ordered list of modifiers, and tells listeners when it
 * moves. A new base, a change to the list or a modifier's new value leads to RecalculateValue,
 * which combines everything in CalculateFinalValuePOE, clamps the result and notifies. Each added
 * modifier holds a raw pointer back to its stat, which is how StatModifier::SetValue reaches the
 * recalculation.
 */
#include "data/stats/Stat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/Text.h"

namespace Rook::Stats {

namespace {

std::string Num(float v) {
    return engine::reflect::ToText(engine::reflect::Value(static_cast<double>(v)),
                                   engine::reflect::ValueTraits<float>::Desc());
}

std::string SourceText(const void* source) {
    return source == nullptr ? std::string() : fmt::format("{}", source);
}

// Rounds to 2 decimals, halves to the even neighbour; values too large to carry decimals stay.
float Round2(float v) {
    // Under the default rounding mode 2.125 scales to 212.5, rounds to 212 and gives 2.12.
    const double scaled = static_cast<double>(v) * 100.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15)
        return v;
    return static_cast<float>(std::nearbyint(scaled) / 100.0);
}

}  // namespace

const char* ToString(StatModType type) {
    switch (type) {
        case StatModType::Flat:
            return "Flat";
        case StatModType::PercentAdd:
            return "PercentAdd";
        case StatModType::PercentMul:
            return "PercentMul";
    }
    return "";
}

std::string StatModTypeHelper::FormatString(StatModType modType) {
    switch (modType) {
        case StatModType::Flat:
            return "{0:0}";
        case StatModType::PercentAdd:
        case StatModType::PercentMul:
            return "{0:p}";
    }
    throw std::invalid_argument(
        fmt::format("Unknown modifier type {} (Parameter 'modType')", static_cast<int>(modType)));
}

StatModifier::StatModifier(float value_, StatModType type_, int order)
    : Order(order), value(value_), type(type_) {}

StatModifier::StatModifier(float value_, StatModType type_, int order, const void* source)
    : Order(order), Source(source), value(value_), type(type_) {}

// Without an explicit order the type's numeric value is used, so modifiers made this way sort by
// type.
StatModifier::StatModifier(float value_, StatModType type_, const void* source)
    : Order(static_cast<int>(type_)), Source(source), value(value_), type(type_) {}

void StatModifier::SetValue(float v) {
    value = v;
    if (stat != nullptr)
        stat->RecalculateValue();
}

// The source is copied, so removal by source also finds a clone once it is added; the owning stat
// is not passed on.
std::shared_ptr<StatModifier> StatModifier::Clone() const {
    return std::make_shared<StatModifier>(value, type, Order, Source);
}

StatModType StatModifier::StringToType(std::string_view modType) {
    // Matching is exact and case-sensitive; unrecognised text, the empty string included, yields
    // Flat without an error.
    if (modType == "PercentAdd")
        return StatModType::PercentAdd;
    if (modType == "PercentMult")
        return StatModType::PercentMul;
    return StatModType::Flat;
}

std::string StatModifier::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}", "value", Num(value),
                       "type", Rook::Stats::ToString(type), "Order", Order, "Source",
                       SourceText(Source), "stat", stat == nullptr ? "" : stat->ToString());
}

Stat::Stat() : _maxValue(std::numeric_limits<float>::max()) {}

Stat::Stat(float baseValue) : Stat() {
    SetBaseValue(baseValue);
}

Stat::Stat(float baseValue, float min, float max) : Stat() {
    SetBaseValue(baseValue);
    SetConstraintMin(min);
    SetConstraintMax(max);
}

Stat::~Stat() {
    // Modifiers are shared and can outlive the stat, and a later SetValue would then call through
    // a dangling pointer. One that has since been added to another stat keeps that stat's pointer.
    for (const auto& m : attributeModifiers) {
        if (m && m->GetStat() == this)
            m->SetStat(nullptr);
    }
}

float Stat::Clamp(float v) const {
    if (v < _minValue)
        return _minValue;
    if (v > _maxValue)
        return _maxValue;
    return v;
}

void Stat::SetBaseValue(float value) {
    // The comparison uses the clamped value: with a maximum and a base of 100, setting 150 changes
    // nothing and skips the recalculation.
    const float clamped = Clamp(value);
    if (clamped != _baseValue) {
        _baseValue = clamped;
        RecalculateValue();
    }
}

void Stat::SetConstraintMin(float min) {
    // A bound that would cross the other is refused, which keeps minimum <= maximum for Clamp.
    // Order therefore matters when moving a range: from 0..10 to 20..30 the maximum must be set
    // first, or the minimum of 20 is rejected.
    if (_maxValue < min) {
        engine::Log::Error(fmt::format("Min value {} cannot be greater than Max value {}", Num(min),
                                       Num(_maxValue)));
        return;
    }
    _minValue = min;
}

void Stat::SetConstraintMax(float max) {
    if (_minValue > max) {
        engine::Log::Error(fmt::format("Max value {} cannot be smaller than Min value {}", Num(max),
                                       Num(_minValue)));
        return;
    }
    _maxValue = max;
}

void Stat::AddListener(const Listener<float>& callback) {
    _listeners.push_back(callback);
    // A new listener hears the current value at once, without waiting for a change.
    callback(_value);
}

void Stat::RemoveListener(const Listener<float>& callback) {
    auto it = std::find(_listeners.begin(), _listeners.end(), callback);
    if (it != _listeners.end())
        _listeners.erase(it);
}

StatModifierPtr Stat::GetModifier(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= attributeModifiers.size()) {
        engine::Log::Error(
            fmt::format("Stat: no modifier at index {} of {}", index, attributeModifiers.size()));
        return nullptr;
    }
    return attributeModifiers[static_cast<std::size_t>(index)];
}

void Stat::AddModifier(const StatModifierPtr& mod) {
    if (!mod) {
        engine::Log::Error("Stat: a modifier that is none cannot be added");
        return;
    }
    mod->SetStat(this);
    attributeModifiers.push_back(mod);
    // The sort is stable, so modifiers of equal order stay in the order they were added.
    // CalculateFinalValue depends on this sequence.
    std::stable_sort(attributeModifiers.begin(), attributeModifiers.end(),
                     [this](const StatModifierPtr& a, const StatModifierPtr& b) {
                         return CompareModifierOrder(*a, *b) < 0;
                     });
    RecalculateValue();
}

bool Stat::RemoveModifier(const StatModifierPtr& mod) {
    auto it = std::find(attributeModifiers.begin(), attributeModifiers.end(), mod);
    if (it == attributeModifiers.end() || !mod)
        return false;
    attributeModifiers.erase(it);
    mod->SetStat(nullptr);
    RecalculateValue();
    return true;
}

bool Stat::HasModifier(const StatModifierPtr& modifier) const {
    return std::find(attributeModifiers.begin(), attributeModifiers.end(), modifier) !=
           attributeModifiers.end();
}

void Stat::ClearModifiers() {
    attributeModifiers.clear();
    RecalculateValue();
}

bool Stat::RemoveAllModifiersFromSource(const void* source) {
    bool removed = false;
    // Walks backwards so that erasing an element shifts only those already visited. Sources are
    // compared by address and never dereferenced; a null argument matches modifiers whose Source
    // is null.
    for (std::size_t i = attributeModifiers.size(); i-- > 0;) {
        if (attributeModifiers[i]->Source == source) {
            attributeModifiers[i]->SetStat(nullptr);
            attributeModifiers.erase(attributeModifiers.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    RecalculateValue();
    return removed;
}

int Stat::CountModifiersFromSource(const void* source) const {
    return static_cast<int>(
        std::count_if(attributeModifiers.begin(), attributeModifiers.end(),
                      [source](const StatModifierPtr& m) { return m->Source == source; }));
}

int Stat::CompareModifierOrder(const StatModifier& a, const StatModifier& b) const {
    if (a.Order < b.Order)
        return -1;
    if (a.Order > b.Order)
        return 1;
    return 0;
}

// Applies modifiers one after another, so list order matters, unlike in CalculateFinalValuePOE.
// Base 100 with Flat 10, PercentAdd 0.1 and 0.2, then PercentMul 0.5 gives 110 * 1.3 * 1.5 =
// 214.5.
float Stat::CalculateFinalValue(float baseValue) const {
    float final = baseValue;
    float sumPercentAdd = 0.f;
    for (std::size_t i = 0; i < attributeModifiers.size(); ++i) {
        const StatModifier& mod = *attributeModifiers[i];
        switch (mod.Type()) {
            case StatModType::Flat:
                final += mod.Value();
                break;
            case StatModType::PercentAdd:
                sumPercentAdd += mod.Value();
                // Neighbouring PercentAdd entries are summed and applied once, at the last of the
                // run. The size test comes first to keep the index in range.
                if (i + 1 >= attributeModifiers.size() ||
                    attributeModifiers[i + 1]->Type() != StatModType::PercentAdd) {
                    final *= 1.f + sumPercentAdd;
                    sumPercentAdd = 0.f;
                }
                break;
            case StatModType::PercentMul:
                final *= 1.f + mod.Value();
                break;
        }
    }
    return Round2(final);
}

// Sums each kind first, so list order has no part in the formula. Positive and negative PercentMul
// values form separate factors: two of +0.5 multiply by 2, not 2.25. Base 100 with Flat 20,
// PercentAdd 0.1 and 0.2, PercentMul 0.5 and -0.2 gives 120 * 1.3 * 1.5 * 0.8 = 187.2.
float Stat::CalculateFinalValuePOE(float baseValue) const {
    float flat = 0.f, add = 0.f, mulPos = 0.f, mulNeg = 0.f;
    for (const auto& mod : attributeModifiers) {
        switch (mod->Type()) {
            case StatModType::Flat:
                flat += mod->Value();
                break;
            case StatModType::PercentAdd:
                add += mod->Value();
                break;
            case StatModType::PercentMul:
                (mod->Value() >= 0.f ? mulPos : mulNeg) += mod->Value();
                break;
        }
    }
    return (baseValue + flat) * (1.f + add) * (1.f + mulPos) * (1.f + mulNeg);
}

// Answers what another base would yield under the present modifiers and limits, without storing it
// or telling listeners.
float Stat::CalculateTemporaryValue(float baseValue) const {
    return Clamp(CalculateFinalValuePOE(baseValue));
}

void Stat::RecalculateValue() {
    LastValue = _value;
    _value = Clamp(CalculateFinalValuePOE(_baseValue));
    // LastValue is the value before this recalculation, while _lastValue is the one last
    // announced. Comparing with the latter lets small steps add up: two rises of 0.00006 stay
    // silent at first, then notify at 0.00012. It is updated before the calls, so a listener that
    // triggers another recalculation compares against the new value.
    if (std::fabs(_value - _lastValue) > 0.0001f) {
        _lastValue = _value;
        const auto snapshot = _listeners;
        for (const auto& l : snapshot)
            l(_value);
    }
}

std::string Stat::ToString() const {
    // Prints only the number of modifiers: StatModifier::ToString prints its stat, so listing them
    // here would recurse without end.
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8} count: {9}", "_baseValue",
                       Num(_baseValue), "_value", Num(_value), "_minValue", Num(_minValue),
                       "_maxValue", Num(_maxValue), "attributeModifiers",
                       attributeModifiers.size());
}

}  // namespace Rook::Stats
