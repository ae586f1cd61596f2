#pragma once
// A few worker threads for blocking I/O and for fault-only continuations. Work posted here must not
// touch main-thread state; it hands results back by completing tasks or posting to the main queue.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/runtime/executor.h"

namespace rt {

class ThreadPool final : public Executor {
public:
    explicit ThreadPool(size_t threads);
    ~ThreadPool() override;  // finishes queued work, then joins
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Thread-safe. Work that throws is reported (ReportUnhandledException).
    void Post(std::function<void()> work) override;

    // Blocks until nothing is queued or running (work posted by running work counts). For tests and
    // shutdown; never call it from a pool thread.
    void WaitIdle();
    size_t ThreadCount() const { return workers_.size(); }

private:
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    size_t running_ = 0;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

// The process-wide pool (four threads, started on first use).
ThreadPool& Pool();

}  // namespace rt
