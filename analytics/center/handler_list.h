#pragma once
// A list of handlers called in subscription order, as the hub's notifications and the session
// events keep them.
//
// Threading: Add and Remove may be called from any thread (copy-on-write under a lock); Invoke
// runs the handlers on the calling thread over the list as it stood when the call began, so a
// handler may subscribe or unsubscribe others (applies from the next Invoke). An exception from a
// handler stops the remaining ones and reaches the caller of Invoke.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Quorim::Analytics {

template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    // The id to unsubscribe with (never 0).
    std::uint64_t Add(Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
        next->emplace_back(++lastId_, std::move(handler));
        handlers_ = std::move(next);
        return lastId_;
    }
    void Remove(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        if (!handlers_) return;
        auto next = std::make_shared<List>(*handlers_);
        std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
        handlers_ = std::move(next);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.reset();
    }
    bool HasSubscribers() const {
        std::lock_guard lock(mutex_);
        return handlers_ && !handlers_->empty();
    }
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.second(args...);
    }

private:
    using List = std::vector<std::pair<std::uint64_t, Handler>>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> handlers_;
    std::uint64_t lastId_ = 0;
};

// A hub notification: every handler gets the shared, no longer changing record.
template <class Record>
using AnalyticsNotification = HandlerList<const std::shared_ptr<const Record>&>;

}  // namespace Quorim::Analytics
