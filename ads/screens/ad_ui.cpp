/*
 * Ties scene components to the ad service and to the screen's size. The banner container waits
 * until the services are initialised, then takes the banner's height off the safe area each time
 * that area is asked for. Rewarded buttons follow the loaded and closed events and carry one ad
 * record from the impression through the click to the end of the ad. The safe-area canvases share
 * a static list whose first entry polls the screen for them all. The ad service may be null at
 * lookup, and each use here checks for that.
 */
#include "ads/screens/ad_ui.h"

#include "ads/core/ads_events.h"
#include "ads/service/ads_service.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/logging/drav_log.h"
#include "services/performance/device_hardware_detector.h"

namespace Quorim::Ads {

// ---- banner band ----

BannerSafeAreaContainer::~BannerSafeAreaContainer() = default;

// _subscribed is true only between OnSceneCreate and the first OnServicesInitialized, so the
// handler, which points at this object, is removed just when it is still registered.
void BannerSafeAreaContainer::OnDestroy() {
    if (_subscribed)
        ServicesManagerEvents::OnServicesInitialized().Remove(ServiceEventHandler::Of(this, &BannerSafeAreaContainer::OnServicesInitialized));
    _subscribed = false;
}

void BannerSafeAreaContainer::UpdateRectTransformTracker() {
    // Clearing first keeps a repeated call from adding the target twice, and leaves nothing driven
    // once the target is null.
    drivenRectTransformTracker.Clear();
    if (!rectTransformTarget) return;
    using P = engine::DrivenTransformProperties;
    drivenRectTransformTracker.Add(this, rectTransformTarget,
                                   P::AnchorMinX | P::AnchorMinY | P::AnchorMaxX | P::AnchorMaxY | P::SizeDeltaX |
                                       P::SizeDeltaY | P::PivotX | P::PivotY);
}

void BannerSafeAreaContainer::OnSceneCreate() {
    ASafeAreaContainer::OnSceneCreate();
    _subscribed = true;
    ServicesManagerEvents::OnServicesInitialized().Add(ServiceEventHandler::Of(this, &BannerSafeAreaContainer::OnServicesInitialized));
}

// Multiplies before dividing, since 50 / 320 alone is 0 in integers. A phone 1080 pixels wide
// gives 54000 / 320 = 168 and a tablet 1536 wide gives 138240 / 728 = 189, fractions dropped.
int BannerSafeAreaContainer::BandHeight(int screenWidth, int deviceType, int previous) {
    using T = DeviceHardwareDetector::DEVICE_TYPE;
    if (deviceType == static_cast<int>(T::TABLET)) return screenWidth * 90 / 728;
    if (deviceType == static_cast<int>(T::PHONE)) return screenWidth * 50 / 320;
    return previous;
}

// Runs once, as it unsubscribes itself first. GetSafeArea ignores the banner until
// _hasValidAdsManager is set here.
void BannerSafeAreaContainer::OnServicesInitialized() {
    ServicesManagerEvents::OnServicesInitialized().Remove(ServiceEventHandler::Of(this, &BannerSafeAreaContainer::OnServicesInitialized));
    _subscribed = false;
    _hasValidAdsManager = true;
    ReadBanner();
}

// The service pointer is kept once found. The height is static, so all containers and
// BannerHeight() share it, and it keeps its last value while there is no banner.
void BannerSafeAreaContainer::ReadBanner() {
    if (!_ads) _ads = ServicesManager::Instance().GetService<AdsService>();
    _canDisplayBanner = _ads && _ads->HasBanner();
    if (_canDisplayBanner)
        _bannerHeight = BandHeight(engine::Screen::width(),
                                   static_cast<int>(DeviceHardwareDetector::GetDeviceTypeWithoutEditor()), _bannerHeight);
}

engine::Rect BannerSafeAreaContainer::GetSafeArea() {
    engine::Rect area = engine::Screen::safeArea();
    // A provider registering after start-up turns the banner on later: read it again until then.
    if (_hasValidAdsManager && !_canDisplayBanner) ReadBanner();
    if (!_hasValidAdsManager || !_canDisplayBanner || !_ads) return area;
    // Without a config the band goes to the bottom. With a band of 168 and a safe area of y 0 and
    // height 1920, BOTTOM gives y 168 and height 1752; TOP leaves y at 0 and only cuts the height.
    const BannerPosition position = _ads->Config() ? _ads->Config()->bannerPosition : BannerPosition::BOTTOM;
    _yMax = position == BannerPosition::TOP ? _bannerHeight : 0;
    _yMin = position == BannerPosition::BOTTOM ? _bannerHeight : 0;
    area.y += static_cast<float>(_yMin);
    area.height -= static_cast<float>(_yMax + _yMin);
    return area;
}

// ---- rotator ----

void UIRotator::Update() {
    engine::Transform* t = transform();
    const engine::Vector3 e = t->eulerAngles();
    // Unscaled time keeps the indicator turning while the time scale is 0. At the default speed a
    // frame of 0.02 s turns z by 3.6 degrees.
    const float dt = engine::Time::unscaledDeltaTime();
    t->set_eulerAngles({e.x + rotationSpeed.x * dt, e.y + rotationSpeed.y * dt, e.z + rotationSpeed.z * dt});
}

// ---- rewarded buttons ----

AdsService* ARewardedButton::Ads() { return ServicesManager::Instance().GetService<AdsService>(); }

void ARewardedButton::Awake() {
    if (rewardedButton) rewardedButton->onClick.AddListener([this] { OnButtonClick(); });
}

void ARewardedButton::OnEnable() {
    SendImpression();
    SubscribeRewardedAdStateEvents();
    SetRewardedButtonInteractability();
}

// Dropping the record lets the next OnEnable send a new impression.
void ARewardedButton::OnDisable() {
    _adData.reset();
    UnSubscribeRewardedAdStateEvents();
}

// A held record means its impression was already sent, so further calls do nothing until the
// record is reset.
void ARewardedButton::SendImpression() {
    if (_adData) return;
    AdsService* ads = Ads();
    if (!ads) return;
    const AdContext context = GetContext();
    _adData = ads->SendRewardedButtonImpression(location, GetRewardedButtonInteractability(), "", &context);
}

// Unsubscribes first so that a second call does not register the handlers twice. They capture a
// bare this, so each id goes into unsubscribe_, which OnDisable runs to detach exactly what was
// added.
void ARewardedButton::SubscribeRewardedAdStateEvents() {
    UnSubscribeRewardedAdStateEvents();
    auto refreshLoaded = [this](const AdResponse&) { SetRewardedButtonInteractability(); };
    auto refreshClosed = [this](const std::string&, const AdResponse&) { SetRewardedButtonInteractability(); };
    const auto loaded = AdsEvents::OnRewardedLoaded().Add(refreshLoaded);
    const auto closed = AdsEvents::OnRewardedClosed().Add(refreshClosed);
    unsubscribe_.push_back([loaded] { AdsEvents::OnRewardedLoaded().Remove(loaded); });
    unsubscribe_.push_back([closed] { AdsEvents::OnRewardedClosed().Remove(closed); });
    AdsService* ads = Ads();
    // The setting is read at subscription only; a later change takes effect the next time the
    // button subscribes.
    if (ads && ads->Config() && ads->Config()->enableFallingToInterstitial) {
        const auto iLoaded = AdsEvents::OnInterstitialLoaded().Add(refreshLoaded);
        const auto iClosed = AdsEvents::OnInterstitialClosed().Add(refreshClosed);
        unsubscribe_.push_back([iLoaded] { AdsEvents::OnInterstitialLoaded().Remove(iLoaded); });
        unsubscribe_.push_back([iClosed] { AdsEvents::OnInterstitialClosed().Remove(iClosed); });
    }
}

void ARewardedButton::UnSubscribeRewardedAdStateEvents() {
    for (auto& off : unsubscribe_) off();
    unsubscribe_.clear();
}

bool ARewardedButton::GetRewardedButtonInteractability() { return rewardedButton && rewardedButton->interactable; }

// StateChanged fires only when the value flips. A missing service counts as not ready.
void ARewardedButton::SetRewardedButtonInteractability() {
    if (!rewardedButton) return;
    AdsService* ads = Ads();
    const bool ready = ads && ads->IsAdReady(AD_TYPE::REWARDED);
    if (rewardedButton->interactable == ready) return;
    rewardedButton->interactable = ready;
    StateChanged.Invoke(ready);
}

void ARewardedButton::OnButtonClick() { TasksExtensions::HandleBackgroundException(ShowAd()); }

rt::Task<void> ARewardedButton::ShowAd() {
    engine::Ref<ARewardedButton> self(this);
    if (!GetRewardedButtonInteractability()) co_return;
    // Sends an impression only if the end of an earlier ad or a disable has dropped the record, so
    // ShowRewarded below has a record to work with.
    SendImpression();
    Clicked.Invoke();
    OnRewardedAdStarted();
    AdsService* ads = Ads();
    const AD_STATUS status = ads ? co_await ads->ShowRewarded(_adData, nullptr, nullptr) : AD_STATUS::FAILURE_DEFINITE;
    // The button can be destroyed while the ad is on screen, so no member may be touched after the
    // wait before this check.
    if (!self.Get()) co_return;
    // Reset before AdEnded, so a handler that starts another show gets a fresh record.
    _adData.reset();
    AdEnded.Invoke(status);
    OnRewardedAdEnded(status);
}

void ShopRewardedButton::OnRewardedAdStarted() { engine::Debug::Log("OnRewardedAdStarted"); }
void ShopRewardedButton::OnRewardedAdEnded(AD_STATUS) { engine::Debug::Log("OnRewardedAdEnded"); }

// ---- safe-area canvas ----

void SafeAreaCanvas::Awake() {
    if (std::find(helpers.begin(), helpers.end(), this) == helpers.end()) helpers.push_back(this);
    canvas = gameObject()->GetComponent<engine::Canvas>();
    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    safeAreaTransform = nullptr;
    // Only direct children are searched and the first match wins. Without one, ApplySafeArea
    // returns early for this canvas.
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::Transform* child = transform()->GetChild(i);
        if (child->gameObject()->name() == "SafeArea") {
            safeAreaTransform = dynamic_cast<engine::RectTransform*>(child);
            break;
        }
    }
    // The first canvas records the starting values, so its first Update does not take them for a
    // change.
    if (!screenChangeVarsInitialized) {
        lastOrientation = engine::Screen::orientation();
        lastResolution = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
        lastSafeArea = engine::Screen::safeArea();
        screenChangeVarsInitialized = true;
    }
}

