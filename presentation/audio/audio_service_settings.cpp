/*
 * Holds the lookups and shared state of the audio catalogue. InitializedSettings builds maps from
 * ids to records inside the category and group lists, and the clip and group lookups read those
 * maps, while category lookup scans the list directly. The volume hooks pass through to the
 * registered service.
 */
#include "presentation/audio/audio_service_settings.h"

#include "platform/engine/debug_log.h"
#include "presentation/audio/audio_service.h"
#include "services/config/kept_settings.h"

namespace Quorim {

std::shared_ptr<AudioServiceSettings> AudioServiceSettings::Shared() {
    return KeptSettings<AudioServiceSettings>::Get("QuorimServices/Audio", "Audio service");
}
void AudioServiceSettings::SetInstance(std::shared_ptr<AudioServiceSettings> settings) {
    KeptSettings<AudioServiceSettings>::Set(std::move(settings));
}

void AudioServiceSettings::SetMasterVolume(float v) {
    if (audioService) audioService->SetVolume(v);
}
void AudioServiceSettings::SetMusicVolume(float v) {
    if (audioService) audioService->SetMusicVolume(v);
}
void AudioServiceSettings::SetSfxVolume(float v) {
    if (audioService) audioService->SetSfxVolume(v);
}

std::vector<std::string> AudioServiceSettings::GetAllClips() const {
    std::vector<std::string> out;
    for (auto& c : _categories)
        for (auto& clip : c.Clips) out.push_back(clip.ClipId);
    return out;
}

// Gives null for an unknown id, and for every id until InitializedSettings has run. The pointer
// refers to the catalogue's own record, so changes made through it change the catalogue.
AudioClipData* AudioServiceSettings::GetClipById(const ClipId& id) {
    auto it = _dictAudioClipDataById.find(id.Id);
    return it == _dictAudioClipDataById.end() ? nullptr : it->second;
}

ClipId AudioServiceSettings::GetClipByGroupId(const std::string& groupId) {
    auto it = _dictAudioGroupById.find(groupId);
    if (it == _dictAudioGroupById.end()) {
        engine::Debug::LogError("Audio group not found: " + groupId);
        return {};
    }
    // The result is returned as a copy, because the group overwrites its single record on the next
    // pick.
    return it->second->GetNextClip();
}

AudioCategory* AudioServiceSettings::GetCategoryById(const std::string& id) {
    for (auto& c : _categories)
        if (c.Id == id) return &c;
    return nullptr;
}

// The maps store addresses of vector elements, so adding or removing categories, clips or groups
// afterwards can leave them dangling; call this again after such a change.
void AudioServiceSettings::InitializedSettings() {
    _dictAudioGroupById.clear();
    _dictAudioClipDataById.clear();
    // Unlike clips, a repeated group id replaces the earlier entry, so the last group wins.
    for (auto& g : _audioGroups) _dictAudioGroupById[g.Id] = &g;
    for (auto& c : _categories) {
        for (auto& clip : c.Clips) {
            if (_dictAudioClipDataById.count(clip.ClipId)) {
                engine::Debug::LogError("You're trying to add the audioData " + clip.ClipId +
                                        " which already exist in another category");
                continue;
            }
            _dictAudioClipDataById[clip.ClipId] = &clip;
        }
    }
}

void AudioServiceSettings::ResetRuntimeState() {
    for (auto& c : _categories)
        for (auto& clip : c.Clips)
            if (clip.ReferencedClip.Asset()) clip.ReferencedClip.ReleaseAsset();
    _categoriesLoaded.clear();
    // Callers that register a service must do so after this call, as AudioService::AsyncInit does.
    audioService = nullptr;
}

}  // namespace Quorim
