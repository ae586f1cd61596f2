/*
 * Collects callbacks from several threads under a mutex and runs them in batches on the one thread
 * whose id is held in an atomic. Each pass swaps the queue into a local batch, so callbacks run
 * without the lock and may post again. Posting only queues; nothing runs until that thread pumps.
 */
#include "platform/runtime/main_thread_queue.h"

#include <stdexcept>
#include <utility>

namespace rt {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadQueue::RunPending() {
    std::thread::id none;
    if (mainThread_.compare_exchange_strong(none, std::this_thread::get_id())) {
        SetCurrentExecutor(this);  // the first pump claims the thread when none is bound
    }
    if (!IsMainThread()) throw std::logic_error("MainThreadQueue::RunPending called off the main thread");
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    size_t ran = 0;
    while (!batch.empty()) {
        std::function<void()> work = std::move(batch.front());
        batch.pop_front();
        // Counted before the call, so work that throws still counts and RunUntilIdle does not take
        // the pass for an idle one.
        ++ran;
        try {
            work();
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
    }
    return ran;
}

size_t MainThreadQueue::RunUntilIdle(size_t maxPasses) {
    size_t total = 0;
    // Work that keeps posting itself never goes idle; the limit ends the loop with that item still
    // queued.
    for (size_t i = 0; i < maxPasses; ++i) {
        size_t ran = RunPending();
        if (ran == 0) break;
        total += ran;
    }
    return total;
}

void MainThreadQueue::BindToCurrentThread() {
    mainThread_.store(std::this_thread::get_id());
    SetCurrentExecutor(this);
}

bool MainThreadQueue::IsMainThread() const {
    return mainThread_.load() == std::this_thread::get_id();
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

MainThreadQueue& MainQueue() {
    static MainThreadQueue* queue = new MainThreadQueue();  // never destroyed: posts may come during exit
    return *queue;
}

}  // namespace rt
