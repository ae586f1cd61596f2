/*
 * Plays the dependency check and the analytics calls over two independent states, each with its
 * own mutex and record, so resetting one leaves the other alone. A check returns a finished,
 * faulted or pending task according to the script; pending ones of a late start wait in a list
 * until CompleteCheck finishes them. Analytics calls are recorded, and logged events also go into
 * a bounded window with their parameters.
 */
#include "platform/sdk/firebase/firebase.h"

#include <mutex>
#include <stdexcept>

namespace sdk {
namespace {

struct AppState {
    std::mutex mutex;
    FirebaseApp::Script script;
    CallRecord record;
    std::vector<rt::TaskCompletionSource<DependencyStatus>> pending;
};

AppState& App() {
    static AppState state;
    return state;
}

struct AnalyticsState {
    std::mutex mutex;
    CallRecord record;
    RecentWindow<FirebaseAnalytics::LoggedEvent> events;
};

AnalyticsState& An() {
    static AnalyticsState state;
    return state;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "UnavailableOther";
}

rt::Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    auto& s = App();
    s.record.Add("CheckAndFixDependenciesAsync");
    std::lock_guard lock(s.mutex);
    switch (s.script.start) {
        case StartMode::AtOnce: return rt::Task<DependencyStatus>::FromResult(s.script.status);
        case StartMode::Throws:
            // The error travels inside the task, so the call itself returns normally and the
            // caller meets the failure when it examines the task.
            return rt::Task<DependencyStatus>::FromException(
                std::make_exception_ptr(std::runtime_error("Firebase: the dependency check failed")));
        case StartMode::Late:
        case StartMode::Never: break;
    }
    rt::TaskCompletionSource<DependencyStatus> source;
    // The stored copy is how CompleteCheck reaches this task. With Never no copy is kept, so
    // CompleteCheck cannot finish it.
    if (s.script.start == StartMode::Late) s.pending.push_back(source);
    return source.GetTask();
}

void FirebaseApp::SetScript(const Script& script) {
    std::lock_guard lock(App().mutex);
    App().script = script;
}

void FirebaseApp::CompleteCheck() {
    std::vector<rt::TaskCompletionSource<DependencyStatus>> pending;
    DependencyStatus status;
    {
        std::lock_guard lock(App().mutex);
        pending.swap(App().pending);
        // The status is read now, not when the check began: a late check started under Available
        // and completed after the script changed to UnavailableMissing yields UnavailableMissing.
        status = App().script.status;
    }
    // Done outside the lock, so code that runs on completion may start another check or set a
    // script without deadlocking.
    for (auto& p : pending) p.TrySetResult(status);
}

CallRecord& FirebaseApp::Record() { return App().record; }

void FirebaseApp::ResetForTests() {
    App().record.Clear();
    std::lock_guard lock(App().mutex);
    App().script = Script{};
    // Drops late checks without completing them; a later CompleteCheck no longer reaches their
    // tasks.
    App().pending.clear();
}

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    An().record.Add("SetAnalyticsCollectionEnabled", {ArgText(enabled)});
}

void FirebaseAnalytics::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
    std::vector<std::string> args;
    // The map iterates by ascending type number, so the text order is stable: AnalyticsStorage
    // denied and AdStorage granted give "0=Granted", "1=Denied". Types missing from the map are
    // left out.
    for (const auto& [type, status] : consent)
        args.push_back(std::to_string(static_cast<int>(type)) + "=" + (status == ConsentStatus::Granted ? "Granted" : "Denied"));
    An().record.Add("SetConsent", std::move(args));
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // The record gets the name only; the parameters are found through LoggedEvents.
    An().record.Add("LogEvent", {name});
    std::lock_guard lock(An().mutex);
    An().events.Add({name, parameters});
}

std::vector<FirebaseAnalytics::LoggedEvent> FirebaseAnalytics::LoggedEvents() {
    std::lock_guard lock(An().mutex);
    return An().events.Items();
}

CallRecord& FirebaseAnalytics::Record() { return An().record; }

void FirebaseAnalytics::ResetForTests() {
    An().record.Clear();
    std::lock_guard lock(An().mutex);
    An().events.Clear();
}

}  // namespace sdk
