#pragma once
// The main thread's work queue. Any thread may Post; the main thread runs the work when the frame
// loop (or a test) calls RunPending. One thread is bound as the main thread; tests bind theirs.
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/runtime/executor.h"

namespace rt {

class MainThreadQueue final : public Executor {
public:
    // Thread-safe.
    void Post(std::function<void()> work) override;

    // Main thread only (the first call binds the calling thread when none is bound yet; any other
    // thread throws std::logic_error). Runs the work queued before the call, in order; work posted meanwhile waits
    // for the next call. Work that throws is reported (ReportUnhandledException) and the pass goes
    // on. Returns the number of items run.
    size_t RunPending();
    // Main thread only. Repeats RunPending until nothing is queued or `maxPasses` passes ran.
    size_t RunUntilIdle(size_t maxPasses = 10000);

    // Makes the calling thread the main thread and this queue its current executor.
    void BindToCurrentThread();
    bool IsMainThread() const;
    size_t PendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    std::atomic<std::thread::id> mainThread_{};
};

MainThreadQueue& MainQueue();

}  // namespace rt
