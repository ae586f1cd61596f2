/*
 * Turns component settings and enable or disable events into calls on the audio service. Awake
 * fetches the service, Play checks it and the id, and the effect players keep the returned handler
 * number so that Stop and volume changes reach that sound. The music player instead compares its
 * clip id with the track now playing, and switches its object off once another track has replaced
 * it.
 */
#include "presentation/audio/audio_player_behaviours.h"

#include <algorithm>

#include "platform/engine/debug_log.h"
#include "platform/engine/time.h"
#include "presentation/audio/audio_service.h"
#include "services/core/services_manager.h"

namespace Quorim {

void AAudioPlayerBehaviour::Awake() { audioService = ServicesManager::Instance().GetService<AudioService>(); }

void AAudioPlayerBehaviour::Play() {
    if (!audioService) return;
    if (!clipId.IsValid()) {
        engine::Debug::LogWarning("Tried to play a sound clip not set");
        return;
    }
    // DoPlay is reached only with a service and a non-empty clip id, so overrides use audioService
    // without testing it again.
    DoPlay();
}

void AAudioPlayerBehaviour::OnEnable() {
    if (playOnEnable) Play();
}
void AAudioPlayerBehaviour::OnDisable() {
    if (stopOnDisable) Stop();
}

void AudioSfxPlayerBehaviour::DoPlay() {
    // Following wins when both placement flags are set; with neither, the sound is played without
    // a position.
    if (PlayFollowingThis)
        playingClip = audioService->PlaySfx(clipId, transform());
    else if (PlayAtThisPosition)
        playingClip = audioService->PlaySfx(clipId, transform()->position());
    else
        playingClip = audioService->PlaySfx(clipId);
}

void AudioSfxPlayerBehaviour::Stop() {
    if (playingClip < 0 || !audioService) return;
    audioService->StopPlayingSfx(playingClip);
    // A negative number means there is nothing to stop, so a second Stop does nothing.
    playingClip = -1;
}

void AudioSfxPlayerBehaviour::UpdatePlayingClipVolume(float v) {
    localVolume = std::clamp(v, 0.0f, 1.0f);
    if (playingClip >= 0 && audioService) audioService->UpdatePlayingClipVolume(playingClip, v);
}

void AudioMusicPlayerBehaviour::DoPlay() {
    _playing = true;
    // With no track playing this one fades in; otherwise it cross-fades. _delay takes the same
    // duration, which keeps Update from judging the playing track before the fade time is over.
    if (audioService->Music()->PlayingClipId().empty()) {
        _delay = fadeInSeconds;
        audioService->PlayMusic(clipId, fadeInSeconds);
    } else {
        _delay = changeMusicCrossfadeSeconds;
        audioService->CrossFadeMusic(clipId, changeMusicCrossfadeSeconds);
    }
}

void AudioMusicPlayerBehaviour::Stop() {
    // Only this component's own track is stopped, so disabling a player after another track took
    // over leaves the new music running.
    if (audioService && audioService->Music()->PlayingClipId() == clipId.Id) audioService->StopMusic(fadeOutSeconds);
    _playing = false;
}

void AudioMusicPlayerBehaviour::Update() {
    _delay -= engine::Time::deltaTime();
    // With a 2 second fade and frames of 0.5 seconds, _delay reaches 0 on the fourth frame, and
    // the comparison below starts there.
    if (_delay > 0 || !_playing || !audioService) return;
    // Another track took over: this player is done.
    if (audioService->Music()->PlayingClipId() != clipId.Id) {
        gameObject()->SetActive(false);
        _playing = false;
    }
}

void AudioGroupSfxPlayerBehaviour::Awake() { audioService = ServicesManager::Instance().GetService<AudioService>(); }

// This class does not derive from AAudioPlayerBehaviour, so it repeats the service and id checks
// itself; a change to the rules there has to be made here too.
void AudioGroupSfxPlayerBehaviour::Play() {
    if (!audioService) return;
    if (groupId.empty()) {
        engine::Debug::LogWarning("Tried to play a sound clip not set");
        return;
    }
    if (PlayFollowingThis)
        playingClip = audioService->PlayGroupSfx(groupId, transform());
    else if (PlayAtThisPosition)
        playingClip = audioService->PlayGroupSfx(groupId, transform()->position());
    else
        playingClip = audioService->PlayGroupSfx(groupId);
}

void AudioGroupSfxPlayerBehaviour::Stop() {
    if (playingClip < 0 || !audioService) return;
    audioService->StopPlayingSfx(playingClip);
    playingClip = -1;
}

void AudioGroupSfxPlayerBehaviour::UpdatePlayingClipVolume(float v) {
    localVolume = std::clamp(v, 0.0f, 1.0f);
    if (playingClip >= 0 && audioService) audioService->UpdatePlayingClipVolume(playingClip, v);
}

void AudioGroupSfxPlayerBehaviour::OnEnable() {
    if (playOnEnable) Play();
}
void AudioGroupSfxPlayerBehaviour::OnDisable() {
    if (stopOnDisable) Stop();
}

}  // namespace Quorim
