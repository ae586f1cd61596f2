#pragma once
// The start-up timeline: when a run started and ended, and the record of each service that
// finished in it, plus the number of resets so far.
//
// The stats themselves are main-thread only. The three timeline events may be subscribed and
// unsubscribed from any thread (the handler list is replaced whole under a lock); they are raised
// on the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/type_registry.h"
#include "services/core/service_init_stats.h"

namespace Quorim {

class ServiceWrapper;

struct ServicesTimelineInfo {
    rt::Array<ServiceInitStats> entries;
    float startTime = -1;
    float endTime = -1;

    float Duration() const { return startTime >= 0 && endTime >= 0 ? endTime - startTime : 0; }
};

// Handlers of one timeline event; adding does not look for an equal handler. Thread-safe.
template <class... Args>
class TimelineEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the id that removes the handler.
    int Add(Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(*list_);
        next->emplace_back(++lastId_, std::move(handler));
        list_ = std::move(next);
        return lastId_;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>();
        for (const auto& entry : *list_)
            if (entry.first != id) next->push_back(entry);
        list_ = std::move(next);
    }
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = list_;
        }
        for (const auto& entry : *snapshot) entry.second(args...);
    }

private:
    using List = std::vector<std::pair<int, Handler>>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_ = std::make_shared<List>();
    int lastId_ = 0;
};

class ServicesInitializerStats {
public:
    ServicesInitializerStats();

    int RetryCount = 0;
    ServicesTimelineInfo timelineInfo;

    static bool IsTimelineRunning();
    static TimelineEvent<float>& OnTimelineStart();
    static TimelineEvent<const ServicesTimelineInfo&>& OnTimelineCompleted();
    static TimelineEvent<>& OnTimelineReset();

    float StartTime() const { return timelineInfo.startTime; }
    float EndTime() const { return timelineInfo.endTime; }
    float Duration() const { return timelineInfo.Duration(); }
    // Seconds since the timeline started; 0 before.
    float DurationNow() const;
    // The finished services of the current run, in the order they finished.
    const std::vector<std::pair<std::string, ServiceInitStats>>& Finished() const { return finished_; }

    void InvokeOnTimelineStart();
    // Records a service that finished (SUCCESS or FAILURE) under its name, once per run.
    void InvokeOnServiceInitComplete(const ServiceWrapper& record);
    void InvokeOnTimelineCompleted();
    // A new timeline; counts the reset.
    void InvokeOnServicesReset();

private:
    std::vector<std::pair<std::string, ServiceInitStats>> finished_;
};

}  // namespace Quorim
