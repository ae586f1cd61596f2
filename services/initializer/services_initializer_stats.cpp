/*
 * Drives the start-up timeline: a start stamps the time, finished services are collected by name,
 * completion copies them into timelineInfo and hands that to the subscribers, and a reset clears
 * it all and counts itself. The running flag and the three events are static, shared by every
 * stats object, while times and entries belong to the single object. A start while running, or a
 * completion while not running, does nothing and raises no event.
 */
#include "services/initializer/services_initializer_stats.h"

#include "platform/engine/time.h"
#include "services/core/service_wrapper.h"

namespace Quorim {
namespace {

bool& Running() {
    static bool running = false;
    return running;
}

float Now() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

// A fresh stats object starts with no timeline running (a test's earlier, unfinished run included).
ServicesInitializerStats::ServicesInitializerStats() { Running() = false; }

bool ServicesInitializerStats::IsTimelineRunning() { return Running(); }

TimelineEvent<float>& ServicesInitializerStats::OnTimelineStart() {
    static TimelineEvent<float> e;
    return e;
}
TimelineEvent<const ServicesTimelineInfo&>& ServicesInitializerStats::OnTimelineCompleted() {
    static TimelineEvent<const ServicesTimelineInfo&> e;
    return e;
}
TimelineEvent<>& ServicesInitializerStats::OnTimelineReset() {
    static TimelineEvent<> e;
    return e;
}

float ServicesInitializerStats::DurationNow() const {
    // startTime is -1 until a start, so a start stamped at exactly 0 still counts.
    return timelineInfo.startTime >= 0 ? Now() - timelineInfo.startTime : 0;
}

void ServicesInitializerStats::InvokeOnTimelineStart() {
    if (Running()) return;
    timelineInfo.startTime = Now();
    Running() = true;
    OnTimelineStart().Invoke(timelineInfo.startTime);
}

void ServicesInitializerStats::InvokeOnServiceInitComplete(const ServiceWrapper& record) {
    if (record.status() != ServiceStatus::SUCCESS && record.status() != ServiceStatus::FAILURE) return;
    const std::string name = record.name();
    // The first record under a name wins; scanning a vector keeps the order of finishing.
    for (const auto& entry : finished_)
        if (entry.first == name) return;
    finished_.emplace_back(name, record.Stats);
}

void ServicesInitializerStats::InvokeOnTimelineCompleted() {
    if (!Running()) return;
    // Cleared before the handlers run, so IsTimelineRunning already tells them false.
    Running() = false;
    timelineInfo.endTime = Now();
    timelineInfo.entries.clear();
    for (const auto& entry : finished_) timelineInfo.entries.push_back(entry.second);
    OnTimelineCompleted().Invoke(timelineInfo);
}

void ServicesInitializerStats::InvokeOnServicesReset() {
    finished_.clear();
    timelineInfo = ServicesTimelineInfo{};
    Running() = false;
    ++RetryCount;
    OnTimelineReset().Invoke();
}

}  // namespace Quorim
