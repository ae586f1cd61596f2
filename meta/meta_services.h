#pragma once
// What the meta-game modules reach of the services: the analytics hub and the navigation events
// (none while they are missing or still starting: the report is skipped), and the draws. The
// draws come from a generator of their own (like the nicknames'), so that a chest room opened or
// a popup drawn never changes the races that follow; a seeded run seeds it and replays them.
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
// Seeds the meta game's draws (entropy-seeded until then).
void SeedMetaRandom(int seed);
// A generator seeded from the meta game's draws.
rt::Random MetaRandom();
// A whole number in [0, 100) from the meta game's draws.
int MetaRoll100();
// Fires the trigger on an animator the scene data may have left out.
void MetaTrigger(engine::Animator* animator, const char* trigger);

}  // namespace Quorim
