/*
 * Declares the value records passed to a tracker, together with the field descriptions it reads
 * them by. A record's marker base selects the tracker call that accepts it, and its TB_RECORD
 * block lists the members as named properties. Their order matters: the tracker takes the first
 * property's text as the event or user property name, without looking at what that property is
 * called. Three local macros generate the records that hold nothing but a name and texts.
 */
#pragma once
// The analytics event records. Each record's first property, eventName, has an enum with one
// member named like the event, so a default record names its event; the other properties follow
// in declaration order. Enumerated properties are sent by member name, texts as they are, and an
// empty text is left out.
#include <string>

#include "engine/reflect/Describe.h"
#include "services/analytics/AnalyticsCore.h"

namespace Tavrin::Analytics::Tracking::Trackers {

// The namespace text given to every TB_RECORD below. It has to stay defined until the last record,
// because the record-making macros expand it where they are used, not where they are defined.
#define TAVRIN_NS "Tavrin.Analytics.Tracking.Trackers"

// NONE is an ordinary member name and not an empty text, so a default record still sends
// action_name and use_help as NONE, while the empty level and duration are dropped.
class Feature_LEVEL_STATUS : public IEventData {
  public:
    enum class EVENT_NAME { level_status };
    // The underscore belongs to the member name and so to the text sent; renaming a member changes
    // the reported value.
    enum class ACTION_NAME { NONE, _start, _finish };
    enum class USE_HELP { NONE, _yes, _no };
    // The enum carries no member names at run time, so they are listed again here. A member added
    // above has to be added to this list too.
    TB_NESTED_ENUM(EVENT_NAME, level_status);
    TB_NESTED_ENUM(ACTION_NAME, NONE, _start, _finish);
    TB_NESTED_ENUM(USE_HELP, NONE, _yes, _no);

    EVENT_NAME eventName = EVENT_NAME::level_status;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    USE_HELP use_help = USE_HELP::NONE;
    // A text, so the caller formats the number.
    std::string level;
    std::string duration;

    TB_RECORD(Feature_LEVEL_STATUS, TAVRIN_NS) {
        // The string is the reported name and the pointer says where the value is read. Only this
        // line ties them, so renaming a member leaves the reported name as it was. eventName has
        // to stay first.
        type.Field("eventName", &Feature_LEVEL_STATUS::eventName)
            .Field("action_name", &Feature_LEVEL_STATUS::action_name)
            .Field("use_help", &Feature_LEVEL_STATUS::use_help)
            .Field("level", &Feature_LEVEL_STATUS::level)
            .Field("duration", &Feature_LEVEL_STATUS::duration);
    }
};

// With _force_ads, an empty position, _fail and _no, the event ad_status gets four parameters in
// this order: eventName, action_name, status_result, status_internet.
class Feature_AD_STATUS : public IEventData {
  public:
    enum class EVENT_NAME { ad_status };
    // The lone underscore is a value distinct from NONE and is reported as that one character.
    enum class ACTION_NAME { NONE, _ads_reward, _force_ads, _ };
    enum class STATUS_RESULT { NONE, _fail, _succeed };
    enum class STATUS_INTERNET { NONE, _yes, _no };
    TB_NESTED_ENUM(EVENT_NAME, ad_status);
    TB_NESTED_ENUM(ACTION_NAME, NONE, _ads_reward, _force_ads, _);
    TB_NESTED_ENUM(STATUS_RESULT, NONE, _fail, _succeed);
    TB_NESTED_ENUM(STATUS_INTERNET, NONE, _yes, _no);

    EVENT_NAME eventName = EVENT_NAME::ad_status;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    std::string status_Ad_position;
    STATUS_RESULT status_result = STATUS_RESULT::NONE;
    STATUS_INTERNET status_internet = STATUS_INTERNET::NONE;

