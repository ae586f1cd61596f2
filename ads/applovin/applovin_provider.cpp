/*
 * Brings up the ad-mediation SDK as a service and forwards load, display and hide requests to one
 * mechanism per ad format. AsyncInit gathers services and settings, then InitializeProvider races
 * SetupSdk against a delay, so a slow SDK holds up the start for a bounded time while setup goes
 * on behind it. Problems are collected as text in a shared issue list and end up in the details of
 * a response that still says SUCCESS. Until SetupSdk has made the mechanisms, the format queries
 * answer false and the requests a definite failure. ResetService disposes the mechanisms but
 * leaves them in place.
 */
#include "ads/applovin/applovin_provider.h"

#include "ads/neighbours/privacy_steps.h"
#include "ads/service/ads_service.h"
#include "ads/settings/ads_config.h"
#include "analytics/bridges/neighbours/consent_reader.h"
#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/neighbours/remote_sections.h"
#include "analytics/center/analytics_service.h"
#include "analytics/identifiers/analytics_user_id_service.h"
#include "backend/device_id/device_id_service.h"
#include "backend/login/drav_login.h"
#include "foundation/tasks_extensions.h"
#include "game/neighbours/neighbour.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/device_info.h"
#include "platform/engine/native_bridge.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_delay.h"
#include "platform/sdk/applovin/max_sdk.h"
#include "privacy/consent/consent_storage.h"
#include "privacy/consent/gdpr_manager.h"
#include "privacy/idfa/idfa_manager.h"
#include "remote/remote_settings_service.h"
#include "services/config/kept_settings.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim::Ads {

using sdk::MaxSdk;

std::shared_ptr<ApplovinMAXConfig> ApplovinMAXConfig::Instance() { return KeptSettings<ApplovinMAXConfig>::Get(); }
void ApplovinMAXConfig::SetInstance(std::shared_ptr<ApplovinMAXConfig> config) {
    KeptSettings<ApplovinMAXConfig>::Set(std::move(config));
}

void ApplovinCommand::ShowMediationDebugger() {
    if (auto* debugger = FindNeighbourService<IMediationDebugger>()) debugger->ShowMediationDebugger();
}

void ApplovinProvider::ShowMediationDebugger() { MaxSdk::ShowMediationDebugger(); }

void AudienceNetwork::SetDataProcessingOptions(const std::vector<std::string>& options) {
    engine::NativeBridge::CallStatic(CLASS_NAME, "setDataProcessingOptions", engine::NativeArgs{options});
}

void AudienceNetwork::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
    engine::NativeBridge::CallStatic(CLASS_NAME, "setDataProcessingOptions",
                                     engine::NativeArgs{options, static_cast<std::int32_t>(country), static_cast<std::int32_t>(state)});
}

void AdSettings::SetAdvertiserTrackingEnabled(bool) {
    // The audience network has no such flag on this platform: the call is only reported.
    engine::Debug::Log("[Ads] Set FAN AdvertiserTrackingEnabled Failed. No flag set up.");
}

ApplovinProvider::~ApplovinProvider() {
    MaxSdk::Record();  // the SDK outlives us; only our subscriptions go
    sdk::MaxSdkCallbacks::OnSdkInitializedEvent().Remove(_sdkInitHandler);
    // Null when AsyncInit did not run or found no consent reader.
    if (_consentStorage) _consentStorage->RemoveOnUserConsentChanged(_consentHandler);
}

std::vector<const rt::TypeInfo*> ApplovinProvider::GetDependencyClasses() {
    // The consent manager and the advertising-id step only order the start: the SDK starts once the
    // player's consent is settled and the advertising id is known.
    return {&rt::TypeOf<AdsService>(),        &rt::TypeOf<Analytics::AnalyticsService>(),
            &rt::TypeOf<Analytics::AnalyticsUserIdService>(), &rt::TypeOf<GDPR::ConsentStorage>(),
            &rt::TypeOf<DeviceIdService>(),   &rt::TypeOf<GDPR::GDPRManager>(),
            &rt::TypeOf<Idfa::IdfaManager>(), &rt::TypeOf<DravLogin>(),
            &rt::TypeOf<RemoteSettingsService>()};
}

