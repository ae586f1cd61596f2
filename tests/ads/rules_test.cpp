// The display rules on their own: members by exact class, switches, short-circuits and counts.
#include "ads_fixture.h"
#include "platform/engine/resources.h"

namespace Quorim::Ads::Tests {
namespace {

class RulesTest : public AdsTest {
protected:
    // The rules keep the set they were initialized with, so it lives as long as the bench.
    RuleSetController& Build(std::vector<std::shared_ptr<IRule>> rules, std::vector<std::shared_ptr<IRuleGroup>> groups) {
        // The lists go into config_ before the controller is made, because its constructor already
        // reads the groups: the stray group below makes that constructor throw.
        config_->Rules = std::move(rules);
        config_->RuleGroups = std::move(groups);
        set_ = std::make_unique<RuleSetController>(&timer_, nullptr, config_);
        return *set_;
    }
    std::unique_ptr<RuleSetController> set_;
};

// Adds nothing to its base, so its dynamic type is the one thing that tells it apart. A match by
// inheritance would let it into the group, a match by exact class does not.
class LatchedStartupRule : public TimeSinceStartupRule {};

TEST_F(RulesTest, GroupsTakeTheirMembersByExactClassAndFollowTheirSwitches) {
    config_->timeBeforeFirstAd = 30;
    auto derived = std::make_shared<LatchedStartupRule>();
    auto startup = std::make_shared<TimeSinceStartupRule>();
    auto intervals = std::make_shared<TimeIntervalsRuleGroup>();
    auto winLose = std::make_shared<WinLoseRuleGroup>();
    RuleSetController& set = Build({derived, startup, std::make_shared<LastGameWonRule>(), std::make_shared<LostGamesRule>()},
                                  {intervals, winLose});
    ASSERT_EQ(intervals->Validators().size(), 1u);  // the derived rule is no member
    EXPECT_EQ(intervals->Validators()[0], static_cast<IValidator*>(startup.get()));
    EXPECT_EQ(set.InterstitialRuleGroups().size(), 2u);
    // 29.9 seconds fall just short of the limit of 30 and the next 0.1 lands on it, so reaching
    // the limit is enough to pass.
    Run(29.9);
    EXPECT_FALSE(intervals->Valid());
    Run(0.1);
    EXPECT_TRUE(intervals->Valid());
    // About 30 seconds have passed, so a fresh comparison with 100 would fail. The rule keeps its
    // first pass instead.
    config_->timeBeforeFirstAd = 100;
    EXPECT_TRUE(intervals->Valid());  // latched
    // Off, the win-or-lose group passes though its last-game-won rule never does.
    EXPECT_TRUE(winLose->Valid());
    // The settings change after Build and still take effect, so the group reads its switch when
    // asked, not when the set is made.
    config_->onlyPrintAfterLoseWhenMaxLoseReached = true;
    config_->lostGamesCountBetweenAds = 1;
    EXPECT_FALSE(winLose->Valid());
}

TEST_F(RulesTest, ATotalGamesRuleWithoutItsCountersCountsThemAsZero) {
    auto total = std::make_shared<TotalGameCountRule>();
    Build({total}, {});
    // The missing count stands as 0: it meets a limit of 0 and misses a limit of 1.
    config_->gamesCountBetweenAds = 0;
    EXPECT_TRUE(total->Valid());
    config_->gamesCountBetweenAds = 1;
    EXPECT_FALSE(total->Valid());
}

TEST_F(RulesTest, AGroupOfNoFormatStopsTheRuleSet) {
    class Stray : public RuleGroupBase {
        std::vector<std::type_index> GetRuleClasses() override { return {}; }
    };
    config_->RuleGroups = {std::make_shared<Stray>()};
    EXPECT_THROW(RuleSetController(&timer_, nullptr, config_), std::logic_error);
}

TEST_F(AdsTest, WithoutItsSettingsTheProviderFailsWhenARemoteSectionIsThere) {
    FakeRemoteSections remote;
    remote.sections["ads"] = R"({"androidBannerId": "remote-banner"})";
    // Declared after remote, so the slot is emptied before the object it points to is destroyed.
    Neighbour<Analytics::IRemoteSettingsSections> withRemote(&remote);
    ApplovinMAXConfig::SetInstance(nullptr);
    const std::string root = engine::Resources::Root();
    engine::Resources::SetRoot(folder_.path());  // no settings file either
    StartService();
    provider_ = std::make_shared<ApplovinProvider>();
    provider_->UseAdsService(adsService_.get(), hub_.get());
    auto init = provider_->AsyncInit();
    // The failure arrives through the task, which completes as faulted; AsyncInit itself does not
    // throw.
    Run(0.1);
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_FALSE(adsService_->IsAdServiceReady());
    engine::Resources::SetRoot(root);
}

}  // namespace
}  // namespace Quorim::Ads::Tests
