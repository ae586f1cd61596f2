/*
 * Runs the life of an ad for each format: load with retries, check the rules, display, report to
 * analytics, reload. A request enters through SafelyDisplayAd, which filters repeated clicks, and
 * goes through DisplayAd and LoadBeforeDisplay to the format's DisplayAdFromProvider. One AdData
 * record travels the whole way and is updated at each step before it is sent. Full-screen formats
 * add a loading screen and a reload after closing; rewarded ads add a waiting screen and a
 * fall-back to an interstitial. Screens are made and removed in steps queued on the executor, and
 * completion sources keep each removal behind its creation.
 */
#include "ads/controllers/ad_controller.h"

#include <cmath>

#include "ads/analytics/ads_analytics_controller.h"
#include "ads/core/ads_events.h"
#include "ads/rules/rules.h"
#include "ads/screens/loading_screen_script.h"
#include "ads/service/ads_service.h"
#include "analytics/bridges/in_frame.h"
#include "analytics/center/analytics_service.h"
#include "data/game_timer/game_timer_service.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_delay.h"
#include "services/backoff/exponential_back_off.h"
#include "services/logging/drav_log.h"

namespace Quorim::Ads {

using ExpBackOff::AsyncResult;

namespace {

// Seconds to whole milliseconds, halves to the even neighbour.
int Ms(float seconds) { return static_cast<int>(std::nearbyint(static_cast<double>(seconds) * 1000.0)); }

}  // namespace

// Queues the step through the executor. Callers pass a weak pointer along with "this" and lock it
// first, since the controller may be gone when the step runs.
void InFrame(MainThreadExecutor* executor, std::function<void()> step) { Analytics::QueueInFrame(executor, std::move(step)); }

AdController::AdController(AD_TYPE type, const AdControllerContext& context, const LoadingConfig& loading,
                           std::vector<IRuleGroup*> ruleGroups)
    : _context(context), _selfType(type), _ruleGroups(std::move(ruleGroups)) {
    // The loop calls AttemptToLoadAd through a raw "this", which holds because the controller owns
    // the loop. The configured seconds are turned into milliseconds: 1.5 becomes 1500.
    _loadingBackOff = std::make_unique<ExpBackOff::ExponentialBackOffAsync>(
        [this](const std::string& loopId, int index) { return AttemptToLoadAd(loopId, index); },
        Ms(loading.initialTimeToWaitInSeconds), Ms(loading.maximumTimeToWaitInSeconds), loading.multiplier,
        Ms(loading.timeoutDelayInSeconds), "AdsService", loading.maximumRepetition);
}

AdController::~AdController() = default;

rt::Task<AD_STATUS> AdController::LoadAd() {
    // Holds no reference to the controller: its loop ends cancelled when the controller goes.
    const bool loaded = co_await _loadingBackOff->Start();
    // The loop does the retrying, so a load that gives up is a definite failure to the caller and
    // not a retryable one.
    co_return loaded ? AD_STATUS::SUCCESS : AD_STATUS::FAILURE_DEFINITE;
}

// One pass of the back-off loop, with a fresh record whose funnel id is the loop's id. A load that
// works on the third pass reports START, RETRY, FAILED, RETRY, FAILED, RETRY, SUCCESS.
rt::Task<AsyncResult> AdController::AttemptToLoadAd(std::string loopId, int index) {
    auto self = shared_from_this();
    auto record = std::make_shared<AdData>();
    record->adType = _selfType;
    record->funnelId = loopId;
    record->action = ACTION::LOAD;
    record->index = index;
    auto playTime = [this] { return _context.gameTimer ? _context.gameTimer->GetPlaytimeSinceStartup() : 0.0f; };
    if (index == 0) {
        // Set on the first pass only, so the time reported by a later pass counts from the start
        // of the loop. Without a game timer it stays 0.
        _startLoadTime = playTime();
        UpdateAdDataAndSendAdEvent(*record, STATUS::START);
    }
    UpdateAdDataAndSendAdEvent(*record, STATUS::RETRY);
    AdResponsePtr response = co_await LoadFromProvider();
    if (!response) response = AdResponse::FailureRetryable();
    // Readiness is read 100 ms after the answer, not at the same moment.
    co_await rt::Delay(100);
    IsAdLoaded = IsProviderAdLoaded();
    AddMissing(record->context, response->ToDictionary(true));
    AdContext extra;
    // True when the loop has moved on while this pass was waiting: pass 1 answering when the loop
    // is at index 2, or when a new loop has another id, is late.
    extra.insert_or_assign("timed_out", _loadingBackOff->RepetitionIndex() != index || _loadingBackOff->LoopId() != loopId);
    extra.insert_or_assign("load_status_discrepancy", IsAdLoaded != response->IsSuccessOrReward());
    AddMissing(record->context, extra);
    record->time = playTime() - _startLoadTime;
    // The provider's readiness decides, not its response. A response that claims success without a
    // ready ad counts as failed and is retried, and is marked as a discrepancy in the context.
    if (IsAdLoaded) {
        UpdateAdDataAndSendAdEvent(*record, STATUS::SUCCESS);
        co_return AsyncResult::SUCCEEDED;
    }
    UpdateAdDataAndSendAdEvent(*record, STATUS::FAILED, response->errorMessage);
    co_return AsyncResult::FAILED_RETRYABLE;
}

// Writes the step into the record even without analytics, so later readers of the record see it.
// An empty error leaves an earlier one standing. Displayed ads and payments go to their own
// analytics calls; a successful load is an ordinary event. The given adStatus is handed back
// untouched.
AD_STATUS AdController::UpdateAdDataAndSendAdEvent(AdData& record, STATUS step, const std::string& error, AD_STATUS adStatus) {
    if (!error.empty()) record.error = error;
    record.status = step;
    if (!_context.analytics) return adStatus;
    if (step == STATUS::SUCCESS && record.action == ACTION::DISPLAY)
        _context.analytics->SuccessDisplayAd(record);
    else if (step == STATUS::PAID)
        _context.analytics->SendPaidEvent(record);
    else
        _context.analytics->SendAdEvent(record);
    return adStatus;
}

rt::Task<AdResponsePtr> AdController::SafelyDisplayAd(AdDataPtr record, AdRules rules) {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // The window runs from the last accepted request and is not moved by repeats. After a request
    // at 10.0 s, one at 11.5 s shares its task, while one at 12.5 s starts a new display. Exactly
    // 2.0 s still counts as a repeat.
    if (_startDisplayTime >= 0 && now - _startDisplayTime <= 2.0 && _displayTask) {
        record->numberOfSpams = ++_nbSpams;
        UpdateAdDataAndSendAdEvent(*record, STATUS::SPAMMING);
        // The repeat gets the result of the first request. Its own rules are not looked at, and
        // its record is used only for the spamming event.
        return *_displayTask;
    }
    _startDisplayTime = now;
    _nbSpams = 0;
    _displayTask = DisplayAd(std::move(record), std::move(rules));
    return *_displayTask;
}

// A forced display skips the rules altogether. Rules passed with the request replace the
// controller's own groups and are not added to them; the groups count only when none are passed.
bool AdController::ShouldDisplay(bool forceDisplay, const AdRules& rules) {
    if (forceDisplay) return true;
    if (!rules.empty()) return RuleSetExtension::ValidForAll(rules);
    return AreRuleSetsValid();
}

bool AdController::AreRuleSetsValid() { return RuleSetExtension::ValidForAll(_ruleGroups); }

// Answers at once when an ad is ready, otherwise loads one and waits up to the configured maximum.
// DisplayAd goes on only after a success answer.
rt::Task<AD_STATUS> AdController::LoadBeforeDisplay(AdDataPtr record) {
    auto self = shared_from_this();
    record->action = ACTION::DISPLAY;
    // Asked afresh, because the stored flag may be out of date by the time of the display.
    IsAdLoaded = IsProviderAdLoaded();
    AD_STATUS answer = AD_STATUS::SUCCESS;
    if (IsAdLoaded) {
        UpdateAdDataAndSendAdEvent(*record, STATUS::READY);
        co_return answer;
    }
    const float maxTime = _context.config->loadingScreenMaxTime;
    // Without a network, or with a maximum of zero or less, loading is not even tried. The answer
    // is retryable, as a later request may find an ad.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable || maxTime <= 0) {
        const std::string error = "Not Loaded and won't load";
        UpdateAdDataAndSendAdEvent(*record, STATUS::NOT_READY, error);
        answer = AD_STATUS::FAILURE_RETRYABLE;
        co_return answer;
    }
    UpdateAdDataAndSendAdEvent(*record, STATUS::START_LOAD_BEFORE);
    rt::Task<AD_STATUS> load = LoadAd();
    // Whole seconds only: 2.9 s waits 2 s.
    rt::Task<void> delay = rt::Delay(static_cast<int>(std::trunc(maxTime)) * 1000);
    std::vector<rt::Task<void>> race;
    // The race needs tasks of one type, so the load joins it without its result, which is read
    // from "load" afterwards.
    race.push_back(rt::Task<void>(load));
    race.push_back(delay);
    co_await rt::WhenAny(race);
    // Tests the load itself and not the winner, so a load that finished together with the delay
    // still counts.
    if (load.IsCompleted()) {
        // A cancelled or faulted load has no result to read and is taken as a definite failure.
        answer = load.IsCompletedSuccessfully() ? load.Result() : AD_STATUS::FAILURE_DEFINITE;
        if (answer == AD_STATUS::SUCCESS) {
            UpdateAdDataAndSendAdEvent(*record, STATUS::SUCCESS_LOAD_BEFORE);
        } else {
            const std::string error = "Loading Failed";
            UpdateAdDataAndSendAdEvent(*record, STATUS::FAILED_LOAD_BEFORE, error);
        }
        co_return answer;
    }
    const std::string error = "Timed Out";
    UpdateAdDataAndSendAdEvent(*record, STATUS::FAILED_LOAD_BEFORE, error);
    // The load is not stopped by the time-out. Its loop may still bring in an ad for the next
    // request, hence a retryable answer.
    answer = AD_STATUS::FAILURE_RETRYABLE;
    co_return answer;
}

