/*
 * Holds a current-executor pointer for each thread and one process-wide handler for exceptions
 * that nobody caught. The pointer is borrowed, so an executor must outlive its time as current.
 * Reports go to the handler if one is set, otherwise to stderr.
 */
#include "platform/runtime/executor.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/runtime/main_thread_queue.h"

namespace rt {
namespace {

thread_local Executor* t_current = nullptr;

struct HandlerSlot {
    std::mutex mutex;
    std::shared_ptr<UnhandledExceptionHandler> handler;
};

HandlerSlot& Handler() {
    static HandlerSlot* slot = new HandlerSlot();  // never destroyed: reports may come during exit
    return *slot;
}

}  // namespace

Executor* CurrentExecutor() {
    // A thread bound earlier as the main thread stops being one when another thread binds.
    if (t_current == &MainQueue() && !MainQueue().IsMainThread()) return nullptr;
    return t_current;
}

// Returns the previous executor so that the caller can put it back afterwards.
Executor* SetCurrentExecutor(Executor* executor) { return std::exchange(t_current, executor); }

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) {
    auto& slot = Handler();
    std::lock_guard lock(slot.mutex);
    // An empty function is stored as null, which brings back the stderr output.
    slot.handler = handler ? std::make_shared<UnhandledExceptionHandler>(std::move(handler)) : nullptr;
}

void ReportUnhandledException(std::exception_ptr e) {
    std::shared_ptr<UnhandledExceptionHandler> handler;
    {
        auto& slot = Handler();
        std::lock_guard lock(slot.mutex);
        // Copied under the lock but called outside it, so a handler may install another one
        // without deadlock, and the copy keeps the running one alive.
        handler = slot.handler;
    }
    if (handler) {
        (*handler)(e);
        return;
    }
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "Unhandled exception: %s\n", ex.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception of unknown type\n");
    }
}

}  // namespace rt
