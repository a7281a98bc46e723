/*
 * Holds an amount that SetAmount writes directly, Add raises through the gain stat and Substract
 * lowers unscaled. Each of them refuses NaN first and, if asked, ends by telling the listeners.
 * The upper bound is applied only in SetAmount and Add, so lowering the maximum leaves the held
 * amount alone until one of them runs.
 */
#include "data/stats/ResourceValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace Rook::Stats {

namespace {

// NaN would break the 0..MaxValue invariant; it is refused like a negative amount.
bool IsNumber(float amount) {
    if (std::isnan(amount)) {
        engine::Log::Error("Amount need to be a number");
        return false;
    }
    return true;
}

}  // namespace

ResourceValue::ResourceValue(float maxValue_) : maxValue(maxValue_), gain(1.f) {
    gain.SetConstraintMax(maxValue_);
}

int ResourceValue::TotalAmount() const {
    const double up = std::ceil(static_cast<double>(totalAmount));
    // The negated less-than also catches NaN, which fails every ordered comparison; casting NaN or
    // an out-of-range double to int is undefined. An amount of 2.1 gives 3.
    if (!(up < static_cast<double>(std::numeric_limits<int>::max())))
        return std::isnan(up) ? 0 : std::numeric_limits<int>::max();
    if (up < static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(up);
}

void ResourceValue::AddListener(const Listener<float>& listener) {
    listeners.push_back(listener);
}

void ResourceValue::RemoveListenter(const Listener<float>& listener) {
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end())
        listeners.erase(it);
}

bool ResourceValue::RemoveModifierFromSource(const StatModifierPtr&, const void* source) {
    return gain.RemoveAllModifiersFromSource(source);
}

void ResourceValue::Notify() {
    // Iterates over a copy, so a listener may add or remove listeners during the call.
    const auto snapshot = listeners;
    for (const auto& l : snapshot)
        l(totalAmount);
}

void ResourceValue::SetAmount(float amount, bool invokeEvent) {
    if (!IsNumber(amount))
        return;
    // The inner max keeps the upper bound from falling below 0, for which std::clamp is undefined.
    totalAmount = std::clamp(amount, 0.f, std::max(0.f, maxValue));
    if (invokeEvent)
        Notify();
}

void ResourceValue::Add(float amount, bool invokeEvent) {
    if (!IsNumber(amount))
        return;
    if (amount < 0.f) {
        engine::Log::Error("Added amount need to be greater than 0");
        return;
    }
    // With a single PercentAdd modifier of 0.5, adding 10 gains 15; at 90 of 100 the sum 105 is
    // cut to 100.
    gain.SetBaseValue(amount);
    totalAmount = std::min(totalAmount + gain.Value(), maxValue);
    if (invokeEvent)
        Notify();
}

void ResourceValue::Substract(float amount, bool invokeEvent) {
    if (!IsNumber(amount))
        return;
    if (amount < 0.f) {
        engine::Log::Error("Substracted amount need to be greater than 0");
        return;
    }
    const float left = totalAmount - amount;
    totalAmount = left <= 0.f ? 0.f : left;
    if (invokeEvent)
        Notify();
}

float ResourceValue::PredictAdd(float amount) {
    return std::min(gain.Value() * amount + totalAmount, maxValue);
}

}  // namespace Rook::Stats
