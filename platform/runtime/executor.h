#pragma once
// Executors run posted work somewhere: the main thread's queue (pumped once per frame) or the
// thread pool. Each thread knows the executor it is running on; awaiting code resumes there.
#include <exception>
#include <functional>

namespace rt {

class Executor {
public:
    virtual ~Executor() = default;
    // Thread-safe. The work runs later, never inside Post.
    virtual void Post(std::function<void()> work) = 0;
};

// The executor of the calling thread: the main queue on the bound main thread, the pool on pool
// threads, null on any other thread.
Executor* CurrentExecutor();

// Sets the calling thread's executor and returns the previous one (used by executors for their
// own threads).
Executor* SetCurrentExecutor(Executor* executor);

// Where work that throws out of an executor goes. The default writes the text to stderr; the engine
// installs its exception log. Thread-safe; the handler is called on the thread that ran the work.
using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;
void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);
void ReportUnhandledException(std::exception_ptr e);

}  // namespace rt
