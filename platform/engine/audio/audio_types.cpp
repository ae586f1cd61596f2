/*
 * Describes the audio types to the runtime type registry, under names in its "Engine" module.
 * Classes are entered with their base, plain structs as records, and the rolloff modes as an enum
 * with its values.
 */
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/widget_types.h"
#include "platform/runtime/type_registry.h"

namespace engine {

void RegisterAudioTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    RT_CLASS(m, engine::AudioClip, "Engine.AudioClip") RT_BASE(engine::Object) RT_FIELD(length) RT_END();
    // The mixer and parent links are left out: AddGroup sets them.
    RT_CLASS(m, engine::AudioMixerGroup, "Engine.AudioMixerGroup") RT_BASE(engine::Object) RT_FIELD(volumeDb) RT_END();
    RT_RECORD(m, engine::AudioMixerExposedVolume, "Engine.AudioMixerExposedVolume") RT_FIELD(name) RT_FIELD(group) RT_END();
    RT_RECORD(m, engine::AudioMixerGroupVolume, "Engine.AudioMixerGroupVolume") RT_FIELD(group) RT_FIELD(volumeDb) RT_END();
    RT_RECORD(m, engine::AudioMixerSnapshot, "Engine.AudioMixerSnapshot") RT_FIELD(name) RT_FIELD(volumes) RT_END();
    // Just the data lists are registered; groups and parameters are built from them by
    // OnLoadValidate.
    RT_CLASS(m, engine::AudioMixer, "Engine.AudioMixer")
        RT_BASE(engine::ScriptableObject) RT_FIELD(groupPaths) RT_FIELD(exposedVolumes) RT_FIELD(snapshots)
    RT_END();
    RT_ENUM(m, engine::AudioRolloffMode, "Engine.AudioRolloffMode")
        RT_ENUM_VALUE(Logarithmic) RT_ENUM_VALUE(Linear) RT_ENUM_VALUE(Custom)
    RT_END();
    // Volume, priority and spatialBlend are registered with their setters, which clamp: a volume
    // of 1.5 is stored as 1.
    RT_CLASS(m, engine::AudioSource, "Engine.AudioSource") RT_BASE(engine::Behaviour)
        RT_FIELD(clip) RT_FIELD(outputAudioMixerGroup) RT_FIELD(loop) RT_FIELD(mute) RT_FIELD(playOnAwake) RT_FIELD(pitch)
        RT_FIELD(rolloffMode) RT_PROPERTY(volume, volume, set_volume) RT_PROPERTY(priority, priority, set_priority)
        RT_PROPERTY(spatialBlend, spatialBlend, set_spatialBlend)
    RT_END();
    // No fields to list, as volume and pause are static and shared by all listeners.
    RT_CLASS(m, engine::AudioListener, "Engine.AudioListener") RT_BASE(engine::Behaviour) RT_END();
}

}  // namespace engine
