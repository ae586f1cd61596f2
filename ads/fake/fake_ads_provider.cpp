/*
 * Plays mock ads from the settings' templates and lets the player's click decide the result. A
 * full-screen display stores a pending completion source, instantiates the mock and suspends. The
 * mock's displayer counts down on the play-time clock, and its CloseAd passes the outcome to
 * CloseFakeAd, which completes the source so that the display can destroy the mock and return.
 * Banners have no pending step: showing and hiding finish at once and share one object reference.
 * Loads just wait and report the availability switch.
 */
#include "ads/fake/fake_ads_provider.h"

#include <cmath>

#include "ads/screens/ad_ui.h"
#include "ads/service/ads_service.h"
#include "data/game_timer/game_timer_service.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/runtime/task_delay.h"
#include "presentation/layout/safe_area_container.h"
#include "services/config/kept_settings.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim::Ads {

namespace {
// The format object of the editor's provider: it never pays.
class EditorAdMechanism : public AbstractAdMechanism {};
}  // namespace

std::shared_ptr<FakeAdsProviderConfig> FakeAdsProviderConfig::Instance() {
    auto held = KeptSettings<FakeAdsProviderConfig>::Get();
    if (!held) return nullptr;
    if (held->fullScreenView && held->bannerView) return held;
    Logging::DravLog::Error("Missing prefabs for Banner View or FullScreen View on the FakeAdsProviderConfig");
    return nullptr;
}

void FakeAdsProviderConfig::SetInstance(std::shared_ptr<FakeAdsProviderConfig> config) {
    KeptSettings<FakeAdsProviderConfig>::Set(std::move(config));
}

// ---- the mock ----

float FakeAdsDisplayer::PlayTime() const {
    // Only differences between two readings are used, so the clock's origin does not matter, but
    // both readings must come from the same source.
    auto* timer = ServicesManager::Instance().GetService<GameTimer::GameTimerService>(true);
    return timer ? timer->GetPlaytimeSinceStartup() : engine::Time::realtimeSinceStartup();
}

void FakeAdsDisplayer::Init(AD_TYPE adType) {
    // A banner needs no countdown or text, so its mock is left as it is; a type that is no known
    // format removes the mock.
    if (adType == AD_TYPE::BANNER) return;
    if (adType != AD_TYPE::INTERSTITIAL && adType != AD_TYPE::REWARDED) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _adType = adType;
    // The countdown starts now whether or not the template has a text.
    _startTime = PlayTime();
    const auto config = FakeAdsProviderConfig::Instance();
    _timeLeft = static_cast<int>(std::ceil(config ? config->displayTime : 3.0f));
    // The text is appended to, so the template supplies the start: "A" becomes "An Interstitial"
    // or "A Rewarded". Only the interstitial hides its button; a rewarded mock can be closed
    // early, without the reward.
    if (displayText && !displayText->text.empty()) {
        if (adType == AD_TYPE::INTERSTITIAL) {
            if (closeButton) closeButton->SetActive(false);
            displayText->text += "n Interstitial";
        } else {
            displayText->text += " Rewarded";
        }
    } else if (adType == AD_TYPE::INTERSTITIAL && closeButton) {
        closeButton->SetActive(false);
    }
    TasksExtensions::HandleBackgroundException(Countdown());
}

rt::Task<void> FakeAdsDisplayer::Countdown() {
    // The mock may be destroyed during a delay, so the reference is tested after each wait, before
    // any member is touched.
    engine::Ref<FakeAdsDisplayer> self(this);
    const auto config = FakeAdsProviderConfig::Instance();
    const float displayTime = config ? config->displayTime : 3.0f;
    while (true) {
        co_await rt::Delay(50);
        if (!self.Get()) co_return;
        // Whole seconds left, rounded up: the mock closes after its full display time.
        _timeLeft = static_cast<int>(std::ceil(displayTime - (PlayTime() - _startTime)));
        // With a display time of 3, 1.2 s of play leaves ceil(1.8) = 2 and 2.9 s still leaves 1,
        // so the button appears on the first tick at or after 3 s.
        if (_adType == AD_TYPE::INTERSTITIAL && closeButton) closeButton->SetActive(_timeLeft <= 0);
        // A late tick can go below zero: 1.5 s past the end gives ceil(-1.5) = -1, shown as 0.
        if (_adType == AD_TYPE::REWARDED && counter && !counter->text.empty())
            counter->text = std::to_string(_timeLeft > 0 ? _timeLeft : 0);
        if (_timeLeft <= 0) co_return;
    }
}

void FakeAdsDisplayer::CloseAd() {
    const bool success = successToggle ? successToggle->isOn() : true;
    // Closing a rewarded mock early yields a plain success. With the toggle off, CloseFakeAd
    // reports a failure even after the full time.
    const bool reward = _adType == AD_TYPE::REWARDED && _timeLeft <= 0;
    FakeAdsProvider* provider = _provider ? _provider : ServicesManager::Instance().GetService<FakeAdsProvider>();
    if (provider) provider->CloseFakeAd(success, reward);
}

// ---- the provider ----

FakeAdsProvider::FakeAdsProvider() : _editorAdMechanism(std::make_shared<EditorAdMechanism>()) {}

std::vector<const rt::TypeInfo*> FakeAdsProvider::GetDependencyClasses() { return {&rt::TypeOf<AdsService>()}; }

std::shared_ptr<FakeAdsProviderConfig> FakeAdsProvider::Config() {
    // Only a found settings object is kept. After a miss the next call looks again, so settings
    // installed later are picked up; once held, they are not replaced here.
    if (!_config) _config = FakeAdsProviderConfig::Instance();
    return _config;
}

