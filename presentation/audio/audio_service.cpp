/*
 * Starts the audio service from its catalogue, forwards play requests to the music and effect
 * players, and applies and stores the volumes. AsyncInit has to succeed before play or category
 * calls, which need the players and the catalogue in place. Loaded categories are recorded in the
 * shared settings object, whose pointer back to the service is how AudioClipsCategoryLoader
 * reaches it. ResetService clears that pointer before it shuts the players down.
 */
#include "presentation/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug_log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"

namespace Quorim {
namespace {

// The search yields plain pointers, so the first match is looked up by address among the mixer's
// groups to obtain the shared pointer the players are given. A missing mixer or no match gives
// null, which AsyncInit turns into a failure.
std::shared_ptr<engine::AudioMixerGroup> FirstGroup(engine::AudioMixer* mixer, const std::string& name) {
    if (!mixer) return nullptr;
    auto found = mixer->FindMatchingGroups(name);
    if (found.empty()) return nullptr;
    for (auto& g : mixer->groups())
        if (g.get() == found.front()) return g;
    return nullptr;
}

// A stored volume outside the range (an edited or damaged file) is brought back into it.
float ReadVolume(const char* key, float lo) {
    float v = engine::Preferences::GetFloat(key, 1.0f);
    // This must come before the clamp: NaN fails both comparisons in std::clamp and would pass
    // through unchanged.
    if (!std::isfinite(v)) v = 1.0f;
    return std::clamp(v, lo, 1.0f);
}

}  // namespace

void AudioService::FrameRunner::Update() { OnFrame(engine::Time::deltaTime()); }

AudioService::~AudioService() {
    // The pointer is cleared only if it still names this service, so destroying an old service
    // does not unregister a newer one that uses the same settings.
    if (config && config->audioService == this) config->audioService = nullptr;
}

rt::Task<ServiceInitializationResponse::Ptr> AudioService::AsyncInit() {
    configHolder_ = AudioServiceSettings::Shared();
    config = configHolder_.get();
    if (!config) co_return std::make_shared<ServiceInitializationResponse>(ServiceStatus::FAILURE, "Config not found");
    // The reset also sets config->audioService to null, so it has to run before the service
    // registers itself on the next line.
    config->ResetRuntimeState();
    config->audioService = this;

    auto* go = engine::GameObject::Create("AudioServiceUpdater");
    auto* runner = go->AddComponent<FrameRunner>();
    // The music player is handed this runner, so the object has to survive scene changes.
    engine::Object::DontDestroyOnLoad(go);
    frameRunner = runner;

    auto music = FirstGroup(config->OutputMixer, "Music");
    auto sfx = FirstGroup(config->OutputMixer, "SFX");
    auto master = FirstGroup(config->OutputMixer, "Master");
    if (!music || !sfx || !master)
        co_return std::make_shared<ServiceInitializationResponse>(ServiceStatus::FAILURE,
                                                                  "The output mixer needs the groups Master, Music and SFX");
    // This is a plain pointer: the local shared pointer ends with this function, so the group must
    // stay owned elsewhere, as in the mixer's group list.
    masterGroup = master.get();
    sfxPlayer = std::make_unique<SfxPlayer>(config, sfx);
    musicPlayer = std::make_unique<MusicPlayer>(config, runner, music);

    // The setters run after the players exist so that both players and mixer receive the levels.
    // They also write the value back: a stored 5 is read as 1, applied as 0 dB and saved as 1.
    SetVolume(ReadVolume(MASTER_VOLUME, 0.001f));
    SetSfxVolume(ReadVolume(SFX_VOLUME, 0.0001f));
    SetMusicVolume(ReadVolume(MUSIC_VOLUME, 0.0001f));

    // The id maps are filled last; until then clip and group lookups in the settings find nothing.
    config->InitializedSettings();
    co_return ServiceInitializationResponse::Success();
}

// The settings pointer goes first, so the settings' volume hooks and the category loaders stop
// reaching this service. The music player is disposed of before the runner it was given is
// destroyed, and the runner is fetched through its Ref because it may already be gone.
void AudioService::ResetService() {
    if (config) config->audioService = nullptr;
    if (sfxPlayer) sfxPlayer->Dispose();
    if (musicPlayer) musicPlayer->Dispose();
    if (auto* r = frameRunner.Get()) engine::Object::Destroy(r);
}

void AudioService::PlayMusic(const ClipId& clip, float fadeIn) { musicPlayer->Play(clip, fadeIn); }
void AudioService::CrossFadeMusic(const ClipId& clip, float d) { musicPlayer->CrossFade(clip, d); }
void AudioService::StopMusic(float fadeOut) { musicPlayer->Stop(fadeOut); }
int AudioService::PlaySfx(const ClipId& clip) { return sfxPlayer->Play(clip, 1.0f); }
int AudioService::PlaySfx(const ClipId& clip, float v) { return sfxPlayer->Play(clip, v); }
int AudioService::PlaySfx(const ClipId& clip, engine::Transform* t) { return sfxPlayer->Play(clip, t); }
int AudioService::PlaySfx(const ClipId& clip, engine::Vector3 p) { return sfxPlayer->Play(clip, p); }
int AudioService::PlayGroupSfx(const std::string& g) { return sfxPlayer->PlayGroup(g); }
int AudioService::PlayGroupSfx(const std::string& g, float v) { return sfxPlayer->PlayGroup(g, v); }
int AudioService::PlayGroupSfx(const std::string& g, engine::Transform* t) { return sfxPlayer->PlayGroup(g, t); }
int AudioService::PlayGroupSfx(const std::string& g, engine::Vector3 p) { return sfxPlayer->PlayGroup(g, p); }
void AudioService::StopPlayingSfx(int id) { sfxPlayer->StopPlaying(id); }
void AudioService::StopPlayingAllSfx() { sfxPlayer->StopPlayingAll(); }
void AudioService::UpdatePlayingClipVolume(int id, float v) { sfxPlayer->UpdatePlayingClipVolume(id, v); }

void AudioService::SetVolume(float v) {
    // The lower bound keeps the logarithm finite: 0.001 gives -60 dB, 0.5 about -6 dB and 1 gives
    // 0 dB.
    volume = std::clamp(v, 0.001f, 1.0f);
    if (masterGroup)
        if (auto* mixer = masterGroup->audioMixer()) mixer->SetFloat("masterVolume", 20 * std::log10(volume));
    engine::Preferences::SetFloat(MASTER_VOLUME, volume);
}

float AudioService::MusicVolume() const { return musicPlayer ? musicPlayer->Volume() : 1.0f; }
void AudioService::SetMusicVolume(float v) {
    // The floor here is lower than the master's: 0.0001 gives -80 dB. The same range is used for
    // effects and when the stored values are read.
    v = std::clamp(v, 0.0001f, 1.0f);
    if (musicPlayer) musicPlayer->SetVolume(v);
    if (config && config->OutputMixer) config->OutputMixer->SetFloat("musicVolume", 20 * std::log10(v));
    engine::Preferences::SetFloat(MUSIC_VOLUME, v);
}

float AudioService::SfxVolume() const { return sfxPlayer ? sfxPlayer->Volume() : 1.0f; }
void AudioService::SetSfxVolume(float v) {
    v = std::clamp(v, 0.0001f, 1.0f);
    if (sfxPlayer) sfxPlayer->SetVolume(v);
    if (config && config->OutputMixer) config->OutputMixer->SetFloat("sfxVolume", 20 * std::log10(v));
    engine::Preferences::SetFloat(SFX_VOLUME, v);
}

void AudioService::LoadClipsForCategory(const std::string& categoryId, std::function<void()> callback) {
    AudioCategory* category = config->GetCategoryById(categoryId);
    if (!category) {
        engine::Debug::LogError("Tried to load a category that doesn't exist: " + categoryId);
        // The callback also runs for an unknown or already loaded category, so a caller waiting on
        // it can carry on.
        if (callback) callback();
        return;
    }
    auto& loaded = config->_categoriesLoaded;
    if (std::find(loaded.begin(), loaded.end(), categoryId) != loaded.end()) {
        engine::Debug::LogWarning("Trying to load an already loaded category: " + categoryId);
        if (callback) callback();
        return;
    }
    // The counter is shared because completeOne is copied into each load's completion handler, and
    // the copies must count together.
    auto count = std::make_shared<size_t>(0);
    const size_t total = category->Clips.size();
    AudioServiceSettings* settings = config;
    auto completeOne = [count, total, settings, categoryId, callback] {
        // Only the last completion records the category and calls back. With three clips, one of
        // them already loaded, the count goes to 1 in the loop and the two pending loads bring it
        // to 3.
        if (++*count != total) return;
        settings->_categoriesLoaded.push_back(categoryId);
        if (callback) callback();
    };
    for (auto& clip : category->Clips) {
        if (clip.ReferencedClip.Asset() || clip.ReferencedClip.IsValid()) {
            completeOne();
            continue;
        }
        clip.ReferencedClip.LoadAssetAsync().OnCompleted([completeOne](const engine::AsyncOperationHandle&) { completeOne(); });
    }
}

void AudioService::UnloadClipsForCategory(const std::string& categoryId) {
    AudioCategory* category = config->GetCategoryById(categoryId);
    if (!category) {
        engine::Debug::LogWarning("Tried to unload a category that doesn't exist: " + categoryId);
        return;
    }
    auto& loaded = config->_categoriesLoaded;
    auto it = std::find(loaded.begin(), loaded.end(), categoryId);
    // A category is listed only once its last clip has completed, so one that is still loading
    // ends here too and nothing is released.
    if (it == loaded.end()) {
        engine::Debug::LogWarning("Trying to unload a non loaded category: " + categoryId);
        return;
    }
    for (auto& clip : category->Clips) clip.ReferencedClip.ReleaseAsset();
    loaded.erase(it);
}

void AudioClipsCategoryLoader::Awake() { serviceSettings = AudioServiceSettings::Instance(); }

void AudioClipsCategoryLoader::Load() {
    // _loaded means the loads were requested, not that they finished. It stays false when no
    // service is registered, so a later Load can try again.
    if (_loaded || !serviceSettings || !serviceSettings->audioService) return;
    for (auto& id : categoriesToLoad) serviceSettings->audioService->LoadClipsForCategory(id, nullptr);
    _loaded = true;
}

void AudioClipsCategoryLoader::Unload() {
    // Unload acts only after a Load by this component, so it does not release categories it never
    // asked for.
    if (!_loaded || !serviceSettings || !serviceSettings->audioService) return;
    for (auto& id : categoriesToLoad) serviceSettings->audioService->UnloadClipsForCategory(id);
    _loaded = false;
}

void AudioClipsCategoryLoader::OnEnable() {
    if (loadOnEnable) Load();
}
void AudioClipsCategoryLoader::OnDisable() {
    if (unloadOnDisable) Unload();
}

}  // namespace Quorim
