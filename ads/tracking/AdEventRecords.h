/*
 * Defines two event records whose public fields are filled by the helpers of the tracked adapters
 * and passed to the tracker as IEventData. Each record lists its fields again in a TB_RECORD
 * block, pairing a string name with a member pointer, so a field added to the class needs an entry
 * there to be described. The event name is itself a field, with a one-member enum as its type and
 * that member as its default.
 */
#pragma once
// The advert analytics records: "ad_status" for load and show outcomes and rewards,
// "ad_impression" for paid impressions.
#include <string>

#include "engine/reflect/Describe.h"
#include "services/analytics/AnalyticsCore.h"

namespace Tavrin::Ads::Adapters::Extensions::Tracking {

class Feature_AD_STATUS : public Tavrin::Analytics::Tracking::IEventData {
  public:
    enum class EVENT_NAME { ad_status };
    enum class ACTION_NAME { NONE, _banner, _ads_reward, _force_ads };
    enum class STATUS_RESULT { NONE, _fail, _succeed };
    enum class STATUS_INTERNET { NONE, _yes, _no };
    // The member lists repeat the enums above in the same order; a change to one needs the same
    // change in the other.
    TB_NESTED_ENUM(EVENT_NAME, ad_status);
    TB_NESTED_ENUM(ACTION_NAME, NONE, _banner, _ads_reward, _force_ads);
    TB_NESTED_ENUM(STATUS_RESULT, NONE, _fail, _succeed);
    TB_NESTED_ENUM(STATUS_INTERNET, NONE, _yes, _no);

    EVENT_NAME eventName = EVENT_NAME::ad_status;
    // NONE and the empty string stand for values not set yet; Status in TrackedAdapters.cpp
    // overwrites these four fields.
    ACTION_NAME action_name = ACTION_NAME::NONE;
    std::string status_Ad_position;
    STATUS_RESULT status_result = STATUS_RESULT::NONE;
    STATUS_INTERNET status_internet = STATUS_INTERNET::NONE;

    TB_RECORD(Feature_AD_STATUS, "Tavrin.Ads.Adapters.Extensions.Tracking") {
        type.Field("eventName", &Feature_AD_STATUS::eventName)
            .Field("action_name", &Feature_AD_STATUS::action_name)
            .Field("status_Ad_position", &Feature_AD_STATUS::status_Ad_position)
            .Field("status_result", &Feature_AD_STATUS::status_result)
            .Field("status_internet", &Feature_AD_STATUS::status_internet);
    }
};

class Feature_AD_IMPRESSION : public Tavrin::Analytics::Tracking::IEventData {
  public:
    enum class EVENT_NAME { ad_impression };
    TB_NESTED_ENUM(EVENT_NAME, ad_impression);

    EVENT_NAME eventName = EVENT_NAME::ad_impression;
    std::string ad_platform;
    std::string ad_source;
    std::string ad_unit_name;
    std::string ad_format;
    std::string currency;
    // Revenue already formatted as text by ImpressionRecord, so the record carries no numeric
    // field.
    std::string value;

    TB_RECORD(Feature_AD_IMPRESSION, "Tavrin.Ads.Adapters.Extensions.Tracking") {
        type.Field("eventName", &Feature_AD_IMPRESSION::eventName)
            .Field("ad_platform", &Feature_AD_IMPRESSION::ad_platform)
            .Field("ad_source", &Feature_AD_IMPRESSION::ad_source)
            .Field("ad_unit_name", &Feature_AD_IMPRESSION::ad_unit_name)
            .Field("ad_format", &Feature_AD_IMPRESSION::ad_format)
            .Field("currency", &Feature_AD_IMPRESSION::currency)
            .Field("value", &Feature_AD_IMPRESSION::value);
    }
};

}  // namespace Tavrin::Ads::Adapters::Extensions::Tracking