// Takes a request through the steps REQUEST, SHOULD, load, START and the outcome. The last event
// sent shows where it ended: a refusal by the rules stops after REQUEST, before anything is
// loaded.
rt::Task<AdResponsePtr> AdController::DisplayAd(AdDataPtr record, AdRules rules) {
    auto self = shared_from_this();
    AddMissing(record->context, RuleSetExtension::GetContext(_ruleGroups));
    UpdateAdDataAndSendAdEvent(*record, STATUS::REQUEST);
    if (!ShouldDisplay(record->forceShouldDisplay, rules)) co_return AdResponse::FailureRetryable();
    UpdateAdDataAndSendAdEvent(*record, STATUS::SHOULD);
    const AD_STATUS loaded = co_await LoadBeforeDisplay(record);
    if (!IsSuccessOrReward(loaded)) co_return std::make_shared<const AdResponse>(loaded);
    UpdateAdDataAndSendAdEvent(*record, STATUS::START);

    std::shared_ptr<AbstractAdMechanism> mechanism = Provider().GetAdMechanism(_selfType);
    std::uint64_t paidHandler = 0;
    if (mechanism) {
        // The handler captures a raw "this". That holds because "self" keeps the controller alive
        // until the handler is removed after the display.
        paidHandler = mechanism->OnAdPaid.Add([this, record](const AdResponse& paid) {
            MigrateFromAdResponse(*record, paid);
            AddMissing(record->context, paid.ToDictionary(true));
            UpdateAdDataAndSendAdEvent(*record, STATUS::PAID);
            AdsService::TriggerOnAdPaid(_selfType, paid);
        });
    }
    Analytics::AnalyticsHold hold;
    // Full-screen formats take a hold on the analytics hub for the time of the display; a banner
    // takes none. Each hold has to be given back with RemoveLock below.
    if ((_selfType == AD_TYPE::INTERSTITIAL || _selfType == AD_TYPE::REWARDED) && _context.hub) hold = _context.hub->AddLock();
    AdResponsePtr response;
    try {
        response = co_await DisplayAdFromProvider(record);
    } catch (const std::exception& e) {
        Logging::DravLog::Exception(e);
        // Turning the exception into a response lets the code run on to release the hold and
        // remove the paid handler, which would otherwise stay behind.
        response = AdResponse::Make(AD_STATUS::FAILURE_RETRYABLE, e.what());
    }
    if (!response) response = AdResponse::FailureRetryable();
    if (hold && _context.hub) _context.hub->RemoveLock(hold);
    if (mechanism) mechanism->OnAdPaid.Remove(paidHandler);
    AddMissing(record->context, response->ToDictionary(false));
    if (response->IsSuccessOrReward())
        UpdateAdDataAndSendAdEvent(*record, STATUS::SUCCESS);
    else
        UpdateAdDataAndSendAdEvent(*record, STATUS::FAILED, response->errorMessage);
    // The final status must be in the record before HandleRewardedAnalytics receives it.
    record->adStatus = response->status;
    if (_context.analytics) _context.analytics->HandleRewardedAnalytics(*record);
    co_return response;
}

