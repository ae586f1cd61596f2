/*
 * Shows a screen, and later its claim button, after a delay: Awake sets the first state and a
 * coroutine changes it when the time is up. The reward screen also writes each step into the
 * shared ad record and reports it to analytics.
 */
#include "ads/screens/loading_screen_script.h"

#include "ads/analytics/ads_analytics_controller.h"

namespace Quorim::Ads {

void LoadingScreenScript::Awake() {
    // Alpha hides the screen while its object stays active, so the coroutine can run.
    if (canvasGroup) canvasGroup->set_alpha(timeBeforeRealDisplay <= 0 ? 1.0f : 0.0f);
}

void LoadingScreenScript::Start() {
    if (timeBeforeRealDisplay > 0) StartCoroutine(ShowLater());
}

engine::Routine LoadingScreenScript::ShowLater() {
    co_await engine::WaitForSecondsRealtime{timeBeforeRealDisplay};
    if (engine::Object::IsAlive(canvasGroup)) canvasGroup->set_alpha(1);
}

void WaitingForRewardScreenScript::Awake() {
    LoadingScreenScript::Awake();
    if (getRewardButton) getRewardButton->SetActive(timeBeforeGetRewardDisplay <= 0);
}

void WaitingForRewardScreenScript::Init(std::weak_ptr<AdsAnalyticsController> analytics, std::shared_ptr<AdData> adData) {
    _adData = std::move(adData);
    // Must be stored before the first SetAdStatus, which locks it.
    _adsAnalytics = std::move(analytics);
    if (!_adData) return;
    SetAdStatus(*_adData, STATUS::DISPLAY_WAITING_FOR_REWARD_POPUP_WHILE);
    if (timeBeforeGetRewardDisplay <= 0) SetAdStatus(*_adData, STATUS::DISPLAY_CLAIM_REWARD_BUTTON_WHILE);
    StartCoroutine(ShowClaimLater());
}

engine::Routine WaitingForRewardScreenScript::ShowClaimLater() {
    co_await engine::WaitForSecondsRealtime{timeBeforeGetRewardDisplay};
    // The button may have been destroyed during the wait.
    if (engine::Object::IsAlive(getRewardButton)) {
        if (_adData) SetAdStatus(*_adData, STATUS::DISPLAY_CLAIM_REWARD_BUTTON_WHILE);
        getRewardButton->SetActive(true);
    }
}

void WaitingForRewardScreenScript::OnGetRewardClick() {
    if (_adData) SetAdStatus(*_adData, STATUS::GET_REWARD_BUTTON_CLICK_WHILE);
    OnGetRewardClicked.Invoke();
}

void WaitingForRewardScreenScript::OnDisable() {
    if (_adData) SetAdStatus(*_adData, STATUS::CLOSE_WAITING_REWARD_POPUP_FOR);
}

// The record takes the step even when the analytics controller is gone; only the event is skipped.
void WaitingForRewardScreenScript::SetAdStatus(AdData& record, STATUS step) {
    record.status = step;
    if (auto analytics = _adsAnalytics.lock()) analytics->SendAdEvent(record);
}

}  // namespace Quorim::Ads
