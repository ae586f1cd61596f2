/*
 * Decides whether an ad may be shown, from the rules and groups listed in the settings. The
 * controller sorts the groups by format, then initialises the rules and after them the groups,
 * which pick their members out of its combined list and can so contain other groups. Valid() is
 * evaluated on demand down that tree, while ad events and the setters change the times and counts
 * in between. Rules and groups hold a plain pointer to the controller, which must stay alive while
 * they are in use.
 */
#include "ads/rules/rules.h"

#include <algorithm>

#include "ads/core/abstract_ads_provider.h"
#include "ads/core/ads_events.h"
#include "ads/settings/ads_config.h"
#include "data/game_timer/game_timer_service.h"
#include "services/core/services_manager_events.h"

namespace Quorim::Ads {

float RuleBase::PlayTime() const { return ruleSetController ? ruleSetController->PlayTime() : 0.0f; }
// Unlike PlayTime(), this has no fallback, so a rule must be initialised before it reads the
// settings.
const AdsConfig& RuleBase::Config() const { return ruleSetController->Config(); }

// ---- groups ----

void RuleGroupBase::Initialize(RuleSetController& ruleSet) {
    ruleSetController_ = &ruleSet;
    // Initialising again must not list the members twice.
    validators_.clear();
    contextProviders_.clear();
    const auto classes = GetRuleClasses();
    for (rt::Object* candidate : ruleSet.Validators()) {
        // The exact class is compared, so an object of a derived class is not a member, whereas
        // FindRule accepts one.
        if (std::find(classes.begin(), classes.end(), std::type_index(typeid(*candidate))) == classes.end()) continue;
        if (auto* v = dynamic_cast<IValidator*>(candidate)) validators_.push_back(v);
        // A nested group is a validator but no context provider, so the outer group does not pass
        // on its rules' context.
        if (auto* c = dynamic_cast<IContextProvider*>(candidate)) contextProviders_.push_back(c);
    }
}

bool RuleGroupBase::Valid() {
    // A group with no listed members passes, even with OR logic.
    if (validators_.empty()) return true;
    if (UseOrLogic) {
        // Stops at the first valid member in the settings' order, so later members are not
        // evaluated. This matters for MyCustomRule_1, whose check changes its state.
        for (IValidator* v : validators_)
            if (v->Valid()) return true;
        return false;
    }
    return RuleSetExtension::ValidForAll(validators_);
}

std::vector<std::type_index> TimeIntervalsRuleGroup::GetRuleClasses() {
    return {typeid(TimeBetweenTwoAdsRule), typeid(TimeSinceStartupRule)};
}
std::vector<std::type_index> WinLoseRuleGroup::GetRuleClasses() { return {typeid(LastGameWonRule), typeid(LostGamesRule)}; }
bool WinLoseRuleGroup::Valid() {
    // With the switch off the group passes and so has no effect inside an AND group. With it on, a
    // won last game or enough lost games is needed.
    if (!ruleSetController_ || !ruleSetController_->Config().onlyPrintAfterLoseWhenMaxLoseReached) return true;
    return RuleGroupBase::Valid();
}
std::vector<std::type_index> TotalGamesAndWinLoseRuleGroup::GetRuleClasses() {
    return {typeid(WinLoseRuleGroup), typeid(TotalGameCountRule)};
}
std::vector<std::type_index> GameConditionRuleGroup::GetRuleClasses() {
    // With limits of 5 won, 3 lost and 4 in total, 2 won and 2 lost games fail the first two
    // rules, but the nested group passes on 4 games if its win/lose part does.
    return {typeid(WonGamesRule), typeid(LostGamesRule), typeid(TotalGamesAndWinLoseRuleGroup)};
}
std::vector<std::type_index> TimeAndGameConditionRuleGroup::GetRuleClasses() {
    return {typeid(GameConditionRuleGroup), typeid(TimeIntervalsRuleGroup)};
}
bool TimeAndGameConditionRuleGroup::Valid() {
    if (!ruleSetController_ || !ruleSetController_->Config().printWhenTimersAndGamesConditionsAreFulfilled) return true;
    return RuleGroupBase::Valid();
}
std::vector<std::type_index> MyCustomORRuleGroup_1::GetRuleClasses() { return {typeid(MyCustomRule_1), typeid(MyCustomRule_2)}; }
std::vector<std::type_index> MyCustomORRuleGroup_2::GetRuleClasses() {
    return {typeid(MyCustomRule_3), typeid(MyCustomORRuleGroup_1)};
}

// ---- rules ----

void TimeSinceStartupRule::Initialize(RuleSetController& ruleSet) {
    // The base must run first: PlayTime() reads the controller pointer it sets.
    RuleBase::Initialize(ruleSet);
    GameStartTime = PlayTime();
}
bool TimeSinceStartupRule::Valid() {
    // Built at 12 s with a timeBeforeFirstAd of 60, the rule passes from 72 s. Once passed it
    // stays so, even if the setting is raised or the rule is initialised again.
    latch_ = latch_ || PlayTime() - GameStartTime >= static_cast<float>(Config().timeBeforeFirstAd);
    return latch_;
}
AdContext TimeSinceStartupRule::GetRuleContext() { return {{"time_since_startup", PlayTime() - GameStartTime}}; }

TimeBetweenTwoAdsRule::~TimeBetweenTwoAdsRule() {
    AdsEvents::OnInterstitialClosed().Remove(interstitialId_);
    AdsEvents::OnRewardedClosed().Remove(rewardedId_);
}
void TimeBetweenTwoAdsRule::Initialize(RuleSetController& ruleSet) {
    RuleBase::Initialize(ruleSet);
    // Negative means that no ad has been seen, since 0 is a possible play time; the rule then
    // passes at once.
    LastTimeAdsSeen = -1;
    // Drops the handlers of an earlier initialisation, so that each event calls this rule once.
    AdsEvents::OnInterstitialClosed().Remove(interstitialId_);
    AdsEvents::OnRewardedClosed().Remove(rewardedId_);
    auto seen = [this](const std::string&, const AdResponse& response) {
        // A failed ad does not restart the interval. After a success at 100 s with a
        // timeBetweenAds of 30, the rule passes again from 130 s.
        if (response.IsSuccessOrReward()) LastTimeAdsSeen = PlayTime();
    };
    interstitialId_ = AdsEvents::OnInterstitialClosed().Add(seen);
    rewardedId_ = AdsEvents::OnRewardedClosed().Add(seen);
}
bool TimeBetweenTwoAdsRule::Valid() {
    return LastTimeAdsSeen < 0 || PlayTime() - LastTimeAdsSeen >= static_cast<float>(Config().timeBetweenAds);
}
AdContext TimeBetweenTwoAdsRule::GetRuleContext() { return {{"time_since_last_ad", PlayTime() - LastTimeAdsSeen}}; }

GamesCountRule::~GamesCountRule() {
    AdsEvents::OnInterstitialClosed().Remove(closedId_);
    // The callback is empty because this handler only serves to remove the other; keep its owner
    // and name equal to those in Initialize.
    if (subscribed_) ServicesManagerEvents::OnServicesInitialized().Remove(ServiceEventHandler(this, "GamesCountRule", [] {}));
}
void GamesCountRule::Initialize(RuleSetController& ruleSet) {
    RuleBase::Initialize(ruleSet);
    AdsEvents::OnInterstitialClosed().Remove(closedId_);
    // Only interstitials reset the count; a rewarded ad leaves it, though it does restart
    // TimeBetweenTwoAdsRule.
    closedId_ = AdsEvents::OnInterstitialClosed().Add([this](const std::string&, const AdResponse& response) {
        if (response.IsSuccessOrReward()) count_ = 0;
    });
    subscribed_ = true;
    ServicesManagerEvents::OnServicesInitialized().Add(ServiceEventHandler(this, "GamesCountRule", [this] { count_ = 0; }));
}
bool LostGamesRule::Valid() { return count_ >= Config().lostGamesCountBetweenAds; }
bool WonGamesRule::Valid() { return count_ >= Config().wonGamesCountBetweenAds; }

void TotalGameCountRule::Initialize(RuleSetController& ruleSet) {
    RuleBase::Initialize(ruleSet);
    // The controller fills its rule list before initialising any rule, so the order of the rules
    // in the settings does not matter here.
    lost_ = ruleSet.FindRule<LostGamesRule>();
    won_ = ruleSet.FindRule<WonGamesRule>();
}
bool TotalGameCountRule::Valid() {
    const int lost = lost_ ? lost_->LostGamesCount() : 0;
    const int won = won_ ? won_->WonGamesCount() : 0;
    return lost + won >= Config().gamesCountBetweenAds;
}

bool InterstitialAdLoadedRule::Valid() {
    // Fetched on each check, so a provider set later through SetAdsProvider counts at once;
    // without one the rule fails.
    AbstractAdsProvider* p = ruleSetController ? ruleSetController->AdsProvider() : nullptr;
    return p && p->IsInterstitialReady();
}
bool RewardedAdLoadedRule::Valid() {
    AbstractAdsProvider* p = ruleSetController ? ruleSetController->AdsProvider() : nullptr;
    return p && p->IsRewardedReady();
}

void MyCustomRule_1::Initialize(RuleSetController& ruleSet) {
    RuleBase::Initialize(ruleSet);
    lastTest_ = PlayTime();
}
bool MyCustomRule_1::Valid() {
    const float now = PlayTime();
    // Measures the gap since the previous check, not since a success: checks 0.6 s apart all fail,
    // however long they go on.
    const bool valid = now - lastTest_ > limit_;
    lastTest_ = now;
    return valid;
}

// ---- the rule set ----

RuleSetController::RuleSetController(GameTimer::GameTimerService* gameTimer, std::shared_ptr<AbstractAdsProvider> provider,
                                     std::shared_ptr<AdsConfig> config)
    : gameTimer_(gameTimer), provider_(std::move(provider)), config_(std::move(config)) {
    rules_ = config_->Rules;
    groups_ = config_->RuleGroups;
    for (const auto& r : rules_) validators_.push_back(r.get());
    for (const auto& g : groups_) validators_.push_back(g.get());
    // Sorting comes before any initialisation, so an unsupported group throws while no rule yet
    // points at this controller.
    for (const auto& g : groups_) {
        IRuleGroup* group = g.get();
        if (dynamic_cast<RewardedRuleGroup*>(group))
            rewarded_.push_back(group);
        else if (dynamic_cast<InterstitialRuleGroup*>(group))
            interstitial_.push_back(group);
        else if (dynamic_cast<BannerRuleGroup*>(group))
            banner_.push_back(group);
        else
            throw std::logic_error("Type:" + group->GetType().Name() +
                                   " is not supported. Rule groups can only inherit from RewardedRuleGroup, "
                                   "InterstitialRuleGroup or BannerRuleGroup");
    }
    for (const auto& r : rules_) r->Initialize(*this);
    for (const auto& g : groups_) g->Initialize(*this);
}

// Without a timer, play time stands at 0, so a positive timeBeforeFirstAd is not reached.
float RuleSetController::PlayTime() const { return gameTimer_ ? gameTimer_->GetPlaytimeSinceStartup() : 0.0f; }

AdContext RuleSetExtension::GetContext(const std::vector<IRuleGroup*>& groups) {
    AdContext context;
    for (IRuleGroup* g : groups)
        for (IContextProvider* p : g->ContextProviders()) AddMissing(context, p->GetRuleContext());
    return context;
}

}  // namespace Quorim::Ads
