#pragma once
// The audio catalogue asset ("QuorimServices/Audio", "Audio service"): the output mixer, the clip
// categories and the audio groups, plus the lookup maps the running service builds from them.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_mixer.h"
#include "platform/engine/scriptable_object.h"
#include "presentation/audio/audio_data.h"

namespace Quorim {

class AudioService;

class AudioServiceSettings : public engine::ScriptableObject {
public:
    // Loaded on first use and kept; while none is found every read tries again.
    static AudioServiceSettings* Instance() { return Shared().get(); }
    static std::shared_ptr<AudioServiceSettings> Shared();
    // Tests hand in their own asset (null forgets it).
    static void SetInstance(std::shared_ptr<AudioServiceSettings> settings);

    engine::AudioMixer* OutputMixer = nullptr;
    std::vector<AudioCategory> _categories;
    std::vector<AudioGroup> _audioGroups;

    AudioService* audioService = nullptr;  // the running service
    std::vector<std::string> _categoriesLoaded;
    std::map<std::string, AudioGroup*> _dictAudioGroupById;
    std::map<std::string, AudioClipData*> _dictAudioClipDataById;

    const std::vector<AudioCategory>& Categories() const { return _categories; }
    const std::vector<AudioGroup>& AudioGroups() const { return _audioGroups; }

    // Hooks for controls bound in the editor: nothing while no service runs.
    void SetMasterVolume(float v);
    void SetMusicVolume(float v);
    void SetSfxVolume(float v);
    std::vector<std::string> GetAllClips() const;
    AudioClipData* GetClipById(const ClipId& id);
    // The group's next clip; an unknown group gives an invalid id.
    ClipId GetClipByGroupId(const std::string& groupId);
    AudioCategory* GetCategoryById(const std::string& id);
    // Rebuilds the lookup maps; a clip id met again logs an error and the first one stays.
    void InitializedSettings();
    // Releases every clip asset the catalogue holds and forgets the loaded categories.
    void ResetRuntimeState();
};

}  // namespace Quorim