// ---- banner ----

BannerAdController::BannerAdController(const AdControllerContext& context)
    : AdController(AD_TYPE::BANNER, context, context.config->bannerLoadingConfig, context.ruleSet->BannerRuleGroups()) {}

bool BannerAdController::IsProviderAdLoaded() { return Provider().IsBannerReady(); }

rt::Task<AdResponsePtr> BannerAdController::LoadFromProvider() {
    auto self = shared_from_this();
    AdResponsePtr response = co_await Provider().LoadBanner();
    // Listeners of the loaded event (the rewarded buttons) read the readiness it announces.
    IsAdLoaded = IsProviderAdLoaded();
    AdsService::TriggerOnBannerLoaded(*response);
    co_return response;
}

rt::Task<AdResponsePtr> BannerAdController::DisplayAdFromProvider(AdDataPtr record) {
    auto self = shared_from_this();
    AdResponsePtr response = co_await Provider().DisplayBanner();
    // Sent after the provider has answered, unlike the full-screen formats, which announce the
    // start before they ask for the display.
    AdsService::TriggerOnBannerStarted(record->location);
    co_return response;
}

// Goes straight to the provider: hiding a banner needs neither rules nor a record.
rt::Task<AdResponsePtr> BannerAdController::CloseAd() {
    auto self = shared_from_this();
    AdResponsePtr response = co_await Provider().HideBanner();
    AdsService::TriggerOnBannerClosed(*response);
    co_return response;
}

