/*
 * Plays the attribution SDK in memory: SDK calls are noted in a record, and answers come from a
 * script that can be replaced. One static state holds the script, the last config, the global
 * parameters and the enabled flag behind a mutex. InitSdk stores the config and, if the scripted
 * start allows, raises the flag; EnableNow can raise it later. Queries call back on the caller's
 * thread before they return, with the lock already released.
 */
#include "platform/sdk/adjust/adjust.h"

#include <mutex>
#include <stdexcept>

namespace sdk {
namespace {

struct State {
    std::mutex mutex;
    Adjust::Script script;
    CallRecord record;
    std::map<std::string, std::string> globals;
    AdjustConfig config;
    bool initCalled = false;
    bool enabled = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Adjust::InitSdk(const AdjustConfig& config) {
    auto& s = S();
    s.record.Add("InitSdk", {config.AppToken, std::to_string(static_cast<int>(config.Environment)),
                             std::to_string(static_cast<int>(config.LogLevel))});
    // The call is recorded before the start mode is checked, so a scripted throw still leaves its
    // entry, while config and initCalled keep their earlier values.
    std::lock_guard lock(s.mutex);
    if (s.script.start == StartMode::Throws) throw std::runtime_error("Adjust: the SDK could not start");
    s.config = config;
    s.initCalled = true;
    // With Late or Never the flag is not raised here; EnableNow can still raise it because
    // initCalled is already set.
    if (s.script.start == StartMode::AtOnce) s.enabled = true;
}

void Adjust::AddGlobalCallbackParameter(const std::string& key, const std::string& value) {
    auto& s = S();
    s.record.Add("AddGlobalCallbackParameter", {key, value});
    std::lock_guard lock(s.mutex);
    s.globals[key] = value;
}

void Adjust::RemoveGlobalCallbackParameter(const std::string& key) {
    auto& s = S();
    s.record.Add("RemoveGlobalCallbackParameter", {key});
    std::lock_guard lock(s.mutex);
    s.globals.erase(key);
}

void Adjust::IsEnabled(const std::function<void(bool)>& callback) {
    auto& s = S();
    s.record.Add("IsEnabled");
    bool enabled = false;
    {
        std::lock_guard lock(s.mutex);
        enabled = s.enabled;
    }
    if (callback) callback(enabled);
}

void Adjust::GetAdid(const std::function<void(const std::string&)>& callback) {
    auto& s = S();
    s.record.Add("GetAdid");
    std::string adid;
    {
        std::lock_guard lock(s.mutex);
        // Until the flag is up the callback still runs, but with an empty text.
        adid = s.enabled ? s.script.adid : std::string();
    }
    if (callback) callback(adid);
}

void Adjust::GetGoogleAdId(const std::function<void(const std::string&)>& callback) {
    auto& s = S();
    s.record.Add("GetGoogleAdId");
    std::string id;
    bool answer = false;
    {
        std::lock_guard lock(s.mutex);
        // Unlike the adid, this id does not depend on the enabled flag.
        id = s.script.googleAdId;
        answer = s.script.answerGoogleAdId;
    }
    if (answer && callback) callback(id);
}

void Adjust::TrackAdRevenue(const AdjustAdRevenue& r) {
    S().record.Add("TrackAdRevenue", {r.Source, ArgText(r.Revenue), r.Currency, r.AdRevenueNetwork, r.AdRevenueUnit,
                                      r.AdRevenuePlacement});
}

void Adjust::TrackEvent(const AdjustEvent& e) { S().record.Add("TrackEvent", {e.EventToken}); }

void Adjust::SetScript(const Script& script) {
    std::lock_guard lock(S().mutex);
    S().script = script;
}

void Adjust::EnableNow() {
    std::lock_guard lock(S().mutex);
    // Called before InitSdk, this enables nothing yet; the start mode set below makes the later
    // InitSdk enable at once.
    if (S().initCalled) S().enabled = true;
    S().script.start = StartMode::AtOnce;
}

void Adjust::DeliverDeferredDeeplink(const std::string& link) {
    std::function<void(const std::string&)> delegate;
    {
        std::lock_guard lock(S().mutex);
        // Copied under the lock and called after it, so a delegate may call Adjust again; the
        // mutex is not recursive. It is empty before InitSdk has stored a config.
        delegate = S().config.DeferredDeeplinkDelegate;
    }
    if (delegate) delegate(link);
}

CallRecord& Adjust::Record() { return S().record; }

std::map<std::string, std::string> Adjust::GlobalCallbackParameters() {
    std::lock_guard lock(S().mutex);
    return S().globals;
}

AdjustConfig Adjust::LastConfig() {
    std::lock_guard lock(S().mutex);
    return S().config;
}

bool Adjust::Started() {
    std::lock_guard lock(S().mutex);
    return S().enabled;
}

void Adjust::ResetForTests() {
    auto& s = S();
    s.record.Clear();
    std::lock_guard lock(s.mutex);
    s.script = Script{};
    s.globals.clear();
    s.config = AdjustConfig{};
    s.initCalled = false;
    s.enabled = false;
}

}  // namespace sdk
