#pragma once
// engine::ParticleSystem: an effect's state as data: playing, paused or stopped, its main and
// emission settings, and how many particles it holds. Nothing is simulated beyond the play
// clock: a system that does not loop stops by itself once `main.duration` of game time has run.
// With main.playOnAwake it plays when its object becomes active; it stops and clears when it
// leaves the active hierarchy, so switching an effect off and on restarts it. Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        Color startColor = Color::white();
        float startSize = 1;
        float startLifetime = 5;
        float startSpeed = 5;
        float simulationSpeed = 1;
        int maxParticles = 1000;
        bool playOnAwake = true;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
    };
    MainModule main;
    EmissionModule emission;

    // withChildren: also the particle systems on the object's descendants.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Adds n particles at once (up to main.maxParticles held).
    void Emit(int n);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    float time() const { return time_; }  // seconds into the current cycle
    int particleCount() const { return particles_; }
    int emittedCount() const { return emitted_; }  // every particle ever emitted
    int playCount() const { return plays_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class F> void Each(bool withChildren, F f);

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    int particles_ = 0;
    int emitted_ = 0;
    int plays_ = 0;
};

}  // namespace engine
