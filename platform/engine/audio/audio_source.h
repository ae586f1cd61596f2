#pragma once
// engine::AudioSource: a sound player as data. Nothing is heard; the source keeps a play clock
// so that code waiting for a clip to end sees it end.
//
// Play starts the clip from the beginning (after `delay` seconds with PlayDelayed); the play
// position `time` advances by real (unscaled) frame time × pitch while the source is enabled and
// the listener is not paused, and a clip that does not loop stops at its end. Without a clip Play
// does nothing but count. PlayOneShot layers a clip over the current one: it is counted, it does
// not change clip, time or isPlaying. Disabling the source or its object stops it; with
// playOnAwake it plays when it becomes enabled and active.
// Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_mixer.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float pitch = 1;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    std::vector<Vector2> customRolloffCurve;  // (distance, gain) keys, used with Custom

    float volume() const { return volume_; }
    void set_volume(float v) { volume_ = Mathf::Clamp01(v); }
    int priority() const { return priority_; }
    void set_priority(int p) { priority_ = Mathf::Clamp(p, 0, 256); }
    float spatialBlend() const { return spatialBlend_; }  // 0: 2D, 1: 3D
    void set_spatialBlend(float v) { spatialBlend_ = Mathf::Clamp01(v); }
    float dopplerLevel() const { return doppler_; }
    void set_dopplerLevel(float v) { doppler_ = Mathf::Clamp(v, 0.0f, 5.0f); }
    float spread() const { return spread_; }
    void set_spread(float v) { spread_ = Mathf::Clamp(v, 0.0f, 360.0f); }
    float minDistance() const { return minDistance_; }
    void set_minDistance(float v) { minDistance_ = v < 0 ? 0 : v; }
    float maxDistance() const { return maxDistance_; }
    void set_maxDistance(float v) { maxDistance_ = v < minDistance_ ? minDistance_ : v; }

    // The play position in seconds; set within 0..clip length.
    float time() const { return time_; }
    void set_time(float t);

    void Play();
    void PlayDelayed(float delaySeconds);
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    bool isPlaying() const { return playing_ && !paused_; }
    // The volume a listener would hear: 0 when muted, else volume × the listener's volume.
    float EffectiveVolume() const;

    int playCount() const { return plays_; }
    int stopCount() const { return stops_; }
    int oneShotCount() const { return oneShots_; }
    const std::shared_ptr<AudioClip>& lastOneShot() const { return lastOneShot_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float volume_ = 1;
    int priority_ = 128;
    float spatialBlend_ = 0;
    float doppler_ = 1;
    float spread_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    float time_ = 0;
    float delay_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    int plays_ = 0;
    int stops_ = 0;
    int oneShots_ = 0;
    std::shared_ptr<AudioClip> lastOneShot_;
};

// engine::AudioListener: where sounds are heard; its volume (0..1) and pause flag are global.
class AudioListener : public Behaviour {
public:
    static float volume();
    static void set_volume(float v);  // clamped to 0..1
    static bool pause();
    static void set_pause(bool paused);
    static void Reset();  // volume 1, not paused
};

}  // namespace engine
