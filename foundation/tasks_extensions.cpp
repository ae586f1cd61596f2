/*
 * Reports the errors of background tasks and turns conditions into tasks that can be awaited. A
 * faulted task's error is wrapped in an aggregate and goes to the engine log, either as an
 * exception or as text whose source locations have become links. The waits share one polling
 * coroutine, and a second coroutine races it against a delay when a time limit is given. No state
 * is kept between calls.
 */
#include "foundation/tasks_extensions.h"

#include <sstream>
#include <vector>

#include "platform/engine/debug_log.h"

namespace Quorim {
namespace {

const char* const kUnknown = "Unknown background exception";

// The task's error wrapped the way a task reports it; null when there is none.
std::exception_ptr AggregateOf(const rt::Task<void>& task) {
    std::exception_ptr inner = task ? task.Exception() : nullptr;
    if (!inner) return nullptr;
    // An exception_ptr can't be inspected directly, so the error is rethrown and caught to read
    // its message. The aggregate carries that text only, the type of the original error is not
    // kept.
    try {
        std::rethrow_exception(inner);
    } catch (const std::exception& e) {
        return std::make_exception_ptr(rt::AggregateException(e.what()));
    } catch (...) {
        // A thrown value outside the std::exception family has no message to take over.
        return std::make_exception_ptr(rt::AggregateException("unknown error"));
    }
}

// Gives at least one part: text without the separator comes back whole, and a separator at the
// very end adds an empty last part. The separator must not be empty, or `start` would never
// advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(ws);
    // Blank text has to leave here, because substr throws when its start is npos.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The search resumes behind the inserted text. LinkLine depends on this: its replacement normally
// contains the location being replaced, and searching from the same place would find it again
// without end. `from` must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Rewrites a line only if " in " occurs in it exactly once. For "at Run () in Foo.cs:12" the
// location is "Foo.cs:12", which splits into the file "Foo.cs" and the line "12"; the text before
// the location stays as it was.
std::string LinkLine(const std::string& line) {
    auto pieces = Split(line, " in ");
    if (pieces.size() != 2) return line;
    const std::string& location = pieces[1];
    auto fileAndLine = Split(location, ":");
    // A location without a line number has nothing to link to; it stays as it is.
    if (fileAndLine.size() < 2) return line;
    std::string link = "=> <a href=\"" + Trim(fileAndLine[0]) + "\" line=\"" + Trim(fileAndLine[1]) + "\">" +
                       Trim(location) + "</a> <=";
    std::string out = line;
    ReplaceAll(out, location, link);
    return out;
}

// The parameters are taken by value because the coroutine goes on using them after the caller has
// returned. `expected` is the condition's result that ends the poll.
rt::Task<RESPONSE_TYPE> Poll(std::function<bool()> condition, bool expected, int frequencyMs,
                             rt::CancellationToken token) {
    for (;;) {
        // The condition is tested before the token, so one that already holds gives SUCCEED even
        // when the token is cancelled.
        if (condition() == expected) co_return RESPONSE_TYPE::SUCCEED;
        if (token.IsCancellationRequested()) co_return RESPONSE_TYPE::CANCELLED;
        rt::Task<void> wait = rt::Delay(frequencyMs, token);
        // Must be read before the co_await, since afterwards the wait has ended in every case and
        // the two situations could not be told apart.
        const bool ended = wait.IsCompleted();
        co_await wait;
        // The step after the wait is a turn of its own: a wait that ended at once (frequency 0)
        // still gives the caller's executor back, one check per turn instead of a busy loop.
        if (ended) co_await rt::Yield();
        // That step observes the token too: a cancellation that came in meanwhile ends the poll
        // cancelled.
        if (token.IsCancellationRequested()) throw rt::TaskCanceledException();
    }
}

rt::Task<RESPONSE_TYPE> WaitWithTimeout(rt::Task<RESPONSE_TYPE> poll, int timeoutMs, std::string timeoutMessage) {
    // -1 means no limit: the poll is awaited directly, no delay is started and the message goes
    // unused.
    if (timeoutMs == -1) co_return co_await poll;
    co_return co_await TasksExtensions::TimeoutCheck(poll, timeoutMs, std::move(timeoutMessage));
}

}  // namespace

void TasksExtensions::HandleBackgroundException(const rt::Task<void>& task, ErrorAction onError) {
    if (!task) return;
    if (!onError) onError = [](const rt::Task<void>& t) { LogTaskException(t); };
    // The lambda holds its own copy of `onError`, as the task may fail long after this call has
    // returned.
    rt::ContinueOnFaulted(task, [onError](const rt::Task<void>& t) { onError(t); });
}

void TasksExtensions::LogTaskException(const rt::Task<void>& task) {
    auto aggregate = AggregateOf(task);
    engine::Debug::LogException(aggregate ? aggregate : std::make_exception_ptr(std::runtime_error(kUnknown)));
}

void TasksExtensions::LogTaskExceptionAsError(const rt::Task<void>& task) {
    auto aggregate = AggregateOf(task);
    engine::Debug::LogError(aggregate ? GetParsedExceptionWithLinks(aggregate) : std::string(kUnknown));
}

std::string TasksExtensions::GetParsedExceptionWithLinks(const std::exception_ptr& exception) {
    return GetParsedExceptionWithLinks(engine::ExceptionText(exception));
}

// The newline is put before each line except the first, so the result has as many lines as the
// input and a trailing newline survives.
std::string TasksExtensions::GetParsedExceptionWithLinks(const std::string& exceptionText) {
    auto lines = Split(exceptionText, "\n");
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += LinkLine(lines[i]);
    }
    return out;
}

