#pragma once
// Components that play sounds from scene data: a sound effect, a group's sound effect or a music
// track, when enabled (and stopped when disabled, when asked). They take the audio service when
// they are created; one created before the service is ready never plays. Main thread only.
#include <string>

#include "platform/engine/behaviour.h"
#include "presentation/audio/audio_data.h"

namespace Quorim {

class AudioService;

class AAudioPlayerBehaviour : public engine::Behaviour {
public:
    ClipId clipId;
    bool playOnEnable = true;
    bool stopOnDisable = false;

    void Play();
    virtual void Stop() = 0;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void DoPlay() = 0;
    AudioService* audioService = nullptr;
};

class AudioSfxPlayerBehaviour : public AAudioPlayerBehaviour {
public:
    bool PlayAtThisPosition = false;
    bool PlayFollowingThis = false;
    void Stop() override;
    float Volume() const { return localVolume; }
    void SetVolume(float v) { UpdatePlayingClipVolume(v); }
    void UpdatePlayingClipVolume(float v);
    int PlayingClip() const { return playingClip; }

protected:
    void DoPlay() override;

private:
    int playingClip = -1;
    float localVolume = 1;
};

class AudioMusicPlayerBehaviour : public AAudioPlayerBehaviour {
public:
    float changeMusicCrossfadeSeconds = 0;
    float fadeOutSeconds = 0;
    float fadeInSeconds = 0;
    bool Playing() const { return _playing; }
    void Stop() override;
    void Update() override;

protected:
    void DoPlay() override;

private:
    bool _playing = false;
    float _delay = 0;
};

class AudioGroupSfxPlayerBehaviour : public engine::Behaviour {
public:
    std::string groupId;
    bool playOnEnable = true;
    bool stopOnDisable = false;
    bool PlayAtThisPosition = false;
    bool PlayFollowingThis = false;
    void Play();
    void Stop();
    float Volume() const { return localVolume; }
    void SetVolume(float v) { UpdatePlayingClipVolume(v); }
    void UpdatePlayingClipVolume(float v);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioService* audioService = nullptr;
    int playingClip = -1;
    float localVolume = 1;
};

}  // namespace Quorim