rt::Task<ServiceInitializationResponse::Ptr> ApplovinProvider::AsyncInit() {
    auto self = shared_from_this();
    // Services handed over by UseAdsService stay in place; the registry is asked only when none
    // were given.
    if (!adsGiven_) {
        _ads = ServicesManager::Instance().GetService<AdsService>();
        _analytics = ServicesManager::Instance().GetService<Analytics::AnalyticsService>();
    }
    _consentStorage = FindNeighbourService<Analytics::IConsentReader>();
    _config = ApplovinMAXConfig::Instance();
    if (const auto remote = RemoteAdsFileDTO::Read().Ads()) {
        // Without its settings the provider has no ids to overlay: it fails its start.
        if (!_config) throw std::runtime_error("ApplovinMAX settings are missing");
        // An empty remote id means no override, so a partly filled remote section replaces just
        // the ids it names. RewardedVideoId(), InterstitialVideoId() and BannerId() read the
        // android fields, so those are the values SetupSdk passes on.
        auto take = [](std::string& mine, const std::string& theirs) {
            if (!theirs.empty()) mine = theirs;
        };
        take(_config->androidRewardedVideoId, remote->AndroidRewardedVideoId());
        take(_config->androidInterstitialVideoId, remote->AndroidInterstitialVideoId());
        take(_config->androidBannerId, remote->AndroidBannerId());
        take(_config->iosRewardedVideoId, remote->IosRewardedVideoId());
        take(_config->iosInterstitialVideoId, remote->IosInterstitialVideoId());
        take(_config->iosBannerId, remote->IosBannerId());
    }
    // Must exist before InitializeProvider runs: SetupSdk gives its raw pointer to the three
    // mechanisms, while ownership stays here.
    _sdkAnalytics = std::make_unique<SdkAdsAnalyticsController>("AppLovinMAX", _analytics);
    std::vector<std::string> issues = co_await InitializeProvider();
    if (issues.empty()) co_return ServiceInitializationResponse::Success();
    std::string details;
    for (const auto& issue : issues) details += (details.empty() ? "" : ", ") + issue;
    // Start-up issues do not fail the service. With the issues "Banner Id is missing" and
    // "SDK_INIT_TIMEOUT" the status is SUCCESS and the details read "Banner Id is missing,
    // SDK_INIT_TIMEOUT".
    co_return std::make_shared<const ServiceInitializationResponse>(ServiceStatus::SUCCESS, details);
}

rt::Task<std::vector<std::string>> ApplovinProvider::InitializeProvider() {
    auto self = shared_from_this();
    // Shared with SetupSdk, which may still be running after this coroutine has returned. The
    // caller gets a copy, so an issue added later does not reach it.
    auto issues = std::make_shared<std::vector<std::string>>();
    try {
        rt::Task<void> setup = SetupSdk(issues);
        const auto adsConfig = _ads ? _ads->Config() : nullptr;
        // The two waits add up: 2 s from the SDK settings and 3 s of splash-screen time give 5 s,
        // so 5000 ms below. A missing configuration counts as 0.
        const float wait = (_config ? _config->InitWaitTimeoutSeconds() : 0) + (adsConfig ? adsConfig->splashScreenAdsLoadingTimeout : 0);
        // Without a positive wait there is no race: setup goes on in the background and the issues
        // known so far are the answer.
        if (wait <= 0) {
            TasksExtensions::HandleBackgroundException(setup);
            co_return *issues;
        }
        rt::Task<void> delay = rt::Delay(static_cast<int>(wait * 1000.0f));
        std::vector<rt::Task<void>> race;
        race.push_back(setup);
        race.push_back(delay);
        rt::Task<void> first = co_await rt::WhenAny(race);
        // Comparing states tells which task won the race. The second test keeps a setup that
        // finished together with the delay from being reported as a time-out.
        if (first.state() == delay.state() && !setup.IsCompleted()) issues->push_back("SDK_INIT_TIMEOUT");
        // A setup that failed before the time-out is rethrown so that the handler below logs it
        // and turns it into an issue. The service start then still succeeds, without ads.
        if (setup.IsFaulted()) std::rethrow_exception(setup.Exception());
    } catch (const std::exception& e) {
        Logging::DravLog::Exception(e);
        issues->push_back(std::string("AppLovin MAX failed to initialize, we just won't display ads. ") + e.what());
    }
    co_return *issues;
}

