#pragma once
// AnimationBehaviour: starts a looping animation when its object is enabled: the animator plays the
// state of _fullPathHash from _startAt (or from a random normalized time when _random) at _speed.
// Without an animator (none set and none on the object) nothing plays. Main thread only.
#include "platform/engine/behaviour.h"

namespace engine {
class Animator;
}

namespace Quorim {

class AnimationBehaviour : public engine::Behaviour {
public:
    void Play();
    // Editor validation: the animator on the same object.
    void OnValidate();
    void OnEnable() override { Play(); }

    // Editor data.
    engine::Animator* _animator = nullptr;
    float _startAt = 0;
    float _speed = 1;
    bool _random = false;
    int _fullPathHash = 0;
};

}  // namespace Quorim
