#include "meta/meta_services.h"

#include <climits>

#include "analytics/center/analytics_service.h"
#include "analytics/game_events/navigation_events_service.h"
#include "game/neighbours/neighbour.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/random.h"

namespace Quorim {

Analytics::AnalyticsService* MetaAnalytics() { return FindNeighbourService<Analytics::AnalyticsService>(); }

Analytics::NavigationEventsService* MetaNavigation() {
    return FindNeighbourService<Analytics::NavigationEventsService>();
}

rt::Random MetaRandom() { return rt::Random(engine::Random::Range(0, INT_MAX)); }

int MetaRoll100() { return engine::Random::Range(0, 100); }

void MetaTrigger(engine::Animator* animator, const char* trigger) {
    if (engine::Object::IsAlive(animator)) animator->SetTrigger(trigger);
}

}  // namespace Quorim