rt::Task<void> ApplovinProvider::SetupSdk(std::shared_ptr<std::vector<std::string>> issues) {
    auto self = shared_from_this();
    // Thrown before any mechanism is made, so load and display requests are afterwards answered by
    // Gone().
    if (!_config) throw std::runtime_error("ApplovinMAX settings are missing");
    const auto adsConfig = _ads ? _ads->Config() : nullptr;
    // 1. Configuration.
    _rewardedId = _config->RewardedVideoId();
    _interstitialId = _config->InterstitialVideoId();
    _bannerId = _config->BannerId();
    // An id is reported as missing only when the ads configuration enables its format. The
    // mechanism is made in either case and gets the empty id.
    if (adsConfig && adsConfig->hasBanner && _bannerId.empty()) issues->push_back("Banner Id is missing");
    if (adsConfig && adsConfig->hasInterstitials && _interstitialId.empty()) issues->push_back("Interstitial Id is missing");
    if (adsConfig && adsConfig->hasRewarded && _rewardedId.empty()) issues->push_back("Rewarded Id is missing");
    // 2. User id: given to the SDK only with consent (the consent update does it).
    ServicesManager& registry = ServicesManager::Instance();
    auto* userIds = registry.GetService<Analytics::AnalyticsUserIdService>();
    auto* deviceIds = registry.GetService<DeviceIdService>();
    auto* login = registry.GetService<DravLogin>();
    const std::string userId = userIds ? userIds->UserId : std::string();
    // The identifier may be unset even when its service is there, so both are tested before it is
    // read.
    const std::string deviceId = deviceIds && deviceIds->DeviceIdentifier ? *deviceIds->DeviceIdentifier : std::string();
    const std::string authId = login ? login->GetAuthID() : std::string();
    const std::string socialId = login ? login->GetSocialIdThirdParty("GooglePlay").value_or("") : std::string();
    // Missing ids are reported but do not stop the setup; they leave an empty field in the joined
    // id below.
    if (userId.empty()) issues->push_back("User Id not found.");
    if (deviceId.empty()) issues->push_back("Quorim device Id not found.");
    if (authId.empty()) issues->push_back("DravLogin Auth Id not found.");
    if (socialId.empty()) issues->push_back("Third party Login Id not found.");
    // Six fields joined by five bars, the empty ones included, so each keeps its place: "u1",
    // "d2", "1.4", "e5", no auth id and "g7" give "u1|d2|1.4|e5||g7". UpdateConsent hands the
    // string to the SDK.
    _userIdPending = userId + "|" + deviceId + "|" + engine::Application::version() + "|" +
                     engine::DeviceInfo::deviceUniqueIdentifier() + "|" + authId + "|" + socialId;
    // 3. Mechanisms.
    const float delay = adsConfig ? adsConfig->delayToRewardUser : 3.0f;
    // Without an ads configuration the banner goes to the bottom and the reward delay is 3.0.
    const BannerPosition position = adsConfig ? adsConfig->bannerPosition : BannerPosition::BOTTOM;
    _interstitialMechanism = std::make_shared<InterstitialMechanism>(_sdkAnalytics.get(), _interstitialId);
    // The mechanisms subscribe before the SDK is initialised below, so their handlers are in place
    // when it starts to answer.
    _interstitialMechanism->Subscribe();
    _rewardedMechanism = std::make_shared<RewardedMechanism>(_sdkAnalytics.get(), _rewardedId, delay);
    _rewardedMechanism->Subscribe();
    _bannerMechanism = std::make_shared<BannerMechanism>(_sdkAnalytics.get(), _bannerId, position);
    _bannerMechanism->Subscribe();
    // 4. SDK initialisation, with the stored consent handed over first.
    if (!MaxSdk::IsInitialized()) {
        // Made before the handler is added, because OnSdkInitialized completes it.
        _sdkInitTcs.emplace();
        auto initialized = _sdkInitTcs->GetTask();
        std::weak_ptr<ApplovinProvider> weak = weak_from_this();
        // Drops the handler of an earlier setup, so that a repeated one leaves a single
        // subscription.
        sdk::MaxSdkCallbacks::OnSdkInitializedEvent().Remove(_sdkInitHandler);
        _sdkInitHandler = sdk::MaxSdkCallbacks::OnSdkInitializedEvent().Add([weak](sdk::MaxSdkBase::SdkConfiguration) {
            // The callback does nothing itself but post to the main queue, since the provider is
            // main-thread only. The weak pointer is locked there, so a provider destroyed in the
            // meantime is skipped and not kept alive.
            rt::MainQueue().Post([weak] {
                if (auto p = weak.lock()) p->OnSdkInitialized();
            });
        });
        // Consent, logging and key are set before InitializeSdk, so the SDK starts with them.
        // Without a consent reader the value handed over is false.
        MaxSdk::SetHasUserConsent(ConsentGiven());
        MaxSdk::SetVerboseLogging(_config->DisplayIntegrationHelper());
        MaxSdk::SetSdkKey(_config->sdkKey);
        MaxSdk::InitializeSdk();
        // False when the provider was reset before the SDK answered.
        if (!co_await initialized) co_return;
    }
    // 6. Consent, now and at every change.
    if (_consentStorage) {
        // Removing first keeps one subscription when setup runs again, so a change of consent
        // triggers one update.
        _consentStorage->RemoveOnUserConsentChanged(_consentHandler);
        std::weak_ptr<ApplovinProvider> weak = weak_from_this();
        _consentHandler = _consentStorage->AddOnUserConsentChanged([weak] {
            if (auto p = weak.lock()) p->UpdateConsent();
        });
    }
    // The subscription reports later changes only; this call applies the consent that is already
    // stored.
    UpdateConsent();
    // 7. The debugger command's holder.
    engine::GameObject* commands = engine::GameObject::Create("ApplovinCommand");
    commands->AddComponent<ApplovinCommand>();
    // Remembered so that ResetService can destroy the object again.
    _commands = commands;
    // 8. Registration, in the background.
    if (_ads) TasksExtensions::HandleBackgroundException(_ads->DefineAdProvider(shared_from_this()));
}

