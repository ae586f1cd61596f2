/*
 * Runs an operation's completion once, on the main thread. Complete either raises it directly or
 * posts it to the main queue; RaiseCompleted then settles the result, publishes the done state and
 * calls the handlers. handlers_ has no lock, so handlers must be added and removed on the main
 * thread.
 */
#include "platform/engine/async_operation.h"

#include <stdexcept>

#include "platform/runtime/main_thread_queue.h"

namespace engine {

int AsyncOperation::AddCompletedHandler(CompletedHandler handler) {
    if (!handler) return 0;
    if (isDone()) {
        handler(*this);
        return 0;
    }
    int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void AsyncOperation::RemoveCompletedHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void AsyncOperation::OnCompleted(std::function<void()> handler) {
    if (!handler) return;
    AddCompletedHandler([h = std::move(handler)](AsyncOperation&) { h(); });
}

void AsyncOperation::SetProgress(float value) {
    if (!isDone()) progress_.store(value, std::memory_order_release);
}

void AsyncOperation::Complete() {
    // The exchange lets one caller through, even when threads race.
    if (completing_.exchange(true)) return;
    if (rt::MainQueue().IsMainThread()) {
        RaiseCompleted();
        return;
    }
    auto self = weak_from_this().lock();
    if (!self) throw std::logic_error("AsyncOperation completed off the main thread must be owned by a shared_ptr");
    rt::MainQueue().Post([self] { self->RaiseCompleted(); });
}

void AsyncOperation::RaiseCompleted() {
    OnBeforeCompleted();
    progress_.store(1.0f, std::memory_order_release);
    done_.store(true, std::memory_order_release);
    // Taken out first, so a handler may add another during the loop; done_ is already set, so that
    // one runs at once.
    auto handlers = std::move(handlers_);
    handlers_.clear();
    for (auto& h : handlers) h.second(*this);
}

}  // namespace engine
