/*
 * Keeps one process-wide record of grants, refusals, scripted answers and waiting requests,
 * guarded by a single mutex. A request is settled from that record when it can be and its handler
 * call is posted to the main queue; otherwise it waits in a list from which Answer() later takes
 * it and calls the handler directly. Both paths release the lock before a handler can run, so a
 * handler may call back into Permission without deadlocking.
 */
#include "platform/engine/permission.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/runtime/main_thread_queue.h"

namespace engine {
namespace {

struct Pending {
    std::string permission;
    std::shared_ptr<PermissionCallbacks> callbacks;
};

struct PermissionState {
    std::mutex mutex;
    std::set<std::string> granted;
    std::set<std::string> dontAskAgain;
    std::map<std::string, PermissionAnswer> scripted;
    std::vector<std::string> requests;
    std::vector<Pending> pending;
};

PermissionState& State() {
    static PermissionState s;
    return s;
}

// Records what the answer means for later requests. Called with the lock held.
void Remember(PermissionState& s, const std::string& permission, PermissionAnswer answer) {
    if (answer == PermissionAnswer::Granted) {
        s.granted.insert(permission);
        s.dontAskAgain.erase(permission);
    } else {
        // A plain denial withdraws the grant but leaves an existing don't-ask-again mark in place;
        // only a Granted answer lifts it.
        s.granted.erase(permission);
        if (answer == PermissionAnswer::DeniedAndDontAskAgain) s.dontAskAgain.insert(permission);
    }
}

void Deliver(const std::string& permission, const std::shared_ptr<PermissionCallbacks>& cb, PermissionAnswer answer) {
    if (!cb) return;
    // Copy the handler first: it may clear the callbacks while it runs.
    std::function<void(const std::string&)> handler;
    switch (answer) {
        case PermissionAnswer::Granted: handler = cb->PermissionGranted; break;
        case PermissionAnswer::Denied: handler = cb->PermissionDenied; break;
        case PermissionAnswer::DeniedAndDontAskAgain: handler = cb->PermissionDeniedAndDontAskAgain; break;
    }
    if (handler) handler(permission);
}

}  // namespace

bool Permission::HasUserAuthorizedPermission(const std::string& permission) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.granted.count(permission) > 0;
}

void Permission::RequestUserPermission(const std::string& permission, std::shared_ptr<PermissionCallbacks> callbacks) {
    auto& s = State();
    std::optional<PermissionAnswer> answer;
    {
        std::lock_guard lock(s.mutex);
        s.requests.push_back(permission);
        // The order of these tests decides the answer: a grant wins over a don't-ask-again mark,
        // and a scripted answer counts only when the permission is in neither set.
        if (s.granted.count(permission)) {
            answer = PermissionAnswer::Granted;
        } else if (s.dontAskAgain.count(permission)) {
            answer = PermissionAnswer::DeniedAndDontAskAgain;
        } else if (auto it = s.scripted.find(permission); it != s.scripted.end()) {
            answer = it->second;
            Remember(s, permission, *answer);
        } else {
            // The callbacks are moved away here, so this branch has to return before the Post()
            // below, which also needs an answer to be set.
            s.pending.push_back(Pending{permission, std::move(callbacks)});
            return;
        }
    }
    // The task owns a copy of the name and a share of the callbacks, so they live until delivery
    // even if the requester lets go of its own pointer.
    rt::MainQueue().Post([permission, callbacks, a = *answer] { Deliver(permission, callbacks, a); });
}

// Changes the granted set alone: waiting requests stay unanswered, and a don't-ask-again mark
// shows again once the grant is taken back.
void Permission::SetAuthorized(const std::string& permission, bool granted) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (granted) s.granted.insert(permission);
    else s.granted.erase(permission);
}

void Permission::ScriptAnswer(const std::string& permission, std::optional<PermissionAnswer> answer) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (answer) s.scripted[permission] = *answer;
    else s.scripted.erase(permission);
}

int Permission::Answer(const std::string& permission, PermissionAnswer answer) {
    auto& s = State();
    std::vector<Pending> answered;
    {
        std::lock_guard lock(s.mutex);
        for (auto it = s.pending.begin(); it != s.pending.end();) {
            if (it->permission == permission) {
                // Requests leave the shared list under the lock, so a handler that calls Answer()
                // again cannot have the same request answered twice.
                answered.push_back(std::move(*it));
                it = s.pending.erase(it);
            } else {
                ++it;
            }
        }
        // With nothing waiting the answer is not remembered, and the call returns 0 without
        // changing the state.
        if (!answered.empty()) Remember(s, permission, answer);
    }
    for (const auto& p : answered) Deliver(p.permission, p.callbacks, answer);
    return static_cast<int>(answered.size());
}

std::vector<std::string> Permission::Requests() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.requests;
}

std::vector<std::string> Permission::PendingRequests() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    for (const auto& p : s.pending) out.push_back(p.permission);
    return out;
}

void Permission::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.granted.clear();
    s.dontAskAgain.clear();
    s.scripted.clear();
    s.requests.clear();
    // Waiting requests are dropped without calling their handlers; answers already posted to the
    // queue still arrive.
    s.pending.clear();
}

}  // namespace engine
