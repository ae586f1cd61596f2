/*
 * Copies each completed start-up timeline from the static stats event, for logging on request.
 */
#include "services/initializer/services_initializer_debug.h"

#include "platform/engine/debug_log.h"
#include "platform/runtime/json_utility.h"

namespace Quorim {

void ServicesInitializerDebug::Awake() {
    // The handler captures this, so OnDestroy must remove it by the id kept here.
    subscription_ = ServicesInitializerStats::OnTimelineCompleted().Add([this](const ServicesTimelineInfo& timeline) { timeline_ = timeline; });
}

void ServicesInitializerDebug::OnDestroy() { ServicesInitializerStats::OnTimelineCompleted().Remove(subscription_); }

void ServicesInitializerDebug::LogInitTimelineJson() { engine::Debug::Log(rt::JsonUtility::ToJson(timeline_, true)); }

}  // namespace Quorim
