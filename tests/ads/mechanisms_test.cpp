// The mediation SDK's format mechanisms on their own, over the SDK stand-in.
#include "ads/applovin/ad_mechanisms.h"
#include "ads_fixture.h"

namespace Quorim::Ads::Tests {
namespace {

class MechanismsTest : public AdsTest {
protected:
    template <class M, class... A>
    std::shared_ptr<M> Make(A&&... args) {
        auto m = std::make_shared<M>(nullptr, std::forward<A>(args)...);
        m->Subscribe();
        return m;
    }
};

TEST_F(MechanismsTest, LoadsInFlightShareOneSdkRequestAndFailuresCarryTheSdkError) {
    auto inter = Make<InterstitialMechanism>("inter-1");
    auto first = inter->Load();
    auto second = inter->Load();
    Run(0.6);
    EXPECT_EQ(sdk::MaxSdk::Record().Count("LoadInterstitial"), 1u);
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(first.Result()->status, AD_STATUS::SUCCESS);
    EXPECT_EQ(inter->Load().Result(), AdResponse::Success());  // still loaded: no SDK call
    EXPECT_EQ(sdk::MaxSdk::Record().Count("LoadInterstitial"), 1u);

    sdk::MaxSdk::Script script;
    // One scripted failure is enough, since the rewarded unit is loaded once; the response must
    // carry the SDK's message and code.
    script.loadFailures = 1;
    sdk::MaxSdk::SetScript(script);
    auto rewarded = Make<RewardedMechanism>("rewarded-1", 3.0f);
    auto failed = rewarded->Load();
    Run(0.6);
    EXPECT_EQ(failed.Result()->status, AD_STATUS::FAILURE_RETRYABLE);
    EXPECT_EQ(failed.Result()->errorMessage, "No fill");
    EXPECT_EQ(failed.Result()->errorCode, 204);

    auto unset = Make<InterstitialMechanism>("");
    EXPECT_EQ(unset->Load().Result()->errorMessage, "Ad Id is null");
    EXPECT_EQ(unset->Display().Result()->status, AD_STATUS::FAILURE_DEFINITE);
}

TEST_F(MechanismsTest, ABannerDisplayWaitsForItsExpansionAndAHideForItsCollapse) {
    sdk::MaxSdk::Script script;
    script.bannerLatency = 1000;  // the SDK never reports within the test
    sdk::MaxSdk::SetScript(script);
    auto banner = Make<BannerMechanism>("banner-1", BannerPosition::TOP);
    banner->Load();
    // Readiness is true with no time stepped, although the SDK will not report for 1000 seconds.
    EXPECT_TRUE(banner->IsReady());
    EXPECT_EQ(sdk::MaxSdk::Record().Of("CreateBanner").front().args[1], "TopCenter");
    auto shown = banner->Display();
    Run(1);
    EXPECT_FALSE(shown.IsCompleted());
    // The display stays pending; the hide issued under this new script is answered after 0.1
    // seconds, inside the 0.2 run below.
    script.bannerLatency = 0.1;
    sdk::MaxSdk::SetScript(script);
    auto hidden = banner->Hide();
    EXPECT_EQ(banner->Hide().state(), hidden.state());  // a hide joins the pending one
    Run(0.2);
    ASSERT_TRUE(hidden.IsCompleted());
    EXPECT_EQ(hidden.Result()->status, AD_STATUS::SUCCESS);
}

TEST_F(MechanismsTest, ADisposedMechanismEndsItsPendingWorkAndAnswersAtOnce) {
    sdk::MaxSdk::Script script;
    script.loadLatency = 1000;
    sdk::MaxSdk::SetScript(script);
    auto inter = Make<InterstitialMechanism>("inter-1");
    auto load = inter->Load();
    // No frame is stepped after this, so the load can only have been completed by Dispose itself.
    inter->Dispose();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.Result()->status, AD_STATUS::FAILURE_DEFINITE);
    EXPECT_EQ(inter->Display().Result()->status, AD_STATUS::FAILURE_DEFINITE);
}

TEST_F(AdsTest, TheProviderGivesAFormatObjectOnlyForTheThreeFormats) {
    StartAds();
    EXPECT_NE(provider_->GetAdMechanism(AD_TYPE::BANNER), nullptr);
    EXPECT_THROW(provider_->GetAdMechanism(AD_TYPE::CROSS_PROMOTION), std::out_of_range);
    EXPECT_THROW(provider_->GetAdMechanism(AD_TYPE::NONE), std::out_of_range);
    EXPECT_THROW(adsService_->IsAdReady(AD_TYPE::CROSS_PROMOTION), std::logic_error);
}

}  // namespace
}  // namespace Quorim::Ads::Tests
