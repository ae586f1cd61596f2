#pragma once
// The display rules: pacing by play time since start-up and since the last full-screen ad, by
// numbers of games, won and lost games, and by whether an ad is loaded; and the groups that combine
// them with AND or OR. The instances are listed in the ad settings; a group's members are the
// listed objects of exactly its member classes. The rule set sorts the groups by format.
// Main thread only.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "ads/core/ad_response.h"
#include "platform/runtime/object.h"

namespace Quorim::GameTimer {
class GameTimerService;
}

namespace Quorim {

namespace Ads {
class RuleSetController;
}

class IValidator {
public:
    virtual ~IValidator() = default;
    virtual void Initialize(Ads::RuleSetController& ruleSet) = 0;
    virtual bool Valid() = 0;
};

}  // namespace Quorim

namespace Quorim::Ads {

class AbstractAdsProvider;
class AdsConfig;

class IContextProvider {
public:
    virtual ~IContextProvider() = default;
    virtual AdContext GetRuleContext() = 0;
};

class IRule : public virtual rt::Object, public IValidator, public IContextProvider {};

class IRuleGroup : public virtual rt::Object, public IValidator {
public:
    virtual std::vector<IValidator*>& Validators() = 0;
    virtual std::vector<IContextProvider*>& ContextProviders() = 0;
    virtual std::vector<std::type_index> GetRuleClasses() = 0;
};

class RuleBase : public IRule {
public:
    RuleSetController* ruleSetController = nullptr;
    void Initialize(RuleSetController& ruleSet) override { ruleSetController = &ruleSet; }
    AdContext GetRuleContext() override { return {}; }

protected:
    float PlayTime() const;
    const AdsConfig& Config() const;
};

class InterstitialRule : public RuleBase {};
class RewardedRule : public RuleBase {};
class BannerRule : public RuleBase {};

class RuleGroupBase : public IRuleGroup {
public:
    bool UseOrLogic = false;
    std::vector<IValidator*>& Validators() override { return validators_; }
    std::vector<IContextProvider*>& ContextProviders() override { return contextProviders_; }
    void Initialize(RuleSetController& ruleSet) override;
    bool Valid() override;

protected:
    RuleSetController* ruleSetController_ = nullptr;
    std::vector<IValidator*> validators_;
    std::vector<IContextProvider*> contextProviders_;
};

class InterstitialRuleGroup : public RuleGroupBase {
public:
    std::vector<std::type_index> GetRuleClasses() override { return {}; }
};
class RewardedRuleGroup : public RuleGroupBase {
public:
    std::vector<std::type_index> GetRuleClasses() override { return {}; }
};
class BannerRuleGroup : public RuleGroupBase {
public:
    std::vector<std::type_index> GetRuleClasses() override { return {}; }
};

// ---- rules ----

class TimeSinceStartupRule : public InterstitialRule {
public:
    float GameStartTime = 0;
    void Initialize(RuleSetController& ruleSet) override;
    bool Valid() override;
    AdContext GetRuleContext() override;

private:
    bool latch_ = false;
};

class TimeBetweenTwoAdsRule : public InterstitialRule {
public:
    float LastTimeAdsSeen = -1;
    ~TimeBetweenTwoAdsRule() override;
    void Initialize(RuleSetController& ruleSet) override;
    bool Valid() override;
    AdContext GetRuleContext() override;

private:
    std::uint64_t interstitialId_ = 0, rewardedId_ = 0;
};

// Counts games since the services started or the last interstitial closed with success.
class GamesCountRule : public InterstitialRule {
public:
    ~GamesCountRule() override;
    void Initialize(RuleSetController& ruleSet) override;

protected:
    int count_ = 0;

private:
    std::uint64_t closedId_ = 0;
    bool subscribed_ = false;
};

class LostGamesRule : public GamesCountRule {
public:
    int LostGamesCount() const { return count_; }
    void SetLostGamesCount(int v) { count_ = v; }
    void IncreaseLostGamesCount() { ++count_; }
    bool Valid() override;
    AdContext GetRuleContext() override { return {{"lost_count", count_}}; }
};

class WonGamesRule : public GamesCountRule {
public:
    int WonGamesCount() const { return count_; }
    void SetWonGamesCount(int v) { count_ = v; }
    void IncreaseWonGamesCount() { ++count_; }
    bool Valid() override;
    AdContext GetRuleContext() override { return {{"won_count", count_}}; }
};

// Without a listed lost-games or won-games rule, the missing count counts as 0.
class TotalGameCountRule : public InterstitialRule {
public:
    void Initialize(RuleSetController& ruleSet) override;
    bool Valid() override;

private:
    LostGamesRule* lost_ = nullptr;
    WonGamesRule* won_ = nullptr;
};

class LastGameWonRule : public InterstitialRule {
public:
    bool IsLastGameWon = false;
    void SetLastGameWon(bool won) { IsLastGameWon = won; }
    bool Valid() override { return IsLastGameWon; }
    AdContext GetRuleContext() override { return {{"last_game_won", IsLastGameWon}}; }
};

class InterstitialAdLoadedRule : public InterstitialRule {
public:
    bool Valid() override;
};

class RewardedAdLoadedRule : public RewardedRule {
public:
    bool Valid() override;
};

// Samples a settings object may list.
class MyCustomRule_1 : public RewardedRule {
public:
    void Initialize(RuleSetController& ruleSet) override;
    bool Valid() override;

private:
    float lastTest_ = 0;
    float limit_ = 1;
};
class MyCustomRule_2 : public RewardedRule {
public:
    bool Valid() override { return true; }
};
class MyCustomRule_3 : public RewardedRule {
public:
    bool Valid() override { return false; }
};

// ---- groups ----

class TimeIntervalsRuleGroup : public InterstitialRuleGroup {
public:
    std::vector<std::type_index> GetRuleClasses() override;
};
class WinLoseRuleGroup : public InterstitialRuleGroup {
public:
    WinLoseRuleGroup() { UseOrLogic = true; }
    std::vector<std::type_index> GetRuleClasses() override;
    bool Valid() override;
};
class TotalGamesAndWinLoseRuleGroup : public InterstitialRuleGroup {
public:
    std::vector<std::type_index> GetRuleClasses() override;
};
class GameConditionRuleGroup : public InterstitialRuleGroup {
public:
    GameConditionRuleGroup() { UseOrLogic = true; }
    std::vector<std::type_index> GetRuleClasses() override;
};
class TimeAndGameConditionRuleGroup : public InterstitialRuleGroup {
public:
    std::vector<std::type_index> GetRuleClasses() override;
    bool Valid() override;
};
class MyCustomORRuleGroup_1 : public RewardedRuleGroup {
public:
    MyCustomORRuleGroup_1() { UseOrLogic = true; }
    std::vector<std::type_index> GetRuleClasses() override;
};
class MyCustomORRuleGroup_2 : public RewardedRuleGroup {
public:
    MyCustomORRuleGroup_2() { UseOrLogic = true; }
    std::vector<std::type_index> GetRuleClasses() override;
};

// ---- the rule set ----

class RuleSetController {
public:
    // Throws std::logic_error (not supported) for a group of no format.
    RuleSetController(GameTimer::GameTimerService* gameTimer, std::shared_ptr<AbstractAdsProvider> provider,
                      std::shared_ptr<AdsConfig> config);
    // Its rules point back at it.
    RuleSetController(const RuleSetController&) = delete;
    RuleSetController& operator=(const RuleSetController&) = delete;

