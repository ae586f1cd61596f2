/*
 * Passes enabled changes and routine calls on to the world of the behaviour's object, naming the
 * behaviour as the routines' owner. Without an object or world, starting gives an empty handle and
 * stopping does nothing.
 */
#include "platform/engine/behaviour.h"

#include "platform/engine/world.h"

namespace engine {

bool Behaviour::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is stored first, so the world already sees the new state when told.
    if (IsAlive() && gameObject() && gameObject()->world()) gameObject()->world()->OnBehaviourEnabledChanged(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    return w ? w->StartRoutine(this, std::move(routine)) : Coroutine{};
}

void Behaviour::StopCoroutine(Coroutine c) {
    if (World* w = gameObject() ? gameObject()->world() : nullptr) w->StopRoutine(this, c);
}

void Behaviour::StopAllCoroutines() {
    if (World* w = gameObject() ? gameObject()->world() : nullptr) w->StopRoutines(this);
}

bool Behaviour::IsCoroutineRunning(Coroutine c) const {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    return w && w->IsRoutineRunning(this, c);
}

}  // namespace engine
