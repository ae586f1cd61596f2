/*
 * Plays a scripted SDK start: Init records the call, then throws, does nothing, queues its handler
 * or runs it at once. A queued handler waits in the shared state until CompleteInit, which marks
 * the SDK initialised and runs the whole queue. Handlers run with the mutex released.
 */
#include "platform/sdk/facebook/facebook.h"

#include <mutex>
#include <vector>

namespace sdk {
namespace {

struct State {
    std::mutex mutex;
    CallRecord record;
    FB::Script script;
    bool initialized = false;
    std::vector<std::function<void()>> pending;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool FB::IsInitialized() {
    S().record.Add("IsInitialized");
    std::lock_guard lock(S().mutex);
    // With alreadyInitialized set in the script this is true without any Init call, and setting a
    // script without it takes that away again.
    return S().initialized || S().script.alreadyInitialized;
}

void FB::Init(std::function<void()> onInitComplete, std::function<void(bool)>, const std::string&) {
    S().record.Add("Init");
    Script script;
    {
        std::lock_guard lock(S().mutex);
        script = S().script;
    }
    switch (script.start) {
        case StartMode::Throws:
            if (script.throwKind == ThrowKind::Argument) throw FacebookArgumentException(script.throwMessage);
            if (script.throwKind == ThrowKind::NotSupported) throw FacebookNotSupportedException(script.throwMessage);
            throw std::runtime_error(script.throwMessage);
        case StartMode::Never: return;
        // IsInitialized does not change here; that waits for CompleteInit. Repeated Init calls
        // queue one handler each, and an empty one is queued too and skipped later.
        case StartMode::Late: {
            std::lock_guard lock(S().mutex);
            S().pending.push_back(std::move(onInitComplete));
            return;
        }
        case StartMode::AtOnce: break;
    }
    {
        std::lock_guard lock(S().mutex);
        S().initialized = true;
    }
    // The flag is set and the lock released first, so a handler that asks IsInitialized gets true
    // instead of deadlocking on the non-recursive mutex.
    if (onInitComplete) onInitComplete();
}

void FB::Mobile::SetAdvertiserIDCollectionEnabled(bool enabled) {
    S().record.Add("SetAdvertiserIDCollectionEnabled", {ArgText(enabled)});
}

void FB::Mobile::SetAutoLogAppEventsEnabled(bool enabled) {
    S().record.Add("SetAutoLogAppEventsEnabled", {ArgText(enabled)});
}

void FB::SetScript(const Script& script) {
    std::lock_guard lock(S().mutex);
    S().script = script;
}

void FB::CompleteInit() {
    std::vector<std::function<void()>> pending;
    {
        std::lock_guard lock(S().mutex);
        // Swapping empties the queue, so a second CompleteInit does not run the same handlers
        // again, and a handler may call Init without disturbing the loop.
        pending.swap(S().pending);
        S().initialized = true;
    }
    for (auto& handler : pending)
        if (handler) handler();
}

CallRecord& FB::Record() { return S().record; }

void FB::ResetForTests() {
    S().record.Clear();
    std::lock_guard lock(S().mutex);
    S().script = Script{};
    S().initialized = false;
    S().pending.clear();
}

}  // namespace sdk
