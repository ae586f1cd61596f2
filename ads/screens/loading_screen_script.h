#pragma once
// The ad screens the full-screen controllers make from the templates of the ad settings: the
// loading screen (invisible for its first timeBeforeRealDisplay seconds of real time) and the
// reward-waiting screen, whose claim button shows after timeBeforeGetRewardDisplay seconds of
// real time and ends the wait with the reward. Their timers run in real time, so they also run
// while the game's time scale is 0. Main thread only.
#include <functional>
#include <memory>

#include "ads/core/ad_response.h"
#include "ads/core/ads_event.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/canvas_group.h"

namespace Quorim::Ads {

class AdsAnalyticsController;

class LoadingScreenScript : public engine::Behaviour {
public:
    engine::CanvasGroup* canvasGroup = nullptr;
    float timeBeforeRealDisplay = 0;

    void Awake() override;
    void Start() override;

private:
    engine::Routine ShowLater();
};

class WaitingForRewardScreenScript : public LoadingScreenScript {
public:
    float timeBeforeGetRewardDisplay = 0;
    engine::GameObject* getRewardButton = nullptr;
    AdsEvent<> OnGetRewardClicked;

    void Awake() override;
    void OnDisable() override;

    // Starts the screen's analytics and the claim button's timer; the record is the request's own.
    void Init(std::weak_ptr<AdsAnalyticsController> analytics, std::shared_ptr<AdData> adData);
    // The claim button's click.
    void OnGetRewardClick();
    void SetAdStatus(AdData& record, STATUS step);

private:
    engine::Routine ShowClaimLater();

    std::shared_ptr<AdData> _adData;
    // Weak: the screen is destroyed a frame after its controller, possibly after the ad service.
    std::weak_ptr<AdsAnalyticsController> _adsAnalytics;
};

}  // namespace Quorim::Ads
