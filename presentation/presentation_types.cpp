#include "presentation/presentation_types.h"

#include "platform/runtime/type_registry.h"
#include "presentation/addressables/asset_releasers.h"
#include "presentation/audio/audio_player_behaviours.h"
#include "presentation/audio/audio_service.h"
#include "services/services_types.h"

namespace Quorim {

void RegisterPresentationTypes() {
    RegisterServicesTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Presentation");
    RT_CLASS(m, RequesterReleaser, "Quorim.AddressablesEssentials.RequesterReleaser") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, InstanceReleaser, "Quorim.AddressablesEssentials.InstanceReleaser") RT_BASE(engine::Behaviour) RT_END();

    // Audio.
    RT_RECORD(m, ClipId, "Quorim.Audio.ClipId") RT_FIELD(Id) RT_END();
    RT_RECORD(m, AudioClipData, "Quorim.Audio.AudioClipData")
        RT_FIELD(ClipId) RT_FIELD(ReferencedClip) RT_FIELD(Loop) RT_FIELD(Priority) RT_FIELD(Volume) RT_FIELD(Pitch)
        RT_FIELD(SpatialBlend) RT_FIELD(DopplerLevel3D) RT_FIELD(Spread3D) RT_FIELD(MinDistance3D) RT_FIELD(MaxDistance3D)
        RT_FIELD(ChanceToTrigger) RT_FIELD(DelayToTrigger) RT_FIELD(VolumeCurve3D)
    RT_END();
    RT_RECORD(m, AudioCategory, "Quorim.Audio.AudioCategory") RT_FIELD(Id) RT_FIELD(Clips) RT_END();
    RT_RECORD(m, AudioGroup, "Quorim.Audio.AudioGroup") RT_FIELD(Id) RT_FIELD(RandomOrder) RT_FIELD(Clips) RT_END();
    RT_CLASS(m, AudioServiceSettings, "Quorim.Audio.AudioServiceSettings")
        RT_BASE(engine::ScriptableObject) RT_FIELD(OutputMixer) RT_FIELD(_categories) RT_FIELD(_audioGroups)
    RT_END();
    RT_CLASS(m, AudioService, "Quorim.Audio.AudioService") RT_IMPLEMENTS(IService) RT_END();
    RT_CLASS(m, AudioService::FrameRunner, "Quorim.Audio.AudioService+FrameRunner") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, AudioClipsCategoryLoader, "Quorim.Audio.AudioClipsCategoryLoader")
        RT_BASE(engine::Behaviour) RT_FIELD(categoriesToLoad) RT_FIELD(loadOnEnable) RT_FIELD(unloadOnDisable)
    RT_END();
    RT_CLASS(m, AudioClipHandler, "Quorim.Audio.AudioClipHandler") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, AAudioPlayerBehaviour, "Quorim.Audio.AAudioPlayerBehaviour")
        RT_BASE(engine::Behaviour) RT_ABSTRACT() RT_FIELD(clipId) RT_FIELD(playOnEnable) RT_FIELD(stopOnDisable)
    RT_END();
    RT_CLASS(m, AudioSfxPlayerBehaviour, "Quorim.Audio.AudioSfxPlayerBehaviour")
        RT_BASE(AAudioPlayerBehaviour) RT_FIELD(PlayAtThisPosition) RT_FIELD(PlayFollowingThis)
    RT_END();
    RT_CLASS(m, AudioMusicPlayerBehaviour, "Quorim.Audio.AudioMusicPlayerBehaviour")
        RT_BASE(AAudioPlayerBehaviour) RT_FIELD(changeMusicCrossfadeSeconds) RT_FIELD(fadeOutSeconds) RT_FIELD(fadeInSeconds)
    RT_END();
    RT_CLASS(m, AudioGroupSfxPlayerBehaviour, "Quorim.Audio.AudioGroupSfxPlayerBehaviour")
        RT_BASE(engine::Behaviour) RT_FIELD(groupId) RT_FIELD(playOnEnable) RT_FIELD(stopOnDisable)
        RT_FIELD(PlayAtThisPosition) RT_FIELD(PlayFollowingThis)
    RT_END();
}

}  // namespace Quorim
