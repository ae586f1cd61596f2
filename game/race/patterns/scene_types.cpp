/*
 * Describes the race scene's classes to the reflection registry, so that data can refer to them by
 * name. A single function fetches the Quorim.Game module and adds one entry per type, giving its
 * registered name, its base where it has one, and its exposed fields. These names are a contract
 * with the data: the keys listed in the PatternController header, such as "_listStages", are the
 * member names registered here. Renaming a member or a type string therefore means changing the
 * scene and settings files too.
 */
#include "game/race/patterns/scene_types.h"

#include "game/race/camera/background_controller.h"
#include "game/race/camera/camera_controller.h"
#include "game/race/effects/animation_behaviour.h"
#include "game/race/effects/color_palette.h"
#include "game/race/effects/create_line_renderer_collider.h"
#include "game/race/effects/fx_controller.h"
#include "game/race/patterns/pattern_controller.h"
#include "game/race/ui/endgame_key_ui.h"
#include "game/race/ui/ui_controller.h"
#include "game/race/controller/player_controller.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/rendering/light.h"
#include "platform/engine/rendering/line_renderer.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

// Each entry opens with RT_RECORD or RT_CLASS and is closed by RT_END, so a new field goes between
// them. The engine headers included above supply complete types for the pointer fields; class
// headers such as fx_controller.h merely forward-declare ParticleSystem and Text. A field of
// another engine type may need its header added here.
void RegisterRaceSceneTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Game");

    // The track builder.
    RT_RECORD(m, Stage, "Quorim.Stage") RT_FIELD(PatternIndex) RT_END();
    // Stage comes before StageList, which holds a vector of it, and both come before
    // PatternController, which uses both. Keeping this order means a type is already registered
    // when a field refers to it.
    RT_CLASS(m, StageList, "Quorim.StageList") RT_BASE(engine::ScriptableObject) RT_FIELD(Stages) RT_END();
    // Run-time state such as _currentStageIndex, _listPatternUnused and _spawnedRefs is left out,
    // because Init and SpawnStage produce it. The four debug fields are included, so scene data
    // can force a stage or a section.
    RT_CLASS(m, PatternController, "Quorim.PatternController")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_tutoPattern) RT_FIELD(_listPattern) RT_FIELD(_listStages) RT_FIELD(_stageList)
        RT_FIELD(_initSpawnPoint) RT_FIELD(_endPatternTransf) RT_FIELD(_normalParentTransf) RT_FIELD(_dailyParentTransf)
        RT_FIELD(_debugStage) RT_FIELD(_stageIndexToDebug) RT_FIELD(_debugPattern) RT_FIELD(_patternIndexToDebug)
    RT_END();

    // The race camera and the backgrounds.
    RT_CLASS(m, CameraController, "Quorim.CameraController")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_transform) RT_FIELD(_targetRigidBody) RT_FIELD(_mainCamera) RT_FIELD(_animator)
        RT_FIELD(_directionalLight) RT_FIELD(_speed) RT_FIELD(_velocityToDeZoom) RT_FIELD(_dezoomCoef)
        RT_FIELD(_dezoomSpeed) RT_FIELD(_initFOV) RT_FIELD(_maxFOV) RT_FIELD(_XToStartMoving)
    RT_END();
    // Based on ScriptableObject like StageList, so a palette is a settings object and not a
    // component attached to a scene object.
    RT_CLASS(m, ColorPalette, "Quorim.ColorPalette")
        RT_BASE(engine::ScriptableObject)
        RT_FIELD(TownName) RT_FIELD(VerticalFogColor) RT_FIELD(FogColor) RT_FIELD(SkyboxTopColor)
        RT_FIELD(SkyboxBotColor) RT_FIELD(BuildingColor) RT_FIELD(SkyboxIntensity) RT_FIELD(SkyboxExponent)
    RT_END();
    RT_CLASS(m, BackgroundController, "Quorim.BackgroundController")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_transitionSpeed) RT_FIELD(_colorPalettes) RT_FIELD(_backgrounds) RT_FIELD(_frontBackgrounds)
        RT_FIELD(_normalParent) RT_FIELD(_dailyParent) RT_FIELD(_playerController) RT_FIELD(_verticalFogRenderer)
        RT_FIELD(_skyboxMaterial) RT_FIELD(_buildingMaterial) RT_FIELD(_bgAnimators) RT_FIELD(_bgFrontAnimators)
        RT_FIELD(_normalAnimator) RT_FIELD(_dailyAnimator) RT_FIELD(_dailyRaceButton) RT_FIELD(_indexToDebug)
        RT_FIELD(_applyDebug)
    RT_END();

    // Effects.
    RT_CLASS(m, FxController, "Quorim.FxController")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_fxGains) RT_FIELD(_fxGainParticle) RT_FIELD(_fxGainWave) RT_FIELD(_textFxGains)
    RT_END();
    RT_CLASS(m, AnimationBehaviour, "Quorim.AnimationBehaviour")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_animator) RT_FIELD(_startAt) RT_FIELD(_speed) RT_FIELD(_random) RT_FIELD(_fullPathHash)
    RT_END();
    // start, target, line and capsule have no leading underscore in the class, so they are spelled
    // that way here too. Each of the four may stay unset, since the component checks them before
    // use.
    RT_CLASS(m, CreateLineRendererCollider, "Quorim.CreateLineRendererCollider")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_offset) RT_FIELD(_width) RT_FIELD(_colliderRadius) RT_FIELD(start) RT_FIELD(target) RT_FIELD(line)
        RT_FIELD(capsule)
    RT_END();

    // Menus and end panels.
    RT_CLASS(m, EndgameKeyUI, "Quorim.EndgameKeyUI")
        RT_BASE(engine::Behaviour) RT_FIELD(_objectsToActivate) RT_FIELD(_animator)
    RT_END();
    // The one entry here that registers methods: ClickOnPlay and ClickOnReturnToMenu can be
    // reached by name as well as the fields. Another handler needs its own RT_METHOD line;
    // PatternController::ClickOnDailyRace, for example, has none.
    RT_CLASS(m, UiController, "Quorim.UiController")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_menuPanel) RT_FIELD(_menuAnimator) RT_FIELD(_textStageMenu) RT_FIELD(_textStageInGame)
        RT_FIELD(_textStageEndGame) RT_FIELD(_shopGO) RT_FIELD(_dailyGO) RT_FIELD(_dailyCanvas)
        RT_FIELD(_dailyRaceButton) RT_FIELD(_buttonPlayDaily) RT_FIELD(_buttonCoinsRetry) RT_FIELD(_goCoinsRetry)
        RT_FIELD(_buttonRewardedRetry) RT_FIELD(_goRewardedRetry) RT_FIELD(_buttonCoinsRetryDailyEnd)
        RT_FIELD(_buttonRewardedRetryDailyEnd) RT_FIELD(_textDailyPrice) RT_FIELD(_textDailyPriceDailyEnd)
        RT_FIELD(_imgDailyLock) RT_FIELD(_activePartGO) RT_FIELD(_goTextRemaining) RT_FIELD(_imgKeys)
        RT_FIELD(_spriteKeyOn) RT_FIELD(_spriteKeyOff) RT_FIELD(_gamePanel) RT_FIELD(_imgCityFlag)
        RT_FIELD(_endPanel) RT_FIELD(_endPanelAnimator) RT_FIELD(_loseGO) RT_FIELD(_winGO) RT_FIELD(_endBackground)
        RT_FIELD(_textRankNumber) RT_FIELD(_textRankSuffix) RT_FIELD(_keySteps) RT_FIELD(_chestRoomButtonGO)
        RT_FIELD(_chestRoomButton) RT_FIELD(_rewardedChestRoomButtonGO) RT_FIELD(_continueButtonGO)
        RT_FIELD(_dailyEndPanel) RT_FIELD(_dailyEndPanelAnimator) RT_FIELD(_goTestWithoutPoint)
        RT_FIELD(_goTestWithPoint)
        RT_METHOD(ClickOnPlay) RT_METHOD(ClickOnReturnToMenu)
    RT_END();
}

}  // namespace Quorim
