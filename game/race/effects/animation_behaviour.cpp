/*
 * Starts one animator state at a set or random point, looking up the animator when needed.
 */
#include "game/race/effects/animation_behaviour.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/random.h"

namespace Quorim {

void AnimationBehaviour::Play() {
    if (!engine::Object::IsAlive(_animator)) _animator = GetComponent<engine::Animator>();
    if (!_animator) return;
    // A random start keeps several copies of an object from moving in step.
    const float from = _random ? engine::Random::Range(0.0f, 1.0f) : _startAt;
    _animator->Play(_fullPathHash, -1, from);
    _animator->speed = _speed;
}

void AnimationBehaviour::OnValidate() { _animator = GetComponent<engine::Animator>(); }

}  // namespace Quorim
