#pragma once
// A queue of actions handed to the main thread and run there in passes.
//
// One pass runs the one-shot actions in the order they were queued, then the persistent actions in
// the order they were added. An action queued while a pass runs waits for the next pass. An action
// that throws is logged and the rest of the pass still runs, so one faulty hand-off never drops
// unrelated work queued behind it.
//
// Threading: AddAction may be called from any thread (one-shot and persistent alike; the list is
// guarded by one mutex). Process and Reset run on the main thread. An idle queue costs one atomic
// read per pass and takes no lock.
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/runtime/value.h"

namespace Quorim {

template <class... Args>
class BasicActionsExecutor {
public:
    using Action = std::function<void(Args...)>;

    // rt::ArgumentNullException (naming "action") for an empty action; nothing is queued then.
    void AddAction(Action action, bool isPersistent) {
        if (!action) throw rt::ArgumentNullException("Value cannot be null. (Parameter 'action')");
        std::lock_guard lock(mutex_);
        (isPersistent ? persistentActionsQueue : actionsQueue).push_back(std::move(action));
        _isDirty.store(true, std::memory_order_release);
    }

    void Process(Args... args) {
        if (!_isDirty.load(std::memory_order_acquire)) return;
        actionsQueueCopy.clear();
        {
            std::lock_guard lock(mutex_);
            for (auto& a : actionsQueue) actionsQueueCopy.push_back(std::move(a));
            actionsQueueCopy.insert(actionsQueueCopy.end(), persistentActionsQueue.begin(), persistentActionsQueue.end());
            actionsQueue.clear();
            _isDirty.store(!persistentActionsQueue.empty(), std::memory_order_release);
        }
        processing_ = true;
        resetInPass_ = false;
        for (size_t i = 0; i < actionsQueueCopy.size() && !resetInPass_; ++i) {
            try {
                actionsQueueCopy[i](args...);
            } catch (...) {
                engine::Debug::LogException(std::current_exception());
            }
        }
        processing_ = false;
        actionsQueueCopy.clear();  // lets go of what the one-shot actions captured
    }

    // Also ends a pass under way: none of its remaining actions runs.
    void Reset() {
        std::lock_guard lock(mutex_);
        actionsQueue.clear();
        persistentActionsQueue.clear();
        if (processing_) {
            resetInPass_ = true;
        } else {
            actionsQueueCopy.clear();
        }
        _isDirty.store(false, std::memory_order_release);
    }

private:
    std::mutex mutex_;
    std::vector<Action> actionsQueue;
    std::vector<Action> persistentActionsQueue;
    std::vector<Action> actionsQueueCopy;  // main thread only; reused from pass to pass
    std::atomic<bool> _isDirty{false};
    bool processing_ = false;  // main thread only
    bool resetInPass_ = false;
};

using ActionsExecutor = BasicActionsExecutor<>;
using BoolActionsExecutor = BasicActionsExecutor<bool>;

}  // namespace Quorim
