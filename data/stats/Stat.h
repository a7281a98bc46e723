#pragma once
// Modifiable values: a base value, an ordered list of modifiers (flat additions and percentages),
// minimum and maximum constraints, and listeners told when the final value moves.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Rook::Stats {

enum class StatModType { Flat = 0, PercentAdd = 1, PercentMul = 2 };

const char* ToString(StatModType type);

struct StatModTypeHelper {
    // The display format of a modifier's value: "{0:0}" (a whole number) for Flat, "{0:p}" (a
    // percentage) for the percentages. Any other value throws std::invalid_argument naming
    // "modType".
    static std::string FormatString(StatModType modType);
};

// A listener with an identity: copies share it, so the copy handed to Add can remove the entry
// later. Two listeners made separately are different even when they wrap the same callable.
template <typename Arg>
class Listener {
  public:
    Listener() = default;
    template <typename F>
    Listener(F f) : fn_(std::make_shared<std::function<void(Arg)>>(std::move(f))) {}  // NOLINT

    void operator()(Arg a) const {
        if (fn_ && *fn_)
            (*fn_)(a);
    }
    bool operator==(const Listener& o) const { return fn_ == o.fn_; }

  private:
    std::shared_ptr<std::function<void(Arg)>> fn_;
};

class Stat;

class StatModifier {
  public:
    StatModifier(float value, StatModType type, int order);
    StatModifier(float value, StatModType type, int order, const void* source);
    // The order is the type's number: Flat first, then PercentAdd, then PercentMul.
    StatModifier(float value, StatModType type, const void* source);
    virtual ~StatModifier() = default;

    float Value() const { return value; }
    // Makes the attached stat recalculate at once.
    void SetValue(float v);
    StatModType Type() const { return type; }

    // Attaches without recalculating.
    void SetStat(Stat* s) { stat = s; }
    Stat* GetStat() const { return stat; }
    // Same value, type, order and source; attached to nothing.
    std::shared_ptr<StatModifier> Clone() const;

    // "Flat", "PercentAdd", "PercentMult"; any other text gives Flat.
    static StatModType StringToType(std::string_view modType);

    virtual std::string ToString() const;

    int Order = 0;
    // Any object, compared by identity; may be none.
    const void* Source = nullptr;

  private:
    float value = 0.f;
    StatModType type = StatModType::Flat;
    Stat* stat = nullptr;
};

using StatModifierPtr = std::shared_ptr<StatModifier>;

class Stat {
  public:
    Stat();
    explicit Stat(float baseValue);
    // Sets the base value, then the minimum, then the maximum.
    Stat(float baseValue, float min, float max);
    Stat(const Stat&) = delete;
    Stat& operator=(const Stat&) = delete;
    // Detaches the modifiers that still point here.
    virtual ~Stat();

    float BaseValue() const { return _baseValue; }
    void SetBaseValue(float value);
    float Value() const { return _value; }
    float ConstraintMin() const { return _minValue; }
    float ConstraintMax() const { return _maxValue; }
    void SetConstraintMin(float min);
    void SetConstraintMax(float max);
    const std::vector<StatModifierPtr>& Modifiers() const { return attributeModifiers; }

    // The final value before the latest recalculation.
    float LastValue = 0.f;

    // Appends and calls the listener at once with the final value.
    void AddListener(const Listener<float>& callback);
    void RemoveListener(const Listener<float>& callback);
    void ClearAllListeners() { _listeners.clear(); }

    // The modifier at that position of the sorted list; none when out of range (logged).
    virtual StatModifierPtr GetModifier(int index) const;
    virtual void AddModifier(const StatModifierPtr& mod);
    virtual bool RemoveModifier(const StatModifierPtr& mod);
    bool HasModifier(const StatModifierPtr& modifier) const;
    // Empties the list and recalculates; the removed modifiers stay attached.
    void ClearModifiers();
    virtual bool RemoveAllModifiersFromSource(const void* source);
    virtual int CountModifiersFromSource(const void* source) const;
    virtual int CompareModifierOrder(const StatModifier& a, const StatModifier& b) const;

    // The ordered form, rounded to 2 decimals (halves to even).
    virtual float CalculateFinalValue(float baseValue) const;
    // (base + flat) x (1 + percent-add) x (1 + non-negative percent-mul) x (1 + negative ones).
    virtual float CalculateFinalValuePOE(float baseValue) const;
    // CalculateFinalValuePOE clamped to the constraints, nothing stored.
    float CalculateTemporaryValue(float baseValue) const;

    void RecalculateValue();

    virtual std::string ToString() const;

  private:
    float Clamp(float v) const;

    float _baseValue = 0.f;
    float _value = 0.f;
    float _minValue = 0.f;
    float _maxValue;
    float _lastValue = 0.f;
    std::vector<StatModifierPtr> attributeModifiers;
    std::vector<Listener<float>> _listeners;
};

}  // namespace Rook::Stats
