#pragma once
// Stand-in of the ad-mediation SDK (AppLovin MAX): initialisation with an SDK key and an
// initialised callback, its configuration (consent dialog state), user id, verbose logging,
// has-user-consent and do-not-sell flags, the mediation debugger; per format load, ready check and
// show per ad unit; banner creation at the top or bottom centre, background colour, show and hide;
// and every callback with the ad's information or error. Every call is recorded.
//
// The ads are scripted (Script): fill rate, load latency, load failures, display failures, time
// on screen, revenue, a reward or none and when it arrives (before the close or after it). The
// default serves the headless game: every load fills after 0.5 s, an ad stays 1 s on screen, pays
// 0.002 USD and, when rewarded, rewards just before it closes. Callbacks fire on the clock's timers
// (rt::Clock::Current(): a timer thread on the system clock, inside Advance on a virtual clock),
// like a real SDK's own thread: callers hand them to their main thread.
//
// Threading: every operation is safe from any thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/sdk_call_record.h"

namespace sdk {

// A list of callbacks: add, remove by id, raise on the raising thread.
template <class... Args>
class MaxEvent {
public:
    using Handler = std::function<void(Args...)>;
    std::uint64_t Add(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back({++last_, std::move(h)});
        return last_;
    }
    void Remove(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    void Invoke(Args... args) const {
        std::vector<std::pair<std::uint64_t, Handler>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (const auto& e : copy) e.second(args...);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, Handler>> handlers_;
    std::uint64_t last_ = 0;
};

class MaxSdkBase {
public:
    enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
    enum class BannerPosition { TopCenter, BottomCenter };

    struct WaterfallInfo {
        std::string Name;
        std::string TestName;
        std::int64_t LatencyMillis = 0;
    };
    struct AdInfo {
        std::string AdUnitIdentifier;
        std::string AdFormat;
        std::string NetworkName;
        std::string NetworkPlacement;
        std::string Placement;
        std::string CreativeIdentifier;
        double Revenue = 0;
        MaxSdkBase::WaterfallInfo Waterfall;
    };
    struct ErrorInfo {
        int Code = 0;
        std::string Message;
        MaxSdkBase::WaterfallInfo Waterfall;
    };
    struct Reward {
        std::string Label;
        int Amount = 0;
    };
    struct SdkConfiguration {
        MaxSdkBase::ConsentDialogState DialogState = MaxSdkBase::ConsentDialogState::Unknown;
    };
    // The SDK's name of an error code.
    static std::string ErrorCodeName(int code);
};

class MaxSdkCallbacks {
public:
    struct Format {
        MaxEvent<std::string, MaxSdkBase::AdInfo> OnAdLoadedEvent;
        MaxEvent<std::string, MaxSdkBase::ErrorInfo> OnAdLoadFailedEvent;
        MaxEvent<std::string, MaxSdkBase::AdInfo> OnAdDisplayedEvent;
        MaxEvent<std::string, MaxSdkBase::ErrorInfo, MaxSdkBase::AdInfo> OnAdDisplayFailedEvent;
        MaxEvent<std::string, MaxSdkBase::AdInfo> OnAdClickedEvent;
        MaxEvent<std::string, MaxSdkBase::AdInfo> OnAdHiddenEvent;
        MaxEvent<std::string, MaxSdkBase::AdInfo> OnAdRevenuePaidEvent;
        MaxEvent<std::string, MaxSdkBase::Reward, MaxSdkBase::AdInfo> OnAdReceivedRewardEvent;
        MaxEvent<std::string, MaxSdkBase::AdInfo> OnAdExpandedEvent;
        MaxEvent<std::string, MaxSdkBase::AdInfo> OnAdCollapsedEvent;
        void Clear();
    };
    static MaxEvent<MaxSdkBase::SdkConfiguration>& OnSdkInitializedEvent();
    static Format& Interstitial();
    static Format& Rewarded();
    static Format& Banner();
};

class MaxSdk : public MaxSdkBase {
public:
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();
    static SdkConfiguration GetSdkConfiguration();
    static void SetUserId(const std::string& userId);
    static void SetVerboseLogging(bool enabled);
    static void SetHasUserConsent(bool consent);
    static void SetDoNotSell(bool doNotSell);
    static void ShowMediationDebugger();

    static void LoadInterstitial(const std::string& adUnit);
    static bool IsInterstitialReady(const std::string& adUnit);
    static void ShowInterstitial(const std::string& adUnit, const std::string& placement = "",
                                 const std::string& customData = "");
    static void LoadRewardedAd(const std::string& adUnit);
    static bool IsRewardedAdReady(const std::string& adUnit);
    static void ShowRewardedAd(const std::string& adUnit, const std::string& placement = "",
                               const std::string& customData = "");
    static void CreateBanner(const std::string& adUnit, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnit, float r, float g, float b, float a);
    static void ShowBanner(const std::string& adUnit);
    static void HideBanner(const std::string& adUnit);

    // What the ads do. Times in seconds of the clock.
    struct Script {
        StartMode start = StartMode::AtOnce;
        double initDelay = 0;
        SdkConfiguration configuration{};
        // 1: every load fills; 0.5: every second one (counted per format, deterministic).
        double fillRate = 1;
        double loadLatency = 0.5;
        // The first N loads of each format fail with loadErrorCode (before the fill rate applies).
        int loadFailures = 0;
        int loadErrorCode = 204;
        // Each show fails with displayErrorCode instead of showing.
        bool displayFails = false;
        int displayErrorCode = -4205;
        // How long an ad stays on screen before it is hidden (the player closes it).
        double watchSeconds = 1;
        double revenue = 0.002;
        std::string networkName = "StandInNetwork";
        // Rewarded: whether the reward comes, and when, relative to the close (negative: before).
        bool reward = true;
        double rewardAfterClose = -0.1;
        // Banner expand and collapse reports after a show or a hide.
        double bannerLatency = 0.1;
    };
    static void SetScript(const Script& script);
    static Script CurrentScript();
    // Ends a late start.
    static void CompleteInit();
    static CallRecord& Record();
    // Everything back to the quiet default, callbacks unsubscribed.
    static void ResetForTests();
};

}  // namespace sdk
