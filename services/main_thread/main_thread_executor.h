#pragma once
// MainThreadExecutor: hands work to the main thread. Any thread may queue an action; it runs at
// the next frame, at the late phase of the next frame, at the next physics step or at the next
// application focus change. It also starts routines on its own object and brings the end of a
// task back to the main thread (RunTask).
//
// An engine component and a service at once: the services initializer creates it on its own
// child object, and other services reach it through the registry.
//
// Threading: every operation that queues work may be called from any thread (see
// actions_executor.h); StopAllRoutines and the engine entry points run on the main thread, and so
// does everything queued.
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/runtime/task.h"
#include "services/core/i_service.h"
#include "services/main_thread/actions_executor.h"

namespace Quorim {

struct Main_thread_executorVersion {
    static constexpr const char* Version = "3.1.1";
};

class MainThreadExecutor : public engine::Behaviour, public IService {
public:
    // Succeeds at once: the queues exist from construction on.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Empties every queue, persistent focus handlers included; nothing registers them again.
    void ResetService() override;

    // Each throws rt::ArgumentNullException naming "action" for an empty action. Any thread.
    void ExecuteInFrame(std::function<void()> action);
    void ExecuteInLateFrame(std::function<void()> action);
    void ExecuteInPhysicsStep(std::function<void()> action);
    // Once, at the next focus change, with the new focus flag (true when focus is gained).
    void ExecuteOnFocusChange(std::function<void(bool)> action);
    // At every focus change, after the one-shot focus handlers. Any thread.
    void ExecuteOnEachFocusChange(std::function<void(bool)> action);

    // Starts the routine on this component in the next frame pass. Any thread.
    void ExecuteRoutine(engine::Routine routine);

    // A task that completes, in a frame pass on the main thread, once `task` has completed: with
    // true for the plain form, with the task's result for the typed one. A faulted or cancelled
    // `task` faults or cancels the returned task with the same error, so awaiters never hang.
    // Never completes synchronously, even for a task that is already done. Any thread.
    rt::Task<bool> RunTask(rt::Task<void> task);
    template <class T>
    rt::Task<T> RunTask(rt::Task<T> task) {
        rt::TaskCompletionSource<T> source;
        ExecuteInFrame([task, source] { Forward(task, source); });
        return source.GetTask();
    }

    // Stops every routine running on this component (ExecuteRoutine's and the action sequences').
    // Main thread only.
    void StopAllRoutines();

    // Engine entry points.
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    template <class T>
    static rt::Task<void> Forward(rt::Task<T> task, rt::TaskCompletionSource<T> source) {
        try {
            source.TrySetResult(co_await task);
        } catch (...) {
            source.TrySetCurrentException();
        }
    }
    static rt::Task<void> Forward(rt::Task<void> task, rt::TaskCompletionSource<bool> source);

    ActionsExecutor _updateActionsExecutor;
    ActionsExecutor _lateUpdateActionsExecutor;
    ActionsExecutor _fixedUpdateActionsExecutor;
    BoolActionsExecutor _focusActionsExecutor;
};

}  // namespace Quorim
