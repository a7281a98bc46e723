/*
 * Turns a record into provider calls without knowing its class: the run-time type finds the
 * description, the description gives pairs of name and text, and the first pair's text names the
 * event or user property. The three public calls share that path and its early exits, for a null
 * or unready provider and for a record without a description or properties.
 */
#include "services/analytics/Trackers.h"

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/Text.h"
#include "engine/reflect/Type.h"

namespace Tavrin::Analytics::Tracking::Trackers {

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// The record's properties as texts, in declaration order; none when the record's own class is
// not described.
template <typename Record>
std::optional<Texts> PropertiesOf(const Record& record) {
    // The marker bases have virtual destructors, so typeid through a base reference gives the
    // derived class, the one that was described.
    const engine::reflect::TypeInfo* type = engine::reflect::Registry::FindCpp(typeid(record));
    if (type == nullptr) {
        engine::Log::Error("Analytics: the record's class has no description; nothing is sent");
        return std::nullopt;
    }
    // The fields read through a pointer to the record's own (most derived) class.
    return engine::reflect::FieldTexts(dynamic_cast<const void*>(&record), *type);
}

}  // namespace

void ReflectionTracker::LogEvent(const IEventData& e) {
    if (!trackingProvider || !trackingProvider->IsReady())
        return;
    auto properties = PropertiesOf(e);
    // front() below needs at least one pair.
    if (!properties || properties->empty())
        return;
    auto event = trackingProvider->NewEvent(properties->front().second);
    // Starts at the first pair, so the event's name is also sent as a parameter.
    for (const auto& [name, text] : *properties) {
        if (!text.empty())
            event->AddStringParam(name, text);
    }
    event->Track();
}

void ReflectionTracker::LogMachineLearningEvent(const IMachineLearningEventData& e) {
    if (!trackingProvider || !trackingProvider->IsReady())
        return;
    auto properties = PropertiesOf(e);
    if (!properties || properties->empty())
        return;
    trackingProvider->NewEvent(properties->front().second)->Track();
}

void ReflectionTracker::SetUserProperties(const IUserPropertyData& property) {
    if (!trackingProvider || !trackingProvider->IsReady())
        return;
    auto properties = PropertiesOf(property);
    if (!properties || properties->empty())
        return;
    // Position 1 is read whatever its name: USER_PROPERTIES with value 12 sets unlock_level to 12.
    const std::string value = properties->size() > 1 ? (*properties)[1].second : std::string();
    trackingProvider->SetUserProperty(properties->front().second, value);
}

}  // namespace Tavrin::Analytics::Tracking::Trackers