// Runs on the main thread, once per initialisation, since it removes its own handler first.
// Completing the task comes last because that lets the waiting SetupSdk go on. TrySetResult allows
// for a ResetService that has already answered false.
void ApplovinProvider::OnSdkInitialized() {
    sdk::MaxSdkCallbacks::OnSdkInitializedEvent().Remove(_sdkInitHandler);
    _sdkInitHandler = 0;
    if (_config && _config->DisplayIntegrationHelper()) ShowMediationDebugger();
    MaxSdk::SetDoNotSell(false);
    if (_sdkInitTcs) _sdkInitTcs->TrySetResult(true);
}

// Which key is asked depends on the consent mode: the template id under TcfV2, the purpose key
// under any other mode. No consent reader counts as no consent.
bool ApplovinProvider::ConsentGiven() {
    if (!_consentStorage) return false;
    return _consentStorage->ConsentMode() == Analytics::ConsentModeType::TcfV2 ? _consentStorage->GetConsent(CONSENT_TEMPLATE_ID)
                                                                               : _consentStorage->GetConsent(CONSENT_PURPOSE_KEY);
}

void ApplovinProvider::UpdateConsent() {
    const bool consent = ConsentGiven();
    const sdk::MaxSdkBase::SdkConfiguration configuration = MaxSdk::GetSdkConfiguration();
    try {
        // With consent the option list is empty, which lifts the restriction; without it the list
        // holds "LDU".
        AudienceNetwork::SetDataProcessingOptions(consent ? std::vector<std::string>{} : std::vector<std::string>{"LDU"});
    } catch (const engine::NativeBridgeError& e) {
        // A bridge failure is only logged, so the SDK's consent flag and the user id below are
        // still brought up to date.
        engine::Debug::LogWarning(std::string("[Ads] ") + e.what());
    }
    // Where the SDK says the consent dialog does not apply, its flag is left as it was.
    if (configuration.DialogState != sdk::MaxSdkBase::ConsentDialogState::DoesNotApply) MaxSdk::SetHasUserConsent(consent);
    // The comparison keeps repeated consent events from sending the same id again. The pending id
    // is empty until SetupSdk has built it, so an earlier call sends none.
    if (consent && !_userIdPending.empty() && _userIdConcat != _userIdPending) {
        _userIdConcat = _userIdPending;
        MaxSdk::SetUserId(_userIdConcat);
    }
}

