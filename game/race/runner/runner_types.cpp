/*
 * Registers the reflected enums and classes of the runners, their skins and the track objects in
 * the "Quorim.Game" module, all in one call. The two enums come first, then the classes that use
 * them, with PlayerBehaviour ahead of EnemyBehaviour, which names it as its base. The field lists
 * hold tuning values and editor references; run-time state such as _currentSpeed or the equipped
 * trail pair is left out.
 */
#include "game/race/runner/runner_types.h"

#include "game/race/runner/enemy_behaviour.h"
#include "game/race/runner/player_behaviour.h"
#include "game/race/runner/player_state.h"
#include "game/race/runner/skin_references.h"
#include "game/race/track/boost_behaviour.h"
#include "game/race/track/pattern_behaviour.h"
#include "game/race/track/tyrolienne_behaviour.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterRaceRunnerTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Game");

    // The values are listed by hand: an enumerator added to PlayerState is missing from the
    // reflected enum until it gets its own RT_ENUM_VALUE here.
    RT_ENUM(m, PlayerState, "Quorim.PlayerState")
        RT_ENUM_VALUE(STANBY) RT_ENUM_VALUE(RUNNING) RT_ENUM_VALUE(JUMPING) RT_ENUM_VALUE(WALL_RUNNING)
        RT_ENUM_VALUE(CLIMBING)
    RT_END();
    RT_ENUM(m, BoostType, "Quorim.BoostType")
        RT_ENUM_VALUE(WALL_BOOST) RT_ENUM_VALUE(JUMP_BOOST) RT_ENUM_VALUE(SLIDER_BOOST) RT_ENUM_VALUE(OBSTACLE_BOOST)
        RT_ENUM_VALUE(TYROLIENNE_BOOST)
    RT_END();

    // Each RT_FIELD names the C++ member itself, so renaming or removing a member of the class
    // means changing its entry here as well.
    RT_CLASS(m, PlayerBehaviour, "Quorim.PlayerBehaviour")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_initSpeed) RT_FIELD(_maxSpeed) RT_FIELD(_coefBoost) RT_FIELD(_climbingSpeed) RT_FIELD(_xSmoothness)
        RT_FIELD(_xSpeed) RT_FIELD(_rotationLerp) RT_FIELD(_rotationMax) RT_FIELD(_xMax) RT_FIELD(_xMin)
        RT_FIELD(_joystickLength) RT_FIELD(_jumpForce) RT_FIELD(_jumpVector) RT_FIELD(_yToDie)
        RT_FIELD(_holdDownDecceleration) RT_FIELD(_isPlayer)
        RT_FIELD(_transform) RT_FIELD(_rigidbody) RT_FIELD(_playerVisual) RT_FIELD(_crownGo) RT_FIELD(_animator)
        RT_FIELD(_mainCamera) RT_FIELD(_groundLayer) RT_FIELD(_jumpOverLayer) RT_FIELD(_tyrolienneLayer)
        RT_FIELD(_glassLayer) RT_FIELD(_particleSystems) RT_FIELD(_particleSystemWin) RT_FIELD(_breakingGlassGO)
    RT_END();
    // Only the fields EnemyBehaviour adds are listed; the tuning values belong to the base entry
    // above.
    RT_CLASS(m, EnemyBehaviour, "Quorim.EnemyBehaviour")
        RT_BASE(PlayerBehaviour) RT_FIELD(_textRank) RT_FIELD(_textName) RT_FIELD(_nerfCoef)
    RT_END();

    RT_CLASS(m, SkinReferences, "Quorim.SkinReferences")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_leftHand) RT_FIELD(_rightHand) RT_FIELD(_skinnedMeshRenderer) RT_FIELD(_tempGoToDesactivate)
        RT_FIELD(_trailEffect)
    RT_END();
    RT_CLASS(m, RendererMaterials, "Quorim.RendererMaterials")
        RT_BASE(engine::Behaviour) RT_FIELD(_materialNames) RT_FIELD(_lastHasMainTexture)
    RT_END();

    RT_CLASS(m, PatternBehaviour, "Quorim.PatternBehaviour")
        RT_BASE(engine::Behaviour) RT_FIELD(_playersSpawnPosition) RT_FIELD(_endPoint)
    RT_END();
    RT_CLASS(m, BoostBehaviour, "Quorim.BoostBehaviour") RT_BASE(engine::Behaviour) RT_FIELD(_boostType) RT_END();
    RT_CLASS(m, TyrolienneBehaviour, "Quorim.TyrolienneBehaviour")
        RT_BASE(engine::Behaviour) RT_FIELD(_transforms)
    RT_END();
}

}  // namespace Quorim
