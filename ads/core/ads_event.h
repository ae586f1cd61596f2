#pragma once
// An event of the ad module: subscribing and unsubscribing are safe from any thread (each change
// swaps the handler list under a lock); raising calls the handlers of the list as it stood, on the
// raising thread, in subscription order.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Quorim::Ads {

template <class... Args>
class AdsEvent {
public:
    using Handler = std::function<void(Args...)>;

    std::uint64_t Add(Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(*list_);
        next->push_back({++lastId_, std::move(handler)});
        list_ = std::move(next);
        return lastId_;
    }
    void Remove(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>();
        for (const auto& entry : *list_)
            if (entry.first != id) next->push_back(entry);
        list_ = std::move(next);
    }
    bool HasHandlers() const { return !Snapshot()->empty(); }
    void Invoke(Args... args) const {
        const auto list = Snapshot();
        for (const auto& entry : *list) entry.second(args...);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        list_ = std::make_shared<List>();
    }

private:
    using List = std::vector<std::pair<std::uint64_t, Handler>>;
    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(mutex_);
        return list_;
    }
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_ = std::make_shared<List>();
    std::uint64_t lastId_ = 0;
};

}  // namespace Quorim::Ads
