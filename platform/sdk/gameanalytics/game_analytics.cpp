/*
 * Records each call and keeps two flags, started and submission on, that together decide whether a
 * design event counts as submitted. One mutex guards the flags, the counter and the script.
 */
#include "platform/sdk/gameanalytics/game_analytics.h"

#include <mutex>
#include <stdexcept>

namespace sdk {
namespace {

struct State {
    std::mutex mutex;
    CallRecord record;
    GameAnalytics::Script script;
    bool initialized = false;
    bool submission = true;
    std::size_t submitted = 0;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void GameAnalytics::Initialize() {
    S().record.Add("Initialize");
    std::lock_guard lock(S().mutex);
    // Throws is the only start mode told apart; the others start at once. The throw leaves the
    // flag as it was, and the guard releases the mutex on the way out.
    if (S().script.start == StartMode::Throws) throw std::runtime_error("GameAnalytics: the SDK could not start");
    S().initialized = true;
}

void GameAnalytics::SetEnabledEventSubmission(bool enabled) {
    S().record.Add("SetEnabledEventSubmission", {ArgText(enabled)});
    std::lock_guard lock(S().mutex);
    S().submission = enabled;
}

void GameAnalytics::NewDesignEvent(const std::string& eventName, float eventValue) {
    S().record.Add("NewDesignEvent", {eventName, ArgText(static_cast<double>(eventValue))});
    std::lock_guard lock(S().mutex);
    // An event made before Initialize is recorded but not counted, and is not added later: one
    // event, Initialize, then two more give a count of 2.
    if (S().initialized && S().submission) ++S().submitted;
}

void GameAnalytics::SetScript(const Script& script) {
    std::lock_guard lock(S().mutex);
    S().script = script;
}

bool GameAnalytics::Initialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

std::size_t GameAnalytics::SubmittedDesignEvents() {
    std::lock_guard lock(S().mutex);
    return S().submitted;
}

CallRecord& GameAnalytics::Record() { return S().record; }

void GameAnalytics::ResetForTests() {
    S().record.Clear();
    std::lock_guard lock(S().mutex);
    S().script = Script{};
    S().initialized = false;
    S().submission = true;
    S().submitted = 0;
}

}  // namespace sdk
