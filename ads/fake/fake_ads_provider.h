#pragma once
// FakeAdsProvider: a provider that shows mock ads made of the engine's own UI instead of calling
// the mediation SDK: a full-screen mock with a countdown and a close button for interstitial and
// rewarded ads, and a mock banner. A registry service with its settings "FakeAdsProviderSettings"
// in "QuorimServices/Ads"; it becomes the ad service's provider only when other code passes it to
// AdsService::DefineAdProvider. Main thread only.
#include <memory>
#include <optional>

#include "ads/core/abstract_ads_provider.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefab.h"
#include "platform/engine/scriptable_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::Ads {

class FakeAdsProviderConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Ads";
    static constexpr const char* kFileName = "FakeAdsProviderSettings";

    bool rewardedAvailable = true;
    bool interstitialAvailable = true;
    bool bannerAvailable = true;
    float loadingTime = 1;
    float displayTime = 3;
    std::shared_ptr<engine::Prefab> fullScreenView;
    std::shared_ptr<engine::Prefab> bannerView;

    bool RewardedAvailable() const { return rewardedAvailable; }
    bool InterstitialAvailable() const { return interstitialAvailable; }
    bool BannerAvailable() const { return bannerAvailable; }
    float LoadingTime() const { return loadingTime; }
    float DisplayTime() const { return displayTime; }
    const std::shared_ptr<engine::Prefab>& FullScreenView() const { return fullScreenView; }
    const std::shared_ptr<engine::Prefab>& BannerView() const { return bannerView; }

    // The settings when both templates are set; none otherwise (with an error line when the
    // settings exist).
    static std::shared_ptr<FakeAdsProviderConfig> Instance();
    static void SetInstance(std::shared_ptr<FakeAdsProviderConfig> config);
};

class FakeAdsProvider;

// On the banner mock: anchors it to the top or bottom band the banner takes, as the ad service's
// settings place it, and narrows it a little so that it reads as a mock.
class FakeBannerAutoPosition : public engine::Behaviour {
public:
    void OnEnable() override;
};

// The component of the mock templates.
class FakeAdsDisplayer : public engine::Behaviour {
public:
    engine::GameObject* closeButton = nullptr;
    engine::Text* displayText = nullptr;
    engine::Text* counter = nullptr;
    engine::Toggle* successToggle = nullptr;

    void Init(AD_TYPE adType);
    // The close button's click.
    void CloseAd();
    int TimeLeft() const { return _timeLeft; }
    void SetProvider(FakeAdsProvider* provider) { _provider = provider; }

private:
    rt::Task<void> Countdown();
    float PlayTime() const;

    AD_TYPE _adType = AD_TYPE::NONE;
    float _startTime = 0;
    int _timeLeft = 0;
    FakeAdsProvider* _provider = nullptr;
};

class FakeAdsProvider : public rt::Object, public AbstractAdsProvider, public IServiceWithDependencies {
public:
    FakeAdsProvider();

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}

    bool IsReady() override { return true; }
    bool IsInterstitialReady() override;
    bool IsRewardedReady() override;
    bool IsBannerReady() override;
    bool IsInterstitialIdSetup() override { return IsInterstitialReady(); }
    bool IsRewardedIdSetup() override { return IsRewardedReady(); }
    bool IsBannerIdSetup() override { return IsBannerReady(); }
    rt::Task<AdResponsePtr> LoadInterstitial() override;
    rt::Task<AdResponsePtr> LoadRewarded() override;
    rt::Task<AdResponsePtr> LoadBanner() override;
    rt::Task<AdResponsePtr> DisplayInterstitial() override { return DisplayFullScreen(AD_TYPE::INTERSTITIAL); }
    rt::Task<AdResponsePtr> DisplayRewarded() override { return DisplayFullScreen(AD_TYPE::REWARDED); }
    rt::Task<AdResponsePtr> DisplayBanner() override;
    rt::Task<AdResponsePtr> HideBanner() override;
    std::shared_ptr<AbstractAdMechanism> GetAdMechanism(AD_TYPE) override { return _editorAdMechanism; }

    float DurationBeforeDisplayingAdCloseButton() const;
    void CloseFakeAd(bool success, bool reward);
    engine::GameObject* FullScreenMock() const { return _fullScreenRef.Get(); }
    engine::GameObject* BannerMock() const { return _bannerObjectRef.Get(); }

private:
    rt::Task<AdResponsePtr> Load(bool available);
    rt::Task<AdResponsePtr> DisplayFullScreen(AD_TYPE type);
    std::shared_ptr<FakeAdsProviderConfig> Config();

    std::optional<rt::TaskCompletionSource<AdResponsePtr>> _fullScreenTcs;
    engine::Ref<engine::GameObject> _bannerObjectRef;
    engine::Ref<engine::GameObject> _fullScreenRef;
    std::shared_ptr<FakeAdsProviderConfig> _config;
    std::shared_ptr<AbstractAdMechanism> _editorAdMechanism;
};

}  // namespace Quorim::Ads
