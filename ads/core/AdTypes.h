/*
 * Gives the advert code its shared vocabulary: enums whose member names can be read back at run
 * time, and small classes that carry a placement, an error, a reward or an impression from an
 * adapter to its listeners. Each enum is followed by a TB_ENUM line that lists its members, and
 * NameOf looks names up through that description. The classes own their strings and offer only
 * const accessors, so a reference taken from an accessor lives no longer than its object.
 */
#pragma once
// The value types of the advert abstraction. Enum member names are part of the analytics wire
// format (they are sent by name).
#include <cstdint>
#include <string>

#include "engine/reflect/Describe.h"

namespace Tavrin::Ads::Adapters {

enum class AdErrorCode {
    Unexpected = 0,
    NoAdToShow = 1,
    ServerResponseFailed = 2,
    NoInternet = 3,
    CannotShowWhileOtherShowing = 4,
    CannotLoadWhileOtherShowing = 5,
    ReachPlacementCapLimit = 6,
    ReachAdUnitDailyCapLimit = 7,
};
// Keep this list in step with the enum: NameOf finds names through it, and a member left out would
// be reported as its number.
TB_ENUM(AdErrorCode, Unexpected, NoAdToShow, ServerResponseFailed, NoInternet,
        CannotShowWhileOtherShowing, CannotLoadWhileOtherShowing, ReachPlacementCapLimit,
        ReachAdUnitDailyCapLimit);

// An ad unit that matches no format becomes Unidentified, so code that switches on the format must
// expect -1 as well as 0 to 2.
enum class AdFormat { Unidentified = -1, Banner = 0, Interstitial = 1, RewardedVideo = 2 };
TB_ENUM(AdFormat, Unidentified, Banner, Interstitial, RewardedVideo);

enum class AdPlatform { Unidentified = -1, IronSource = 0, Max = 1, Admob = 2 };
TB_ENUM(AdPlatform, Unidentified, IronSource, Max, Admob);

enum class BannerSize { Standard = 0, Medium = 1, Large = 2, Smart = 3 };
TB_ENUM(BannerSize, Standard, Medium, Large, Smart);

enum class BannerPosition { Top = 0, Bottom = 1 };
TB_ENUM(BannerPosition, Top, Bottom);

// The member name of a described enum value; its number when it has no name.
template <typename E>
std::string NameOf(E value) {
    // The null pointer is not read; it carries the type E, which picks the matching description.
    const auto& info = ReflectEnum(static_cast<E*>(nullptr));
    if (const std::string* name = info.NameOf(static_cast<std::int64_t>(value)))
        return *name;
    // Reached by a value cast from an unlisted number: static_cast<AdFormat>(7) gives "7".
    return std::to_string(static_cast<std::int64_t>(value));
}

class AdPlacement {
  public:
    AdPlacement() = default;
    explicit AdPlacement(std::string location) : location(std::move(location)) {}
    // The location itself.
    const std::string& ToString() const { return location; }
    // Two placements are equal when their location strings match exactly, case included; two
    // default ones are equal too.
    friend bool operator==(const AdPlacement&, const AdPlacement&) = default;

  private:
    std::string location;
};

class AdError {
  public:
    AdError(AdPlacement placement, AdErrorCode errorCode, std::string message)
        : placement_(std::move(placement)), errorCode_(errorCode), message_(std::move(message)) {}

    const AdPlacement& Placement() const { return placement_; }
    AdErrorCode ErrorCode() const { return errorCode_; }
    const std::string& Message() const { return message_; }

  private:
    AdPlacement placement_;
    AdErrorCode errorCode_;
    std::string message_;
};

class RewardData {
  public:
    RewardData() = default;
    // The type is spelled in full because the accessor AdPlacement() hides the type's short name
    // inside this class.
    RewardData(std::string rewardId, Tavrin::Ads::Adapters::AdPlacement adPlacement)
        : rewardId_(std::move(rewardId)), adPlacement_(std::move(adPlacement)) {}

    const std::string& RewardId() const { return rewardId_; }
    const Tavrin::Ads::Adapters::AdPlacement& AdPlacement() const { return adPlacement_; }

  private:
    std::string rewardId_;
    Tavrin::Ads::Adapters::AdPlacement adPlacement_;
};

class ImpressionData {
  public:
    ImpressionData(Tavrin::Ads::Adapters::AdPlatform adPlatform, std::string adNetwork,
                   std::string adUnit, Tavrin::Ads::Adapters::AdFormat adFormat,
                   std::string currency, double revenue)
        : adPlatform_(adPlatform),
          adNetwork_(std::move(adNetwork)),
          adUnit_(std::move(adUnit)),
          adFormat_(adFormat),
          currency_(std::move(currency)),
          revenue_(revenue) {}

    Tavrin::Ads::Adapters::AdPlatform AdPlatform() const { return adPlatform_; }
    const std::string& AdNetwork() const { return adNetwork_; }
    const std::string& AdUnit() const { return adUnit_; }
    Tavrin::Ads::Adapters::AdFormat AdFormat() const { return adFormat_; }
    const std::string& Currency() const { return currency_; }
    // Can be negative: the IronSource adapters pass -1 when a report has no revenue, so check
    // before adding it up.
    double Revenue() const { return revenue_; }

    // "Impression data: {network} {unit} {format name} {revenue} {currency}".
    std::string ToString() const;

  private:
    // Left out of the ToString text.
    Tavrin::Ads::Adapters::AdPlatform adPlatform_;
    std::string adNetwork_;
    std::string adUnit_;
    Tavrin::Ads::Adapters::AdFormat adFormat_;
    std::string currency_;
    double revenue_;
};

// A double in the general format with at most 15 significant digits, invariant culture:
// "-1", "0.021", "1.5E-05", "1E+15", "NaN", "Infinity".
std::string FormatGeneral(double value);

}  // namespace Tavrin::Ads::Adapters
