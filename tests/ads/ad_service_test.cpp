// The ad service over the mediation provider and the SDK stand-in: pacing, rewarded outcomes,
// the fall-back, loading with back-off, the screens, the analytics and the stored counts.
#include "ads_fixture.h"

namespace Quorim::Ads::Tests {
namespace {

// One interstitial request of a case. Its wait starts when the request before it has ended, not at
// the start of the case, so waits add up: 27 s and then 4 s make 31 s since the last shown ad.
struct PacingStep {
    double waitBefore;  // seconds of play time before the request
    AD_STATUS expected;
};
// The settings of one run of the service and the requests made in it. A zero setting leaves
// nothing to wait for, so each case can try one rule while the others let the request pass.
struct PacingCase {
    const char* name;
    int timeBeforeFirstAd;
    int timeBetweenAds;
    int gamesCountBetweenAds;
    std::vector<PacingStep> steps;
};

class AdsPacingTest : public AdsTest {
public:
    using AdsTest::Run;
    // Runs the fixture until the request ends and gives its status. A request still unfinished by
    // then gives the value 0, so that Result() is not read before there is one.
    AD_STATUS Show(const std::string& location) {
        auto shown = adsService_->ShowInterstitial(location, "");
        RunUntil(shown);
        return shown.IsCompleted() ? shown.Result() : static_cast<AD_STATUS>(0);
    }
};

TEST_F(AdsPacingTest, InterstitialsFollowTheTimeAndGameRules) {
    // Each wait is 3 s or longer, past the two seconds in which a repeated request just gets the
    // last one's outcome, so the rules judge every step. In the first case 20 s is short of 30 and
    // the next 10 s reach it; in the second, 27 s is short of 30 and 4 more pass it.
    const PacingCase cases[] = {
        {"before the first-ad time", 30, 0, 0, {{20, AD_STATUS::FAILURE_RETRYABLE}, {10, AD_STATUS::SUCCESS}}},
        {"between two ads", 0, 30, 0,
         {{3, AD_STATUS::SUCCESS}, {27, AD_STATUS::FAILURE_RETRYABLE}, {4, AD_STATUS::SUCCESS}}},
        {"no games are reported, so a game count blocks", 0, 0, 1, {{3, AD_STATUS::FAILURE_RETRYABLE}}},
        {"nothing to wait for", 0, 0, 0, {{3, AD_STATUS::SUCCESS}, {3, AD_STATUS::SUCCESS}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new config for every case, with new rule and group objects below, so neither settings
        // nor anything a rule remembers carries over from the case before.
        config_ = TestConfig();
        config_->timeBeforeFirstAd = c.timeBeforeFirstAd;
        config_->timeBetweenAds = c.timeBetweenAds;
        config_->gamesCountBetweenAds = c.gamesCountBetweenAds;
        config_->Rules = {std::make_shared<TimeSinceStartupRule>(), std::make_shared<TimeBetweenTwoAdsRule>(),
                          std::make_shared<LostGamesRule>(), std::make_shared<WonGamesRule>(),
                          std::make_shared<TotalGameCountRule>()};
        config_->RuleGroups = {std::make_shared<TimeIntervalsRuleGroup>(), std::make_shared<TotalGamesAndWinLoseRuleGroup>(),
                               std::make_shared<WinLoseRuleGroup>(), std::make_shared<GameConditionRuleGroup>(),
                               std::make_shared<TimeAndGameConditionRuleGroup>()};
        AdsConfig::SetInstance(config_);
        // The SDK's record and the event listeners outlive a service, so they are cleared between
        // one case's StopAds and the next StartAds.
        sdk::MaxSdk::ResetForTests();
        AdsEvents::ClearForTests();
        StartAds();
        for (const auto& step : c.steps) {
            Run(step.waitBefore);
            EXPECT_EQ(Show("endgame"), step.expected) << "after " << step.waitBefore << " s "
                                                      << ::testing::PrintToString(Events("display_interstitial"));
        }
        StopAds();
    }
}

TEST_F(AdsPacingTest, ARequestWithinTwoSecondsOfTheLastGetsItsOutcomeAsSpam) {
    StartAds();
    auto first = adsService_->ShowInterstitial("endgame", "");
    Run(1.5);
    // This comes 1.5 s after the first request, inside the two seconds, so it is answered with the
    // first one's outcome instead of being judged by itself.
    auto second = adsService_->ShowInterstitial("endgame", "");
    RunUntil(first);
    RunUntil(second);
    EXPECT_EQ(first.Result(), AD_STATUS::SUCCESS);
    EXPECT_EQ(second.Result(), AD_STATUS::SUCCESS);
    auto spam = Last("spamming_display_interstitial");
    // The next line dereferences the event, so a missing one has to end the test here.
    ASSERT_TRUE(spam);
    EXPECT_EQ(Param(*spam, "nb_spams"), "1");
    // Two requests succeeded but the SDK was asked for one ad only, which shows that the second
    // result was shared.
    EXPECT_EQ(sdk::MaxSdk::Record().Count("ShowInterstitial"), 1u);
}

// ---- rewarded outcomes ----

struct RewardCase {
    const char* name;
    double watchSeconds;
    bool reward;
    // Seconds from the ad's close to the reward; -1 puts the reward before the close. The cases
    // without a reward leave it at 0.
    double rewardAfterClose;
    AD_STATUS expected;
};

TEST_F(AdsTest, RewardedAdsEndWithTheRewardOnlyWhenItWasEarned) {
    // The first four cases stay on screen for 10 s, far below the 25 s that earn the reward by
    // themselves, so only the reward and its timing decide them. The last one runs 30 s with no
    // reward from the SDK and is still rewarded.
    const RewardCase cases[] = {
        {"the reward comes before the close", 10, true, -1, AD_STATUS::SUCCESS_REWARD},
        {"no reward", 10, false, 0, AD_STATUS::SUCCESS},
        {"the reward comes 1 s after the close, within the 3 s wait", 10, true, 1, AD_STATUS::SUCCESS_REWARD},
        {"the reward comes 4 s after the close, too late", 10, true, 4, AD_STATUS::SUCCESS},
        {"25 s on screen count as rewarded", 30, false, 0, AD_STATUS::SUCCESS_REWARD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::MaxSdk::ResetForTests();
        AdsEvents::ClearForTests();
        sdk::MaxSdk::Script script;
        script.watchSeconds = c.watchSeconds;
        script.reward = c.reward;
        script.rewardAfterClose = c.rewardAfterClose;
        sdk::MaxSdk::SetScript(script);
        StartAds();
        std::vector<AD_STATUS> closed;
        // The handler holds this iteration's vector by reference, so it must be gone before
        // another ad runs; ClearForTests at the top of the loop removes it.
        AdsEvents::OnRewardedClosed().Add([&](const std::string&, const AdResponse& r) { closed.push_back(r.status); });
        auto record = std::make_shared<AdData>("DailyRetry", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false);
        int rewards = 0;
        auto shown = adsService_->ShowRewarded(record, [&] { ++rewards; });
        RunUntil(shown);
        // Time goes on a little after the result, so a reward or a close reported a second time
        // would show in the counts below.
        Run(0.1);
        ASSERT_TRUE(shown.IsCompleted());
        EXPECT_EQ(shown.Result(), c.expected);
        EXPECT_EQ(rewards, c.expected == AD_STATUS::SUCCESS_REWARD ? 1 : 0);
        // Comparing the whole vector checks both the status and that the close was raised exactly
        // once.
        EXPECT_EQ(closed, std::vector<AD_STATUS>{c.expected});
        EXPECT_FALSE(Events(c.expected == AD_STATUS::SUCCESS_REWARD ? "got_reward_for_display_rewarded"
                                                                   : "skipped_display_rewarded")
                         .empty());
        StopAds();
    }
}

TEST_F(AdsTest, WithoutARewardedAdAnInterstitialIsShownInItsPlaceAndLaterRequestsKeepTheirRules) {
    max_->androidRewardedVideoId = "";  // no rewarded ad ever loads
    // A long time between ads, needed by the last request of this test: it must still be refused
    // after the interstitial has been shown in the rewarded ad's place.
    config_->timeBetweenAds = 60;
    config_->Rules = {std::make_shared<TimeBetweenTwoAdsRule>(), std::make_shared<TimeSinceStartupRule>()};
    config_->RuleGroups = {std::make_shared<RewardedRuleGroup>(), std::make_shared<TimeIntervalsRuleGroup>()};
    StartAds();
    EXPECT_TRUE(adsService_->IsAdReady(AD_TYPE::REWARDED));  // the interstitial stands in
    std::vector<std::string> seen;
    AdsEvents::OnRewardedStarted().Add([&](const std::string& l) { seen.push_back("rewarded started " + l); });
    AdsEvents::OnInterstitialStarted().Add([&](const std::string& l) { seen.push_back("interstitial started " + l); });
    AdsEvents::OnRewardedClosed().Add([&](const std::string& l, const AdResponse&) { seen.push_back("rewarded closed " + l); });
    AdsEvents::OnInterstitialClosed().Add([&](const std::string& l, const AdResponse&) { seen.push_back("interstitial closed " + l); });
    auto record = std::make_shared<AdData>("FreeSkin", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false);
    int rewards = 0;
    auto shown = adsService_->ShowRewarded(record, [&] { ++rewards; });
    RunUntil(shown);
    Run(0.1);
    EXPECT_EQ(shown.Result(), AD_STATUS::SUCCESS_REWARD);
    EXPECT_EQ(rewards, 1);
    // Listeners hear of the kind that was asked for. The interstitial shown in its place raises
    // the rewarded events and none of its own, although the SDK count below shows that it was an
    // interstitial.
    EXPECT_EQ(seen, (std::vector<std::string>{"rewarded started FreeSkin", "rewarded closed FreeSkin"}));
    EXPECT_EQ(sdk::MaxSdk::Record().Count("ShowInterstitial"), 1u);
    // The caller's record keeps its own kind and rules.
    EXPECT_EQ(record->adType, AD_TYPE::REWARDED);
    // Both flags concern a display forced past the rules or made in place of a rewarded ad. Were
    // they set on the caller's record, a later use of that record would carry them along.
    EXPECT_FALSE(record->forceShouldDisplay);
    EXPECT_FALSE(record->comingFromRewarded);
    // An interstitial asked for now still waits out the time between ads.
    Run(3);
    // The 3 s just run are past the two-second repeat window, so the rules judge this request, and
    // far short of the 60 s between ads.
    auto next = adsService_->ShowInterstitial("endgame", "");
    RunUntil(next);
    EXPECT_EQ(next.Result(), AD_STATUS::FAILURE_RETRYABLE);
}

TEST_F(AdsTest, TheClaimButtonEndsTheWaitWithTheReward) {
    sdk::MaxSdk::Script script;
    // Neither the SDK's reward nor the 25 s on screen can settle this request, as the test is over
    // within about 5 s; the reward can only come from the button.
    script.watchSeconds = 120;  // the SDK never reports in time
    script.reward = false;
    sdk::MaxSdk::SetScript(script);
    StartAds();
    auto record = std::make_shared<AdData>("ChestRoomMoreKeys", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false);
    int rewards = 0;
    auto shown = adsService_->ShowRewarded(record, [&] { ++rewards; });
    Run(1.9);
    // The waiting screen comes up about 2 s after the request: it is not there at 1.9 s and is
    // there at 2.2 s.
    EXPECT_EQ(Find<WaitingForRewardScreenScript>(), nullptr);
    Run(0.3);
    auto* screen = Find<WaitingForRewardScreenScript>();
    ASSERT_NE(screen, nullptr);
    // The screen starts without its button, so a player cannot claim at once. By 4.3 s after the
    // request, 2.1 s further on, the claim delay has passed and the button shows.
    EXPECT_FALSE(screen->getRewardButton->activeSelf());
    Run(2.1);  // the screen's claim delay is 2 s of real time
    EXPECT_TRUE(screen->getRewardButton->activeSelf());
    screen->OnGetRewardClick();
    RunUntil(shown);
    // The result can arrive before the screen is gone, so a few more steps run before the closing
    // event and the missing screen are checked.
    Run(0.2);
    EXPECT_EQ(shown.Result(), AD_STATUS::SUCCESS_REWARD);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(Events("forced_reward_for_display_rewarded").empty());
    EXPECT_FALSE(Events("get_reward_button_click_while_display_rewarded").empty());
    EXPECT_FALSE(Events("display_claim_reward_button_while_display_rewarded").empty());
    EXPECT_FALSE(Events("close_waiting_reward_popup_for_display_rewarded").empty());
    EXPECT_EQ(Find<WaitingForRewardScreenScript>(), nullptr);
}

TEST_F(AdsTest, AWaitingScreenOutlivingTheServiceTouchesNothingOfIt) {
    sdk::MaxSdk::Script script;
    script.watchSeconds = 120;
    script.reward = false;
    sdk::MaxSdk::SetScript(script);
    StartAds();
    auto record = std::make_shared<AdData>("ChestRoomMoreKeys", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false);
    auto shown = adsService_->ShowRewarded(record, [] {});
    // Long enough for the waiting screen to be up, as in the test above, while the ad is still far
    // from its end.
    Run(2.2);
    ASSERT_NE(Find<WaitingForRewardScreenScript>(), nullptr);
    // A reset of every service: the service goes first, the screen's destroy runs at the next step
    // (its OnDisable reports the close through the analytics it was given).
    if (provider_) provider_->ResetService();
    // The fixture lets go of the provider and the service while the screen still exists, so the
    // screen's OnDisable, run in the step below, has to manage without them.
    provider_.reset();
    adsService_.reset();
    Run(0.2);
    EXPECT_EQ(Find<WaitingForRewardScreenScript>(), nullptr);
}

// ---- loading ----

TEST_F(AdsTest, LoadsRetryWithGrowingWaitsAfterFailures) {
    sdk::MaxSdk::Script script;
    script.loadFailures = 3;  // per format
    sdk::MaxSdk::SetScript(script);
    // With no rewarded or banner id, the interstitial is the only format left to load, and the
    // times and counts below belong to it alone.
    max_->androidRewardedVideoId = "";
    max_->androidBannerId = "";
    StartAds(0.05);
    // Attempts at 0, then after each failure (0.5 s to answer, 0.1 s settle) waits of 0.5, 1 and 2 s.
    const std::pair<double, size_t> expected[] = {{0.5, 1}, {1.2, 2}, {2.7, 3}, {5.3, 4}};
    double now = 0.05;
    for (const auto& [at, count] : expected) {
        // Each check falls 0.05 s after its listed time, clear of the attempt itself. The first
        // runs 0.5 - 0.05 + 0.05 = 0.5 s and lands at 0.55; the second runs 0.7 s and lands at
        // 1.25.
        Run(at - now + 0.05);
        now = at + 0.05;
        EXPECT_EQ(sdk::MaxSdk::Record().Count("LoadInterstitial"), count) << "at " << at << " s";
    }
    // The fourth attempt, made at 5.3 s, is answered 0.5 s later, so the ad is ready well before
    // this second is over.
    Run(1);
    EXPECT_TRUE(adsService_->IsAdReady(AD_TYPE::INTERSTITIAL));
    std::vector<std::string> indexes;
    for (const auto& e : events_)
        if (e->Key == "retry_load_interstitial") indexes.push_back(Param(*e, "index"));
    // The retry event is sent for every attempt, the first included as index 0. One run of loading
    // thus gives one start, four retries and three failures.
    EXPECT_EQ(indexes, (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(Events("start_load_interstitial").size(), 1u);
    EXPECT_EQ(Events("failed_load_interstitial").size(), 3u);
    EXPECT_EQ(Param(*Last("failed_load_interstitial"), "error"), "No fill");
}

TEST_F(AdsTest, TheLoadingScreenShowsWhileAnAdLoadsBeforeItsDisplay) {
    sdk::MaxSdk::Script script;
    // The load takes 2 s and StartAds runs only 0.05 s of it, so the request below finds no ad
    // ready and has to wait.
    script.loadLatency = 2;
    sdk::MaxSdk::SetScript(script);
    StartAds(0.05);
    auto shown = adsService_->ShowInterstitial("endgame", "");
    Run(0.1);
    auto* screen = Find<LoadingScreenScript>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha(), 0);  // invisible for its first 0.5 s
    // This brings the time since the request to 0.7 s, past the invisible half second and still
    // before the load is done.
    Run(0.6);
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha(), 1);
    RunUntil(shown);
    EXPECT_EQ(shown.Result(), AD_STATUS::SUCCESS);
    EXPECT_EQ(Find<LoadingScreenScript>(), nullptr);
    EXPECT_FALSE(Events("start_load_before_display_interstitial").empty());
    EXPECT_FALSE(Events("success_load_before_display_interstitial").empty());
}

TEST_F(AdsTest, ADisplayWaitsOnlyTheWholeSecondsOfTheLoadingTime) {
    sdk::MaxSdk::Script script;
    script.loadLatency = 30;
    sdk::MaxSdk::SetScript(script);
    // The fraction is dropped, so 2.9 waits 2 s: the request is still open at 1.9 s and has failed
    // by 2.1 s, long before 2.9 s and longer still before the ad could load.
    config_->loadingScreenMaxTime = 2.9f;
    StartAds(0.05);
    auto shown = adsService_->ShowInterstitial("endgame", "");
    Run(1.9);
    EXPECT_FALSE(shown.IsCompleted());
    Run(0.2);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AD_STATUS::FAILURE_RETRYABLE);
    EXPECT_EQ(Param(*Last("failed_load_before_display_interstitial"), "error"), "Timed Out");
}

// ---- analytics ----

TEST_F(AdsTest, EveryStepReachesTheHubAndTheRevenueGoesOutAsAdPaid) {
    StartAds();
    // Drops what start-up and loading sent, so the list below holds this display's steps only.
    events_.clear();
    auto shown = adsService_->ShowInterstitial("endgame", "");
    RunUntil(shown);
    EXPECT_EQ(shown.Result(), AD_STATUS::SUCCESS);
    // The comparison covers order as well as content: a step that is added, missing or moved fails
    // the test. The payment is reported before the success.
    EXPECT_EQ(Events("display_interstitial"),
              (std::vector<std::string>{"request_display_interstitial", "should_display_interstitial",
                                        "ready_display_interstitial", "start_display_interstitial",
                                        "paid_display_interstitial", "success_display_interstitial"}));
    auto success = Last("success_display_interstitial");
    EXPECT_EQ(Param(*success, "location"), "endgame");
    EXPECT_EQ(Param(*success, "coming_from_rewarded"), "False");
    EXPECT_EQ(Param(*success, "mediation_name"), "AppLovin");
    ASSERT_FALSE(AnalyticsTest::ads_.empty());
    // Paid ads are collected in ads_, apart from the ordinary events in events_, so the revenue is
    // checked there and the SDK's own paid event separately.
    const auto& paid = AnalyticsTest::ads_.back();
    EXPECT_EQ(paid->Key, "ad_paid");
    EXPECT_DOUBLE_EQ(paid->Revenue, 0.002);
    EXPECT_FALSE(Events("sdk_display_paid").empty());
    EXPECT_EQ(Param(*Last("sdk_display_paid"), "provider_name"), "AppLovinMAX");
}

TEST_F(AdsTest, DisplayCountsAreKeptAcrossARestart) {
    StartAds();
    auto shown = adsService_->ShowInterstitial("endgame", "");
    RunUntil(shown);
    EXPECT_FLOAT_EQ(Last("success_display_interstitial")->EventValue, 0);  // no display before this one
    // The event carried the count from before this display, 0, while the controller already counts
    // it as 1. The event value therefore has to be taken before the count goes up.
    EXPECT_EQ(adsService_->AnalyticsController()->Count(AD_TYPE::INTERSTITIAL), 1);
    StopAds();
    Restart();
    sdk::MaxSdk::ResetForTests();
    AdsEvents::ClearForTests();
    timer_.AsyncInit();
    StartService();
    // No ad has been asked for since the restart, so the 1 comes from the stored counts. The 0 for
    // rewarded ads shows that the kinds are counted apart.
    EXPECT_EQ(adsService_->AnalyticsController()->Count(AD_TYPE::INTERSTITIAL), 1);
    EXPECT_EQ(adsService_->AnalyticsController()->Count(AD_TYPE::REWARDED), 0);
}

// Every raising hook reaches its own event, and only that one, with what it was given.
TEST(AdsEventHooksTest, EachTriggerRaisesOnlyItsOwnEventWithItsArguments) {
    AdsEvents::ClearForTests();
    std::vector<std::string> seen;
    // Gives the status number, a slash and the error text; without an error nothing follows the
    // slash.
    auto status = [](const AdResponse& r) { return std::to_string(static_cast<int>(r.status)) + "/" + r.errorMessage; };
    // Makes a listener that records its name and what it was given. The name and the formatter are
    // captured by value because the listener outlives this call; only seen is shared by reference.
    auto loaded = [&](const char* name) {
        return [&seen, status, name](const AdResponse& r) { seen.push_back(std::string(name) + " " + status(r)); };
    };
    auto started = [&](const char* name) {
        return [&seen, name](const std::string& location) { seen.push_back(std::string(name) + " " + location); };
    };
    auto closed = [&](const char* name) {
        return [&seen, status, name](const std::string& location, const AdResponse& r) {
            seen.push_back(std::string(name) + " " + location + " " + status(r));
        };
    };
    AdsEvents::OnInterstitialLoaded().Add(loaded("InterstitialLoaded"));
    AdsEvents::OnRewardedLoaded().Add(loaded("RewardedLoaded"));
    AdsEvents::OnBannerLoaded().Add(loaded("BannerLoaded"));
    AdsEvents::OnInterstitialStarted().Add(started("InterstitialStarted"));
    AdsEvents::OnRewardedStarted().Add(started("RewardedStarted"));
    AdsEvents::OnBannerStarted().Add(started("BannerStarted"));
    AdsEvents::OnInterstitialClosed().Add(closed("InterstitialClosed"));
    AdsEvents::OnRewardedClosed().Add(closed("RewardedClosed"));
    // A banner's close passes a response and no location, so it takes the listener made for the
    // load events.
    AdsEvents::OnBannerClosed().Add(loaded("BannerClosed"));
    AdsEvents::OnPaidDisplayEvent().Add([&seen, status](AD_TYPE type, const AdResponse& r) {
        seen.push_back("Paid " + std::to_string(static_cast<int>(type)) + " " + status(r));
    });

    AdResponse failed(AD_STATUS::FAILURE_RETRYABLE);
    failed.errorMessage = "no fill";
    const AdResponse rewarded(AD_STATUS::SUCCESS_REWARD);
    const std::string failedText = std::to_string(static_cast<int>(AD_STATUS::FAILURE_RETRYABLE)) + "/no fill";
    const std::string rewardedText = std::to_string(static_cast<int>(AD_STATUS::SUCCESS_REWARD)) + "/";
    struct HookCase {
        std::function<void()> trigger;
        std::string expected;
    };
    const std::vector<HookCase> cases = {
        {[&] { AdsService::TriggerOnInterstitialLoaded(failed); }, "InterstitialLoaded " + failedText},
        {[&] { AdsService::TriggerOnRewardedLoaded(failed); }, "RewardedLoaded " + failedText},
        {[&] { AdsService::TriggerOnBannerLoaded(failed); }, "BannerLoaded " + failedText},
        {[&] { AdsService::TriggerOnInterstitialStarted("endgame"); }, "InterstitialStarted endgame"},
        {[&] { AdsService::TriggerOnRewardedStarted("FreeSkin"); }, "RewardedStarted FreeSkin"},
        {[&] { AdsService::TriggerOnBannerStarted("menu"); }, "BannerStarted menu"},
        {[&] { AdsService::TriggerOnInterstitialClosed("endgame", failed); }, "InterstitialClosed endgame " + failedText},
        {[&] { AdsService::TriggerOnRewardedClosed("DailyRetry", rewarded); }, "RewardedClosed DailyRetry " + rewardedText},
        {[&] { AdsService::TriggerOnBannerClosed(rewarded); }, "BannerClosed " + rewardedText},
        {[&] { AdsService::TriggerOnAdPaid(AD_TYPE::BANNER, failed); },
         "Paid " + std::to_string(static_cast<int>(AD_TYPE::BANNER)) + " " + failedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // All ten listeners stay attached while one hook fires. With seen emptied first, comparing
        // it to a single entry also catches a hook that raises a second event.
        seen.clear();
        c.trigger();
        EXPECT_EQ(seen, std::vector<std::string>{c.expected});
    }

    // With nobody listening the hooks are harmless.
    AdsEvents::ClearForTests();
    seen.clear();
    for (const auto& c : cases) c.trigger();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace Quorim::Ads::Tests
