/*
 * Keeps waiting timers in two maps that must change together under mutex_: timers_ orders them by
 * due time and then id, and dueById_ finds the due time that Cancel needs to rebuild that key.
 */
#include "platform/runtime/timer_queue.h"

namespace rt {

TimerId TimerQueue::Add(double dueSeconds, std::function<void()> fire) {
    std::lock_guard lock(mutex_);
    TimerId id = nextId_++;
    // Ids only grow, so they break ties: ids 1 and 2 due at 2.0 and id 3 due at 1.0 pop as 3, 1,
    // 2.
    timers_.emplace(std::make_pair(dueSeconds, id), std::move(fire));
    dueById_.emplace(id, dueSeconds);
    return id;
}

bool TimerQueue::Cancel(TimerId id) {
    std::function<void()> dropped;  // destroyed outside the lock: it may own other work
    std::lock_guard lock(mutex_);
    auto it = dueById_.find(id);
    if (it == dueById_.end()) return false;
    auto node = timers_.find({it->second, id});
    dropped = std::move(node->second);
    timers_.erase(node);
    dueById_.erase(it);
    return true;
}

bool TimerQueue::PopDue(double now, double& due, std::function<void()>& fire) {
    std::lock_guard lock(mutex_);
    // The outputs stay untouched when nothing is due.
    if (timers_.empty() || timers_.begin()->first.first > now) return false;
    auto node = timers_.begin();
    due = node->first.first;
    fire = std::move(node->second);
    dueById_.erase(node->first.second);
    timers_.erase(node);
    return true;
}

std::optional<double> TimerQueue::NextDue() const {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
}

size_t TimerQueue::Count() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

std::map<std::pair<double, TimerId>, std::function<void()>> TimerQueue::TakeAll() {
    std::lock_guard lock(mutex_);
    dueById_.clear();
    // nextId_ is kept, so an id from before the call cannot match a later timer.
    return std::exchange(timers_, {});
}

}  // namespace rt