// ---- full-screen ----

FullscreenAdController::~FullscreenAdController() {
    // Destroyed directly and not in a queued step, since such a step would find its weak pointer
    // expired and do nothing.
    if (auto* go = _loadingScreenInstance.Get()) engine::Object::Destroy(go);
}

// Puts the loading screen around the base method. Neither creation nor removal is awaited, so the
// screen does not delay the load, and the removal is started whichever status comes back.
rt::Task<AD_STATUS> FullscreenAdController::LoadBeforeDisplay(AdDataPtr record) {
    auto self = shared_from_this();
    TasksExtensions::HandleBackgroundException(ShowLoadingScreen());
    const AD_STATUS status = co_await AdController::LoadBeforeDisplay(record);
    TasksExtensions::HandleBackgroundException(DestroyLoadingScreen());
    co_return status;
}

rt::Task<bool> FullscreenAdController::ShowLoadingScreen() {
    rt::TaskCompletionSource<bool> pending;
    // Copies of a completion source share one state, so the step that completes the member also
    // completes the task returned here. It is stored before the step is queued, because the step
    // does nothing without it.
    _loadingScreenTcs = pending;
    std::weak_ptr<AdController> weak = weak_from_this();
    InFrame(_context.executor, [weak, this] {
        if (auto alive = weak.lock()) ObjectCreateLoadingScreen();
    });
    return pending.GetTask();
}

void FullscreenAdController::ObjectCreateLoadingScreen() {
    if (!_loadingScreenTcs) return;
    auto pending = *_loadingScreenTcs;
    // Cleared before the result is set, so a waiting coroutine that resumes at once finds no
    // creation pending.
    _loadingScreenTcs.reset();
    // Answers false when a screen is already up or no template is configured. An answer is needed
    // in these cases too, or DestroyLoadingScreen would wait without end.
    if (HasLoadingScreen() || !_context.config->loadingScreenTemplate) {
        pending.TrySetResult(false);
        return;
    }
    _loadingScreenInstance = _context.config->loadingScreenTemplate->Instantiate();
    pending.TrySetResult(static_cast<bool>(_loadingScreenInstance.Get()));
}

