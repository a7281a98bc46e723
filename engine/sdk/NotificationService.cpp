/*
 * Keeps local notifications in three maps, for channels, scheduled and displayed ones, and moves
 * entries from scheduled to displayed as they come due. Methods that alter the maps log the call,
 * make the change and then call Changed(), where DesktopNotifications writes all three to a JSON
 * file. ScriptedNotifications delivers when told to through DeliverDue() or Deliver();
 * DesktopNotifications loads the file at construction and then polls the clock. Times are local
 * date-times in whole seconds, and their text form has to survive a round trip through the file.
 */
#include "engine/sdk/NotificationService.h"

#include <charconv>
#include <cstdio>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine::sdk {

namespace {

std::shared_ptr<NotificationService>& Slot() {
    static std::shared_ptr<NotificationService> service;
    return service;
}

// Reads a fixed-width number. from_chars stops at the first character it can't use, so comparing
// the end pointer makes the whole field count: "1x" with length 2 stops after the 1 and is
// refused.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t length, int& out) {
    if (at + length > text.size())
        return false;
    const char* first = text.data() + at;
    auto [end, ec] = std::from_chars(first, first + length, out);
    return ec == std::errc() && end == first + length;
}

// The keys here are the ones Load() looks up, so a renamed key must change in both places or saved
// entries lose that value.
Json ToJson(int id, const ScheduledNotification& n) {
    Json j = Json::object();
    j["id"] = id;
    j["channel"] = n.channelId;
    j["title"] = n.title;
    j["text"] = n.text;
    j["data"] = n.intentData;
    j["fireTime"] = FormatLocalDateTime(n.fireTime);
    // A one-off is written as null, which Load() skips because it isn't an integer, so it comes
    // back without an interval.
    if (n.repeatInterval) {
        j["repeatSeconds"] = n.repeatInterval->count();
    } else {
        j["repeatSeconds"] = nullptr;
    }
    return j;
}

Json ToJson(const ReceivedNotification& n) {
    return Json{{"id", n.id},
                {"channel", n.channelId},
                {"title", n.title},
                {"text", n.text},
                {"data", n.intentData}};
}

