#pragma once
// An engine operation that finishes later (a scene load, a web request): done flag, progress and a
// `completed` event raised on the main thread. Subclasses add what they produce.
//
// Threading: main thread only, except Complete and SetProgress, which may be called from any
// thread (completion from another thread is raised on the main thread at its next queue pass, so
// isDone and the handlers always agree there). Completing from another thread needs the operation
// to be owned by a std::shared_ptr.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    using CompletedHandler = std::function<void(AsyncOperation&)>;

    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // 0 to 1; 1 once done.
    float progress() const { return progress_.load(std::memory_order_acquire); }
    int priority() const { return priority_; }
    void setPriority(int value) { priority_ = value; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void setAllowSceneActivation(bool value) { allowSceneActivation_ = value; }

    // The `completed` event. A handler added after completion runs at once. Returns an id for
    // RemoveCompletedHandler.
    int AddCompletedHandler(CompletedHandler handler);
    void RemoveCompletedHandler(int id);
    // The same for a handler that needs no argument.
    void OnCompleted(std::function<void()> handler);

    // Engine side.
    void SetProgress(float value);
    // Sets done and progress 1, then raises `completed` once (later calls do nothing). Raised at
    // once on the main thread; from another thread it is posted to the main queue.
    void Complete();

protected:
    // Runs on the main thread just before the handlers (subclasses settle their results here).
    virtual void OnBeforeCompleted() {}

private:
    void RaiseCompleted();

    std::atomic<bool> done_{false};
    std::atomic<bool> completing_{false};
    std::atomic<float> progress_{0.0f};
    int priority_ = 0;
    bool allowSceneActivation_ = true;
    int nextId_ = 1;
    std::vector<std::pair<int, CompletedHandler>> handlers_;
};

}  // namespace engine
