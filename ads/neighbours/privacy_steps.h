#pragma once
// What the ad-mediation provider waits for of the privacy library (implemented by its consent
// manager and its advertising-identifier step): only their place in the start-up order, so the
// SDK starts after the player's consent is settled and the advertising id is known. Each service
// that implements one is a start-up dependency of the provider; with none, the provider starts
// without waiting. Main thread only.
#include <string>

namespace Quorim::Ads {

// The first-open consent has been answered (or does not apply).
class IAdsConsentSettled {
public:
    virtual ~IAdsConsentSettled() = default;
    virtual bool IsConsentSettled() const = 0;
};

// The advertising-identifier step has run; the id may be empty (not granted or not available).
class IAdsAdvertisingId {
public:
    virtual ~IAdsAdvertisingId() = default;
    virtual std::string AdvertisingId() = 0;
};

}  // namespace Quorim::Ads
