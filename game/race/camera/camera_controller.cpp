/*
 * Moves the camera rig after the runner's body and steers the field of view, the win shot and the
 * light's shadows. Init records the rest rotation, Reset sets the menu state and Play builds on
 * Reset before a race. CameraPhysicsStep then eases the rig toward the body, with _ontyrolienne
 * choosing between the running view and the zip-line view. CameraWin enables the animator and
 * starts the timing routine of the win shot, which the next Reset ends.
 */
#include "game/race/camera/camera_controller.h"

#include "game/race/controller/game_controller.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/rendering/light.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "services/core/service_wrapper.h"
#include "services/core/services_manager.h"
#include "services/main_thread/main_thread_executor.h"
#include "services/sequence/sequence.h"

namespace Quorim {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void CameraController::Awake() {
    if (!_transform) _transform = transform();
}

// Finds the component's own transform again when the assigned rig is missing or destroyed, so
// callers can use the result without a check.
engine::Transform* CameraController::Rig() {
    if (!engine::Object::IsAlive(_transform)) _transform = transform();
    return _transform;
}

void CameraController::Init() {
    instance_ = this;
    engine::Transform* rig = Rig();
    // CameraPhysicsStep turns the rig back to this rotation whenever the runner is off the zip
    // line.
    _initQuaternion = rig->rotation();
    _initPos = rig->position();
    _currentXToStartMoving = _XToStartMoving;
    CloseAllCamera();
}

void CameraController::Play() {
    Reset();
    _ontyrolienne = false;
    // Reset has just set the narrow menu dead zone, so the race value must be written after it.
    _currentXToStartMoving = _XToStartMoving;
    CloseAllCamera();
    EnableShadow();
}

void CameraController::Reset() {
    _currentXToStartMoving = MENU_DEAD_ZONE;
    if (_routine) {
        StopCoroutine(_routine);
        _routine = {};
    }
    if (engine::Object::IsAlive(_animator)) {
        _animator->Rebind();
        // Outside the win shot the animator stays off, leaving the rig to the physics step;
        // CameraWin turns it on again.
        _animator->set_enabled(false);
    }
    if (engine::Object::IsAlive(_mainCamera)) _mainCamera->fieldOfView = _initFOV;
    EnableShadow();
    _ontyrolienne = false;
}

void CameraController::CameraPhysicsStep() {
    if (!engine::Object::IsAlive(_targetRigidBody)) return;
    engine::Transform* rig = Rig();
    const Vector3 p = _targetRigidBody->position();
    Vector3 c = rig->position();
    const float z = _currentXToStartMoving;
    const float dt = engine::Time::fixedDeltaTime();
    const float du = engine::Time::fixedUnscaledDeltaTime();

    // Inside the dead zone the rig does not move sideways.
    float x = c.x;
    // Beyond the zone the goal is the nearest point that puts the runner back on its edge. With a
    // zone of 5, the camera at 0 and the runner at 7, the goal is 7 - 5 = 2.
    if (c.x - p.x < -z) x = p.x - z;
    else if (c.x - p.x > z) x = p.x + z;

    float fovGoal;
    float fovFactor;
    float heightOffset = 0;
    if (!_ontyrolienne) {
        // Rotation and field of view use unscaled time, so slow motion does not slow them down,
        // while the position below uses scaled time.
        rig->set_rotation(Quaternion::Slerp(rig->rotation(), _initQuaternion, du * _dezoomSpeed * 2));
        const float v = _targetRigidBody->velocity.z;
        // Only speed above _velocityToDeZoom widens the view. With the default values, speed 8
        // keeps 60, speed 25 gives 60 + 15 = 75, and speed 50 would give 100 but is capped at 90.
        fovGoal = std::fmin(_maxFOV, _initFOV + _dezoomCoef * (std::fmax(v, _velocityToDeZoom) - _velocityToDeZoom));
        fovFactor = _dezoomSpeed * du;
    } else {
        rig->set_rotation(Quaternion::Slerp(rig->rotation(), _quaternionToLookAt, du * _dezoomSpeed));
        fovGoal = ZIP_LINE_FOV;
        heightOffset = -1;
        fovFactor = 2 * _dezoomSpeed * du;
    }
    if (engine::Object::IsAlive(_mainCamera))
        _mainCamera->fieldOfView += Mathf::Clamp01(fovFactor) * (fovGoal - _mainCamera->fieldOfView);

    // The clamp keeps a large step from overshooting the goal. Speed 5 with a 0.02 s step closes a
    // tenth of the distance.
    const float f = Mathf::Clamp01(_speed * dt);
    c.x += f * (x - c.x);
    c.y += f * (p.y + heightOffset - c.y);
    c.z += f * (p.z - c.z);
    rig->set_position(c);
}

// Keeps time only and moves nothing: it adds up _winElapsed until WIN_SHOT_SECONDS, then clears
// the handle so IsWinRoutineRunning turns false.
engine::Routine CameraController::WinRoutine() {
    _winElapsed = 0;
    while (_winElapsed < WIN_SHOT_SECONDS) {
        _winElapsed += engine::Time::fixedUnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    _routine = {};
}

void CameraController::CameraWin() {
    if (engine::Object::IsAlive(_animator)) _animator->set_enabled(true);
    if (_routine) StopCoroutine(_routine);
    _routine = StartCoroutine(WinRoutine());
}

bool CameraController::IsWinRoutineRunning() const { return _routine && IsCoroutineRunning(_routine); }

void CameraController::CameraWinPhysicsStep() {
    if (!engine::Object::IsAlive(_targetRigidBody)) return;
    engine::Transform* rig = Rig();
    // The approach factors grow with the unscaled physics clock (time since start-up).
    const float T = static_cast<float>(engine::Time::fixedUnscaledTime());
    // The goal lies 3 units below and 0.4 to the left of the runner's body.
    const Vector3 goal = _targetRigidBody->position() + Vector3::down() * 3 + Vector3::left() * 0.4f;
    const Vector3 c = rig->position();
    rig->set_position(c + (goal - c) * Mathf::Clamp01(_speed * T / 1100));
    if (engine::Object::IsAlive(_mainCamera))
        _mainCamera->fieldOfView += Mathf::Clamp01(_dezoomSpeed * T / 2000) * (WIN_FOV - _mainCamera->fieldOfView);
}

void CameraController::SetTyrolienneToLookAt(engine::Transform* target) {
    if (!engine::Object::IsAlive(target)) return;
    const Vector3 dir = target->position() - Rig()->position();
    // A target at the rig's own position gives no direction to look in, so the identity rotation
    // stands in.
    _quaternionToLookAt = dir.Magnitude() <= 1e-5f ? Quaternion::identity() : Quaternion::LookRotation(dir);
}

void CameraController::SetShadows(bool on) {
    if (engine::Object::IsAlive(_directionalLight))
        _directionalLight->shadows = on ? engine::LightShadows::Hard : engine::LightShadows::None;
}

void CameraController::EnableShadow() {
    // Without a game controller the frame rate is its default (60).
    GameController* game = GameController::Instance();
    SetShadows(ShadowsForFps(game ? game->GetFps() : 60.0f));
}

engine::Routine CameraController::DelayedShadow() {
    co_await engine::WaitForSeconds{SHADOW_DELAY};
    EnableShadow();
}

void CameraController::CloseAllCamera() {
    // The sequence runs on the main-thread executor service; before that service is up (or in a
    // scene without it) the camera waits on its own routine, so the shadows still come back.
    auto record = ServicesManager::Instance().TryGetRecord(rt::TypeOf<MainThreadExecutor>());
    if (record && record->status() == ServiceStatus::SUCCESS) {
        // The camera may be destroyed during the delay, so the action holds a Ref and does nothing
        // once it is gone.
        engine::Ref<CameraController> self(this);
        Legacy::Sequence::Run(
            [self] {
                if (CameraController* camera = self.Get()) camera->EnableShadow();
            },
            SHADOW_DELAY);
    } else if (gameObject()->activeInHierarchy()) {
        // An inactive object cannot run a coroutine, so nothing is scheduled for it.
        StartCoroutine(DelayedShadow());
    }
}

void CameraController::OnValidate() {
    _transform = transform();
    _initPos = _transform->position();
    if (engine::Object::IsAlive(_mainCamera)) _mainCamera->fieldOfView = _initFOV;
}

// Shadows stay off until something calls EnableShadow, as Play and Reset do.
void CameraController::EnableShopCamera() { SetShadows(false); }

void CameraController::EnableChestRoomCamera() { SetShadows(false); }

void CameraController::EnableCamera(bool enable) {
    // The camera keeps rendering either way: the near far plane just cuts off everything more than
    // 5 units away.
    if (engine::Object::IsAlive(_mainCamera)) _mainCamera->farClipPlane = enable ? FAR_CLIP_ON : FAR_CLIP_OFF;
}

}  // namespace Quorim
