/*
 * Simulates an ad mediation SDK with timers instead of a network. Public calls are recorded, then
 * Load and Show work out the outcome from a copy of the script and schedule the events of the ad
 * format concerned. A filled load marks its ad unit ready, and a successful show uses that mark
 * up, so another load must fill before the next show. One mutex guards the script, flags and
 * counters; it is released before handlers run, so they can call back into the SDK.
 */
#include "platform/sdk/applovin/max_sdk.h"

#include <cmath>
#include <map>

#include "platform/runtime/clock.h"

namespace sdk {
namespace {

enum class Kind { Interstitial, Rewarded, Banner };

struct State {
    std::mutex mutex;
    CallRecord record;
    MaxSdk::Script script;
    bool initialized = false;
    // Keyed by format and ad unit, so one unit name used in two formats has two separate marks.
    std::map<std::pair<int, std::string>, bool> ready;
    // Counted over all ad units of a format, so two units share one sequence of failures and
    // fills.
    std::map<int, int> loads;  // per format, loads asked
    std::map<int, int> fills;  // per format, loads that filled
};

State& S() {
    static State state;
    return state;
}

// The returned reference points to a function-local static, which is why timer callbacks can
// capture it by reference.
MaxSdkCallbacks::Format& FormatOf(Kind kind) {
    switch (kind) {
        case Kind::Interstitial: return MaxSdkCallbacks::Interstitial();
        case Kind::Rewarded: return MaxSdkCallbacks::Rewarded();
        case Kind::Banner: break;
    }
    return MaxSdkCallbacks::Banner();
}

const char* FormatName(Kind kind) {
    switch (kind) {
        case Kind::Interstitial: return "INTER";
        case Kind::Rewarded: return "REWARDED";
        case Kind::Banner: break;
    }
    return "BANNER";
}

// Returns a copy, so a load or show already under way keeps its settings when SetScript runs
// meanwhile.
MaxSdk::Script Script() {
    std::lock_guard lock(S().mutex);
    return S().script;
}

// A negative delay counts as zero.
void After(double seconds, std::function<void()> fire) { rt::Clock::Current().StartTimer(seconds < 0 ? 0 : seconds, std::move(fire)); }

MaxSdkBase::AdInfo InfoFor(Kind kind, const std::string& adUnit, const MaxSdk::Script& script) {
    MaxSdkBase::AdInfo info;
    info.AdUnitIdentifier = adUnit;
    info.AdFormat = FormatName(kind);
    info.NetworkName = script.networkName;
    info.NetworkPlacement = adUnit + "-placement";
    info.CreativeIdentifier = "creative-1";
    info.Revenue = script.revenue;
    // The latency in seconds becomes whole milliseconds: 0.25 gives 250.
    info.Waterfall = {"Default Waterfall", "Control", static_cast<std::int64_t>(std::lround(script.loadLatency * 1000))};
    return info;
}

MaxSdkBase::ErrorInfo ErrorFor(int code, const MaxSdk::Script& script) {
    MaxSdkBase::ErrorInfo e;
    e.Code = code;
    e.Message = "stand-in error " + std::to_string(code);
    e.Waterfall = {"Default Waterfall", "Control", static_cast<std::int64_t>(std::lround(script.loadLatency * 1000))};
    return e;
}

// The outcome is settled when the load is asked for, and only its delivery waits for loadLatency.
// Loads that overlap therefore take their places in the sequence in the order of the calls.
void Load(Kind kind, const std::string& adUnit) {
    const MaxSdk::Script script = Script();
    bool fills = false;
    int code = 204;
    {
        std::lock_guard lock(S().mutex);
        const int n = S().loads[static_cast<int>(kind)]++;
        // The first loadFailures loads of the format fail with the scripted code; a later load
        // that does not fill reports 204.
        if (n < script.loadFailures) {
            code = script.loadErrorCode;
        } else {
            const int counted = n - script.loadFailures;
            // Spreads fills evenly without chance: a load fills when the running total of fillRate
            // passes a whole number. At 0.5 the totals go 0, 0.5, 1, 1.5, 2, so the second and
            // fourth loads fill. A rate of 1 fills every load and 0 none.
            fills = std::floor((counted + 1) * script.fillRate) > std::floor(counted * script.fillRate);
        }
    }
    After(script.loadLatency, [kind, adUnit, fills, code, script] {
        if (fills) {
            {
                std::lock_guard lock(S().mutex);
                // Set before the loaded event, so a handler that shows the ad straight away finds
                // it ready.
                S().ready[{static_cast<int>(kind), adUnit}] = true;
                ++S().fills[static_cast<int>(kind)];
            }
            FormatOf(kind).OnAdLoadedEvent.Invoke(adUnit, InfoFor(kind, adUnit, script));
        } else {
            FormatOf(kind).OnAdLoadFailedEvent.Invoke(adUnit, ErrorFor(code, script));
        }
    });
}

bool Ready(Kind kind, const std::string& adUnit) {
    std::lock_guard lock(S().mutex);
    auto it = S().ready.find({static_cast<int>(kind), adUnit});
    return it != S().ready.end() && it->second;
}

// Either a display failure is sent, or the ad is used up and its events are scheduled by delay
// from this call. With watchSeconds 5 and rewardAfterClose 0.5, displayed comes at 0.05, revenue
// at 0.1, hidden at 5 and the reward at 5.5; a negative rewardAfterClose puts the reward ahead of
// the close.
void Show(Kind kind, const std::string& adUnit) {
    const MaxSdk::Script script = Script();
    auto& format = FormatOf(kind);
    const MaxSdkBase::AdInfo info = InfoFor(kind, adUnit, script);
    if (!Ready(kind, adUnit) || script.displayFails) {
        // A scripted failure takes precedence over "not ready" and leaves the ready mark in place,
        // so the same ad can be shown once the script changes.
        const int code = script.displayFails ? script.displayErrorCode : -24;
        After(0.05, [&format, adUnit, code, script, info] { format.OnAdDisplayFailedEvent.Invoke(adUnit, ErrorFor(code, script), info); });
        return;
    }
    {
        std::lock_guard lock(S().mutex);
        // Cleared now rather than at the close, so a second show in the meantime fails with -24.
        S().ready[{static_cast<int>(kind), adUnit}] = false;
    }
    After(0.05, [&format, adUnit, info] { format.OnAdDisplayedEvent.Invoke(adUnit, info); });
    After(0.1, [&format, adUnit, info] { format.OnAdRevenuePaidEvent.Invoke(adUnit, info); });
    if (kind == Kind::Rewarded && script.reward)
        After(script.watchSeconds + script.rewardAfterClose,
              [&format, adUnit, info] { format.OnAdReceivedRewardEvent.Invoke(adUnit, MaxSdkBase::Reward{"coins", 1}, info); });
    After(script.watchSeconds, [&format, adUnit, info] { format.OnAdHiddenEvent.Invoke(adUnit, info); });
}

}  // namespace

std::string MaxSdkBase::ErrorCodeName(int code) {
    switch (code) {
        case 204: return "NoFill";
        case -5001: return "AdLoadFailed";
        case -4205: return "AdDisplayFailed";
        case -1009: return "NoNetwork";
        case -1001: return "NetworkTimeout";
        case -1000: return "NetworkError";
        case -24: return "FullscreenAdNotReady";
        case -23: return "FullscreenAdAlreadyShowing";
        default: return "Unspecified";
    }
}

void MaxSdkCallbacks::Format::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdDisplayedEvent.Clear();
    OnAdDisplayFailedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdHiddenEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
    OnAdReceivedRewardEvent.Clear();
    OnAdExpandedEvent.Clear();
    OnAdCollapsedEvent.Clear();
}

