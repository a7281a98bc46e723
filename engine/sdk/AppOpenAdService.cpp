/*
 * Simulates loading, showing and closing full-screen adverts, with answers put off to later
 * frames. Load() settles at once whether a request succeeds and hands over the advert or the error
 * later. AppOpenAd::Show() passes the advert back to the service in use, which holds it as the one
 * overlay until a timer or CloseOverlay() ends it. Deferred callbacks hold a weak pointer to
 * alive_ rather than the service, and generation_ tells a timer whether its own showing is still
 * up.
 */
#include "engine/sdk/AppOpenAdService.h"

#include <fmt/format.h>

namespace engine::sdk {

namespace {

std::shared_ptr<AppOpenAdService>& Slot() {
    static std::shared_ptr<AppOpenAdService> service;
    return service;
}

// A unit id with its publisher number masked: "<prefix>***(16)/<unit>".
std::string MaskedUnit(std::string_view unitId, std::string_view publisher) {
    // Searching for an empty string matches at position 0, which would put a mask in front of the
    // whole id.
    if (publisher.empty())
        return std::string(unitId);
    const auto at = unitId.find(publisher);
    if (at == std::string_view::npos)
        return std::string(unitId);
    return std::string(unitId.substr(0, at)) + MaskSecret(publisher) +
           std::string(unitId.substr(at + publisher.size()));
}

constexpr int kNoFill = 3;
constexpr int kNetwork = 2;
constexpr int kAlreadyShown = 1;

}  // namespace

// shared_from_this() needs the advert to be owned by a shared_ptr already, as those from Load()
// are.
void AppOpenAd::Show() {
    if (auto service = AppOpenAdService::SharedInstance())
        service->ShowAd(shared_from_this());
}

// settings_ is declared before chance_, so the seed is read from the member after the argument has
// been moved into it.
AppOpenAdService::AppOpenAdService(AppOpenSettings settings, bool mirrorToFile)
    : settings_(std::move(settings)),
      chance_(settings_.seed),
      alive_(std::make_shared<AppOpenAdService*>(this)) {
    if (mirrorToFile)
        log_.MirrorTo(DataFile(settings_.logFile), false);
}

// Clearing the pointer also stops a callback that has locked its own copy of alive_ and would
// otherwise still find an address in it.
AppOpenAdService::~AppOpenAdService() {
    *alive_ = nullptr;
}

void AppOpenAdService::Initialize(std::function<void()> onComplete) {
    log_.Record("initialize");
    std::weak_ptr<AppOpenAdService*> alive = alive_;
    PostAfterFrames(settings_.initLatencyFrames, [alive, onComplete = std::move(onComplete)] {
        auto self = alive.lock();
        if (!self || *self == nullptr)
            return;
        (*self)->log_.Record("initialized");
        if (onComplete)
            onComplete();
    });
}

void AppOpenAdService::Load(std::string_view unitId, AppOpenOrientation orientation,
                            LoadCallback callback) {
    const std::string unit(unitId);
    log_.Record("load", Json{{"unit", MaskedUnit(unit, settings_.publisher)},
                             {"orientation", orientation == AppOpenOrientation::Portrait
                                                 ? "portrait"
                                                 : "landscape"}});
    // The outcome is fixed here, so changing the offline or fill settings afterwards affects only
    // later requests. An offline request draws no chance.
    std::optional<AppOpenAdError> error;
    if (settings_.offline) {
        error = AppOpenAdError{kNetwork, "Network error"};
    } else {
        auto it = settings_.unitFill.find(unit);
        const double fill = it != settings_.unitFill.end() ? it->second : settings_.fill;
        if (!chance_.Roll(fill))
            error = AppOpenAdError{kNoFill, "No fill"};
    }
    std::weak_ptr<AppOpenAdService*> alive = alive_;
    PostAfterFrames(settings_.loadLatencyFrames,
                    [alive, unit, error, callback = std::move(callback)] {
                        auto self = alive.lock();
                        if (!self || *self == nullptr)
                            return;
                        auto& me = **self;
                        me.log_.Record(error ? "loadFailed" : "loaded",
                                       Json{{"unit", MaskedUnit(unit, me.settings_.publisher)}});
                        if (!callback)
                            return;
                        if (error)
                            callback(nullptr, error);
                        else
                            callback(std::make_shared<AppOpenAd>(unit), std::nullopt);
                    });
}

void AppOpenAdService::ShowAd(const std::shared_ptr<AppOpenAd>& ad) {
    auto raw = ad;
    log_.Record("show", Json{{"unit", MaskedUnit(raw->unitId_, settings_.publisher)}});
    std::optional<AppOpenAdError> error;
    if (raw->shown_)
        error = AppOpenAdError{kAlreadyShown, "The ad has already been shown"};
    else if (overlay_)
        error = AppOpenAdError{kAlreadyShown, "Another app open ad is showing"};
    std::weak_ptr<AppOpenAdService*> alive = alive_;
    // A refused advert keeps its shown_ flag as it was, so one turned away because another was up
    // can still be shown later.
    if (error) {
        PostAfterFrames(1, [alive, raw, error = *error] {
            auto self = alive.lock();
            if (!self || *self == nullptr)
                return;
            raw->OnAdFailedToPresentFullScreenContent.Raise(error);
        });
        return;
    }
    // Set before the overlay is presented, so a second Show() in the same frame is refused.
    raw->shown_ = true;
    overlay_ = ad;  // the service keeps the advert while it is up
    // With generation_ at 0 the first showing gets 1 and its dismissal moves the counter to 2, so
    // a timer still carrying 1 does nothing, even if another advert is up as 3.
    const auto generation = ++generation_;
    PostAfterFrames(1, [alive, raw, generation] {
        auto self = alive.lock();
        if (!self || *self == nullptr || (*self)->generation_ != generation || !(*self)->overlay_)
            return;
        auto& me = **self;
        auto keep = me.overlay_;
        me.log_.Record("presented");
        raw->OnAdDidPresentFullScreenContent.Raise();
        raw->OnAdDidRecordImpression.Raise();
        raw->OnPaidEvent.Raise(AppOpenAdValue{me.settings_.paidCurrency,
                                               me.settings_.paidValueMicros});
        // If a handler above closed the overlay, the counter has moved on and this timer ends
        // nothing.
        PostAfterRealtime(me.settings_.showSeconds, [alive, generation] {
            auto again = alive.lock();
            if (again && *again != nullptr)
                (*again)->EndOverlay(generation);
        });
    });
}

void AppOpenAdService::CloseOverlay() {
    EndOverlay(generation_);
}

void AppOpenAdService::EndOverlay(std::uint64_t generation) {
    if (!overlay_ || generation != generation_)
        return;
    // The overlay is emptied before the event is raised, so a dismissal handler can show the next
    // advert at once.
    auto ad = std::move(overlay_);
    overlay_.reset();
    ++generation_;
    log_.Record("dismissed", Json{{"unit", MaskedUnit(ad->unitId(), settings_.publisher)}});
    ad->OnAdDidDismissFullScreenContent.Raise();
}

AppOpenAdService& AppOpenAdService::Instance() {
    return *SharedInstance();
}

std::shared_ptr<AppOpenAdService> AppOpenAdService::SharedInstance() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_shared<AppOpenAdService>();
    return slot;
}

void AppOpenAdService::SetInstance(std::shared_ptr<AppOpenAdService> service) {
    Slot() = std::move(service);
}

}  // namespace engine::sdk