rt::Task<RESPONSE_TYPE> TasksExtensions::WaitUntil(std::function<bool()> condition, int frequencyMs, int timeoutMs,
                                                   std::string timeoutMessage, rt::CancellationToken token) {
    return WaitWithTimeout(WaitUntilConditionIsTrue(std::move(condition), frequencyMs, token), timeoutMs,
                           std::move(timeoutMessage));
}

rt::Task<RESPONSE_TYPE> TasksExtensions::WaitWhile(std::function<bool()> condition, int frequencyMs, int timeoutMs,
                                                   std::string timeoutMessage, rt::CancellationToken token) {
    return WaitWithTimeout(WaitWhileConditionIsTrue(std::move(condition), frequencyMs, token), timeoutMs,
                           std::move(timeoutMessage));
}

rt::Task<RESPONSE_TYPE> TasksExtensions::WaitUntilConditionIsTrue(std::function<bool()> condition, int frequencyMs,
                                                                  rt::CancellationToken token) {
    // Both waits are the same loop and differ only in the awaited result: true here, false in
    // WaitWhileConditionIsTrue.
    return Poll(std::move(condition), true, frequencyMs, std::move(token));
}

rt::Task<RESPONSE_TYPE> TasksExtensions::WaitWhileConditionIsTrue(std::function<bool()> condition, int frequencyMs,
                                                                  rt::CancellationToken token) {
    return Poll(std::move(condition), false, frequencyMs, std::move(token));
}

rt::Task<RESPONSE_TYPE> TasksExtensions::TimeoutCheck(rt::Task<RESPONSE_TYPE> runningTask, int timeoutMs,
                                                      std::string timeoutMessage) {
    // The delay gets no token, so it is not cancelled when the running task wins.
    rt::Task<void> delay = rt::Delay(timeoutMs);
    rt::Task<void> first = co_await rt::WhenAny(runningTask, delay);
    // WhenAny only tells which task ended first. The running task is awaited again to obtain its
    // value, or to pass its error or cancellation on to the caller.
    if (first == runningTask) co_return co_await runningTask;
    if (!timeoutMessage.empty()) engine::Debug::Log(timeoutMessage);
    co_return RESPONSE_TYPE::TIMED_OUT;
}

}  // namespace Quorim
