#pragma once
// The advertising bench: the hub's bench (a started local store, a recording hub past start-up),
// a play-time service, the ad service with its settings made here, and the mediation provider over
// the SDK stand-in, all in virtual time; frames are stepped as time goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_types.h"
#include "ads/applovin/applovin_provider.h"
#include "ads/core/ads_events.h"
#include "ads/rules/rules.h"
#include "ads/screens/loading_screen_script.h"
#include "ads/service/ads_service.h"
#include "ads/settings/ads_config.h"
#include "analytics/bridges_fixture.h"
#include "data/game_timer/game_timer_service.h"
#include "platform/engine/device_info.h"
#include "platform/engine/prefab.h"
#include "platform/sdk/applovin/audience_network_settings.h"
#include "platform/sdk/applovin/max_sdk.h"

namespace Quorim::Ads::Tests {

using Analytics::Tests::AnalyticsTest;
using Analytics::Tests::FakeConsent;
using Analytics::Tests::FakeRemoteSections;
using Analytics::Tests::Neighbour;
using Analytics::Tests::Param;

inline std::shared_ptr<engine::Prefab> LoadingScreenTemplate(float before = 0.5f) {
    return std::make_shared<engine::Prefab>(
        "test/LoadingScreen",
        nlohmann::json::parse(R"({"name": "Loading", "components": [{"type": "Engine.CanvasGroup"},
            {"type": "Quorim.Ads.LoadingScreenScript", "fields": {"canvasGroup": {"ref": ""}, "timeBeforeRealDisplay": )" +
                              std::to_string(before) + "}}]}"));
}

inline std::shared_ptr<engine::Prefab> RewardWaitingTemplate(float claimAfter = 2.0f) {
    return std::make_shared<engine::Prefab>(
        "test/RewardWaiting",
        nlohmann::json::parse(R"({"name": "Waiting", "components": [{"type": "Engine.CanvasGroup"},
            {"type": "Quorim.Ads.WaitingForRewardScreenScript", "fields": {"canvasGroup": {"ref": ""},
             "timeBeforeGetRewardDisplay": )" + std::to_string(claimAfter) +
                              R"(, "getRewardButton": {"ref": "Claim"}}}],
            "children": [{"name": "Claim"}]})"));
}

// Settings with both formats on, no pacing unless a test sets it, and the time-interval rules.
inline std::shared_ptr<AdsConfig> TestConfig() {
    auto c = std::make_shared<AdsConfig>();
    c->hasInterstitials = c->hasRewarded = c->hasBanner = true;
    c->timeBeforeFirstAd = 0;
    c->timeBetweenAds = 0;
    c->loadingScreenTemplate = LoadingScreenTemplate();
    c->rewardWaitingScreenTemplate = RewardWaitingTemplate();
    return c;
}

class AdsTest : public AnalyticsTest {
protected:
    AdsTest() {
        RegisterAdsTypes();
        sdk::MaxSdk::ResetForTests();
        sdk::AudienceNetworkSettingsStandIn::Install();
        sdk::AudienceNetworkSettingsStandIn::Record().Clear();
        AdsEvents::ClearForTests();
        engine::DeviceSnapshot device;
        device.operatingSystem = "Android OS 13 / API-33 (TQ3A)";
        device.systemMemorySize = 4096;
        device.deviceUniqueIdentifier = "device-unique";
        engine::DeviceInfo::SetForTests(device);
        timer_.AsyncInit();
        config_ = TestConfig();
        AdsConfig::SetInstance(config_);
        max_ = std::make_shared<ApplovinMAXConfig>();
        max_->androidInterstitialVideoId = "inter-1";
        max_->androidRewardedVideoId = "rewarded-1";
        max_->androidBannerId = "banner-1";
        max_->initWaitTimeoutSeconds = 2;
        ApplovinMAXConfig::SetInstance(max_);
    }
    ~AdsTest() override {
        // Pending SDK requests end with the provider's reset, so nothing waits on past the test.
        if (provider_) provider_->ResetService();
        Run(0.5);
        provider_.reset();
        adsService_.reset();
        time_.Pump();
        world_->Step();
        AdsConfig::SetInstance(nullptr);
        ApplovinMAXConfig::SetInstance(nullptr);
        AdsEvents::ClearForTests();
        sdk::MaxSdk::ResetForTests();
        engine::DeviceInfo::Reset();
    }

    // The ad service alone, started.
    AdsService& StartService() {
        if (!hub_) StartOpenHub();
        adsService_ = std::make_shared<AdsService>();
        adsService_->UseDependencies(hub_.get(), store_.get(), &timer_, nullptr, nullptr);
        auto init = adsService_->AsyncInit();
        EXPECT_TRUE(init.IsCompleted());
        startDetails_ = init.Result()->GetLogFriendlyDetails();
        return *adsService_;
    }
    // The service, then the mediation provider, up to its registration and the first loads.
    AdsService& StartAds(double settle = 1.0) {
        StartService();
        provider_ = std::make_shared<ApplovinProvider>();
        provider_->UseAdsService(adsService_.get(), hub_.get());
        providerInit_ = provider_->AsyncInit();
        Run(settle);
        return *adsService_;
    }
    // The provider and the service gone, their pending requests ended.
    void StopAds() {
        if (provider_) provider_->ResetService();
        Run(0.5);
        provider_.reset();
        adsService_.reset();
        Run(0.2);
    }
    // Moves virtual time in small steps, one frame each.
    void Run(double seconds, double step = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            time_.Advance(std::min(step, seconds - t));
            world_->Step();
            time_.Pump();
        }
    }
    template <class T>
    rt::Task<T> RunUntil(rt::Task<T> task, double limit = 60) {
        for (double t = 0; t < limit && !task.IsCompleted(); t += 0.05) Run(0.05);
        return task;
    }
    // The names of the delivered events whose name contains `part`.
    std::vector<std::string> Events(const std::string& part) const {
        std::vector<std::string> names;
        for (const auto& e : events_)
            if (e->Key.find(part) != std::string::npos) names.push_back(e->Key);
        return names;
    }
    std::shared_ptr<const Analytics::UserEvent> Last(const std::string& name) const {
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if ((*it)->Key == name) return *it;
        return nullptr;
    }
    template <class T>
    T* Find() const {
        return world_->FindObjectOfType<T>(true);
    }

    GameTimer::GameTimerService timer_;
    std::shared_ptr<AdsConfig> config_;
    std::shared_ptr<ApplovinMAXConfig> max_;
    std::shared_ptr<AdsService> adsService_;
    std::shared_ptr<ApplovinProvider> provider_;
    rt::Task<ServiceInitializationResponse::Ptr> providerInit_;
    std::string startDetails_;
};

}  // namespace Quorim::Ads::Tests