    TB_RECORD(Feature_AD_STATUS, TAVRIN_NS) {
        type.Field("eventName", &Feature_AD_STATUS::eventName)
            .Field("action_name", &Feature_AD_STATUS::action_name)
            .Field("status_Ad_position", &Feature_AD_STATUS::status_Ad_position)
            .Field("status_result", &Feature_AD_STATUS::status_result)
            .Field("status_internet", &Feature_AD_STATUS::status_internet);
    }
};

// Has no data of its own: the event app_remove goes out with eventName as its one parameter.
class Feature_APP_REMOVE : public IEventData {
  public:
    enum class EVENT_NAME { app_remove };
    TB_NESTED_ENUM(EVENT_NAME, app_remove);

    EVENT_NAME eventName = EVENT_NAME::app_remove;

    TB_RECORD(Feature_APP_REMOVE, TAVRIN_NS) {
        type.Field("eventName", &Feature_APP_REMOVE::eventName);
    }
};

// The two type enums add a parameter even at NONE, the texts only when filled in. A default record
// sends eventName, item_type and unlock_type.
class Feature_UNLOCK_ITEMS : public IEventData {
  public:
    enum class EVENT_NAME { unlock_items };
    enum class ITEM_TYPE { NONE, _decorations, _skins, _pets };
    enum class UNLOCK_TYPE { NONE, _normal, _watch_ads };
    TB_NESTED_ENUM(EVENT_NAME, unlock_items);
    TB_NESTED_ENUM(ITEM_TYPE, NONE, _decorations, _skins, _pets);
    TB_NESTED_ENUM(UNLOCK_TYPE, NONE, _normal, _watch_ads);

    EVENT_NAME eventName = EVENT_NAME::unlock_items;
    ITEM_TYPE item_type = ITEM_TYPE::NONE;
    std::string item_name;
    UNLOCK_TYPE unlock_type = UNLOCK_TYPE::NONE;
    std::string from;

    TB_RECORD(Feature_UNLOCK_ITEMS, TAVRIN_NS) {
        type.Field("eventName", &Feature_UNLOCK_ITEMS::eventName)
            .Field("item_type", &Feature_UNLOCK_ITEMS::item_type)
            .Field("item_name", &Feature_UNLOCK_ITEMS::item_name)
            .Field("unlock_type", &Feature_UNLOCK_ITEMS::unlock_type)
            .Field("from", &Feature_UNLOCK_ITEMS::from);
    }
};

// With star 5 and an empty level, this becomes the event rate with the parameters eventName and
// star.
class Feature_RATE : public IEventData {
  public:
    enum class EVENT_NAME { rate };
    TB_NESTED_ENUM(EVENT_NAME, rate);

    EVENT_NAME eventName = EVENT_NAME::rate;
    std::string star;
    std::string level;

