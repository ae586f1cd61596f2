#pragma once
// MusicPlayer: one kept audio source ("MusicPlayer") on the "Music" group for the current track;
// fades run as routines on the audio service's runner, one step per frame. Main thread only.
#include <memory>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/routine.h"
#include "presentation/audio/audio_service_settings.h"

namespace Quorim {

class MusicPlayer {
public:
    MusicPlayer(AudioServiceSettings* settings, engine::Behaviour* frameRunner,
                std::shared_ptr<engine::AudioMixerGroup> outputMixerGroup);
    virtual ~MusicPlayer() = default;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    void Play(const ClipId& clip, float fadeInSeconds);
    void Stop(float fadeOutSeconds);
    void CrossFade(const ClipId& clip, float durationSeconds);
    float Volume() const { return volume; }
    void SetVolume(float v) { volume = v; }
    bool IsPlaying() const;
    std::string PlayingClipId() const { return playingClip ? playingClip->ClipId : std::string(); }
    void UpdateSourceTimer(float seconds);
    engine::AudioSource* Source() const { return source.Get(); }
    virtual void Dispose();

private:
    void SwitchClip(const ClipId& clip);
    void ForgetCurrent();
    float ClipVolume() const { return playingClip ? playingClip->Volume : 1.0f; }
    engine::Routine FadeIn(float d);
    engine::Routine FadeOut(float d);
    engine::Routine CrossFadeRoutine(ClipId target, float d);

    float volume = 1;
    AudioClipData* playingClip = nullptr;
    engine::Ref<engine::AudioSource> source;
    AudioServiceSettings* settings;
    engine::Ref<engine::Behaviour> frameRunner;
    std::shared_ptr<engine::AudioMixerGroup> outputMixerGroup;
    engine::Ref<engine::GameObject> requester;
    engine::AssetReference* _currentReferencedClip = nullptr;
    long long loadGeneration_ = 0;  // answers of superseded loads are ignored
};

}  // namespace Quorim
