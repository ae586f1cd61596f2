#include "services/initializer/prewait_context.h"

#include <utility>

#include "services/core/service_wrapper.h"

namespace Quorim {

rt::Task<void> AsyncSemaphore::WaitAsync() {
    if (count_ > 0 && waiters_.empty()) {
        --count_;
        return rt::CompletedTask();
    }
    waiters_.emplace_back();
    return waiters_.back().GetTask();
}

void AsyncSemaphore::Release() {
    if (waiters_.empty()) {
        ++count_;
        return;
    }
    const rt::TaskCompletionSource<void> next = waiters_.front();
    waiters_.pop_front();
    next.TrySetResult();  // may resume the waiter here
}

rt::Task<void> ServicePrewaitContext::GetPrewaitTask() {
    if (prewait_.Valid()) return prewait_;
    // Both permits are asked for at the same moment: with grants in request order, a service that
    // holds the interactive permit is never stuck behind services waiting for it.
    const rt::Task<void> capacity = capacity_.WaitAsync();
    std::vector<rt::Task<void>> permits{capacity};
    if (isInteractive_) permits.push_back(interactive_.WaitAsync());
    const auto self = shared_from_this();
    auto note = [self](AsyncSemaphore* semaphore, bool* taken) {
        return [self, semaphore, taken] {
            if (self->result_) {
                semaphore->Release();
            } else {
                *taken = true;
            }
        };
    };
    permits[0].OnCompleted(note(&capacity_, &capacityTaken_));
    if (isInteractive_) permits[1].OnCompleted(note(&interactive_, &interactiveTaken_));
    prewait_ = rt::WhenAll(permits);
    return prewait_;
}

void ServicePrewaitContext::TrySetInitResult(bool success) {
    if (result_) return;
    result_ = success;
    if (interactiveTaken_) {
        interactiveTaken_ = false;
        interactive_.Release();
    }
    if (capacityTaken_) {
        capacityTaken_ = false;
        capacity_.Release();
    }
}

void PrewaitContext::EnsureServiceRegistered(const ServiceWrapper& record) {
    const std::string name = record.name();
    if (contexts_.count(name)) return;
    contexts_.emplace(name, std::make_shared<ServicePrewaitContext>(name, record.IsUserInteractive(), capacity_, interactive_));
}

rt::Task<void> PrewaitContext::GetPrewaitTask(const ServiceWrapper& record) {
    EnsureServiceRegistered(record);
    return contexts_.at(record.name())->GetPrewaitTask();
}

bool PrewaitContext::TrySetInitResult(const ServiceWrapper& record, bool success) {
    const auto it = contexts_.find(record.name());
    if (it == contexts_.end()) return false;
    it->second->TrySetInitResult(success);
    return true;
}

}  // namespace Quorim
