// The privacy steps the ad-mediation provider starts after: the consent manager (settled once the
// first-open popup is answered) and the advertising id (empty while tracking is limited). The
// provider lists both among its start-up dependencies, so the registry starts it after them.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_types.h"
#include "ads/applovin/applovin_provider.h"
#include "ads/neighbours/privacy_steps.h"
#include "backend/device_id/device_id_service.h"
#include "backend/login/drav_login.h"
#include "privacy_fixture.h"

namespace privacy_test {
namespace {

using Idfa::IdfaManager;

class AdStepsTest : public PrivacyFixture {
protected:
    AdStepsTest() { RegisterAdsTypes(); }

    // Where each type stands in the provider's dependency list (the list's size when absent).
    static std::size_t At(const std::vector<const rt::TypeInfo*>& list, const rt::TypeInfo& type) {
        return std::find(list.begin(), list.end(), &type) - list.begin();
    }
};

TEST_F(AdStepsTest, TheProviderStartsAfterTheSettledConsentAndTheAdvertisingId) {
    sdk::PrivacyNativeStandIn::Install({3, std::nullopt});
    sdk::IdfaRetrieverStandIn::Install({"aaaa-real-id", std::nullopt});
    auto start = StartConsent();  // the first-open popup waits for the player
    auto privacy = std::make_shared<Privacy::PrivacyService>();
    auto privacyRecord = testsupport::RegisterService(privacy, false);
    auto idfa = std::make_shared<IdfaManager>();
    auto idfaRecord = testsupport::RegisterService(idfa, false);
    auto provider = std::make_shared<Ads::ApplovinProvider>();
    testsupport::RegisterService(provider, false);

    // Both steps are the provider's dependencies, in their place among the others.
    const auto deps = provider->GetDependencyClasses();
    const std::size_t settled = At(deps, rt::TypeOf<GDPRManager>()), id = At(deps, rt::TypeOf<IdfaManager>());
    ASSERT_LT(settled, deps.size());
    ASSERT_LT(id, deps.size());
    EXPECT_LT(At(deps, rt::TypeOf<DeviceIdService>()), settled);
    EXPECT_LT(settled, id);
    EXPECT_LT(id, At(deps, rt::TypeOf<DravLogin>()));

    // While the player has not answered, the manager has not started: the provider waits.
    Ads::IAdsConsentSettled& consent = *manager;
    EXPECT_FALSE(consent.IsConsentSettled());
    EXPECT_NE(managerRecord->status(), ServiceStatus::SUCCESS);
    AnswerPopup("accept");
    EXPECT_EQ(Settle(start)->status, ServiceStatus::SUCCESS);
    EXPECT_TRUE(consent.IsConsentSettled());

    EXPECT_EQ(Settle(privacyRecord->InitializeService(-1))->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(Settle(idfaRecord->InitializeService(-1))->status, ServiceStatus::SUCCESS);
    Ads::IAdsAdvertisingId& advertisingId = *idfa;
    EXPECT_EQ(advertisingId.AdvertisingId(), "aaaa-real-id");
}

TEST_F(AdStepsTest, TheAdvertisingIdIsEmptyWhileTrackingIsLimitedOrOnAnError) {
    struct Case {
        const char* name;
        int prompt;
        sdk::IdfaRetrieverStandIn::Script id;
        const char* expected;
    };
    const Case cases[] = {
        {"tracking allowed", 3, {"aaaa-real-id", std::nullopt}, "aaaa-real-id"},
        {"tracking denied", 2, {"aaaa-real-id", std::nullopt}, ""},
        {"the plugin fails", 3, {"", std::string("no service")}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDataFolder fresh;
        sdk::PrivacyNativeStandIn::Install({c.prompt, std::nullopt});
        sdk::IdfaRetrieverStandIn::Install(c.id);
        remote.sections["gdpr"] = R"({"consentTestFlow":2})";  // no popup in the way
        Settle(StartConsent());
        EXPECT_TRUE(manager->IsConsentSettled());
        Settle(testsupport::RegisterService(std::make_shared<Privacy::PrivacyService>(), false)->InitializeService(-1));
        auto idfa = std::make_shared<IdfaManager>();
        Settle(testsupport::RegisterService(idfa, false)->InitializeService(-1));
        EXPECT_EQ(static_cast<Ads::IAdsAdvertisingId&>(*idfa).AdvertisingId(), c.expected);
    }
}

}  // namespace
}  // namespace privacy_test