    TB_RECORD(Feature_RATE, TAVRIN_NS) {
        type.Field("eventName", &Feature_RATE::eventName)
            .Field("star", &Feature_RATE::star)
            .Field("level", &Feature_RATE::level);
    }
};

// The records of one event name and text properties only.
#define TAVRIN_TEXT_RECORD_1(Cls, event, p1)                               \
    class Cls : public IEventData {                                        \
      public:                                                              \
        enum class EVENT_NAME { event };                                   \
        TB_NESTED_ENUM(EVENT_NAME, event);                                 \
        EVENT_NAME eventName = EVENT_NAME::event;                          \
        std::string p1;                                                    \
        TB_RECORD(Cls, TAVRIN_NS) {                                        \
            type.Field("eventName", &Cls::eventName).Field(#p1, &Cls::p1); \
        }                                                                  \
    }
// The arguments serve twice: event is the enum member and thereby the event's name, while p1 and
// p2 are the members and, through the # operator, the property strings. A member and its reported
// name therefore can't drift apart. The expansion ends without a semicolon, so the use supplies
// it.
#define TAVRIN_TEXT_RECORD_2(Cls, event, p1, p2)                                                \
    class Cls : public IEventData {                                                             \
      public:                                                                                   \
        enum class EVENT_NAME { event };                                                        \
        TB_NESTED_ENUM(EVENT_NAME, event);                                                      \
        EVENT_NAME eventName = EVENT_NAME::event;                                               \
        std::string p1;                                                                         \
        std::string p2;                                                                         \
        TB_RECORD(Cls, TAVRIN_NS) {                                                             \
            type.Field("eventName", &Cls::eventName).Field(#p1, &Cls::p1).Field(#p2, &Cls::p2); \
        }                                                                                       \
    }
// One property is enough, since the tracker needs only a first one to name the event; a record
// with none would be skipped.
#define TAVRIN_NAME_RECORD(Cls, event)                                          \
    class Cls : public IEventData {                                             \
      public:                                                                   \
        enum class EVENT_NAME { event };                                        \
        TB_NESTED_ENUM(EVENT_NAME, event);                                      \
        EVENT_NAME eventName = EVENT_NAME::event;                               \
        TB_RECORD(Cls, TAVRIN_NS) { type.Field("eventName", &Cls::eventName); } \
    }

TAVRIN_TEXT_RECORD_1(Feature_BUNDLE, bundle, level);
TAVRIN_TEXT_RECORD_1(Feature_LEVEL_START, level_start, level);
// The argument order is the sending order: level 3 and timeplayed 42 give
// eventName=level_complete, level=3, timeplayed=42.
TAVRIN_TEXT_RECORD_2(Feature_LEVEL_COMPLETE, level_complete, level, timeplayed);
TAVRIN_TEXT_RECORD_1(Feature_ADS_REWARD_SHOW, ads_reward_show, placement);
TAVRIN_TEXT_RECORD_1(Feature_ADS_REWARD_CLICK, ads_reward_click, placement);
// With an empty errormsg, the event still reports its placement.
TAVRIN_TEXT_RECORD_2(Feature_ADS_REWARD_FAIL, ads_reward_fail, placement, errormsg);
TAVRIN_TEXT_RECORD_1(Feature_ADS_REWARD_COMPLETE, ads_reward_complete, placement);
TAVRIN_NAME_RECORD(Feature_AD_INTER_SHOW, ad_inter_show);
TAVRIN_NAME_RECORD(Feature_AD_INTER_CLICK, ad_inter_click);
TAVRIN_TEXT_RECORD_1(Feature_AD_INTER_FAIL, ad_inter_fail, errormsg);
TAVRIN_NAME_RECORD(Feature_AD_INTER_LOAD, ad_inter_load);

#undef TAVRIN_TEXT_RECORD_1
#undef TAVRIN_TEXT_RECORD_2
#undef TAVRIN_NAME_RECORD

// The name is a choice among several events and there is no NONE, so a record whose event_name was
// never set reports level_complete_50. The tracker sends the name alone; a field added after it
// would not go out.
class ML_EVENT : public IMachineLearningEventData {
  public:
    enum class ML_EVENT_TYPE { level_complete_50, level_complete_100, ad_reward_3_times };
    TB_NESTED_ENUM(ML_EVENT_TYPE, level_complete_50, level_complete_100, ad_reward_3_times);

    ML_EVENT_TYPE event_name = ML_EVENT_TYPE::level_complete_50;

    TB_RECORD(ML_EVENT, TAVRIN_NS) { type.Field("event_name", &ML_EVENT::event_name); }
};

// Read by position: the first text is the property to set, the second its value. A field placed
// between them would be sent as the value, and one after them would be ignored.
class USER_PROPERTIES : public IUserPropertyData {
  public:
    enum class USER_PROPERTIES_TYPE { unlock_level, hard_currency_current, time_play };
    TB_NESTED_ENUM(USER_PROPERTIES_TYPE, unlock_level, hard_currency_current, time_play);

    USER_PROPERTIES_TYPE user_properties = USER_PROPERTIES_TYPE::unlock_level;
    // Unlike an event's text, this is sent even when empty: a default record sets unlock_level to
    // the empty text.
    std::string value;

    TB_RECORD(USER_PROPERTIES, TAVRIN_NS) {
        type.Field("user_properties", &USER_PROPERTIES::user_properties)
            .Field("value", &USER_PROPERTIES::value);
    }
};

#undef TAVRIN_NS

}  // namespace Tavrin::Analytics::Tracking::Trackers
