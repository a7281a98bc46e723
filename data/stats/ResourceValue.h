#pragma once
// An amount of something the player owns, held between 0 and a maximum. Every addition passes
// through a gain stat whose modifiers scale what is earned; listeners hear the new amount.
#include <vector>

#include "data/stats/Stat.h"

namespace Rook::Stats {

class ResourceValue {
  public:
    // Amount 0; gain stat Stat(1) with its maximum constraint set to maxValue.
    explicit ResourceValue(float maxValue);
    ResourceValue(const ResourceValue&) = delete;
    ResourceValue& operator=(const ResourceValue&) = delete;
    virtual ~ResourceValue() = default;

    float TotalAmountFloat() const { return totalAmount; }
    // The amount rounded up (kept within the 32-bit range).
    int TotalAmount() const;

    float MaxValue() const { return maxValue; }
    // Changes neither the amount nor the gain stat.
    void SetMaxValue(float v) { maxValue = v; }
    void SetConstrainMax(float max) { gain.SetConstraintMax(max); }
    Stat& GainCalculator() { return gain; }
    const Stat& GainCalculator() const { return gain; }

    // Not called at once.
    void AddListener(const Listener<float>& listener);
    void RemoveListenter(const Listener<float>& listener);
    void ClearListeners() { listeners.clear(); }

    const std::vector<StatModifierPtr>& Modifiers() const { return gain.Modifiers(); }
    void AddModifier(const StatModifierPtr& modifier) { gain.AddModifier(modifier); }
    bool RemoveModifier(const StatModifierPtr& modifier) { return gain.RemoveModifier(modifier); }
    void ClearModifiers() { gain.ClearModifiers(); }
    // The modifier argument is not consulted.
    bool RemoveModifierFromSource(const StatModifierPtr& modifier, const void* source);

    virtual void SetAmount(float amount, bool invokeEvent);
    // Negative amounts are refused (logged); the gain stat's base becomes the amount and its
    // final value is added, up to MaxValue.
    virtual void Add(float amount, bool invokeEvent);
    virtual void Substract(float amount, bool invokeEvent);
    // min(gain final value x amount + amount held, MaxValue); changes nothing.
    virtual float PredictAdd(float amount);

  private:
    void Notify();

    float totalAmount = 0.f;
    float maxValue;
    Stat gain;
    std::vector<Listener<float>> listeners;
};

}  // namespace Rook::Stats
