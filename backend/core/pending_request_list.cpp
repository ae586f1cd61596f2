#include "backend/core/pending_request_list.h"

#include <algorithm>

namespace Quorim {

void PendingRequestList::Add(WebRequestPtr request) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(request));
}

bool PendingRequestList::Remove(const WebRequestPtr& request) {
    std::lock_guard lock(mutex_);
    auto it = std::find(items_.begin(), items_.end(), request);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

bool PendingRequestList::Contains(const WebRequestPtr& request) const {
    std::lock_guard lock(mutex_);
    return std::find(items_.begin(), items_.end(), request) != items_.end();
}

bool PendingRequestList::Replace(const WebRequestPtr& current, WebRequestPtr next) {
    std::lock_guard lock(mutex_);
    auto it = std::find(items_.begin(), items_.end(), current);
    if (it == items_.end()) return false;
    *it = std::move(next);
    return true;
}

void PendingRequestList::DisposeAll() {
    std::lock_guard lock(mutex_);
    for (const auto& request : items_) request->Dispose();
    items_.clear();
}

size_t PendingRequestList::Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace Quorim