rt::Task<void> FullscreenAdController::DestroyLoadingScreen() {
    auto self = shared_from_this();
    // A pending source means the screen is not made yet. Waiting for it keeps the removal from
    // running first and leaving the screen up.
    if (_loadingScreenTcs) co_await _loadingScreenTcs->GetTask();
    std::weak_ptr<AdController> weak = weak_from_this();
    InFrame(_context.executor, [weak, this] {
        if (!weak.lock()) return;
        if (auto* go = _loadingScreenInstance.Get()) engine::Object::Destroy(go);
    });
}

rt::Task<AdResponsePtr> FullscreenAdController::DisplayAd(AdDataPtr record, AdRules rules) {
    auto self = shared_from_this();
    AdResponsePtr response = co_await AdController::DisplayAd(record, std::move(rules));
    // Cleared after each outcome of the base method, not only after a shown ad; the reload below
    // then sets the flag anew.
    IsAdLoaded = false;
    TasksExtensions::HandleBackgroundException(ReloadAfterAdClosed());
    co_return response;
}

// Holds just a weak pointer during the pause, so a waiting reload does not keep a released
// controller alive.
rt::Task<void> FullscreenAdController::ReloadAfterAdClosed() {
    std::weak_ptr<AdController> weak = weak_from_this();
    co_await rt::Delay(100);
    if (!weak.lock()) co_return;
    co_await LoadAd();
}

// ---- interstitial ----

InterstitialAdController::InterstitialAdController(const AdControllerContext& context)
    : FullscreenAdController(AD_TYPE::INTERSTITIAL, context, context.config->interstitialLoadingConfig,
                             context.ruleSet->InterstitialRuleGroups()) {}

bool InterstitialAdController::IsProviderAdLoaded() { return Provider().IsInterstitialReady(); }

rt::Task<AdResponsePtr> InterstitialAdController::LoadFromProvider() {
    auto self = shared_from_this();
    AdResponsePtr response = co_await Provider().LoadInterstitial();
    // Listeners of the loaded event (the rewarded buttons) read the readiness it announces.
    IsAdLoaded = IsProviderAdLoaded();
    AdsService::TriggerOnInterstitialLoaded(*response);
    co_return response;
}

// Serves two callers: a plain interstitial request and the fall-back of a rewarded one. With
// comingFromRewarded set, listeners get the rewarded events in place of the interstitial ones.
rt::Task<AdResponsePtr> InterstitialAdController::DisplayAdFromProvider(AdDataPtr record) {
    auto self = shared_from_this();
    const bool fromRewarded = record->comingFromRewarded;
    if (fromRewarded)
        AdsService::TriggerOnRewardedStarted(record->location);
    else
        AdsService::TriggerOnInterstitialStarted(record->location);
    AdResponsePtr response = co_await Provider().DisplayInterstitial();
    if (fromRewarded) {
        if (response->status == AD_STATUS::SUCCESS) {
            // A fall-back that was shown earns the reward, so SUCCESS becomes SUCCESS_REWARD; a
            // failure passes unchanged and earns none. The change is made on a copy, as the
            // response itself is shared.
            auto rewarded = std::make_shared<AdResponse>(*response);
            rewarded->status = AD_STATUS::SUCCESS_REWARD;
            response = rewarded;
        }
        AdsService::TriggerOnRewardedClosed(record->location, *response);
    } else {
        AdsService::TriggerOnInterstitialClosed(record->location, *response);
    }
    co_return response;
}

// ---- rewarded ----

RewardedAdController::RewardedAdController(const AdControllerContext& context,
                                           std::shared_ptr<InterstitialAdController> interstitial)
    : FullscreenAdController(AD_TYPE::REWARDED, context, context.config->rewardedLoadingConfig,
                             context.ruleSet->RewardedRuleGroups()),
      _interstitialAdController(std::move(interstitial)) {}

