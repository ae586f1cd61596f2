#include "app/ads_driver.h"
#include "app/transcript.h"

#include <cstdio>
#include <map>
#include <string>

#include "ads/core/ads_events.h"
#include "services/config/config_getter.h"
#include "services/initializer/services_initializer_settings.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_format.h"
#include "platform/sdk/applovin/audience_network_settings.h"
#include "platform/sdk/applovin/max_sdk.h"

namespace app {

using namespace Quorim;
using namespace Quorim::Ads;

void InstallAdsStandIns() {
    sdk::AudienceNetworkSettingsStandIn::Install();
    // The quiet default: ads fill after a short delay and pay a small revenue.
    sdk::MaxSdk::SetScript(sdk::MaxSdk::Script{});
}

void ConfigureAds(bool showAds) {
    if (showAds) return;
    // The ad services leave the services list (the loaded settings object the start-up reads),
    // so the run is the run without ads.
    auto list = ConfigGetter::GetConfigOrCreateInEditor<ServicesInitializerSettings>(ServicesInitializerSettings::kFolderPath,
                                                                                     ServicesInitializerSettings::kFileName);
    if (list)
        std::erase_if(list->registeredServices, [](const std::string& name) { return name.rfind("Quorim.Ads.", 0) == 0; });
}

namespace {

// Revenue reported for the display of each kind now on screen.
std::map<AD_TYPE, double>& Paid() {
    static std::map<AD_TYPE, double> paid;
    return paid;
}

void Print(const char* format, AD_TYPE kind, const std::string& location, const AdResponse& response) {
    const double revenue = Paid()[kind];
    Paid()[kind] = 0;
    Say(std::string("ad: ") + format + " " + (location.empty() ? "-" : location) + " " + StatusName(response.status) +
        " revenue " + rt::FormatDouble(revenue, "R", rt::Culture::Invariant()));
}

}  // namespace

void StartAdLines() {
    AdsEvents::OnPaidDisplayEvent().Add([](AD_TYPE kind, const AdResponse& paid) { Paid()[kind] += paid.revenue; });
    AdsEvents::OnInterstitialClosed().Add([](const std::string& location, const AdResponse& response) {
        Print("interstitial", AD_TYPE::INTERSTITIAL, location, response);
    });
    AdsEvents::OnRewardedClosed().Add([](const std::string& location, const AdResponse& response) {
        // An interstitial shown in place of a rewarded ad reports its revenue as an interstitial's.
        const AD_TYPE kind = Paid()[AD_TYPE::REWARDED] > 0 ? AD_TYPE::REWARDED : AD_TYPE::INTERSTITIAL;
        Print("rewarded", kind, location, response);
    });
}

}  // namespace app
