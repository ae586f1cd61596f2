#pragma once
// CameraController: the race camera rig. It follows the player's runner body with a sideways dead
// zone, widens the field of view with the runner's forward speed, turns toward the end of a zip
// line while the runner rides it, plays the win shot at the end of a race, and switches the scene
// light's shadows by the measured frame rate (hard shadows above 25 frames per second).
// The game controller steps it in each physics step of a race. Every reference may be missing:
// the steps that need it are skipped. Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {
class Animator;
class Camera;
class Light;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Quorim {

class CameraController : public engine::Behaviour {
public:
    static constexpr float MENU_DEAD_ZONE = 0.1f;
    static constexpr float ZIP_LINE_FOV = 50;
    static constexpr float WIN_FOV = 35;
    static constexpr float WIN_SHOT_SECONDS = 3;
    static constexpr float FAR_CLIP_ON = 560;
    static constexpr float FAR_CLIP_OFF = 5;
    static constexpr float SHADOW_DELAY = 0.5f;

    static CameraController* Instance() { return instance_.Get(); }

    void Init();
    void Play();
    void Reset();
    void CameraPhysicsStep();
    void CameraWin();
    void CameraWinPhysicsStep();
    void SetTyrolienneToLookAt(engine::Transform* target);
    void SetOnTyrolienne(bool on) { _ontyrolienne = on; }
    void EnableShadow();
    // EnableShadow after 0.5 s of game time, through a one-shot action sequence.
    void CloseAllCamera();
    void EnableShopCamera();
    void EnableChestRoomCamera();
    void EnableCamera(bool enable);
    // Editor validation: the rig is the component's own transform; records its position and
    // applies the rest field of view.
    void OnValidate();

    // Whether a measured frame rate gets shadows: truncated to a whole number, above 25.
    static bool ShadowsForFps(float fps) { return static_cast<int>(fps) > 25; }

    // Readers for the runners and tests.
    bool IsOnTyrolienne() const { return _ontyrolienne; }
    float GetCurrentDeadZone() const { return _currentXToStartMoving; }
    engine::Quaternion GetQuaternionToLookAt() const { return _quaternionToLookAt; }
    bool IsWinRoutineRunning() const;
    float GetWinElapsed() const { return _winElapsed; }

    void Awake() override;

    // Editor data.
    engine::Transform* _transform = nullptr;  // the rig; its own transform when not set
    engine::Rigidbody* _targetRigidBody = nullptr;
    engine::Camera* _mainCamera = nullptr;
    engine::Animator* _animator = nullptr;
    engine::Light* _directionalLight = nullptr;
    float _speed = 5;
    float _velocityToDeZoom = 10;
    float _dezoomCoef = 1;
    float _dezoomSpeed = 1;
    float _initFOV = 60;
    float _maxFOV = 90;
    float _XToStartMoving = 5;

    // Recorded at Init.
    engine::Vector3 _initPos;
    engine::Quaternion _initQuaternion;

private:
    engine::Transform* Rig();
    void SetShadows(bool on);
    engine::Routine WinRoutine();
    engine::Routine DelayedShadow();

    static inline engine::Ref<CameraController> instance_;

    float _currentXToStartMoving = MENU_DEAD_ZONE;
    bool _ontyrolienne = false;
    engine::Quaternion _quaternionToLookAt;
    engine::Coroutine _routine;
    float _winElapsed = 0;
};

}  // namespace Quorim
