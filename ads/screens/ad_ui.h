#pragma once
// The ad module's UI components placed in scenes and templates: the banner's safe-area container
// (keeps its rectangle clear of the banner's band), the rotating loading indicator, the rewarded
// buttons (interactable while a rewarded ad is ready; a click shows one) and the safe-area canvas.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads/core/ad_response.h"
#include "ads/core/ads_event.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/selectable.h"
#include "platform/runtime/task.h"
#include "presentation/layout/safe_area_container.h"

namespace Quorim::Ads {

class AdsService;

class BannerSafeAreaContainer : public ASafeAreaContainer {
public:
    ~BannerSafeAreaContainer() override;
    void OnDestroy() override;
    static int BannerHeight() { return _bannerHeight; }
    // Banner band height for the screen width and device class (0 for an unknown class: unchanged).
    static int BandHeight(int screenWidth, int deviceType, int previous);
    static void ResetForTests() { _bannerHeight = 0; }

protected:
    void UpdateRectTransformTracker() override;
    engine::Rect GetSafeArea() override;
    std::string GetContainerName() override { return "BannerSafeAreaContainer"; }
    void OnSceneCreate() override;

private:
    void OnServicesInitialized();
    void ReadBanner();

    bool _canDisplayBanner = false;
    int _yMax = 0, _yMin = 0;
    bool _hasValidAdsManager = false;
    bool _subscribed = false;
    static inline int _bannerHeight = 0;
    AdsService* _ads = nullptr;
};

class UIRotator : public engine::Behaviour {
public:
    engine::Vector3 rotationSpeed{0, 0, 180};
    void Update() override;
};

class ARewardedButton : public engine::Behaviour {
public:
    AdsEvent<> Clicked;
    AdsEvent<bool> StateChanged;
    AdsEvent<AD_STATUS> AdEnded;
    std::string location;
    engine::Button* rewardedButton = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void SubscribeRewardedAdStateEvents();
    virtual void UnSubscribeRewardedAdStateEvents();
    virtual bool GetRewardedButtonInteractability();
    virtual void SetRewardedButtonInteractability();
    virtual void OnButtonClick();
    virtual void OnRewardedAdStarted() {}
    virtual void OnRewardedAdEnded(AD_STATUS) {}
    virtual AdContext GetContext() { return {}; }
    void ResetAdData() { _adData.reset(); }
    const std::shared_ptr<AdData>& PendingAdData() const { return _adData; }

protected:
    void SendImpression();
    rt::Task<void> ShowAd();
    static AdsService* Ads();

    std::shared_ptr<AdData> _adData;
    std::vector<std::function<void()>> unsubscribe_;
};

// The shop's variant: its click is bound in its template and its impression comes when its
// animations complete.
class ShopRewardedButton : public ARewardedButton {
public:
    ShopRewardedButton() { location = "Shop"; }
    void Awake() override {}
    void OnEnable() override {}
    void OnAnimationsCompleted() { SendImpression(); }
    AdContext GetContext() override { return {{"custom-key", "custom-value"}}; }
    void OnRewardedAdStarted() override;
    void OnRewardedAdEnded(AD_STATUS status) override;
};

class SafeAreaCanvas : public engine::Behaviour {
public:
    static inline AdsEvent<> onOrientationChange;
    static inline AdsEvent<> onResolutionChange;
    static inline bool isLandscape = false;
    static inline std::vector<SafeAreaCanvas*> helpers;

    void Awake() override;
    void Start() override { ApplySafeArea(); }
    void Update() override;
    void OnDestroy() override;
    void ApplySafeArea();

    static engine::Vector2 GetCanvasSize();
    static engine::Vector2 GetSafeAreaSize();
    static void ResetForTests();

private:
    static inline bool screenChangeVarsInitialized = false;
    static inline engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::Portrait;
    static inline engine::Vector2 lastResolution{0, 0};
    static inline engine::Rect lastSafeArea{0, 0, 0, 0};

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    engine::RectTransform* safeAreaTransform = nullptr;
};

}  // namespace Quorim::Ads
