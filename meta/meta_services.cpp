/*
 * Looks up the two analytics services and owns the single generator that all the meta game's draws
 * come from.
 */
#include "meta/meta_services.h"

#include "analytics/center/analytics_service.h"
#include "analytics/game_events/navigation_events_service.h"
#include "game/neighbours/neighbour.h"
#include "platform/engine/animation/animator.h"

namespace Quorim {

Analytics::AnalyticsService* MetaAnalytics() { return FindNeighbourService<Analytics::AnalyticsService>(); }

Analytics::NavigationEventsService* MetaNavigation() {
    return FindNeighbourService<Analytics::NavigationEventsService>();
}

namespace {
rt::Random& Draws() {
    // Created on first use, so it does not depend on the order in which statics are initialised.
    static rt::Random draws;
    return draws;
}
}  // namespace

void SeedMetaRandom(int seed) { Draws() = rt::Random(seed); }

// Takes one draw from the shared generator, so each call shifts the rolls that follow.
rt::Random MetaRandom() { return rt::Random(Draws().Next()); }

int MetaRoll100() { return Draws().Next(100); }

void MetaTrigger(engine::Animator* animator, const char* trigger) {
    if (engine::Object::IsAlive(animator)) animator->SetTrigger(trigger);
}

}  // namespace Quorim
