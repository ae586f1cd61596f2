#pragma once
// The result of one provider call, passed to the ad service's loaded and closed events. Responses
// are shared and immutable once made (the four shared values above all): whoever needs other
// fields makes a copy.
// Thread-safe (immutable after construction).
#include <memory>
#include <string>

#include "game/neighbours/ads_types.h"

namespace Quorim::Ads {

struct AdsManagerVersion {
    static constexpr const char* Version = "8.2.2-preview-develop.1";
};

enum class BannerPosition : int { BOTTOM = 0, TOP = 1 };

class AdResponse;
using AdResponsePtr = std::shared_ptr<const AdResponse>;

class AdResponse : public rt::Object {
public:
    AD_STATUS status = static_cast<AD_STATUS>(0);
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string mediationName;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;
    std::string currency;
    std::string errorMessage;
    std::string errorCodeName;
    int errorCode = 0;
    AdContext customFields;

    AdResponse() = default;
    explicit AdResponse(AD_STATUS s) : status(s) {}

    bool IsSuccessOrReward() const { return Quorim::IsSuccessOrReward(status); }
    // The named fields first (revenue and currency only when asked), then the custom fields whose
    // keys are not taken.
    AdContext ToDictionary(bool withRevenue) const;
    std::string ToString() const;

    static const AdResponsePtr& Success();
    static const AdResponsePtr& SuccessReward();
    static const AdResponsePtr& FailureRetryable();
    static const AdResponsePtr& FailureDefinite();
    // A new response of that status and error message.
    static AdResponsePtr Make(AD_STATUS status, std::string errorMessage = {});
};

// Adds every entry of `from` whose key `into` does not hold yet.
void AddMissing(AdContext& into, const AdContext& from);

// Copies the paid response's revenue fields into the record.
void MigrateFromAdResponse(AdData& record, const AdResponse& response);

const char* StatusName(AD_STATUS status);
const char* StepName(STATUS step);
const char* TypeName(AD_TYPE type);
const char* ActionName(ACTION action);

}  // namespace Quorim::Ads
