/*
 * Keeps the play state, clock and particle count of an effect. Play, Pause, Stop and Clear go
 * through Each, which applies the change to this system alone or to those found from its object
 * down; Update then advances the clock while playing.
 */
#include "platform/engine/rendering/particle_system.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace engine {

template <class F> void ParticleSystem::Each(bool withChildren, F f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        // Only a stopped system starts from 0; a paused or already playing one keeps its clock.
        if (!p.paused_) p.time_ = p.playing_ ? p.time_ : 0;
        p.playing_ = true;
        p.paused_ = false;
        ++p.plays_;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        if (!p.playing_) return;
        p.playing_ = false;
        p.paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    Each(withChildren, [clear](ParticleSystem& p) {
        p.playing_ = p.paused_ = false;
        p.time_ = 0;
        if (clear) p.particles_ = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) { p.particles_ = 0; });
}

void ParticleSystem::Emit(int n) {
    if (n <= 0) return;
    // Counts all n even when the cap holds some back: with 990 held and a cap of 1000, Emit(20)
    // adds 20 here but 10 to particles_.
    emitted_ += n;
    particles_ = std::min(particles_ + n, std::max(main.maxParticles, 0));
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, true); }

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime() * main.simulationSpeed;
    if (!main.loop && time_ >= main.duration) {
        playing_ = false;
        time_ = 0;
    } else if (main.loop && main.duration > 0 && time_ >= main.duration) {
        // Keeps the overshoot: 5.2 with a duration of 5 becomes 0.2.
        time_ = Mathf::Repeat(time_, main.duration);
    }
}

}  // namespace engine
