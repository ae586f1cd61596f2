/*
 * Gives audio tests a mixer, a settings object and a service to start when they are ready. The
 * constructor installs the settings as the shared instance and the destructor takes it away again,
 * so it is there before a service exists. Tests add clips to the settings first, then call
 * Start(), and read what the service wrote through MixerValue, which asks the same mixer.
 */
#pragma once
// An audio catalogue in code (mixer with Master/Music/SFX, clips in the addressable catalogue) and
// a started audio service.
#include <memory>

#include "platform/engine/audio/audio_mixer.h"
#include "presentation/audio/audio_service.h"
#include "presentation_fixture.h"
#include "support/service_registration.h"
#include "support/temp_data_folder.h"

namespace presentationtest {

class AudioTest : public PresentationTest {
protected:
    AudioTest() {
        mixer = engine::AudioMixer::Create("Mixer");
        mixer->groupPaths = {"Master", "Master/Music", "Master/SFX"};
        mixer->exposedVolumes = {{"masterVolume", "Master"}, {"musicVolume", "Master/Music"}, {"sfxVolume", "Master/SFX"}};
        mixer->OnLoadValidate("test mixer");
        settings = std::make_shared<Quorim::AudioServiceSettings>();
        settings->OutputMixer = mixer.get();
        Quorim::AudioServiceSettings::SetInstance(settings);
    }
    ~AudioTest() override { Quorim::AudioServiceSettings::SetInstance(nullptr); }

    // The reference reuses the guid given to AddClip, so id "tap" is found at "Audio/tap" through
    // "guid-tap". The result points into a vector and may dangle once another clip joins the
    // category, so change its fields at once.
    Quorim::AudioClipData& AddCatalogueClip(const std::string& category, const std::string& id, float length) {
        AddClip("Audio/" + id, length, "guid-" + id);
        Quorim::AudioCategory* c = nullptr;
        for (auto& existing : settings->_categories)
            if (existing.Id == category) c = &existing;
        if (!c) c = &settings->_categories.emplace_back(Quorim::AudioCategory{category, {}});
        Quorim::AudioClipData data;
        data.ClipId = id;
        data.ReferencedClip = engine::AssetReference("guid-" + id);
        return c->Clips.emplace_back(std::move(data));
    }
    Quorim::AudioService& Start() {
        service = std::make_shared<Quorim::AudioService>();
        testsupport::RegisterService(service);
        return *service;
    }
    // v starts at 0, so a parameter that GetFloat leaves unwritten reads as 0 dB, the same as full
    // volume.
    float MixerValue(const std::string& name) const {
        float v = 0;
        mixer->GetFloat(name, v);
        return v;
    }

    test_support::TempDataFolder data;
    std::shared_ptr<engine::AudioMixer> mixer;
    std::shared_ptr<Quorim::AudioServiceSettings> settings;
    std::shared_ptr<Quorim::AudioService> service;
};

}  // namespace presentationtest