// Also removes the click handler, which captures a raw "this" and must not outlive the controller.
RewardedAdController::~RewardedAdController() { ObjectDestroyRewardWaitingScreen(); }

// With the fall-back enabled a ready interstitial is enough, since ShowRewarded can show it
// instead.
bool RewardedAdController::IsAdReady() {
    return (_context.config->enableFallingToInterstitial && _interstitialAdController &&
            _interstitialAdController->IsAdReady()) ||
           IsAdLoaded;
}

// Asks the provider and not IsAdLoaded, so the choice rests on the state at the moment of the
// request.
bool RewardedAdController::ShouldShowInterstitial() {
    return _context.config->enableFallingToInterstitial && !Provider().IsRewardedReady();
}

bool RewardedAdController::IsProviderAdLoaded() { return Provider().IsRewardedReady(); }

rt::Task<AdResponsePtr> RewardedAdController::LoadFromProvider() {
    auto self = shared_from_this();
    AdResponsePtr response = co_await Provider().LoadRewarded();
    // Listeners of the loaded event (the rewarded buttons) read the readiness it announces.
    IsAdLoaded = IsProviderAdLoaded();
    AdsService::TriggerOnRewardedLoaded(*response);
    co_return response;
}

rt::Task<AdResponsePtr> RewardedAdController::ShowRewarded(AdDataPtr record, std::function<void()> onReward, AdRules rules) {
    auto self = shared_from_this();
    AdResponsePtr response;
    if (ShouldShowInterstitial() && _interstitialAdController) {
        // The fall-back works on a copy because its format and flags differ from the request's.
        auto fallback = std::make_shared<AdData>(*record);
        fallback->comingFromRewarded = true;
        // Makes ShouldDisplay answer true at once, so the interstitial's own rule groups cannot
        // block an ad the player asked for.
        fallback->forceShouldDisplay = true;
        fallback->adType = AD_TYPE::INTERSTITIAL;
        response = co_await _interstitialAdController->SafelyDisplayAd(fallback, {});
        // What the request wrote stays in the caller's record, the fall-back's flags excepted.
        const AD_TYPE adType = record->adType;
        const bool force = record->forceShouldDisplay, coming = record->comingFromRewarded;
        *record = *fallback;
        record->adType = adType;
        record->forceShouldDisplay = force;
        record->comingFromRewarded = coming;
    } else {
        response = co_await SafelyDisplayAd(record, std::move(rules));
    }
    // The reward is granted on SUCCESS_REWARD alone; a plain SUCCESS does not grant it. The
    // callback is queued, so it may run after the caller has the response.
    if (response->status == AD_STATUS::SUCCESS_REWARD && onReward) InFrame(_context.executor, std::move(onReward));
    co_return response;
}

// Races the provider's display against the claim button of the waiting screen, and the first to
// answer gives the response. ShowRewarded thus ends even if the provider stays silent after the
// ad, provided the player claims.
rt::Task<AdResponsePtr> RewardedAdController::DisplayAdFromProvider(AdDataPtr record) {
    auto self = shared_from_this();
    TasksExtensions::HandleBackgroundException(ShowRewardWaitingScreen(record));
    AdsService::TriggerOnRewardedStarted(record->location);
    rt::TaskCompletionSource<AdResponsePtr> force;
    // The member is what the button completes; the local copy shares its state and stays usable
    // for the race.
    _waitForRewardForceRewardTcs = force;
    AdResponsePtr response;
    try {
        rt::Task<AdResponsePtr> shown = Provider().DisplayRewarded();
        std::vector<rt::Task<AdResponsePtr>> race;
        race.push_back(shown);
        race.push_back(force.GetTask());
        rt::Task<AdResponsePtr> first = co_await rt::WhenAny(race);
        response = first.Result();
        // The same state means the button won, so the forced reward is reported as an event of its
        // own.
        if (first.state() == force.GetTask().state()) UpdateAdDataAndSendAdEvent(*record, STATUS::FORCED_REWARD_FOR);
    } catch (const std::exception& e) {
        Logging::DravLog::Exception(e);
        auto failed = std::make_shared<AdResponse>(AD_STATUS::FAILURE_RETRYABLE);
        failed->errorMessage = e.what();
        failed->errorCodeName = "INTERNAL ERROR";
        response = failed;
    }
    if (!response) response = AdResponse::FailureRetryable();
    AdsService::TriggerOnRewardedClosed(record->location, *response);
    TasksExtensions::HandleBackgroundException(DestroyRewardWaitingScreen());
    // From here on a late click finds no source and has no effect.
    _waitForRewardForceRewardTcs.reset();
    co_return response;
}

