#pragma once
// The advertising vocabulary shared by every caller of the ad service: the kinds of ad, the
// outcome of a show or hide call, the step family of a record, and AdData, the request record a
// caller builds for a rewarded placement. Kept in this one header so that it can move whole to the
// advertising library.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ordered_dictionary.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/guid.h"
#include "platform/runtime/object.h"
#include "platform/runtime/value.h"

namespace Quorim {

enum class AD_TYPE : int { REWARDED = 0, INTERSTITIAL = 1, BANNER = 2, CROSS_PROMOTION = 3, NONE = 4 };

enum class ACTION : int { DISPLAY = 0, LOAD = 1 };

// An odd value means success.
enum class AD_STATUS : int { SUCCESS = 1, FAILURE_DEFINITE = 2, SUCCESS_REWARD = 5, FAILURE_RETRYABLE = 6 };

inline bool IsSuccessOrReward(AD_STATUS status) { return (static_cast<int>(status) & 1) == 1; }

// Analytics context of an ad request: keys to values in the order they were set.
using AdContext = OrderedDictionary<std::string, rt::Value>;

// A display rule a caller may hand in to replace the configured ones.
class IValidator;
using AdRules = std::vector<std::shared_ptr<IValidator>>;

// The analytics step of an ad request; its lower-case name is part of every ad event's name.
enum class STATUS : int {
    SPAMMING = 0,
    REQUEST = 1,
    SHOULD = 2,
    READY = 3,
    NOT_READY = 4,
    START_LOAD_BEFORE = 5,
    FAILED_LOAD_BEFORE = 6,
    SUCCESS_LOAD_BEFORE = 7,
    START = 8,
    RETRY = 9,
    FAILED = 10,
    PAID = 11,
    SUCCESS = 12,
    SKIPPED = 13,
    GOT_REWARD_FOR = 14,
    FORCED_REWARD_FOR = 15,
    GET_REWARD_BUTTON_CLICK_WHILE = 16,
    DISPLAY_WAITING_FOR_REWARD_POPUP_WHILE = 17,
    DISPLAY_CLAIM_REWARD_BUTTON_WHILE = 18,
    CLOSE_WAITING_REWARD_POPUP_FOR = 19,
    REWARDED_BUTTON_IMPRESSION = 20,
};

// "<unix seconds UTC>_<32 lower-case hex digits>": ties the events of one request together.
inline std::string NewAdFunnelId() {
    const std::int64_t seconds = (rt::Clock::Current().UtcNowTicks() - rt::DateTime::UnixEpochTicks) / 10000000LL;
    return std::to_string(seconds) + "_" + rt::Guid::NewGuid().ToString("N");
}

// The request and analytics record of one ad request. The caller builds and keeps it; the ad
// service writes the request's steps and outcome into it.
class AdData : public rt::Object {
public:
    AdData() = default;
    // The context is copied, so later additions never reach the caller's map; an empty funnel id
    // gets a new one.
    AdData(std::string location, AD_TYPE adType, ACTION action, std::string funnelId, const AdContext* context,
           bool forceShouldDisplay)
        : context(context ? *context : AdContext{}),
          funnelId(funnelId.empty() ? NewAdFunnelId() : std::move(funnelId)),
          location(std::move(location)),
          forceShouldDisplay(forceShouldDisplay),
          adType(adType),
          action(action) {}

    AdContext context;
    int index = 0;
    int numberOfSpams = 0;
    float value = 1;
    float time = 0;
    double revenue = 0;
    std::string placement;
    std::string adUnitIdentifier;
    std::string networkName;
    std::string currency;
    std::string mediationName;
    std::string funnelId;
    std::string location;
    std::string error;
    bool comingFromRewarded = false;
    bool forceShouldDisplay = false;
    bool rewardedButtonInteractable = false;
    AD_TYPE adType = AD_TYPE::REWARDED;
    STATUS status = STATUS::SPAMMING;
    AD_STATUS adStatus = static_cast<AD_STATUS>(0);
    ACTION action = ACTION::DISPLAY;
};

}  // namespace Quorim
