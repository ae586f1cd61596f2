/*
 * Declares the handler, which plays one clip and tracks its life, and the player, which chooses
 * handlers and turns ids back into them. The int that Play returns is the key for stopping the
 * sound or changing its volume; it is -1 when the clip is unknown. The Play variants differ only
 * in what goes with the clip: a volume, a transform to follow or a fixed position.
 */
#pragma once
// SfxPlayer: a pool of effect handlers, each a kept scene object ("sfx_handler") with its own
// source that plays one clip and frees itself when it ends. The pool starts with 10 handlers and
// grows by one whenever every handler is taken; a handler's id is its index. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/behaviour.h"
#include "presentation/audio/audio_service_settings.h"

namespace Quorim {

class AudioClipHandler : public engine::Behaviour {
public:
    int32_t Id = -1;
    AudioClipData* Data = nullptr;
    // True from an accepted Play, through loading, until a reset, a failed load or destruction;
    // the pool picks free handlers by this flag.
    bool IsAlive = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Play(AudioClipData* data, float volumeModifier);
    void Play(AudioClipData* data, engine::Vector3 position);
    void Play(AudioClipData* data, engine::Transform* toFollow);
    void ResetHandler();
    void UpdateVolume(float volume);
    void SetOutput(std::shared_ptr<engine::AudioMixerGroup> group);
    engine::AudioSource* GetAudioSource() const { return source; }
    // Reads 9999 while the clip is loading and 0 after a reset.
    float Duration() const { return duration; }

private:
    void StartClip(const std::shared_ptr<engine::AudioClip>& clip);

    engine::Ref<engine::Transform> toFollow;
    engine::AudioSource* source = nullptr;
    float elapsed = 0, duration = 0, delay = 0;
    bool looping = false, isFollowingTarget = false, isDestroyed = false;
    // Created for a clip that has to be loaded first; destroyed on the next accepted play or on
    // reset.
    engine::Ref<engine::GameObject> requester;
    long long playGeneration_ = 0;  // answers of superseded loads are ignored
};

class SfxPlayer {
public:
    static constexpr int kInitialHandlers = 10;
    SfxPlayer(AudioServiceSettings* settings, std::shared_ptr<engine::AudioMixerGroup> outputMixerGroup);
    virtual ~SfxPlayer() = default;
    SfxPlayer(const SfxPlayer&) = delete;
    SfxPlayer& operator=(const SfxPlayer&) = delete;

    int Play(const ClipId& clip);
    int Play(const ClipId& clip, float volumeModifier);
    int Play(const ClipId& clip, engine::Transform* toFollow);
    int Play(const ClipId& clip, engine::Vector3 position);
    // Picks a clip with GetClipByGroupId, then goes the same way as Play, with the same return
    // value.
    int PlayGroup(const std::string& groupId);
    int PlayGroup(const std::string& groupId, float volumeModifier);
    int PlayGroup(const std::string& groupId, engine::Transform* toFollow);
    int PlayGroup(const std::string& groupId, engine::Vector3 position);
    void StopPlaying(int id);
    void StopPlaying(AudioClipHandler* handler);
    void StopPlayingAll();
    void UpdatePlayingClipVolume(int id, float volume);
    // Null for an id outside the list and for a handler whose object has been destroyed.
    AudioClipHandler* GetAudioClipHandlerById(int id) const;
    AudioClipData* GetClipToPlay(const ClipId& clip) const { return settings->GetClipById(clip); }
    ClipId GetClipByGroupId(const std::string& groupId) const { return settings->GetClipByGroupId(groupId); }
    float Volume() const { return volume; }
    void SetVolume(float v) { volume = v; }
    size_t HandlerCount() const { return handlers.size(); }
    virtual void Dispose();

private:
    AudioClipHandler* CreateHandler();
    AudioClipHandler* FreeHandler();
    template <class Arg> int PlayWith(const ClipId& clip, Arg arg);

    float volume = 1;
    int32_t idGenerator = 0;
    AudioServiceSettings* settings;
    std::shared_ptr<engine::AudioMixerGroup> outputMixerGroup;
    std::vector<engine::Ref<AudioClipHandler>> handlers;
};

}  // namespace Quorim
