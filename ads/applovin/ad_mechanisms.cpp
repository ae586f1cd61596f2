/*
 * Turns the callbacks of the mediation SDK into tasks that a caller can await. Load and Display
 * first answer the cases that need no SDK call, then create a completion source and call the SDK
 * function of the format; the matching callback, moved to the main thread, later ends that source
 * and reports to the SDK analytics. The base class holds this shared flow, and the interstitial,
 * rewarded and banner classes supply their SDK calls and, where needed, their own way to end a
 * display. Subscribe has to run once the object is owned by a shared_ptr, and Dispose ends
 * whatever is still waiting.
 */
#include "ads/applovin/ad_mechanisms.h"

#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/time.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_delay.h"

namespace Quorim::Ads {

using sdk::MaxSdk;
using Info = sdk::MaxSdkBase::AdInfo;
using Error = sdk::MaxSdkBase::ErrorInfo;

namespace {

const char* DISPOSED = "Ad mechanism disposed";

AdContext Waterfall(const sdk::MaxSdkBase::WaterfallInfo& w) {
    AdContext c;
    c.insert_or_assign("waterfall_info_name", w.Name);
    c.insert_or_assign("waterfall_info_test_name", w.TestName);
    c.insert_or_assign("waterfall_info_latency_millis", static_cast<long long>(w.LatencyMillis));
    return c;
}

}  // namespace

// Covers a mechanism dropped without Dispose. After Dispose the list is empty, so no callback is
// removed twice.
AdMechanism::~AdMechanism() {
    for (auto& off : unsubscribe_) off();
}

// The arguments are captured by copy, since the SDK's objects need not outlive its callback.
// type_identity_t keeps the compiler from deducing A from the handler, so a plain lambda can be
// passed with the types named in the angle brackets.
template <class... A>
std::function<void(A...)> AdMechanism::OnMain(std::type_identity_t<std::function<void(AdMechanism&, A...)>> handler) {
    // A weak pointer rather than this, as a queued call may run after the mechanism is gone.
    // Inside a constructor it would be empty and every callback would be dropped, which is why
    // Subscribe is a step of its own.
    std::weak_ptr<AdMechanism> weak = weak_from_this();
    return [weak, handler](A... args) {
        rt::MainQueue().Post([weak, handler, args...] {
            // Checked when the call runs, not when it is queued, so a Dispose in between drops the
            // callback. The lock also keeps the mechanism alive while the handler works.
            if (auto self = weak.lock(); self && !self->disposed_) handler(*self, args...);
        });
    };
}

void AdMechanism::Subscribe() {
    // Subscribing twice would handle each callback twice.
    if (!unsubscribe_.empty()) return;
    sdk::MaxSdkCallbacks::Format& format = _adType == AD_TYPE::INTERSTITIAL ? sdk::MaxSdkCallbacks::Interstitial()
                                           : _adType == AD_TYPE::REWARDED   ? sdk::MaxSdkCallbacks::Rewarded()
                                                                            : sdk::MaxSdkCallbacks::Banner();
    SubscribeFormat(format);
}

void AdMechanism::Dispose() {
    if (disposed_) return;
    for (auto& off : unsubscribe_) off();
    unsubscribe_.clear();
    // Set before the pending tasks end: code that continues from one of them may call Load or
    // Display again, and must then get the immediate failure instead of a new SDK request.
    disposed_ = true;
    FailPending();
}

void AdMechanism::FailPending() {
    auto failed = AdResponse::Make(AD_STATUS::FAILURE_DEFINITE, DISPOSED);
    // TrySetResult, because a load source that has already succeeded stays in place until the next
    // display.
    if (_loadTcs) _loadTcs->TrySetResult(failed);
    if (_displayTcs) _displayTcs->TrySetResult(failed);
    _loadTcs.reset();
    _displayTcs.reset();
}

rt::Task<AdResponsePtr> AdMechanism::Load() {
    if (disposed_) return rt::FromResult(AdResponse::Make(AD_STATUS::FAILURE_DEFINITE, DISPOSED));
    if (_adId.empty()) return rt::FromResult(AdResponse::Make(AD_STATUS::FAILURE_DEFINITE, "Ad Id is null"));
    if (IsReady()) return rt::FromResult(AdResponse::Success());
    // Callers that arrive during a load share its task, so two quick calls make one SDK request.
    if (_loadTcs) return _loadTcs->GetTask();
    _loadTcs.emplace();
    // Taken before the SDK call, so the returned task does not depend on the source still being
    // there afterwards.
    auto task = _loadTcs->GetTask();
    LoadAdFromSdk();
    return task;
}

rt::Task<AdResponsePtr> AdMechanism::Display() {
    if (disposed_) return rt::FromResult(AdResponse::Make(AD_STATUS::FAILURE_DEFINITE, DISPOSED));
    if (_adId.empty()) return rt::FromResult(AdResponse::Make(AD_STATUS::FAILURE_DEFINITE, "Ad Id is null"));
    // Retryable, since another Load may cure it; a disposed mechanism or an empty id is definite.
    if (!IsReady()) return rt::FromResult(AdResponse::Make(AD_STATUS::FAILURE_RETRYABLE, "Ad is not ready"));
    if (_displayTcs) return _displayTcs->GetTask();
    _displayTcs.emplace();
    auto task = _displayTcs->GetTask();
    // Showing uses up the loaded ad. If the finished source stayed, the next Load would hand out
    // the old success instead of asking for a new ad.
    _loadTcs.reset();
    DisplayFromSdk();
    return task;
}

std::shared_ptr<AdResponse> AdMechanism::FromAdInfo(const Info& info) {
    auto r = std::make_shared<AdResponse>();
    r->revenue = info.Revenue;
    r->currency = "USD";
    r->mediationName = "AppLovin";
    r->adUnitIdentifier = info.AdUnitIdentifier;
    r->adFormat = info.AdFormat;
    r->networkName = info.NetworkName;
    r->networkPlacement = info.NetworkPlacement;
    r->placement = info.Placement;
    r->creativeIdentifier = info.CreativeIdentifier;
    r->customFields = Waterfall(info.Waterfall);
    return r;
}

// Adds the status that the overload above leaves at its default, and logs it.
std::shared_ptr<AdResponse> AdMechanism::FromAdInfo(const Info& info, AD_STATUS status) {
    auto r = FromAdInfo(info);
    r->status = status;
    engine::Debug::Log(std::string("[ApplovinMAX] Status: ") + StatusName(status));
    return r;
}

// Listed codes get a fixed text whatever the SDK's wording, so 204 gives "No fill"; any other code
// passes the SDK's message through.
std::string AdMechanism::ErrorMessage(int code, const std::string& sdkMessage) {
    switch (code) {
        case 204: return "No fill";
        case -5001: return "Ad failed to load";
        case -4205: return "Ad failed to display";
        case -1009: return "No network";
        case -1001: return "Network timeout";
        case -1000: return "Network error";
        case -24: return "Attempt to show an not loaded yet";
        case -23: return "An ad is already being shown";
        default: return sdkMessage;
    }
}

std::shared_ptr<AdResponse> AdMechanism::FromError(const Error& error) {
    // Every SDK error counts as retryable, whatever its code.
    auto r = std::make_shared<AdResponse>(AD_STATUS::FAILURE_RETRYABLE);
    r->mediationName = "AppLovin";
    r->errorCode = error.Code;
    r->errorCodeName = sdk::MaxSdkBase::ErrorCodeName(error.Code);
    r->errorMessage = ErrorMessage(error.Code, error.Message);
    r->customFields = Waterfall(error.Waterfall);
    return r;
}

void AdMechanism::HandleLoaded(const std::string&, const Info& info) {
    auto response = FromAdInfo(info, AD_STATUS::SUCCESS);
    // The source is kept after success and a repeated loaded callback leaves its result alone;
    // Display clears it.
    if (_loadTcs) _loadTcs->TrySetResult(AdResponsePtr(response));
    if (_sdkAnalytics) _sdkAnalytics->OnLoadSuccessEvent(_adType, response->ToDictionary(true));
}

void AdMechanism::HandleLoadFailed(const std::string&, const Error& error) {
    auto response = FromError(error);
    if (_loadTcs) _loadTcs->TrySetResult(AdResponsePtr(response));
    // Cleared, unlike after a success, so the next Load asks the SDK again instead of returning
    // the old failure.
    _loadTcs.reset();
    engine::Debug::LogWarning(response->ToString());
    if (_sdkAnalytics) _sdkAnalytics->OnLoadFailedEvent(_adType, response->ToDictionary(true));
}

void AdMechanism::HandleDisplayed(const Info& info) {
    OnDisplayed();
    if (_sdkAnalytics) _sdkAnalytics->OnDisplayStartedEvent(_adType, FromAdInfo(info)->ToDictionary(true));
}

void AdMechanism::HandleDisplayFailed(const Error& error, const Info& info) {
    auto response = FromError(error);
    AdContext parameters = response->ToDictionary(true);
    // The caller's task gets the error response alone, while the analytics event also carries the
    // details of the ad.
    AddMissing(parameters, FromAdInfo(info)->ToDictionary(true));
    if (_displayTcs) _displayTcs->TrySetResult(AdResponsePtr(response));
    _displayTcs.reset();
    engine::Debug::LogWarning(_adId + " => " + error.Message);
    if (_sdkAnalytics) _sdkAnalytics->OnDisplayFailedEvent(_adType, parameters);
}

void AdMechanism::HandleClicked(const Info& info) {
    OnClicked();
    if (_sdkAnalytics) _sdkAnalytics->OnDisplayClickedEvent(_adType, FromAdInfo(info)->ToDictionary(true));
}

void AdMechanism::HandlePaid(const Info& info) {
    auto response = FromAdInfo(info);
    TriggerOnAdPaid(*response);
    if (_sdkAnalytics) _sdkAnalytics->OnDisplayPaidEvent(_adType, response->ToDictionary(true));
}

void AdMechanism::HandleDismissed(const Info& info) {
    auto response = FromAdInfo(info, AD_STATUS::SUCCESS);
    // The response is shared, so a change that OnDismissed makes to it before returning also shows
    // in the analytics event below.
    OnDismissed(response);
    if (_sdkAnalytics) _sdkAnalytics->OnDisplaySuccessEvent(_adType, response->ToDictionary(true));
}

void AdMechanism::OnDismissed(std::shared_ptr<AdResponse> response) {
    if (_displayTcs) _displayTcs->TrySetResult(AdResponsePtr(response));
    _displayTcs.reset();
}

// Hands each SDK callback of the format to the main thread; unsubscribed on disposal.
#define MECHANISM_SUBSCRIBE(format, Event, handler, ...)                     \
    do {                                                                     \
        auto id = (format).Event.Add(OnMain<__VA_ARGS__>(handler));          \
        auto* list = &(format).Event;                                        \
        unsubscribe_.push_back([list, id] { list->Remove(id); });            \
    } while (0)

using Unit = std::string;

// Each use of the macro stores a remover holding a plain pointer to the SDK's event list, so those
// lists must outlive the mechanism. The ad unit name is not compared with _adId: a mechanism takes
// every callback of its format, which suits one live mechanism per format.
void AdMechanism::SubscribeCommon(sdk::MaxSdkCallbacks::Format& format, bool fullscreen) {
    MECHANISM_SUBSCRIBE(format, OnAdLoadedEvent, [](AdMechanism& m, Unit u, Info i) { m.HandleLoaded(u, i); }, Unit, Info);
    MECHANISM_SUBSCRIBE(format, OnAdLoadFailedEvent, [](AdMechanism& m, Unit u, Error e) { m.HandleLoadFailed(u, e); },
                        Unit, Error);
    MECHANISM_SUBSCRIBE(format, OnAdClickedEvent, [](AdMechanism& m, Unit, Info i) { m.HandleClicked(i); }, Unit, Info);
    MECHANISM_SUBSCRIBE(format, OnAdRevenuePaidEvent, [](AdMechanism& m, Unit, Info i) { m.HandlePaid(i); }, Unit, Info);
    if (fullscreen) {
        MECHANISM_SUBSCRIBE(format, OnAdDisplayedEvent, [](AdMechanism& m, Unit, Info i) { m.HandleDisplayed(i); }, Unit, Info);
        MECHANISM_SUBSCRIBE(format, OnAdDisplayFailedEvent,
                            [](AdMechanism& m, Unit, Error e, Info i) { m.HandleDisplayFailed(e, i); }, Unit, Error, Info);
        MECHANISM_SUBSCRIBE(format, OnAdHiddenEvent, [](AdMechanism& m, Unit, Info i) { m.HandleDismissed(i); }, Unit, Info);
    } else {
        // The banner reports its display and its hide as expanded and collapsed.
        MECHANISM_SUBSCRIBE(format, OnAdExpandedEvent, [](AdMechanism& m, Unit, Info i) { m.HandleDisplayed(i); }, Unit, Info);
        MECHANISM_SUBSCRIBE(format, OnAdCollapsedEvent, [](AdMechanism& m, Unit, Info i) { m.HandleDismissed(i); }, Unit, Info);
    }
}

void InterstitialMechanism::SubscribeFormat(sdk::MaxSdkCallbacks::Format& format) { SubscribeCommon(format, true); }

bool InterstitialMechanism::IsReady() { return !_adId.empty() && MaxSdk::IsInterstitialReady(_adId); }
void InterstitialMechanism::LoadAdFromSdk() {
    MaxSdk::LoadInterstitial(_adId);
    // Also starts the funnel id that the later events carry. The load result comes through the
    // main queue, so its event follows this one.
    if (_sdkAnalytics) _sdkAnalytics->LoadTriggeredEvent(AD_TYPE::INTERSTITIAL);
}
void InterstitialMechanism::DisplayFromSdk() {
    MaxSdk::ShowInterstitial(_adId);
    if (_sdkAnalytics) _sdkAnalytics->DisplayTriggeredEvent(AD_TYPE::INTERSTITIAL);
}

// ---- rewarded ----

void RewardedMechanism::SubscribeFormat(sdk::MaxSdkCallbacks::Format& format) {
    SubscribeCommon(format, true);
    MECHANISM_SUBSCRIBE(format, OnAdReceivedRewardEvent,
                        [](AdMechanism& m, Unit, sdk::MaxSdkBase::Reward, Info i) {
                            // The cast holds because only RewardedMechanism subscribes this
                            // handler, for itself.
                            static_cast<RewardedMechanism&>(m).HandleReward(i);
                        },
                        Unit, sdk::MaxSdkBase::Reward, Info);
}

bool RewardedMechanism::IsReady() { return !_adId.empty() && MaxSdk::IsRewardedAdReady(_adId); }
void RewardedMechanism::LoadAdFromSdk() {
    MaxSdk::LoadRewardedAd(_adId);
    if (_sdkAnalytics) _sdkAnalytics->LoadTriggeredEvent(AD_TYPE::REWARDED);
}
void RewardedMechanism::DisplayFromSdk() {
    // Made anew before the ad is shown, so that its reward callback has a source to fulfil and a
    // reward from an earlier display cannot count for this one.
    _shouldRewardTcs.emplace();
    MaxSdk::ShowRewardedAd(_adId);
    startedAt = engine::Time::realtimeSinceStartup();
    if (_sdkAnalytics) _sdkAnalytics->DisplayTriggeredEvent(AD_TYPE::REWARDED);
}

// Only notes the reward; the display task stays open until the ad is dismissed and DecideReward
// has chosen the result.
void RewardedMechanism::HandleReward(const Info& info) {
    auto response = FromAdInfo(info, AD_STATUS::SUCCESS_REWARD);
    if (_shouldRewardTcs) _shouldRewardTcs->TrySetResult(AdResponsePtr(response));
    if (_sdkAnalytics) _sdkAnalytics->OnDisplayRewardedEvent(_adType, response->ToDictionary(true));
}

void RewardedMechanism::OnDismissed(std::shared_ptr<AdResponse> response) {
    // A callback handler cannot wait, so the decision runs on as a background task.
    TasksExtensions::HandleBackgroundException(DecideReward(std::move(response)));
}

rt::Task<void> RewardedMechanism::DecideReward(std::shared_ptr<AdResponse> dismissed) {
    // Keeps the mechanism alive across the wait below.
    auto self = shared_from_this();
    const float elapsed = startedAt > 0 ? engine::Time::realtimeSinceStartup() - startedAt : -1.0f;
    const bool hasRewardTask = _shouldRewardTcs.has_value();
    const bool gotReward = hasRewardTask && _shouldRewardTcs->GetTask().IsCompleted();
    // An ad watched for 25 seconds or more is rewarded even without the reward callback: dismissal
    // after 30 s gives SUCCESS_REWARD at once. After 10 s the status is SUCCESS for now, and the
    // callback gets a last chance below.
    dismissed->status = (!hasRewardTask || elapsed >= 25.0f) ? AD_STATUS::SUCCESS_REWARD : AD_STATUS::SUCCESS;
    // The invariant culture keeps the decimal separator the same on every device.
    dismissed->customFields.insert_or_assign("elapsed_time", rt::FormatDouble(elapsed, 7, rt::Culture::Invariant()));
    dismissed->customFields.insert_or_assign("has_reward_task", std::string(hasRewardTask ? "True" : "False"));
    dismissed->customFields.insert_or_assign("got_reward_callback", std::string(gotReward ? "True" : "False"));
    AdResponsePtr result = dismissed;
    if (hasRewardTask && dismissed->status != AD_STATUS::SUCCESS_REWARD) {
        // The reward callback may come after the dismissal, so it is raced against the delay; a
        // delay of 0.5 waits at most 500 ms, and a reward already received ends the wait at once.
        // The local copy of the task stays usable if Dispose clears the source meanwhile, and the
        // display source is then found empty below.
        rt::Task<AdResponsePtr> reward = _shouldRewardTcs->GetTask();
        std::vector<rt::Task<void>> race;
        race.push_back(rt::Task<void>(reward));
        race.push_back(rt::Delay(static_cast<int>(_delayToRewardUser * 1000.0f)));
        co_await rt::WhenAny(race);
        // Replaces the dismissed response, so a reward in time gives the caller SUCCESS_REWARD.
        // The three custom fields set above are on the dismissed response only.
        if (reward.IsCompletedSuccessfully()) result = reward.Result();
    }
    if (_displayTcs) _displayTcs->TrySetResult(result);
    _displayTcs.reset();
    _shouldRewardTcs.reset();
    startedAt = -1;
}

void RewardedMechanism::FailPending() {
    AdMechanism::FailPending();
    // Dropped without a result, as its task is not handed to callers; a running DecideReward goes
    // on when its delay is over.
    _shouldRewardTcs.reset();
}

// ---- banner ----

void BannerMechanism::SubscribeFormat(sdk::MaxSdkCallbacks::Format& format) { SubscribeCommon(format, false); }

sdk::MaxSdkBase::BannerPosition BannerMechanism::GetBannerPosition() const {
    return _position == BannerPosition::TOP ? sdk::MaxSdkBase::BannerPosition::TopCenter
                                            : sdk::MaxSdkBase::BannerPosition::BottomCenter;
}

void BannerMechanism::LoadAdFromSdk() {
    MaxSdk::CreateBanner(_adId, GetBannerPosition());
    MaxSdk::SetBannerBackgroundColor(_adId, 1, 1, 1, 1);
    // A banner counts as ready once it is created, before the SDK reports it loaded, so later Load
    // calls succeed at once. The first caller's task still waits for the loaded or failed
    // callback.
    _isReady = true;
    if (_sdkAnalytics) _sdkAnalytics->LoadTriggeredEvent(AD_TYPE::BANNER);
}

void BannerMechanism::DisplayFromSdk() {
    // A finished hide source left here would make the next Hide return its old result without
    // hiding anything.
    _hideTcs.reset();
    MaxSdk::ShowBanner(_adId);
    if (_sdkAnalytics) _sdkAnalytics->DisplayTriggeredEvent(AD_TYPE::BANNER);
}

void BannerMechanism::OnDisplayed() {
    // A banner's display task ends when it appears, not when it goes as for full-screen ads. The
    // source is kept, so further Display calls get the same result until Hide clears it.
    if (_displayTcs) _displayTcs->TrySetResult(AdResponsePtr(std::make_shared<AdResponse>(AD_STATUS::SUCCESS)));
    Started.Invoke();
}

rt::Task<AdResponsePtr> BannerMechanism::Hide() {
    if (disposed_) return rt::FromResult(AdResponse::Make(AD_STATUS::FAILURE_DEFINITE, DISPOSED));
    if (_hideTcs) return _hideTcs->GetTask();
    _hideTcs.emplace();
    auto task = _hideTcs->GetTask();
    // Lets the next Display show the banner again.
    _displayTcs.reset();
    // With no ad id the SDK has nothing to hide and no callback would follow, so the dismissal is
    // carried out here. The hide source already exists, so the task returned below is complete.
    if (_adId.empty())
        OnDismissed(std::make_shared<AdResponse>(*AdResponse::Success()));
    else
        MaxSdk::HideBanner(_adId);
    return task;
}

void BannerMechanism::OnDismissed(std::shared_ptr<AdResponse> response) {
    // The source stays set, so a second Hide before the next Display gets the same result without
    // another SDK call. A collapse with no hide requested changes nothing.
    if (_hideTcs) _hideTcs->TrySetResult(AdResponsePtr(response));
}

// Ends a waiting Hide as well, which the base class does not know of.
void BannerMechanism::FailPending() {
    AdMechanism::FailPending();
    if (_hideTcs) _hideTcs->TrySetResult(AdResponse::Make(AD_STATUS::FAILURE_DEFINITE, DISPOSED));
    _hideTcs.reset();
}

}  // namespace Quorim::Ads