// Creates the screen 2 s after the display begins. The pending source is set before the pause, so
// for an ad that ends after 1 s the removal waits for the creation and then takes the screen away.
rt::Task<void> RewardedAdController::ShowRewardWaitingScreen(AdDataPtr record) {
    auto self = shared_from_this();
    rt::TaskCompletionSource<bool> pending;
    _waitForRewardDisplayTcs = pending;
    co_await rt::Delay(2000);
    std::weak_ptr<AdController> weak = weak_from_this();
    InFrame(_context.executor, [weak, this, record] {
        if (weak.lock()) ObjectCreateRewardWaitingScreen(record);
    });
}

void RewardedAdController::ObjectCreateRewardWaitingScreen(AdDataPtr record) {
    bool made = false;
    if (!engine::Object::IsAlive(_rewardWaitingScreenInstance.Get()) && _context.config->rewardWaitingScreenTemplate) {
        _rewardWaitingScreenInstance = _context.config->rewardWaitingScreenTemplate->Instantiate();
        if (auto* screen = RewardWaitingScreen()) {
            // The handler id is kept because the removal needs it to unsubscribe.
            _claimHandler = screen->OnGetRewardClicked.Add([this] { OnLoadingScreenGetReward(); });
            screen->Init(_context.analytics, record);
        }
        made = _rewardWaitingScreenInstance.Get() != nullptr;
    }
    // Reached whether or not a screen was made, since DestroyRewardWaitingScreen may be waiting
    // for the answer. The member is cleared first, so a coroutine resumed by the result sees
    // nothing pending.
    if (_waitForRewardDisplayTcs) {
        auto pending = *_waitForRewardDisplayTcs;
        _waitForRewardDisplayTcs.reset();
        pending.TrySetResult(made);
    }
}

WaitingForRewardScreenScript* RewardedAdController::RewardWaitingScreen() const {
    auto* go = _rewardWaitingScreenInstance.Get();
    // Null without a screen, and also when the template lacks the component, so callers test the
    // result.
    return go ? go->GetComponent<WaitingForRewardScreenScript>() : nullptr;
}

rt::Task<void> RewardedAdController::DestroyRewardWaitingScreen() {
    auto self = shared_from_this();
    if (_waitForRewardDisplayTcs) co_await _waitForRewardDisplayTcs->GetTask();
    std::weak_ptr<AdController> weak = weak_from_this();
    InFrame(_context.executor, [weak, this] {
        if (weak.lock()) ObjectDestroyRewardWaitingScreen();
    });
}

// Unsubscribes while the component still exists, then destroys the object. Clearing the reference
// makes a second call return at the top, which matters because the destructor calls this too.
void RewardedAdController::ObjectDestroyRewardWaitingScreen() {
    auto* go = _rewardWaitingScreenInstance.Get();
    if (!go) return;
    if (auto* screen = RewardWaitingScreen()) screen->OnGetRewardClicked.Remove(_claimHandler);
    engine::Object::Destroy(go);
    _rewardWaitingScreenInstance = nullptr;
}

// Completes the race with a SUCCESS_REWARD response, which makes ShowRewarded grant the reward.
// TrySetResult lets a second click pass without effect, so one display gives one forced answer.
void RewardedAdController::OnLoadingScreenGetReward() {
    if (!_waitForRewardForceRewardTcs) return;
    auto forced = std::make_shared<AdResponse>(AD_STATUS::SUCCESS_REWARD);
    forced->placement = "force_get_reward_loading";
    _waitForRewardForceRewardTcs->TrySetResult(AdResponsePtr(forced));
}

}  // namespace Quorim::Ads
