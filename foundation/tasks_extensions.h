#pragma once
// Helpers around tasks used everywhere: the program-wide error path for tasks that are started and
// not awaited, polling waits for a condition, and a time-out wrapper. Stateless.
//
// Threading: the polling waits run on the caller's executor (the main thread in the program): the
// condition is always evaluated there. The background-exception action runs on a pool thread and
// should only log.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/runtime/task.h"

namespace Quorim {

// The result of every polling wait.
enum class RESPONSE_TYPE : int32_t { TIMED_OUT = 0, CANCELLED = 1, SUCCEED = 2 };

class TasksExtensions {
public:
    using ErrorAction = std::function<void(const rt::Task<void>&)>;

    // Watches a task nobody awaits: when it ends faulted, `onError` (LogTaskException by default)
    // runs on a pool thread; success and cancellation do nothing. Returns at once. An empty task is
    // ignored.
    static void HandleBackgroundException(const rt::Task<void>& task, ErrorAction onError = nullptr);
    template <class T>
        requires(!std::is_void_v<T>)
    static void HandleBackgroundException(const rt::Task<T>& task,
                                          std::type_identity_t<std::function<void(const rt::Task<T>&)>> onError = nullptr) {
        if (!task) return;
        if (!onError) onError = [](const rt::Task<T>& t) { LogTaskException(t); };
        rt::ContinueOnFaulted(task, [onError](const rt::Task<T>& t) { onError(t); });
    }

    // Writes the task's error (as an AggregateException around it) to the engine's exception log;
    // "Unknown background exception" for an empty task or one without an error. Never throws.
    static void LogTaskException(const rt::Task<void>& task);
    // Writes GetParsedExceptionWithLinks of the task's error to the engine's error log, or
    // "Unknown background exception".
    static void LogTaskExceptionAsError(const rt::Task<void>& task);

    // The exception's full text with every "... in file:line" location turned into a source link.
    static std::string GetParsedExceptionWithLinks(const std::exception_ptr& exception);
    static std::string GetParsedExceptionWithLinks(const std::string& exceptionText);

    // Polls `condition` every `frequencyMs` until it holds (SUCCEED). A token found cancelled before
    // a check gives CANCELLED; a cancellation during a wait ends the task cancelled. With
    // `timeoutMs` other than -1 the poll goes through TimeoutCheck.
    static rt::Task<RESPONSE_TYPE> WaitUntil(std::function<bool()> condition, int frequencyMs, int timeoutMs,
                                             std::string timeoutMessage = "", rt::CancellationToken token = {});
    static rt::Task<RESPONSE_TYPE> WaitWhile(std::function<bool()> condition, int frequencyMs, int timeoutMs,
                                             std::string timeoutMessage = "", rt::CancellationToken token = {});
    static rt::Task<RESPONSE_TYPE> WaitUntilConditionIsTrue(std::function<bool()> condition, int frequencyMs,
                                                            rt::CancellationToken token = {});
    static rt::Task<RESPONSE_TYPE> WaitWhileConditionIsTrue(std::function<bool()> condition, int frequencyMs,
                                                            rt::CancellationToken token = {});

    // The running task's outcome if it ends within `timeoutMs` (it wins a tie); otherwise logs the
    // message (when not empty) and gives TIMED_OUT. The running task is not stopped.
    static rt::Task<RESPONSE_TYPE> TimeoutCheck(rt::Task<RESPONSE_TYPE> runningTask, int timeoutMs,
                                                std::string timeoutMessage);
};

}  // namespace Quorim
