#pragma once
// AudioService: music and sound effects through the output mixer. Music goes through one music
// player with fades; effects through a growing pool of effect handlers. The master, music and
// effect volumes are mixer levels in decibels, kept in the preferences "MASTER_VOLUME",
// "MUSIC_VOLUME" and "SFX_VOLUME" (clamped when read back).
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/audio/audio_mixer.h"
#include "platform/engine/behaviour.h"
#include "presentation/audio/audio_service_settings.h"
#include "presentation/audio/music_player.h"
#include "presentation/audio/sfx_player.h"
#include "services/core/i_service.h"

namespace Quorim {

struct Audio_serviceVersion {
    static constexpr const char* Version = "3.0.0-preview-namespace-update.1";
};

class AudioService : public IService {
public:
    static constexpr const char* MASTER_VOLUME = "MASTER_VOLUME";
    static constexpr const char* MUSIC_VOLUME = "MUSIC_VOLUME";
    static constexpr const char* SFX_VOLUME = "SFX_VOLUME";

    // Hosts the music player's routines on the kept object "AudioServiceUpdater".
    class FrameRunner : public engine::Behaviour {
    public:
        std::function<void(float)> OnFrame = [](float) {};
        std::function<void()> OnDestroyed = [] {};
        void Update() override;
        void OnDestroy() override { OnDestroyed(); }
    };

    ~AudioService() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    void PlayMusic(const ClipId& clip, float fadeInSeconds);
    void CrossFadeMusic(const ClipId& clip, float durationSeconds);
    void StopMusic(float fadeOutSeconds);
    int PlaySfx(const ClipId& clip);
    int PlaySfx(const ClipId& clip, float volumeModifier);
    int PlaySfx(const ClipId& clip, engine::Transform* toFollow);
    int PlaySfx(const ClipId& clip, engine::Vector3 position);
    int PlayGroupSfx(const std::string& groupId);
    int PlayGroupSfx(const std::string& groupId, float volumeModifier);
    int PlayGroupSfx(const std::string& groupId, engine::Transform* toFollow);
    int PlayGroupSfx(const std::string& groupId, engine::Vector3 position);
    void StopPlayingSfx(int handlerId);
    void StopPlayingAllSfx();
    void UpdatePlayingClipVolume(int handlerId, float volume);

    float Volume() const { return volume; }
    void SetVolume(float v);
    float MusicVolume() const;
    void SetMusicVolume(float v);
    float SfxVolume() const;
    void SetSfxVolume(float v);

    // Loads every clip of the category, then calls the callback (may be empty).
    void LoadClipsForCategory(const std::string& categoryId, std::function<void()> callback);
    void UnloadClipsForCategory(const std::string& categoryId);

    MusicPlayer* Music() const { return musicPlayer.get(); }
    SfxPlayer* Sfx() const { return sfxPlayer.get(); }
    AudioServiceSettings* Config() const { return config; }

private:
    float volume = 1;
    std::unique_ptr<MusicPlayer> musicPlayer;
    std::unique_ptr<SfxPlayer> sfxPlayer;
    std::shared_ptr<AudioServiceSettings> configHolder_;  // keeps the catalogue alive while the service is
    AudioServiceSettings* config = nullptr;
    engine::AudioMixerGroup* masterGroup = nullptr;
    engine::Ref<FrameRunner> frameRunner;
};

// Loads its categories when enabled and releases them when disabled.
class AudioClipsCategoryLoader : public engine::Behaviour {
public:
    std::vector<std::string> categoriesToLoad;
    bool loadOnEnable = true;
    bool unloadOnDisable = true;
    const std::vector<std::string>& CategoriesToLoad() const { return categoriesToLoad; }
    void Load();
    void Unload();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioServiceSettings* serviceSettings = nullptr;
    bool _loaded = false;
};

}  // namespace Quorim
