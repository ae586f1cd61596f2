/*
 * Turns provider results into the forms the rest of the ad service needs: a key/value dictionary,
 * a one-line text, revenue fields copied onto a display record, and fixed names for the enums.
 * Plain outcomes without details come from four shared responses, while an outcome with its own
 * error message gets a fresh object from Make. The functions keep no state apart from those shared
 * responses and the constant name table, and they need no call order.
 */
#include "ads/core/ad_response.h"

#include "platform/runtime/culture.h"
#include "platform/runtime/number_format.h"

namespace Quorim::Ads {

AdContext AdResponse::ToDictionary(bool withRevenue) const {
    // Named fields go in before the custom ones because AddMissing never overwrites: a custom
    // field keyed "status" is dropped, and the response's own status stays.
    AdContext d;
    // Stored as the enum's number, not the text StatusName gives.
    d.insert_or_assign("status", static_cast<int>(status));
    d.insert_or_assign("ad_unit_identifier", adUnitIdentifier);
    d.insert_or_assign("ad_format", adFormat);
    d.insert_or_assign("mediation_name", mediationName);
    d.insert_or_assign("network_name", networkName);
    d.insert_or_assign("network_placement", networkPlacement);
    d.insert_or_assign("placement", placement);
    d.insert_or_assign("creative_identifier", creativeIdentifier);
    d.insert_or_assign("error_message", errorMessage);
    d.insert_or_assign("error_code_name", errorCodeName);
    d.insert_or_assign("error_code", errorCode);
    // When revenue is left out, its two keys stay free, so a custom field called "currency" would
    // then be copied in.
    if (withRevenue) {
        d.insert_or_assign("usd_revenue", revenue);
        d.insert_or_assign("currency", currency);
    }
    AddMissing(d, customFields);
    return d;
}

std::string AdResponse::ToString() const {
    // The invariant culture keeps the revenue's decimal separator the same whatever the device's
    // language.
    return "Status: " + std::string(StatusName(status)) + " | AdUnitId: " + adUnitIdentifier + " | AdFormat: " + adFormat +
           " | Network: " + networkName + " | NetworkPlacement: " + networkPlacement + " | Placement: " + placement +
           " | CreativeIdentifier: " + creativeIdentifier +
           " | Revenue: " + rt::FormatDouble(revenue, 15, rt::Culture::Invariant()) + " | Error: " + errorMessage + " (" +
           errorCodeName + ")";
}

const AdResponsePtr& AdResponse::Success() {
    // Built on the first call and then reused, so callers hold the same object; its const type
    // keeps one caller from changing what the others see.
    static const AdResponsePtr value = std::make_shared<const AdResponse>(AD_STATUS::SUCCESS);
    return value;
}
const AdResponsePtr& AdResponse::SuccessReward() {
    static const AdResponsePtr value = std::make_shared<const AdResponse>(AD_STATUS::SUCCESS_REWARD);
    return value;
}
const AdResponsePtr& AdResponse::FailureRetryable() {
    static const AdResponsePtr value = std::make_shared<const AdResponse>(AD_STATUS::FAILURE_RETRYABLE);
    return value;
}
const AdResponsePtr& AdResponse::FailureDefinite() {
    static const AdResponsePtr value = std::make_shared<const AdResponse>(AD_STATUS::FAILURE_DEFINITE);
    return value;
}

AdResponsePtr AdResponse::Make(AD_STATUS status, std::string errorMessage) {
    // Filled while still mutable; returning it converts the pointer to one to const, after which
    // holders can only read it.
    auto r = std::make_shared<AdResponse>(status);
    r->errorMessage = std::move(errorMessage);
    return r;
}

void AddMissing(AdContext& into, const AdContext& from) {
    // A key already present keeps its value even when that value is empty or zero.
    for (const auto& [key, value] : from)
        if (!into.contains(key)) into.insert_or_assign(key, value);
}

void MigrateFromAdResponse(AdData& record, const AdResponse& response) {
    // Each assignment is unconditional, so a response with zero revenue or an empty currency
    // replaces what the record held.
    record.revenue = response.revenue;
    record.networkName = response.networkName;
    record.currency = response.currency;
    record.mediationName = response.mediationName;
    record.adUnitIdentifier = response.adUnitIdentifier;
    record.placement = response.placement;
}

const char* StatusName(AD_STATUS status) {
    switch (status) {
        case AD_STATUS::SUCCESS: return "SUCCESS";
        case AD_STATUS::FAILURE_DEFINITE: return "FAILURE_DEFINITE";
        case AD_STATUS::SUCCESS_REWARD: return "SUCCESS_REWARD";
        case AD_STATUS::FAILURE_RETRYABLE: return "FAILURE_RETRYABLE";
    }
    // Reached by values outside the four cases, whatever their number.
    return "0";
}

const char* StepName(STATUS step) {
    // Indexed by the step's numeric value, so the order must match STATUS: 0 gives "SPAMMING", 11
    // gives "PAID". A new step needs its name at its own position and a higher bound below.
    static const char* const names[] = {"SPAMMING",
                                        "REQUEST",
                                        "SHOULD",
                                        "READY",
                                        "NOT_READY",
                                        "START_LOAD_BEFORE",
                                        "FAILED_LOAD_BEFORE",
                                        "SUCCESS_LOAD_BEFORE",
                                        "START",
                                        "RETRY",
                                        "FAILED",
                                        "PAID",
                                        "SUCCESS",
                                        "SKIPPED",
                                        "GOT_REWARD_FOR",
                                        "FORCED_REWARD_FOR",
                                        "GET_REWARD_BUTTON_CLICK_WHILE",
                                        "DISPLAY_WAITING_FOR_REWARD_POPUP_WHILE",
                                        "DISPLAY_CLAIM_REWARD_BUTTON_WHILE",
                                        "CLOSE_WAITING_REWARD_POPUP_FOR",
                                        "REWARDED_BUTTON_IMPRESSION"};
    const int i = static_cast<int>(step);
    // The last valid index is 20; -1 or 21 gives "UNKNOWN" instead of reading outside the table.
    return i >= 0 && i <= 20 ? names[i] : "UNKNOWN";
}

const char* TypeName(AD_TYPE type) {
    switch (type) {
        case AD_TYPE::REWARDED: return "REWARDED";
        case AD_TYPE::INTERSTITIAL: return "INTERSTITIAL";
        case AD_TYPE::BANNER: return "BANNER";
        case AD_TYPE::CROSS_PROMOTION: return "CROSS_PROMOTION";
        case AD_TYPE::NONE: return "NONE";
    }
    return "UNKNOWN";
}

// Anything other than LOAD reads as "DISPLAY", so a further action would need its own case here.
const char* ActionName(ACTION action) { return action == ACTION::LOAD ? "LOAD" : "DISPLAY"; }

}  // namespace Quorim::Ads
