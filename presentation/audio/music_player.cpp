/*
 * Plays background music on a single audio source, one track at a time, and shapes its volume with
 * fade routines. Play and CrossFade go through SwitchClip, which drops the old track and starts a
 * load whose answer fills the source and starts it. The fades wait until the source is sounding,
 * so they can be started before the load has answered. Play, Stop and CrossFade first stop the
 * runner's routines, so that an earlier fade does not go on writing the volume.
 */
#include "presentation/audio/music_player.h"

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/time.h"
#include "presentation/addressables/addressable_assets_utility.h"
#include "services/logging/drav_log.h"

namespace Quorim {

MusicPlayer::MusicPlayer(AudioServiceSettings* settings, engine::Behaviour* frameRunner,
                         std::shared_ptr<engine::AudioMixerGroup> outputMixerGroup)
    : settings(settings), frameRunner(frameRunner), outputMixerGroup(std::move(outputMixerGroup)) {
    auto* go = engine::GameObject::Create("MusicPlayer");
    engine::Object::DontDestroyOnLoad(go);
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->set_spatialBlend(0);
    s->outputAudioMixerGroup = this->outputMixerGroup;
    source = s;
}

bool MusicPlayer::IsPlaying() const { return source && source->isPlaying(); }

void MusicPlayer::UpdateSourceTimer(float seconds) {
    if (source) source->set_time(seconds);
}

void MusicPlayer::ForgetCurrent() {
    if (_currentReferencedClip) _currentReferencedClip->ReleaseAsset();
    playingClip = nullptr;
}

void MusicPlayer::SwitchClip(const ClipId& clip) {
    if (playingClip) {
        // A repeat of the track already sounding changes nothing. If that same track is still
        // loading, IsPlaying is false and the load starts over.
        if (playingClip->ClipId == clip.Id && IsPlaying()) return;
        if (source) source->Stop();
        ForgetCurrent();
    }
    AudioClipData* data = settings->GetClipById(clip);
    if (!data) {
        Logging::DravLog::Error("Clip not found: " + clip.Id);
        return;
    }
    playingClip = data;
    _currentReferencedClip = &data->ReferencedClip;
    if (auto* old = requester.Get()) engine::Object::Destroy(old);
    auto* r = engine::GameObject::Create("audioRequester");
    engine::Object::DontDestroyOnLoad(r);
    requester = r;
    const long long generation = ++loadGeneration_;
    AddressableAssetsUtility::LoadAsset<engine::AudioClip>(
        data->ReferencedClip, r, [this, data, generation](std::shared_ptr<engine::AudioClip> loaded) {
            // Switching from A to B and back to A gives loads 1, 2 and 3: a late answer to load 1
            // matches the current clip, and only the number rejects it. A failed lookup clears the
            // clip without raising the number, so the clip is compared as well.
            if (generation != loadGeneration_ || playingClip != data || !loaded || !source) return;
            source->clip = loaded;
            source->loop = data->Loop;
            source->pitch = data->Pitch;
            source->set_volume(data->Volume);
            source->Play();
        });
}

void MusicPlayer::Play(const ClipId& clip, float fadeInSeconds) {
    // The switch happens even without a runner; the track then starts at the clip's own volume,
    // with no fade.
    SwitchClip(clip);
    if (auto* runner = frameRunner.Get()) {
        runner->StopAllCoroutines();
        runner->StartCoroutine(FadeIn(fadeInSeconds));
    }
}

void MusicPlayer::Stop(float fadeOutSeconds) {
    auto* runner = frameRunner.Get();
    if (!runner) return;
    runner->StopAllCoroutines();
    runner->StartCoroutine(FadeOut(fadeOutSeconds));
}

void MusicPlayer::CrossFade(const ClipId& clip, float durationSeconds) {
    auto* runner = frameRunner.Get();
    if (!runner) return;
    runner->StopAllCoroutines();
    if (playingClip) {
        runner->StartCoroutine(CrossFadeRoutine(clip, durationSeconds));
    } else {
        SwitchClip(clip);
        runner->StartCoroutine(FadeIn(durationSeconds));
    }
}

engine::Routine MusicPlayer::FadeIn(float d) {
    if (!source) co_return;
    while (source && !source->isPlaying()) co_await engine::NextFrame{};
    float r = d;
    while (source) {
        if (r <= 0) co_return;
        // With d = 2 and 0.5 s gone, r is 1.5 and the factor 0.25. A duration of 0 returns above,
        // before the division, and leaves the volume as it was.
        source->set_volume(ClipVolume() * (1 - r / d));
        co_await engine::NextFrame{};
        r -= engine::Time::deltaTime();
    }
}

engine::Routine MusicPlayer::FadeOut(float d) {
    if (!source) co_return;
    // Only the track being faded is stopped at the end: a cross-fade may have switched to the
    // next one in the same frame.
    AudioClipData* fading = playingClip;
    float r = d;
    while (source && !source->isPlaying()) co_await engine::NextFrame{};
    if (!source) co_return;
    source->set_volume(0);
    while (source) {
        if (r > 0) {
            source->set_volume(r * ClipVolume() / d);
            co_await engine::NextFrame{};
            r -= engine::Time::deltaTime();
        } else {
            if (playingClip == fading) {
                source->Stop();
                ForgetCurrent();
            }
            co_return;
        }
    }
}

// The target is taken by value because the routine outlives the call: a reference to the caller's
// clip could dangle by the time it is used after the wait.
engine::Routine MusicPlayer::CrossFadeRoutine(ClipId target, float d) {
    if (!source) co_return;
    const float h = d * 0.5f;
    while (source && !source->isPlaying()) co_await engine::NextFrame{};
    // The halves follow each other: a cross-fade of 3 s fades out for 1.5 s, switches, then fades
    // in for 1.5 s once the new clip sounds.
    if (auto* runner = frameRunner.Get()) runner->StartCoroutine(FadeOut(h));
    co_await engine::WaitForSeconds{h};
    UpdateSourceTimer(0);
    SwitchClip(target);
    if (auto* runner = frameRunner.Get()) runner->StartCoroutine(FadeIn(h));
}

void MusicPlayer::Dispose() {
    if (playingClip && playingClip->ReferencedClip.Asset()) playingClip->ReferencedClip.ReleaseAsset();
    auto* runner = frameRunner.Get();
    if (!runner || !source) return;
    source->Stop();
    runner->StopAllCoroutines();
    engine::Object::Destroy(source->gameObject());
    if (auto* r = requester.Get()) engine::Object::Destroy(r);
}

}  // namespace Quorim
