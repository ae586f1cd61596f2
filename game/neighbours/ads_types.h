#pragma once
// The advertising vocabulary shared by every caller of the ad service: the kinds of ad, the
// outcome of a show or hide call, the step family of a record, and AdData, the request record a
// caller builds for a rewarded placement. Kept in this one header so that it can move whole to the
// advertising library.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ordered_dictionary.h"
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

// The description of one rewarded placement. The caller keeps the record; the ad service writes
// the request's outcome into it.
class AdData : public rt::Object {
public:
    AdData() = default;
    // The context is copied, so later additions never reach the caller's map.
    AdData(std::string location, AD_TYPE adType, ACTION action, std::string funnelId, const AdContext* context,
           bool forceShouldDisplay)
        : context(context ? *context : AdContext{}),
          funnelId(std::move(funnelId)),
          location(std::move(location)),
          forceShouldDisplay(forceShouldDisplay),
          adType(adType),
          action(action) {}

    AdContext context;
    std::string funnelId;
    std::string location;
    bool forceShouldDisplay = false;
    AD_TYPE adType = AD_TYPE::REWARDED;
    ACTION action = ACTION::DISPLAY;
};

}  // namespace Quorim