// A missing key or a value of another type reads as empty text, so a damaged entry doesn't throw
// while the file is loading.
std::string TextOf(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Fractions of a second are dropped to fit LocalDateTime, and the count since the epoch is carried
// over as it is, with no zone conversion here.
LocalDateTime LocalNow() {
    using namespace std::chrono;
    auto now = floor<seconds>(engine::Clock::Now());
    return LocalDateTime(now.time_since_epoch());
}

std::string FormatLocalDateTime(LocalDateTime time) {
    using namespace std::chrono;
    // Splits the time at midnight: 90061 seconds after the epoch is one day plus 3661 seconds,
    // giving 1970-01-02T01:01:01.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
    using namespace std::chrono;
    // The length is tested first, which keeps the fixed positions after it in range. Only the
    // exact form written by FormatLocalDateTime() passes, with no fraction or zone suffix.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadNumber(text, 0, 4, y) || !ReadNumber(text, 5, 2, mo) || !ReadNumber(text, 8, 2, d) ||
        !ReadNumber(text, 11, 2, h) || !ReadNumber(text, 14, 2, mi) ||
        !ReadNumber(text, 17, 2, s)) {
        return std::nullopt;
    }
    if (y < 1 || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // Catches what the field checks let through, such as month 13 or 30 February.
    if (!date.ok())
        return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

NotificationService& NotificationService::Instance() {
    return *SharedInstance();
}

std::shared_ptr<NotificationService> NotificationService::SharedInstance() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_shared<ScriptedNotifications>();
    return slot;
}

void NotificationService::SetInstance(std::shared_ptr<NotificationService> service) {
    Slot() = std::move(service);
}

ScriptedNotifications::ScriptedNotifications() : state_(std::make_shared<State>()) {}

ScriptedNotifications::ScriptedNotifications(Script script) : ScriptedNotifications() {
    state_->script = std::move(script);
}

// Registering an id again replaces the earlier channel.
void ScriptedNotifications::RegisterChannel(const NotificationChannel& channel) {
    log_.Record("RegisterChannel", Json{{"id", channel.id},
                                        {"name", channel.name},
                                        {"description", channel.description},
                                        {"importance", channel.importance}});
    channels_[channel.id] = channel;
    Changed();
}

// An id has at most one pending entry, so scheduling it again replaces the text, time and interval
// together.
void ScriptedNotifications::Schedule(int id, const ScheduledNotification& notification) {
    log_.Record("Schedule", ToJson(id, notification));
    scheduled_[id] = notification;
    Changed();
}

// Affects pending entries only; one already on display stays until CancelDisplayed(). An unknown
// id is harmless but is still logged and saved.
void ScriptedNotifications::CancelScheduled(int id) {
    log_.Record("CancelScheduled", Json{{"id", id}});
    scheduled_.erase(id);
    Changed();
}

void ScriptedNotifications::CancelDisplayed(int id) {
    log_.Record("CancelDisplayed", Json{{"id", id}});
    displayed_.erase(id);
    Changed();
}

void ScriptedNotifications::CancelAllScheduled() {
    log_.Record("CancelAllScheduled");
    scheduled_.clear();
    Changed();
}

void ScriptedNotifications::CancelAllDisplayed() {
    log_.Record("CancelAllDisplayed");
    displayed_.clear();
    Changed();
}

std::optional<ReceivedNotification> ScriptedNotifications::LastOpenedNotification() const {
    return openedBy_;
}

NotificationPermission ScriptedNotifications::permission() const {
    return state_->permission;
}

void ScriptedNotifications::RequestPermission(
    std::function<void(const PermissionAnswer&)> onAnswer) {
    log_.Record("RequestPermission");
    // The callback holds the state weakly, so an answer that arrives after the service is gone is
    // dropped.
    std::weak_ptr<State> weak = state_;
    PostAfterFrames(state_->script.permissionLatencyFrames, [weak, onAnswer = std::move(onAnswer)] {
        auto state = weak.lock();
        if (!state)
            return;
        // The scripted answer is read when it falls due, so a script changed while the request
        // waits still counts. The permission is stored before onAnswer runs, which lets the
        // callback see the new value through permission().
        PermissionAnswer answer = state->script.permissionAnswer;
        state->permission =
            answer.granted ? NotificationPermission::Granted : NotificationPermission::Denied;
        if (onAnswer)
            onAnswer(answer);
    });
}

void ScriptedNotifications::SetOpenedBy(std::optional<ReceivedNotification> notification) {
    openedBy_ = std::move(notification);
}

// The entry is on display before listeners hear of it, so a listener can cancel it by id. Showing
// an id again replaces its earlier entry.
void ScriptedNotifications::Show(int id, const ScheduledNotification& n, bool announce) {
    ReceivedNotification shown{id, n.intentData, n.title, n.text, n.channelId};
    displayed_[id] = shown;
    log_.Record("Delivered", ToJson(shown));
    if (announce)
        NotificationReceived.Raise(shown);
}

// Works in two passes: the first collects what is due and updates the schedule, the second shows
// it. A repeating notification is shown once however many times it was missed.
int ScriptedNotifications::ShowDue(LocalDateTime now, bool announce) {
    std::vector<std::pair<int, ScheduledNotification>> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        ScheduledNotification& n = it->second;
        if (n.fireTime > now) {
            ++it;
            continue;
        }
        // Copied first, because the map entry is about to be moved on or erased.
        due.emplace_back(it->first, n);
        // An interval of zero or less counts as a one-off, which also keeps the division below
        // from dividing by zero.
        if (n.repeatInterval && n.repeatInterval->count() > 0) {
            // The next time after `now`, in one step however long ago it was due.
            const auto interval = *n.repeatInterval;
            // Due at 08:00 every hour with now at 10:30, the division gives 2 and missed becomes
            // 3, so the next time is 11:00. When now equals fireTime it gives 0, and the added 1
            // still moves the time forward.
            const auto missed = (now - n.fireTime) / interval + 1;
            n.fireTime += interval * missed;
            ++it;
        } else {
            it = scheduled_.erase(it);
        }
    }
    // Listeners run after the schedule is settled, so they may schedule or cancel freely.
    for (const auto& [id, n] : due)
        Show(id, n, announce);
    // Saves once for the whole batch, and a poll that finds nothing due doesn't rewrite the file.
    if (!due.empty())
        Changed();
    return static_cast<int>(due.size());
}

int ScriptedNotifications::DeliverDue(LocalDateTime now) {
    return ShowDue(now, true);
}

// Delivers one scheduled notification at once, whatever its fire time. A repeating one moves on by
// exactly one interval, not to the next time after now as in ShowDue().
bool ScriptedNotifications::Deliver(int id) {
    auto it = scheduled_.find(id);
    if (it == scheduled_.end())
        return false;
    // A copy, since the entry may be erased below and a listener may cancel or reschedule the same
    // id.
    ScheduledNotification n = it->second;
    if (n.repeatInterval && n.repeatInterval->count() > 0) {
        it->second.fireTime += *n.repeatInterval;
    } else {
        scheduled_.erase(it);
    }
    Show(id, n, true);
    Changed();
    return true;
}