MaxEvent<MaxSdkBase::SdkConfiguration>& MaxSdkCallbacks::OnSdkInitializedEvent() {
    static MaxEvent<MaxSdkBase::SdkConfiguration> event;
    return event;
}
MaxSdkCallbacks::Format& MaxSdkCallbacks::Interstitial() {
    static Format f;
    return f;
}
MaxSdkCallbacks::Format& MaxSdkCallbacks::Rewarded() {
    static Format f;
    return f;
}
MaxSdkCallbacks::Format& MaxSdkCallbacks::Banner() {
    static Format f;
    return f;
}

void MaxSdk::SetSdkKey(const std::string& key) { S().record.Add("SetSdkKey", {key}); }

void MaxSdk::InitializeSdk() {
    S().record.Add("InitializeSdk");
    // The qualifier is needed: inside a member function plain Script names the nested struct, not
    // the function that reads the current script.
    const Script script = sdk::Script();
    switch (script.start) {
        case StartMode::Throws: throw std::runtime_error("MAX: the SDK could not start");
        case StartMode::Never:
        // Nothing is scheduled, so IsInitialized stays false until CompleteInit is called
        // directly.
        case StartMode::Late: return;
        case StartMode::AtOnce: break;
    }
    After(script.initDelay, [] { CompleteInit(); });
}

// Raises the flag before the event, so handlers already see IsInitialized as true. The
// configuration is read here, so a script set after InitializeSdk still counts.
void MaxSdk::CompleteInit() {
    SdkConfiguration configuration;
    {
        std::lock_guard lock(S().mutex);
        S().initialized = true;
        configuration = S().script.configuration;
    }
    MaxSdkCallbacks::OnSdkInitializedEvent().Invoke(configuration);
}