// Turns pixels into anchors from 0 to 1: on a canvas 2000 high, a safe area of y 100 and height
// 1800 gives 0.05 and 0.95. An empty canvas is skipped to avoid dividing by zero.
void SafeAreaCanvas::ApplySafeArea() {
    if (!safeAreaTransform || !canvas) return;
    const engine::Rect safe = engine::Screen::safeArea();
    const engine::Rect pixels = canvas->pixelRect();
    if (pixels.width <= 0 || pixels.height <= 0) return;
    safeAreaTransform->set_anchorMin({safe.x / pixels.width, safe.y / pixels.height});
    safeAreaTransform->set_anchorMax({(safe.x + safe.width) / pixels.width, (safe.y + safe.height) / pixels.height});
}

void SafeAreaCanvas::Update() {
    // The last values are static and one pass serves every canvas, so only the front entry polls.
    if (helpers.empty() || helpers.front() != this) return;
    const engine::ScreenOrientation orientation = engine::Screen::orientation();
    const engine::Vector2 resolution{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    if (orientation != lastOrientation) {
        lastOrientation = orientation;
        // Storing the resolution here as well keeps a device turn from also raising
        // onResolutionChange in this frame.
        lastResolution = resolution;
        isLandscape = orientation == engine::ScreenOrientation::LandscapeLeft ||
                      orientation == engine::ScreenOrientation::LandscapeRight;
        onOrientationChange.Invoke();
    }
    const engine::Rect safe = engine::Screen::safeArea();
    if (safe.x != lastSafeArea.x || safe.y != lastSafeArea.y || safe.width != lastSafeArea.width ||
        safe.height != lastSafeArea.height) {
        lastSafeArea = safe;
        for (SafeAreaCanvas* c : helpers) c->ApplySafeArea();
    }
    if (!(resolution == lastResolution)) {
        lastResolution = resolution;
        isLandscape = resolution.y < resolution.x;
        onResolutionChange.Invoke();
    }
}

// The next canvas moves to the front and takes over the polling. A pointer left in the list would
// still be followed by Update and the size getters.
void SafeAreaCanvas::OnDestroy() { std::erase(helpers, this); }

engine::Vector2 SafeAreaCanvas::GetCanvasSize() {
    if (helpers.empty() || !helpers.front()->rectTransform) return {0, 0};
    return helpers.front()->rectTransform->sizeDelta();
}

engine::Vector2 SafeAreaCanvas::GetSafeAreaSize() {
    for (SafeAreaCanvas* c : helpers)
        if (c->safeAreaTransform && c->rectTransform) return c->rectTransform->sizeDelta();
    return GetCanvasSize();
}

void SafeAreaCanvas::ResetForTests() {
    helpers.clear();
    // With the flag cleared the next Awake reads the last values again, so they need no reset
    // here.
    screenChangeVarsInitialized = false;
    isLandscape = false;
    onOrientationChange.Clear();
    onResolutionChange.Clear();
}

}  // namespace Quorim::Ads