    GameTimer::GameTimerService* GameTimerService() const { return gameTimer_; }
    AbstractAdsProvider* AdsProvider() const { return provider_.get(); }
    void SetAdsProvider(std::shared_ptr<AbstractAdsProvider> provider) { provider_ = std::move(provider); }
    const AdsConfig& Config() const { return *config_; }
    float PlayTime() const;

    const std::vector<IRuleGroup*>& RewardedRuleGroups() const { return rewarded_; }
    const std::vector<IRuleGroup*>& InterstitialRuleGroups() const { return interstitial_; }
    const std::vector<IRuleGroup*>& BannerRuleGroups() const { return banner_; }
    // Every rule, then every group, in the settings' order.
    const std::vector<rt::Object*>& Validators() const { return validators_; }

    template <class T>
    T* FindRule() const {
        for (const auto& rule : rules_)
            if (auto* r = dynamic_cast<T*>(rule.get())) return r;
        return nullptr;
    }

private:
    GameTimer::GameTimerService* gameTimer_;
    std::shared_ptr<AbstractAdsProvider> provider_;
    std::shared_ptr<AdsConfig> config_;
    std::vector<std::shared_ptr<IRule>> rules_;
    std::vector<std::shared_ptr<IRuleGroup>> groups_;
    std::vector<rt::Object*> validators_;
    std::vector<IRuleGroup*> rewarded_, interstitial_, banner_;
};

struct RuleSetExtension {
    // Every entry valid, in order, stopping at the first invalid one; an empty list is valid.
    template <class List>
    static bool ValidForAll(const List& list) {
        for (const auto& v : list)
            if (!v->Valid()) return false;
        return true;
    }
    // The groups' context providers' entries, first value of a key kept.
    static AdContext GetContext(const std::vector<IRuleGroup*>& groups);
};

}  // namespace Quorim::Ads
