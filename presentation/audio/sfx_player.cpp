/*
 * Plays sound effects on a growing pool of handlers. A request takes the first handler that is not
 * alive, looks up the clip data and passes it to the handler's Play, which sets up the source and
 * starts the clip at once if its asset is loaded, or else when the load answers. IsAlive ties the
 * parts together: an accepted Play sets it, FreeHandler reads it, and ResetHandler clears it when
 * the clip ends or a stop is requested.
 */
#include "presentation/audio/sfx_player.h"

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "presentation/addressables/addressable_assets_utility.h"
#include "services/logging/drav_log.h"

namespace Quorim {

void AudioClipHandler::Awake() {
    source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
}

void AudioClipHandler::OnDestroy() {
    // Makes ResetHandler return early, so a late stop does not touch the engine objects of a
    // destroyed handler.
    isDestroyed = true;
    IsAlive = false;
}

void AudioClipHandler::SetOutput(std::shared_ptr<engine::AudioMixerGroup> group) {
    if (source) source->outputAudioMixerGroup = std::move(group);
}

void AudioClipHandler::Play(AudioClipData* data, float volumeModifier) {
    Data = data;
    // A draw above the chance stays silent and keeps the handler free.
    if (static_cast<float>(engine::Random::Range(0, 100)) > data->ChanceToTrigger) return;
    duration = 9999;  // until the clip has loaded
    IsAlive = true;
    delay = data->DelayToTrigger;
    gameObject()->set_name(data->ClipId);
    source->loop = data->Loop;
    source->set_priority(data->Priority);
    source->set_volume(data->Volume * volumeModifier);
    source->pitch = data->Pitch;
    source->set_spatialBlend(data->SpatialBlend);
    source->set_dopplerLevel(data->DopplerLevel3D);
    source->set_spread(static_cast<float>(data->Spread3D));
    source->set_minDistance(data->MinDistance3D);
    source->set_maxDistance(data->MaxDistance3D);
    source->rolloffMode = engine::AudioRolloffMode::Custom;
    source->customRolloffCurve = data->VolumeCurve3D;
    toFollow = nullptr;
    isFollowingTarget = false;
    looping = data->Loop;
    if (auto* old = requester.Get()) engine::Object::Destroy(old);
    requester = nullptr;
    const long long generation = ++playGeneration_;
    if (auto loaded = std::dynamic_pointer_cast<engine::AudioClip>(data->ReferencedClip.Asset())) {
        StartClip(loaded);
        return;
    }
    auto* r = engine::GameObject::Create("audioRequester", transform());
    requester = r;
    engine::Ref<AudioClipHandler> self(this);
    AddressableAssetsUtility::LoadAsset<engine::AudioClip>(
        data->ReferencedClip, r, [self, generation](std::shared_ptr<engine::AudioClip> clip) {
            AudioClipHandler* h = self.Get();
            // Three kinds of answer are dropped: the handler was destroyed, it was played again,
            // or it was stopped while loading.
            if (!h || generation != h->playGeneration_ || !h->IsAlive) return;
            if (!clip) {
                // A failed load must free the handler here; it would otherwise stay taken, as its
                // duration is still 9999.
                h->IsAlive = false;
                return;
            }
            h->StartClip(clip);
        });
}

void AudioClipHandler::StartClip(const std::shared_ptr<engine::AudioClip>& clip) {
    gameObject()->SetActive(true);
    elapsed = 0;
    // A 1.4 s clip gives 1.5, and Update frees the handler once elapsed reaches it; a looping clip
    // is held until it is stopped.
    duration = clip->length + 0.1f;
    source->clip = clip;
    if (delay > 0)
        source->PlayDelayed(delay);
    else
        source->Play();
}

void AudioClipHandler::Play(AudioClipData* data, engine::Vector3 position) {
    Play(data, 1.0f);
    transform()->set_position(position);
}

void AudioClipHandler::Play(AudioClipData* data, engine::Transform* follow) {
    Play(data, 1.0f);
    if (follow) transform()->set_position(follow->position());
    // Set after the inner Play, which clears both fields. When the chance draw kept the handler
    // silent they have no effect, as Update returns while IsAlive is false.
    toFollow = follow;
    isFollowingTarget = true;
}

void AudioClipHandler::Update() {
    if (!IsAlive) return;
    elapsed += engine::Time::deltaTime();
    if (elapsed >= duration && !looping) {
        ResetHandler();
    } else if (isFollowingTarget) {
        // If the followed transform is gone, the sound goes on at its last position.
        if (auto* t = toFollow.Get()) transform()->set_position(t->position());
    }
}

void AudioClipHandler::ResetHandler() {
    if (isDestroyed || !IsAlive) return;
    Data = nullptr;
    elapsed = duration = delay = 0;
    if (source) source->Stop();
    isFollowingTarget = false;
    looping = false;
    toFollow = nullptr;
    IsAlive = false;
    gameObject()->SetActive(false);
    transform()->set_localPosition({});
    if (auto* r = requester.Get()) engine::Object::Destroy(r);
    requester = nullptr;
}

void AudioClipHandler::UpdateVolume(float v) {
    // A handler whose clip has ended holds no clip data: nothing to scale.
    if (!Data) {
        engine::Debug::LogWarning("Tried to change the volume of a sound effect that is not playing: " + std::to_string(Id));
        return;
    }
    // Scaled from the clip's own volume, not the current one, so repeated calls do not compound:
    // 0.8 with v = 0.5 gives 0.4 each time. It also replaces any modifier given to Play.
    if (source) source->set_volume(Data->Volume * v);
}

SfxPlayer::SfxPlayer(AudioServiceSettings* settings, std::shared_ptr<engine::AudioMixerGroup> outputMixerGroup)
    : settings(settings), outputMixerGroup(std::move(outputMixerGroup)) {
    for (int i = 0; i < kInitialHandlers; ++i) CreateHandler();
}

AudioClipHandler* SfxPlayer::CreateHandler() {
    auto* go = engine::GameObject::Create("sfx_handler");
    auto* h = go->AddComponent<AudioClipHandler>();
    h->ResetHandler();
    h->Id = idGenerator++;
    h->SetOutput(outputMixerGroup);
    engine::Object::DontDestroyOnLoad(go);
    // Free handlers wait inactive.
    go->SetActive(false);
    // Appended in the same call that took the next number, and no single entry is erased later, so
    // the id can index the list: the eleventh handler gets id 10 and sits at index 10.
    handlers.push_back(h);
    return h;
}

AudioClipHandler* SfxPlayer::FreeHandler() {
    // A handler that is still loading counts as taken, and entries whose object was destroyed are
    // passed over.
    for (auto& r : handlers)
        if (auto* h = r.Get(); h && !h->IsAlive) return h;
    return CreateHandler();
}

// The type of arg picks the handler's overload: a float is a volume modifier, a transform is
// followed and a vector fixes the position.
template <class Arg> int SfxPlayer::PlayWith(const ClipId& clip, Arg arg) {
    AudioClipHandler* handler = FreeHandler();
    AudioClipData* data = GetClipToPlay(clip);
    if (!data) {
        Logging::DravLog::Error("Clip not found : " + clip.Id);
        return -1;
    }
    handler->Play(data, arg);
    // The id names the handler, not this one play: after the sound ends, a later request can get
    // the same id. It is returned even when the chance draw kept the clip silent.
    return handler->Id;
}

int SfxPlayer::Play(const ClipId& clip) { return PlayWith(clip, 1.0f); }
int SfxPlayer::Play(const ClipId& clip, float volumeModifier) { return PlayWith(clip, volumeModifier); }
int SfxPlayer::Play(const ClipId& clip, engine::Transform* follow) { return PlayWith(clip, follow); }
int SfxPlayer::Play(const ClipId& clip, engine::Vector3 position) { return PlayWith(clip, position); }
int SfxPlayer::PlayGroup(const std::string& groupId) { return Play(GetClipByGroupId(groupId)); }
int SfxPlayer::PlayGroup(const std::string& groupId, float v) { return Play(GetClipByGroupId(groupId), v); }
int SfxPlayer::PlayGroup(const std::string& groupId, engine::Transform* t) { return Play(GetClipByGroupId(groupId), t); }
int SfxPlayer::PlayGroup(const std::string& groupId, engine::Vector3 p) { return Play(GetClipByGroupId(groupId), p); }

AudioClipHandler* SfxPlayer::GetAudioClipHandlerById(int id) const {
    if (id < 0 || id >= static_cast<int>(handlers.size())) return nullptr;
    return handlers[static_cast<size_t>(id)].Get();
}

void SfxPlayer::StopPlaying(int id) { StopPlaying(GetAudioClipHandlerById(id)); }
void SfxPlayer::StopPlaying(AudioClipHandler* handler) {
    if (handler) handler->ResetHandler();
}
void SfxPlayer::StopPlayingAll() {
    for (auto& r : handlers)
        if (auto* h = r.Get()) h->ResetHandler();
}

void SfxPlayer::UpdatePlayingClipVolume(int id, float v) {
    // A request for 0 becomes 0.0001 and one for 1.5 becomes 1.
    if (auto* h = GetAudioClipHandlerById(id)) h->UpdateVolume(engine::Mathf::Clamp(v, 0.0001f, 1.0f));
}

void SfxPlayer::Dispose() {
    for (auto& r : handlers)
        if (auto* h = r.Get()) engine::Object::Destroy(h->gameObject());
    handlers.clear();
}

}  // namespace Quorim
