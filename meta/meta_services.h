#pragma once
// What the meta-game modules reach of the services: the analytics hub and the navigation events
// (none while they are missing or still starting: the report is skipped), and the draws, which go
// through the engine's generator so that a seeded run replays its chests and popups.
// Main thread only.
#include "analytics/center/analytics_records.h"
#include "platform/runtime/random.h"

namespace engine {
class Animator;
}

namespace Quorim {
namespace Analytics {
class AnalyticsService;
class NavigationEventsService;
}  // namespace Analytics

Analytics::AnalyticsService* MetaAnalytics();
Analytics::NavigationEventsService* MetaNavigation();
// A generator seeded from the engine's random state.
rt::Random MetaRandom();
// A whole number in [0, 100), from the engine's random state.
int MetaRoll100();
// Fires the trigger on an animator the scene data may have left out.
void MetaTrigger(engine::Animator* animator, const char* trigger);

}  // namespace Quorim