DesktopNotifications::DesktopNotifications(const SdkSettings& settings)
    : alive_(std::make_shared<DesktopNotifications*>(this)) {
    const NotificationSettings& ns = settings.notifications;
    script().permissionAnswer = ns.permissionGranted
                                    ? PermissionAnswer{true, ""}
                                    : PermissionAnswer{false, "The user denied notifications"};
    script().permissionLatencyFrames = ns.permissionLatencyFrames;
    pollSeconds_ = ns.pollSeconds;
    path_ = DataFile(ns.scheduleFile.empty() ? "notifications.json" : ns.scheduleFile);
    // Unlike the schedule file, the log has no default name; an empty setting leaves it
    // unmirrored.
    if (!ns.logFile.empty())
        log_.MirrorTo(DataFile(ns.logFile), false);

    // Loading must come before ShowDue(), whose save rewrites the file from the maps and would
    // lose entries not yet read. path_ has to be set by now for both.
    Load();
    // What came due while the game was not running is on the screen already, unannounced.
    ShowDue(LocalNow(), false);
    // Looked up after ShowDue(), so a notification that came due while the game was closed can be
    // the one that opened it. An id not on display is ignored.
    if (ns.openedById) {
        if (auto it = displayed_.find(*ns.openedById); it != displayed_.end()) {
            openedBy_ = it->second;
        }
    }
    Poll();
}

// With the only lasting owner gone, the waiting poll can't lock its pointer and the chain of polls
// ends.
DesktopNotifications::~DesktopNotifications() {
    alive_.reset();
}

// Each run arms the next one after delivering, so a single chain of polls goes on for the life of
// the object. A notification can appear up to about pollSeconds_ after its time.
void DesktopNotifications::Poll() {
    std::weak_ptr<DesktopNotifications*> weak = alive_;
    PostAfterRealtime(pollSeconds_, [weak] {
        auto alive = weak.lock();
        if (!alive)
            return;
        DesktopNotifications* self = *alive;
        self->DeliverDue(LocalNow());
        self->Poll();
    });
}

// Fills the maps directly without calling Changed(), so reading never rewrites the file. Bad
// entries are left out one by one and the rest still load.
void DesktopNotifications::Load() {
    std::optional<std::string> text = ReadFile(path_);
    if (!text)
        return;  // nothing scheduled yet
    // With exceptions turned off, a syntax error comes back as a discarded value, tested below.
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error(fmt::format("{}: /: expected an object; the schedule starts empty", path_));
        return;
    }
    // A missing or mistyped section reads as an empty array, so the loops need no checks of their
    // own.
    auto list = [&](const char* key) {
        auto it = json.find(key);
        return it != json.end() && it->is_array() ? *it : Json::array();
    };
    // Counts skipped entries too, so the number in an error message is the entry's position in the
    // file.
    std::size_t index = 0;
    for (const Json& c : list("channels")) {
        auto importance = c.find("importance");
        NotificationChannel channel{
            TextOf(c, "id"), TextOf(c, "name"), TextOf(c, "description"),
            importance != c.end() && importance->is_number_integer() ? importance->get<int>() : 3};
        channels_[channel.id] = channel;
    }
    for (const Json& s : list("scheduled")) {
        auto fire = ParseLocalDateTime(TextOf(s, "fireTime"));
        if (!s.contains("id") || !s["id"].is_number_integer() || !fire) {
            Log::Error(
                fmt::format("{}: /scheduled/{}: expected an id and a fireTime "
                            "YYYY-MM-DDTHH:MM:SS; left out",
                            path_, index));
            ++index;
            continue;
        }
        ScheduledNotification n;
        n.channelId = TextOf(s, "channel");
        n.title = TextOf(s, "title");
        n.text = TextOf(s, "text");
        n.intentData = TextOf(s, "data");
        n.fireTime = *fire;
        if (auto r = s.find("repeatSeconds"); r != s.end() && r->is_number_integer()) {
            n.repeatInterval = std::chrono::seconds(r->get<std::int64_t>());
        }
        // If an id appears twice, the later entry wins.
        scheduled_[s["id"].get<int>()] = n;
        ++index;
    }
    for (const Json& d : list("displayed")) {
        if (!d.contains("id") || !d["id"].is_number_integer())
            continue;
        ReceivedNotification n{d["id"].get<int>(), TextOf(d, "data"), TextOf(d, "title"),
                               TextOf(d, "text"), TextOf(d, "channel")};
        displayed_[n.id] = n;
    }
}

// Rewrites the whole file from the maps on each change, so it holds no trace of cancelled entries.
// Load() must be able to read whatever is added here.
void DesktopNotifications::Changed() {
    Json json = Json::object();
    json["channels"] = Json::array();
    for (const auto& [id, c] : channels_) {
        json["channels"].push_back(Json{{"id", c.id},
                                        {"name", c.name},
                                        {"description", c.description},
                                        {"importance", c.importance}});
    }
    json["scheduled"] = Json::array();
    for (const auto& [id, n] : scheduled_)
        json["scheduled"].push_back(ToJson(id, n));
    json["displayed"] = Json::array();
    for (const auto& [id, n] : displayed_)
        json["displayed"].push_back(ToJson(n));
    // A failure is logged; the schedule stays in memory.
    (void)WriteFileAtomically(path_, json.dump(2));
}

}  // namespace engine::sdk
