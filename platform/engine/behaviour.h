#pragma once
// engine::Behaviour: a component with frame callbacks and routines.
//
// Callbacks (all optional, on the main thread):
//   Awake        once, when the behaviour first becomes active in the hierarchy
//   OnEnable     each time it becomes enabled and active; OnDisable the reverse
//   Start        once, in the Start phase of the first frame it is enabled and active
//   FixedUpdate  each physics step; Update each frame; LateUpdate after the frame's routines
//   OnApplicationFocus/Pause(bool), OnApplicationQuit  reach every enabled, active behaviour
//   OnDestroy    once, when an awoken behaviour is destroyed
// Behaviours run in ascending ExecutionOrder(), then in the order they were added. Behaviours
// marked for destruction get no further frame callbacks. A class that leaves FixedUpdate, Update or
// LateUpdate to this base is not called for it again once the base has run (an override does not
// call the base callback).
// Routines started here stop when the behaviour is destroyed or its object leaves the active
// hierarchy; disabling the behaviour alone lets them run on.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool isActiveAndEnabled() const;
    // Lower runs first; per type (override in the class).
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { emptyCallbacks_ |= kEmptyFixedUpdate; }
    virtual void Update() { emptyCallbacks_ |= kEmptyUpdate; }
    virtual void LateUpdate() { emptyCallbacks_ |= kEmptyLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine up to its first wait before returning. On an inactive object nothing runs:
    // an error is logged and the handle is empty.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();
    bool IsCoroutineRunning(Coroutine c) const;

private:
    friend class World;
    // Per-frame callbacks found to be the empty ones of this base: the world skips them.
    static constexpr unsigned char kEmptyFixedUpdate = 1, kEmptyUpdate = 2, kEmptyLateUpdate = 4;
    unsigned char emptyCallbacks_ = 0;
    // Per-frame callback lists the world took this behaviour out of while it was not enabled and
    // active (same bits): it goes back into them when it is enabled again.
    unsigned char unlisted_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool registered_ = false;
    long long order_seq_ = 0;
};

}  // namespace engine