void ApplovinProvider::ResetService() {
    // Wakes a SetupSdk still waiting for the SDK and makes it stop. After a finished
    // initialisation this has no effect, as the result is already set.
    if (_sdkInitTcs) _sdkInitTcs->TrySetResult(false);
    if (_consentStorage) _consentStorage->RemoveOnUserConsentChanged(_consentHandler);
    _consentHandler = 0;
    // The ad service keeps its share of the mechanisms; disposed, they answer at once.
    if (_interstitialMechanism) _interstitialMechanism->Dispose();
    if (_rewardedMechanism) _rewardedMechanism->Dispose();
    if (_bannerMechanism) _bannerMechanism->Dispose();
    // The reference may be empty, as when setup stopped before making the object.
    if (auto* go = _commands.Get()) engine::Object::Destroy(go);
    _commands = nullptr;
}

namespace {
// The answer when a mechanism is missing. FAILURE_DEFINITE, in contrast to FAILURE_RETRYABLE,
// tells the caller that trying again will not help.
AdResponsePtr Gone() { return AdResponse::Make(AD_STATUS::FAILURE_DEFINITE, "Ad mechanism disposed"); }
}  // namespace

// Tells the state of the SDK itself, not of this provider's setup, so it can be true while the
// mechanisms are still missing.
bool ApplovinProvider::IsReady() { return MaxSdk::IsInitialized(); }
// False before setup has made the mechanism and after ResetService has disposed it; the mechanism
// is asked only in between. The other two formats follow the same pattern.
bool ApplovinProvider::IsInterstitialReady() { return _interstitialMechanism && !_interstitialMechanism->IsDisposed() && _interstitialMechanism->IsReady(); }
bool ApplovinProvider::IsRewardedReady() { return _rewardedMechanism && !_rewardedMechanism->IsDisposed() && _rewardedMechanism->IsReady(); }
bool ApplovinProvider::IsBannerReady() { return _bannerMechanism && !_bannerMechanism->IsDisposed() && _bannerMechanism->IsReady(); }
bool ApplovinProvider::IsInterstitialIdSetup() { return _interstitialMechanism && _interstitialMechanism->IsSetup(); }
bool ApplovinProvider::IsRewardedIdSetup() { return _rewardedMechanism && _rewardedMechanism->IsSetup(); }
bool ApplovinProvider::IsBannerIdSetup() { return _bannerMechanism && _bannerMechanism->IsSetup(); }
// A missing mechanism gives an already completed task, so callers can await the result without a
// special case.
rt::Task<AdResponsePtr> ApplovinProvider::LoadInterstitial() { return _interstitialMechanism ? _interstitialMechanism->Load() : rt::FromResult(Gone()); }
rt::Task<AdResponsePtr> ApplovinProvider::LoadRewarded() { return _rewardedMechanism ? _rewardedMechanism->Load() : rt::FromResult(Gone()); }
rt::Task<AdResponsePtr> ApplovinProvider::LoadBanner() { return _bannerMechanism ? _bannerMechanism->Load() : rt::FromResult(Gone()); }
rt::Task<AdResponsePtr> ApplovinProvider::DisplayInterstitial() { return _interstitialMechanism ? _interstitialMechanism->Display() : rt::FromResult(Gone()); }
rt::Task<AdResponsePtr> ApplovinProvider::DisplayRewarded() { return _rewardedMechanism ? _rewardedMechanism->Display() : rt::FromResult(Gone()); }
rt::Task<AdResponsePtr> ApplovinProvider::DisplayBanner() { return _bannerMechanism ? _bannerMechanism->Display() : rt::FromResult(Gone()); }
rt::Task<AdResponsePtr> ApplovinProvider::HideBanner() { return _bannerMechanism ? _bannerMechanism->Hide() : rt::FromResult(Gone()); }

// For a known format the result is null until SetupSdk has made the mechanism, so callers must
// test it. The pointer is shared, so a holder keeps the mechanism alive.
std::shared_ptr<AbstractAdMechanism> ApplovinProvider::GetAdMechanism(AD_TYPE adType) {
    switch (adType) {
        case AD_TYPE::REWARDED: return _rewardedMechanism;
        case AD_TYPE::INTERSTITIAL: return _interstitialMechanism;
        case AD_TYPE::BANNER: return _bannerMechanism;
        default: throw std::out_of_range("adType: " + std::to_string(static_cast<int>(adType)));
    }
}

}  // namespace Quorim::Ads