bool MaxSdk::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

MaxSdkBase::SdkConfiguration MaxSdk::GetSdkConfiguration() {
    std::lock_guard lock(S().mutex);
    // Comes from the script whether or not initialization has completed.
    return S().script.configuration;
}

void MaxSdk::SetUserId(const std::string& userId) { S().record.Add("SetUserId", {userId}); }
void MaxSdk::SetVerboseLogging(bool enabled) { S().record.Add("SetVerboseLogging", {ArgText(enabled)}); }
void MaxSdk::SetHasUserConsent(bool consent) { S().record.Add("SetHasUserConsent", {ArgText(consent)}); }
void MaxSdk::SetDoNotSell(bool doNotSell) { S().record.Add("SetDoNotSell", {ArgText(doNotSell)}); }
void MaxSdk::ShowMediationDebugger() { S().record.Add("ShowMediationDebugger"); }

void MaxSdk::LoadInterstitial(const std::string& adUnit) {
    S().record.Add("LoadInterstitial", {adUnit});
    Load(Kind::Interstitial, adUnit);
}
bool MaxSdk::IsInterstitialReady(const std::string& adUnit) { return Ready(Kind::Interstitial, adUnit); }
void MaxSdk::ShowInterstitial(const std::string& adUnit, const std::string& placement, const std::string& customData) {
    S().record.Add("ShowInterstitial", {adUnit, placement, customData});
    Show(Kind::Interstitial, adUnit);
}
void MaxSdk::LoadRewardedAd(const std::string& adUnit) {
    S().record.Add("LoadRewardedAd", {adUnit});
    Load(Kind::Rewarded, adUnit);
}
bool MaxSdk::IsRewardedAdReady(const std::string& adUnit) { return Ready(Kind::Rewarded, adUnit); }
void MaxSdk::ShowRewardedAd(const std::string& adUnit, const std::string& placement, const std::string& customData) {
    S().record.Add("ShowRewardedAd", {adUnit, placement, customData});
    Show(Kind::Rewarded, adUnit);
}

// Creating a banner also starts its load; the expanded event comes only from ShowBanner.
void MaxSdk::CreateBanner(const std::string& adUnit, BannerPosition position) {
    S().record.Add("CreateBanner", {adUnit, position == BannerPosition::TopCenter ? "TopCenter" : "BottomCenter"});
    Load(Kind::Banner, adUnit);
}
void MaxSdk::SetBannerBackgroundColor(const std::string& adUnit, float r, float g, float b, float a) {
    S().record.Add("SetBannerBackgroundColor", {adUnit, ArgText(r), ArgText(g), ArgText(b), ArgText(a)});
}
void MaxSdk::ShowBanner(const std::string& adUnit) {
    S().record.Add("ShowBanner", {adUnit});
    const Script script = sdk::Script();
    const AdInfo info = InfoFor(Kind::Banner, adUnit, script);
    // Sent without looking at the ready mark, so a banner expands even if its load failed or is
    // still pending.
    After(script.bannerLatency, [adUnit, info] { MaxSdkCallbacks::Banner().OnAdExpandedEvent.Invoke(adUnit, info); });
}
void MaxSdk::HideBanner(const std::string& adUnit) {
    S().record.Add("HideBanner", {adUnit});
    const Script script = sdk::Script();
    const AdInfo info = InfoFor(Kind::Banner, adUnit, script);
    After(script.bannerLatency, [adUnit, info] { MaxSdkCallbacks::Banner().OnAdCollapsedEvent.Invoke(adUnit, info); });
}

void MaxSdk::SetScript(const Script& script) {
    std::lock_guard lock(S().mutex);
    // The load counters carry on: after three loads of a format, a new script with loadFailures 2
    // makes no further load fail that way.
    S().script = script;
}
MaxSdk::Script MaxSdk::CurrentScript() { return Script(); }

CallRecord& MaxSdk::Record() { return S().record; }

void MaxSdk::ResetForTests() {
    {
        std::lock_guard lock(S().mutex);
        S().script = Script{};
        S().initialized = false;
        S().ready.clear();
        // Restarts the sequence, so loadFailures and fillRate apply from the first load again.
        S().loads.clear();
        S().fills.clear();
    }
    S().record.Clear();
    // Handlers are dropped too, so code under test has to subscribe again after a reset.
    MaxSdkCallbacks::OnSdkInitializedEvent().Clear();
    MaxSdkCallbacks::Interstitial().Clear();
    MaxSdkCallbacks::Rewarded().Clear();
    MaxSdkCallbacks::Banner().Clear();
}

}  // namespace sdk
