/*
 * Sorts work into four queues, one per engine entry point: the Execute methods add to a queue from
 * any thread, and the matching entry point drains it on the main thread. Routines and RunTask have
 * no queue of their own but travel through the frame queue as ordinary one-shot actions.
 */
#include "services/main_thread/main_thread_executor.h"

namespace Quorim {

rt::Task<ServiceInitializationResponse::Ptr> MainThreadExecutor::AsyncInit() {
    return rt::FromResult(ServiceInitializationResponse::Success());
}

// Drops queued work only; routines already started keep running until StopAllRoutines.
void MainThreadExecutor::ResetService() {
    _updateActionsExecutor.Reset();
    _lateUpdateActionsExecutor.Reset();
    _fixedUpdateActionsExecutor.Reset();
    _focusActionsExecutor.Reset();
}

void MainThreadExecutor::ExecuteInFrame(std::function<void()> action) { _updateActionsExecutor.AddAction(std::move(action), false); }

void MainThreadExecutor::ExecuteInLateFrame(std::function<void()> action) {
    _lateUpdateActionsExecutor.AddAction(std::move(action), false);
}

void MainThreadExecutor::ExecuteInPhysicsStep(std::function<void()> action) {
    _fixedUpdateActionsExecutor.AddAction(std::move(action), false);
}

void MainThreadExecutor::ExecuteOnFocusChange(std::function<void(bool)> action) {
    _focusActionsExecutor.AddAction(std::move(action), false);
}

void MainThreadExecutor::ExecuteOnEachFocusChange(std::function<void(bool)> action) {
    _focusActionsExecutor.AddAction(std::move(action), true);
}

void MainThreadExecutor::ExecuteRoutine(engine::Routine routine) {
    // The queue holds copyable actions; the routine itself can only move.
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    // The action is queued as one-shot, so the routine is moved out of the holder a single time.
    ExecuteInFrame([this, held] { StartCoroutine(std::move(*held)); });
}

rt::Task<bool> MainThreadExecutor::RunTask(rt::Task<void> task) {
    rt::TaskCompletionSource<bool> source;
    // Forward is a coroutine and takes both arguments by value, so they live in its own frame and
    // outlast this action while the task is still pending.
    ExecuteInFrame([task, source] { Forward(task, source); });
    return source.GetTask();
}

rt::Task<void> MainThreadExecutor::Forward(rt::Task<void> task, rt::TaskCompletionSource<bool> source) {
    try {
        co_await task;
        source.TrySetResult(true);
    } catch (...) {
        // Catching everything here passes the task's error on to whoever awaits the returned task.
        source.TrySetCurrentException();
    }
}

void MainThreadExecutor::StopAllRoutines() { StopAllCoroutines(); }

void MainThreadExecutor::Update() { _updateActionsExecutor.Process(); }

void MainThreadExecutor::LateUpdate() { _lateUpdateActionsExecutor.Process(); }

void MainThreadExecutor::FixedUpdate() { _fixedUpdateActionsExecutor.Process(); }

void MainThreadExecutor::OnApplicationFocus(bool hasFocus) { _focusActionsExecutor.Process(hasFocus); }

}  // namespace Quorim
