/*
 * Runs a play clock per source and holds the listener's volume and pause flag as one state shared
 * by them. Play and PlayDelayed arm the clock; Update uses up the delay, then moves the position
 * until the clip wraps or ends. Enabling and disabling go through the same Play and Stop, so they
 * count too.
 */
#include "platform/engine/audio/audio_source.h"

#include "platform/engine/time.h"

namespace engine {

namespace {
struct ListenerState {
    float volume = 1;
    bool pause = false;
};
ListenerState& Listener() {
    static ListenerState s;
    return s;
}
}  // namespace

float AudioListener::volume() { return Listener().volume; }
void AudioListener::set_volume(float v) { Listener().volume = Mathf::Clamp01(v); }
bool AudioListener::pause() { return Listener().pause; }
void AudioListener::set_pause(bool paused) { Listener().pause = paused; }
void AudioListener::Reset() { Listener() = ListenerState{}; }

void AudioSource::set_time(float t) { time_ = Mathf::Clamp(t, 0.0f, clip ? clip->length : 0.0f); }

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float delaySeconds) {
    ++plays_;
    if (!clip) return;
    time_ = 0;
    delay_ = delaySeconds > 0 ? delaySeconds : 0;
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    ++stops_;
    playing_ = paused_ = false;
    time_ = delay_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float /*volumeScale*/) {
    ++oneShots_;
    lastOneShot_ = std::move(oneShot);
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : volume_ * AudioListener::volume(); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Tests playing_, not isPlaying(), so that a paused source is stopped as well.
    if (playing_) Stop();
}

void AudioSource::Update() {
    if (!isPlaying() || AudioListener::pause() || !clip) return;
    float dt = Time::unscaledDeltaTime();
    if (delay_ > 0) {
        // The part of the frame left after the delay still plays: with 0.1 s of delay and a 0.25 s
        // frame, 0.15 s goes to the clip.
        float used = dt < delay_ ? dt : delay_;
        delay_ -= used;
        dt -= used;
    }
    time_ += dt * pitch;
    if (time_ < clip->length) return;
    if (loop && clip->length > 0) {
        // Keeps the overshoot: 2.3 s into a 2 s clip continues at 0.3 s.
        time_ = Mathf::Repeat(time_, clip->length);
    } else {
        // Cleared here without Stop(), so a clip that runs out does not raise stopCount().
        playing_ = false;
        time_ = 0;
    }
}

}  // namespace engine
