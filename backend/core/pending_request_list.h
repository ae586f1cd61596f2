#pragma once
// The web requests an API client has sent and not yet released. Every operation takes the list's
// own lock, so it may be used from any thread (sends start and resume on the main thread).
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/web_request.h"

namespace Quorim {

using WebRequestPtr = std::shared_ptr<engine::WebRequest>;

class PendingRequestList {
public:
    explicit PendingRequestList(size_t capacity) { items_.reserve(capacity); }
    PendingRequestList(const PendingRequestList&) = delete;
    PendingRequestList& operator=(const PendingRequestList&) = delete;

    void Add(WebRequestPtr request);
    // Removes `request` when present; true when it was.
    bool Remove(const WebRequestPtr& request);
    bool Contains(const WebRequestPtr& request) const;
    // Puts `next` in the place of `current`; false (and nothing changed) when `current` is absent.
    bool Replace(const WebRequestPtr& current, WebRequestPtr next);
    // Disposes every request in list order and empties the list, under the lock.
    void DisposeAll();
    size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::vector<WebRequestPtr> items_;  // guarded by mutex_
};

}  // namespace Quorim