rt::Task<ServiceInitializationResponse::Ptr> FakeAdsProvider::AsyncInit() {
    auto config = Config();
    // Instance() already rejects settings that lack either template, so a missing banner template
    // also fails the start-up.
    if (!config || !config->fullScreenView) {
        // clang-format off
        Logging::DravLog::Error("AdsService initialization stopped : NO ADS MOCKUP FOUND, IMPORT IT FROM THE SAMPLES AND SET IT UP IN YOUR ADS CONFIG CORRECTLY :)");
        // clang-format on
        return rt::FromResult(ServiceInitializationResponse::Failure());
    }
    return rt::FromResult(ServiceInitializationResponse::Success());
}

bool FakeAdsProvider::IsInterstitialReady() { auto c = Config(); return c && c->interstitialAvailable; }
bool FakeAdsProvider::IsRewardedReady() { auto c = Config(); return c && c->rewardedAvailable; }
bool FakeAdsProvider::IsBannerReady() { auto c = Config(); return c && c->bannerAvailable; }

rt::Task<AdResponsePtr> FakeAdsProvider::Load(bool available) {
    auto config = Config();
    // The caller reads the availability switch before this wait, so a change during the load
    // affects only the next one. A loadingTime of 1.5 waits 1500 ms.
    co_await rt::Delay(static_cast<int>((config ? config->loadingTime : 1.0f) * 1000.0f));
    co_return available ? AdResponse::Success() : AdResponse::FailureRetryable();
}

rt::Task<AdResponsePtr> FakeAdsProvider::LoadInterstitial() { return Load(IsInterstitialReady()); }
rt::Task<AdResponsePtr> FakeAdsProvider::LoadRewarded() { return Load(IsRewardedReady()); }
rt::Task<AdResponsePtr> FakeAdsProvider::LoadBanner() { return Load(IsBannerReady()); }

rt::Task<AdResponsePtr> FakeAdsProvider::DisplayFullScreen(AD_TYPE type) {
    // While a full-screen mock is open, a second request of either type opens nothing and waits
    // for the same result.
    if (_fullScreenTcs) co_return co_await _fullScreenTcs->GetTask();
    rt::TaskCompletionSource<AdResponsePtr> pending;
    // Stored before the mock exists, so that a close finds it at any moment. The local copy stays
    // usable after CloseFakeAd empties the member.
    _fullScreenTcs = pending;
    auto config = Config();
    if (!config || !config->fullScreenView) {
        _fullScreenTcs.reset();
        co_return AdResponse::FailureDefinite();
    }
    engine::GameObject* mock = config->fullScreenView->Instantiate();
    _fullScreenRef = mock;
    if (auto* displayer = mock ? mock->GetComponent<FakeAdsDisplayer>() : nullptr) {
        displayer->SetProvider(this);
        displayer->Init(type);
    }
    AdResponsePtr result = co_await pending.GetTask();
    if (auto* go = _fullScreenRef.Get()) engine::Object::Destroy(go);
    _fullScreenRef = nullptr;
    co_return result;
}

void FakeAdsProvider::CloseFakeAd(bool success, bool reward) {
    if (!_fullScreenTcs) return;
    auto pending = *_fullScreenTcs;
    // Emptied before the result is set, so that code resumed by the result can open a new ad
    // instead of joining the finished one. A second close then finds nothing pending and returns.
    _fullScreenTcs.reset();
    pending.TrySetResult(success && reward ? AdResponse::SuccessReward()
                         : success         ? AdResponse::Success()
                                           : AdResponse::FailureDefinite());
}

// Reads the held settings without looking them up, so it gives 3 seconds until another call has
// fetched them.
float FakeAdsProvider::DurationBeforeDisplayingAdCloseButton() const { return _config ? _config->displayTime : 3.0f; }

rt::Task<AdResponsePtr> FakeAdsProvider::DisplayBanner() {
    // At most one banner is kept: showing it again succeeds without a second instance, and hiding
    // succeeds even when there is none.
    if (_bannerObjectRef.Get()) return rt::FromResult(AdResponse::Success());
    auto config = Config();
    if (!config || !config->bannerView) return rt::FromResult(AdResponse::FailureDefinite());
    engine::GameObject* banner = config->bannerView->Instantiate();
    _bannerObjectRef = banner;
    if (banner && banner->transform()->childCount() > 0)
        banner->transform()->GetChild(0)->gameObject()->AddComponent<SimpleSafeAreaContainer>();
    return rt::FromResult(AdResponse::Success());
}

rt::Task<AdResponsePtr> FakeAdsProvider::HideBanner() {
    if (auto* go = _bannerObjectRef.Get()) engine::Object::Destroy(go);
    _bannerObjectRef = nullptr;
    return rt::FromResult(AdResponse::Success());
}

// ---- banner position ----

void FakeBannerAutoPosition::OnEnable() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    auto* ads = ServicesManager::Instance().GetService<AdsService>(true);
    const BannerPosition position = ads && ads->Config() ? ads->Config()->bannerPosition : BannerPosition::BOTTOM;
    const float safeHeight = engine::Screen::safeArea().height;
    // Anchors are fractions of the parent. A banner height of 100 in a safe area of 2000 gives
    // 0.05: the bottom band spans 0 to 0.05, the top one 0.95 to 1. A zero safe height gives an
    // empty band instead of a division by zero.
    const float band = safeHeight > 0 ? static_cast<float>(BannerSafeAreaContainer::BannerHeight()) / safeHeight : 0.0f;
    if (position == BannerPosition::TOP) {
        rect->set_anchorMin({0, 1 - band});
        rect->set_anchorMax({1, 1});
    } else {
        rect->set_anchorMin({0, 0});
        rect->set_anchorMax({1, band});
    }
    rect->set_localScale({0.95f, 1, 1});
}

}  // namespace Quorim::Ads
