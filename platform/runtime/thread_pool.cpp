/*
 * Runs posted work on a fixed set of threads that share one queue under mutex_; running_ counts
 * the items taken but not yet finished, which lets WaitIdle tell idle from busy.
 */
#include "platform/runtime/thread_pool.h"

#include <utility>

namespace rt {

ThreadPool::ThreadPool(size_t threads) {
    workers_.reserve(threads);
    for (size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker between its predicate check and its sleep cannot
        // miss the wake-up.
        stop_ = true;
    }
    workReady_.notify_all();
    for (auto& t : workers_) t.join();
}

void ThreadPool::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    workReady_.notify_one();
}

void ThreadPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void ThreadPool::WorkerLoop() {
    SetCurrentExecutor(this);
    std::unique_lock lock(mutex_);
    for (;;) {
        workReady_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping and drained
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        // Counted under the same lock as the pop, so WaitIdle never sees an empty queue while this
        // item goes uncounted.
        ++running_;
        // Released so that the work itself can call Post, which takes the same non-recursive
        // mutex.
        lock.unlock();
        try {
            work();
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
        work = nullptr;  // whatever the work owned goes before the pool reports idle
        lock.lock();
        --running_;
        if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
    SetCurrentExecutor(nullptr);
}

ThreadPool& Pool() {
    static ThreadPool* pool = new ThreadPool(4);  // never destroyed: workers may be busy during exit
    return *pool;
}

}  // namespace rt
