#pragma once
// The gate of a parallel start-up run: at most MAX_CONCURRENT_INITS services initialize at once,
// and at most one user-interactive service among them. A service takes its permits after its
// dependencies finished and gives them back when its own start-up task hands in its result.
//
// Main thread only: the semaphores never block a thread; a granted permit completes a task that
// resumes its waiter on the main thread.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/task.h"

namespace Quorim {

class ServiceWrapper;

// Permits handed out in request order.
class AsyncSemaphore {
public:
    explicit AsyncSemaphore(int permits) : count_(permits) {}
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    // Completed at once when a permit is free; otherwise when one is handed over.
    rt::Task<void> WaitAsync();
    // Gives a permit back: to the longest waiter, or to the free count.
    void Release();
    int CurrentCount() const { return count_; }

private:
    int count_;
    std::deque<rt::TaskCompletionSource<void>> waiters_;
};

class ServicePrewaitContext : public std::enable_shared_from_this<ServicePrewaitContext> {
public:
    ServicePrewaitContext(std::string name, bool isInteractive, AsyncSemaphore& capacity, AsyncSemaphore& interactive)
        : name_(std::move(name)), isInteractive_(isInteractive), capacity_(capacity), interactive_(interactive) {}

    const std::string& name() const { return name_; }
    bool isInteractive() const { return isInteractive_; }
    // The pass through the gate, made on the first request and shared by later ones: a capacity
    // permit and, for an interactive service, at the same time the interactive permit.
    rt::Task<void> GetPrewaitTask();
    // The first call stores the result and gives back the permits taken (interactive first);
    // later calls change nothing.
    void TrySetInitResult(bool success);
    std::optional<bool> result() const { return result_; }

private:
    std::string name_;
    bool isInteractive_;
    AsyncSemaphore& capacity_;
    AsyncSemaphore& interactive_;
    rt::Task<void> prewait_;
    bool capacityTaken_ = false;
    bool interactiveTaken_ = false;
    std::optional<bool> result_;
};

class PrewaitContext {
public:
    static constexpr int kInteractivePermits = 1;
    explicit PrewaitContext(int maxConcurrentInits) : capacity_(maxConcurrentInits), interactive_(kInteractivePermits) {}

    // Adds the service's context under its simple name unless there is one.
    void EnsureServiceRegistered(const ServiceWrapper& record);
    rt::Task<void> GetPrewaitTask(const ServiceWrapper& record);
    // False when the service has no context.
    bool TrySetInitResult(const ServiceWrapper& record, bool success);
    // Forgets every service context.
    void Reset() { contexts_.clear(); }

    const AsyncSemaphore& capacity() const { return capacity_; }
    const AsyncSemaphore& interactive() const { return interactive_; }

private:
    AsyncSemaphore capacity_;
    AsyncSemaphore interactive_;
    std::unordered_map<std::string, std::shared_ptr<ServicePrewaitContext>> contexts_;
};

}  // namespace Quorim
