/*
 * Gives a test a hub that is already past start-up, and resets the SDK and bridge state of the
 * process both before and after the test body. The fakes are plain data that a test edits, or
 * handler lists that it invokes, so the test decides what a neighbour answers and when it fires. A
 * test plugs a fake into the process-wide slot of its interface with a scoped Neighbour object.
 * Sessions are left for the test to start, because play time is counted from that moment.
 */
#pragma once
// The bench of the SDK bridges and telemetry services: the hub's bench with every SDK stand-in,
// the delivery tally and the process-wide start flags back to a fresh process, narrow neighbours
// (consent, remote sections, ad events) that the test sets, and a started session tracker.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/bridges/adjust/adjust_wrapper.h"
#include "analytics/bridges/attribution/conversion_value_config.h"
#include "analytics/bridges/bridges_types.h"
#include "analytics/bridges/gameanalytics/game_analytics_provider.h"
#include "analytics/bridges/held_records.h"
#include "analytics/bridges/neighbours/ad_closed_events.h"
#include "analytics/bridges/neighbours/consent_reader.h"
#include "analytics/bridges/neighbours/player_identifiers.h"
#include "analytics/bridges/neighbours/remote_sections.h"
#include "analytics/bridges/sdk_tally.h"
#include "analytics/center/handler_list.h"
#include "analytics/session/session_tracker_service.h"
#include "analytics_fixture.h"
#include "data/game_timer/game_timer_service.h"
#include "platform/sdk/adjust/adjust.h"
#include "platform/sdk/crashlytics/crashlytics.h"
#include "platform/sdk/facebook/facebook.h"
#include "platform/sdk/firebase/firebase.h"
#include "platform/sdk/gameanalytics/game_analytics.h"

namespace Quorim::Analytics::Tests {

class FakeConsent : public IConsentReader {
public:
    ConsentModeType mode = ConsentModeType::Boolean;
    std::map<std::string, bool> granted;
    std::vector<std::string> asked;

    ConsentModeType ConsentMode() override { return mode; }
    bool GetConsent(const std::string& key) override {
        // Recorded before the lookup, so refused and unknown keys are listed too, in the order of
        // the questions and with repeats.
        asked.push_back(key);
        auto it = granted.find(key);
        // A key that was never set reads as refused.
        return it != granted.end() && it->second;
    }
    std::uint64_t AddOnUserConsentChanged(std::function<void()> handler) override { return changed.Add(std::move(handler)); }
    void RemoveOnUserConsentChanged(std::uint64_t id) override { changed.Remove(id); }
    void Change(const std::string& key, bool value) {
        // The answer is stored before the handlers run, so a handler that asks again sees the new
        // value.
        granted[key] = value;
        changed.Invoke();
    }
    HandlerList<> changed;
};

class FakeRemoteSections : public IRemoteSettingsSections {
public:
    std::map<std::string, std::string> sections;
    std::optional<std::string> GetSectionJson(const std::string& name) override {
        auto it = sections.find(name);
        // A missing section is nullopt, which keeps it apart from a section whose text happens to
        // be empty.
        if (it == sections.end()) return std::nullopt;
        return it->second;
    }
};

class FakeAdEvents : public IAdClosedEvents {
public:
    std::uint64_t AddOnInterstitialClosed(Handler h) override { return interstitial.Add(std::move(h)); }
    void RemoveOnInterstitialClosed(std::uint64_t id) override { interstitial.Remove(id); }
    std::uint64_t AddOnRewardedClosed(Handler h) override { return rewarded.Add(std::move(h)); }
    void RemoveOnRewardedClosed(std::uint64_t id) override { rewarded.Remove(id); }
    HandlerList<const std::string&, AD_STATUS> interstitial, rewarded;
};

// Sets a neighbour for the life of the object.
template <class I>
class Neighbour {
public:
    // The slot gets a raw pointer and owns nothing, so the instance must outlive this object:
    // declare it first.
    explicit Neighbour(I* instance) { NeighbourSlot<I>::Set(instance); }
    // The slot goes to null, not back to an earlier instance, so two nested objects for one
    // interface leave it empty once the inner one ends.
    ~Neighbour() { NeighbourSlot<I>::Set(nullptr); }
    // A copy would clear the slot when it died, while the first object was still in use.
    Neighbour(const Neighbour&) = delete;
    Neighbour& operator=(const Neighbour&) = delete;
};

class BridgesTest : public AnalyticsTest {
protected:
    BridgesTest() {
        RegisterAnalyticsBridgesTypes();
        // Leftovers of an earlier test must be gone before the hub starts, so StartOpenHub comes
        // last.
        ResetProcess();
        StartOpenHub();
    }
    ~BridgesTest() override {
        ResetProcess();
        NeighbourSlot<IConsentReader>::Set(nullptr);
        NeighbourSlot<IRemoteSettingsSections>::Set(nullptr);
        NeighbourSlot<IAdClosedEvents>::Set(nullptr);
    }
    static void ResetProcess() {
        sdk::Adjust::ResetForTests();
        sdk::FirebaseApp::ResetForTests();
        sdk::FirebaseAnalytics::ResetForTests();
        sdk::Crashlytics::ResetForTests();
        sdk::GameAnalytics::ResetForTests();
        sdk::FB::ResetForTests();
        SdkTally::ResetForTests();
        AdjustWrapper::ResetProcessStateForTests();
        GameAnalyticsWrapper::ResetProcessStateForTests();
        RemoteSettingsHandler::ResetForTests();
        // A new default configuration replaces the old one, so settings changed by one test do not
        // reach the next.
        SdkBridgesConfig::SetInstance(std::make_shared<SdkBridgesConfig>());
    }
    // A game timer and session tracker started on the hub (play time counts from now).
    SessionTrackerService& StartSessions() {
        // The timer is started first because the tracker is given a pointer to it on the next
        // line.
        timer_.AsyncInit();
        tracker_.UseDependencies({hub_.get(), nullptr, store_.get(), nullptr, &timer_});
        tracker_.AsyncInit();
        time_.Pump();
        return tracker_;
    }
    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const auto& e : events_) names.push_back(e->Key);
        return names;
    }
    std::vector<std::string> ConversionNames() const {
        std::vector<std::string> names;
        for (const auto& c : conversions_) names.push_back(c->EventName);
        return names;
    }

    GameTimer::GameTimerService timer_;
    // Declared after timer_, so it is destroyed before it. Both go before the base class drops the
    // hub and the store that the tracker was given.
    SessionTrackerService tracker_;
};

}  // namespace Quorim::Analytics::Tests
