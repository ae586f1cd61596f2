/*
 * Plays a consent platform from a script, with all state in one process-wide object. Initialize
 * and the two layer calls answer through Answer, inline or after the scripted delay, or hold their
 * callbacks for a later control call. CompleteStart and FailStart release a held start, and
 * Dismiss releases a held layer. Nothing here is locked, so calls and callbacks must stay on one
 * thread.
 */
#include "platform/sdk/usercentrics/usercentrics.h"

#include <utility>

#include "platform/runtime/task.h"

namespace sdk {
namespace {

struct State {
    Usercentrics::Script script;
    CallRecord record;
    UsercentricsOptions options;
    std::string settingsId;
    UsercentricsBannerSettings banner;
    Usercentrics::ReadyCallback heldReady;
    Usercentrics::ErrorCallback heldError;
    // A separate flag, because a start held with two empty callbacks is still pending.
    bool startHeld = false;
    // One slot for both layers: showing another in Late mode replaces the callback held before.
    Usercentrics::DismissCallback heldDismiss;
};

State& S() {
    static State state;
    return state;
}

// The parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once the caller returns during the delay.
rt::Task<void> After(int ms, std::function<void()> work) {
    co_await rt::Delay(ms);
    work();
}

// Runs the answer at once, or after the scripted delay.
void Answer(std::function<void()> work) {
    // The delay is read when the answer is queued, so a later script change does not move it.
    const int delay = S().script.answerDelayMs;
    if (delay <= 0) {
        work();
        return;
    }
    After(delay, std::move(work));
}

}  // namespace

const char* UserInteractionName(UsercentricsUserInteraction value) {
    switch (value) {
        case UsercentricsUserInteraction::AcceptAll: return "AcceptAll";
        case UsercentricsUserInteraction::DenyAll: return "DenyAll";
        case UsercentricsUserInteraction::Granular: return "Granular";
        case UsercentricsUserInteraction::NoInteraction: return "NoInteraction";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "NoInteraction";
}

void Usercentrics::SetSettingsId(const std::string& settingsId) {
    S().record.Add("SetSettingsId", {settingsId});
    S().settingsId = settingsId;
}

void Usercentrics::SetOptions(const UsercentricsOptions& options) {
    S().record.Add("SetOptions", {std::to_string(options.timeoutMillis), ArgText(options.debugMode),
                                  ArgText(options.consentMediation), ArgText(options.androidDisableSystemBackButton),
                                  options.androidStatusBarColor,
                                  std::to_string(static_cast<int>(options.networkMode))});
    S().options = options;
}

UsercentricsOptions Usercentrics::Options() {
    // Version and language are written into a copy at each read, so they follow the current script
    // and override whatever SetOptions was given.
    UsercentricsOptions options = S().options;
    options.version = S().script.version;
    options.defaultLanguage = S().script.defaultLanguage;
    return options;
}

void Usercentrics::Initialize(ReadyCallback onReady, ErrorCallback onError) {
    auto& s = S();
    s.record.Add("Initialize");
    switch (s.script.start) {
        case StartMode::AtOnce: {
            // The status is fixed at the time of the call, so a script changed during the delay
            // does not alter it.
            const UsercentricsReadyStatus status{s.script.shouldCollectConsent};
            Answer([onReady = std::move(onReady), status] {
                if (onReady) onReady(status);
            });
            return;
        }
        // Nothing is thrown here: the error text goes to the error callback.
        case StartMode::Throws: {
            const std::string error = s.script.startError;
            Answer([onError = std::move(onError), error] {
                if (onError) onError(error);
            });
            return;
        }
        case StartMode::Late:
            s.heldReady = std::move(onReady);
            s.heldError = std::move(onError);
            s.startHeld = true;
            return;
        case StartMode::Never:
            return;
    }
}

void Usercentrics::CompleteStart() {
    auto& s = S();
    if (!s.startHeld) return;
    // The held state is cleared before the callback runs, so a callback that calls Initialize
    // again can hold a new start without losing it.
    s.startHeld = false;
    auto ready = std::move(s.heldReady);
    // Dropping the other callback ensures that a held start gets one answer, ready or error.
    s.heldError = nullptr;
    // Unlike an immediate start, this reads the script at completion, and the answer delay does
    // not apply.
    if (ready) ready(UsercentricsReadyStatus{s.script.shouldCollectConsent});
}

void Usercentrics::FailStart(const std::string& error) {
    auto& s = S();
    if (!s.startHeld) return;
    s.startHeld = false;
    auto fail = std::move(s.heldError);
    s.heldReady = nullptr;
    if (fail) fail(error);
}

namespace {

void ShowLayer(Usercentrics::DismissCallback onDismiss) {
    auto& s = S();
    switch (s.script.layers) {
        case Usercentrics::LayerMode::AtOnce: {
            // The answer is copied now, while a layer held for Dismiss gets the script's answer at
            // the time of dismissal.
            const UsercentricsConsentUserResponse answer = s.script.answer;
            Answer([onDismiss = std::move(onDismiss), answer] {
                if (onDismiss) onDismiss(answer);
            });
            return;
        }
        case Usercentrics::LayerMode::Late: s.heldDismiss = std::move(onDismiss); return;
        case Usercentrics::LayerMode::Never: return;
    }
}

}  // namespace

void Usercentrics::ShowFirstLayer(const UsercentricsBannerSettings& settings, DismissCallback onDismiss) {
    S().record.Add("ShowFirstLayer");
    // Kept for LastBannerSettings; the second layer leaves it unchanged.
    S().banner = settings;
    ShowLayer(std::move(onDismiss));
}

void Usercentrics::ShowSecondLayer(DismissCallback onDismiss) {
    S().record.Add("ShowSecondLayer");
    ShowLayer(std::move(onDismiss));
}

void Usercentrics::Dismiss() {
    auto dismiss = std::move(S().heldDismiss);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly;
    // HasPendingLayer relies on that. Doing it before the callback also lets the callback show and
    // hold another layer.
    S().heldDismiss = nullptr;
    if (dismiss) dismiss(S().script.answer);
}

void Usercentrics::GetTCFData(std::function<void(const UsercentricsTCFData&)> callback) {
    S().record.Add("GetTCFData");
    const UsercentricsTCFData data{S().script.tcString};
    // Answers inside the call, whatever the scripted delay.
    if (callback) callback(data);
}

void Usercentrics::SetScript(const Script& script) { S().script = script; }
Usercentrics::Script Usercentrics::CurrentScript() { return S().script; }
bool Usercentrics::HasPendingStart() { return S().startHeld; }
// A layer held with an empty callback does not count as pending.
bool Usercentrics::HasPendingLayer() { return static_cast<bool>(S().heldDismiss); }
UsercentricsBannerSettings Usercentrics::LastBannerSettings() { return S().banner; }
CallRecord& Usercentrics::Record() { return S().record; }

// Held callbacks are dropped without being called.
void Usercentrics::ResetForTests() {
    auto& s = S();
    s.record.Clear();
    s.script = Script{};
    s.options = UsercentricsOptions{};
    s.settingsId.clear();
    s.banner = UsercentricsBannerSettings{};
    s.heldReady = nullptr;
    s.heldError = nullptr;
    s.startHeld = false;
    s.heldDismiss = nullptr;
}

}  // namespace sdk
