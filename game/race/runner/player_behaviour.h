#pragma once
// PlayerBehaviour: one runner, the player's or (through EnemyBehaviour) an AI opponent's.
//
// A small state machine over a physics body. The runner runs along +z at its current speed; short
// rays on four layer masks (ground, jump-over, zip line, glass) decide its moves: jump a gap or
// toward a wall, climb a wall ahead, run along a wall at its side, vault or slide under obstacles
// (a speed boost), catch and ride a zip line, smash glass panes. Boost pads call AddBoost. Below
// _yToDie it respawns near the last surface it touched. The player steers sideways with a drag on
// the screen (a virtual joystick in viewport units); the AI replaces that input with its own drift.
// The runners' controller calls UpdatePlayer every frame and PhysicsStepPlayer in each physics
// step; Win is the player's slow-motion finish.
//
// Axes: the track runs along world +z, sideways is world x, up is +y.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/race/runner/player_state.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/camera.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/collision_receiver.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/rendering/sprite.h"

namespace Quorim {

class TyrolienneBehaviour;
class SkinReferences;

// The camera calls a runner makes; by default they reach the race camera (when the scene has
// one). Tests replace them to watch the calls.
struct RunnerCameraHooks {
    static inline std::function<void(engine::Transform*)> SetTyrolienneToLookAt;
    static inline std::function<void(bool)> SetOnTyrolienne;
    static inline std::function<void()> CameraWinPhysicsStep;
    // Restores the defaults (the scene's race camera).
    static void Reset();
};

class PlayerBehaviour : public engine::Behaviour, public engine::ICollisionReceiver {
public:
    static constexpr float kRespawnLift = 1.0f;  // height above a child-less platform's pivot

    PlayerBehaviour();

    // --- the ten overridable operations (EnemyBehaviour replaces them all) ---
    virtual void Init(engine::Vector3 position, bool chaseMode);
    virtual void Play();
    virtual void UpdatePlayer();
    virtual void SetState(PlayerState state);
    virtual void SpawnAtPosition(engine::Vector3 position);
    virtual void SetPlace(int place);
    virtual void SetSpeedBasedOnPlayerPosition(float playerZ);
    virtual void SetName(const std::string& name);
    virtual void ApplyNerf(bool apply);
    virtual engine::Routine EnemyWin();

    void PhysicsStepPlayer();
    void BeforePlay();
    void Move();
    void Running();
    void Jumping();
    void WallRunning();
    void Climbing();
    void Jump(float force);
    void WallJumping();
    void AddBoost(BoostType type, engine::GameObject* boostObject);
    // Catches the zip line; refused (false) when it has fewer than two usable anchors.
    bool Tyrolienne(TyrolienneBehaviour* zipLine);
    void OnTyroliennePhysicsStep();
    engine::Routine StopMoving(float seconds, PlayerState state);
    engine::Routine BORDEL();
    static engine::Vector3 ClosestPoint(engine::Vector3 a, engine::Vector3 b, engine::Vector3 p);
    void RespawnNearBy();
    void Reset(engine::Vector3 position);
    engine::Routine Win();
    void Death();
    void SetCourroneFalseTuto();
    int GetPlace() const { return _currentPlace; }
    float GetZPosition() const;
    void SetABControl(bool normal);
    void StopParticle(int i);
    void PlayParticle(int i);
    void EquipSkin(std::shared_ptr<engine::Prefab> skin, std::shared_ptr<engine::Prefab> trail,
                   std::shared_ptr<engine::Sprite> tag, std::shared_ptr<engine::Material> mat1,
                   std::shared_ptr<engine::Material> mat2);

    // Glass panes (layer 18 triggers) met by the body.
    void OnTriggerEnter(engine::Collider* other) override;

    // --- readers ---
    bool IsPlayer() const { return _isPlayer; }
    PlayerState GetState() const { return _currentState; }
    float GetCurrentSpeed() const { return _currentSpeed; }
    bool IsDead() const { return _isDead; }
    bool IsWinning() const { return _winning; }
    bool IsStopped() const { return _stopMoving; }
    bool IsOnTyrolienne() const { return _onTyrolienne; }
    bool IsGoingToTyrolienne() const { return _goingToTyrolienne; }
    bool TookTyrolienne() const { return _tookTyrolienne; }
    bool IsLaunchingAttack() const { return _launchingAttack; }
    float GetCoefReduceSpeed() const { return _coefReduceSpeed; }
    float GetXMin() const { return _xMin; }
    float GetXMax() const { return _xMax; }
    engine::Vector3 GetMouseDownPosition() const { return _mouseDownPosition; }
    engine::Vector3 GetCurrentMousePosition() const { return _currentMousePosition; }
    engine::Vector3 GetMovementMousePosition() const { return _movementMousePosition; }
    engine::Vector3 GetInitPos() const { return _initPos; }
    engine::Transform* GetLastPlatform() const { return _lastPlatform.Get(); }
    engine::GameObject* GetLastBoost() const { return _lastBoost.Get(); }
    engine::GameObject* GetLastGlass() const { return _lastGlass.Get(); }
    engine::GameObject* GetCurrentSkin() const { return _currentSkinGo.Get(); }
    SkinReferences* GetSkinReferences() const { return _skinRef.Get(); }
    engine::Animator* GetAnimator() const { return _animator; }
    engine::Rigidbody* GetRigidbody() const { return _rigidbody; }
    engine::GameObject* GetPlayerVisual() const { return _playerVisual; }
    const std::vector<engine::Vector3>& GetCurrentTyrolienneVectors() const { return _currentTyrolienneVectors; }
    engine::Vector3 GetNearestPointToTyrolienne() const { return _nearestPointToTyrolienne; }
    const engine::Ray& GetCurrentRay() const { return _currentRay; }

    // The steering movement (viewport units); the AI writes its drift here, tests too.
    void SetMovementMousePosition(engine::Vector3 m) { _movementMousePosition = m; }
    void SetLastPlatform(engine::Transform* t) { _lastPlatform = t; }

    // --- tuning (editor values) ---
    float _initSpeed = 4;
    float _maxSpeed = 8;
    float _coefBoost = 1.2f;
    float _climbingSpeed = 4;
    float _xSmoothness = 1;
    float _xSpeed = 1;
    float _rotationLerp = 1;
    float _rotationMax = 25;
    float _xMax = 10;
    float _xMin = -10;
    float _joystickLength = 0.1f;
    float _jumpForce = 4;
    engine::Vector3 _jumpVector{0, 2, 0.5f};
    float _yToDie = -7;
    float _holdDownDecceleration = 0.9f;
    bool _isPlayer = false;

    // --- editor references ---
    engine::Transform* _transform = nullptr;
    engine::Rigidbody* _rigidbody = nullptr;
    engine::GameObject* _playerVisual = nullptr;
    engine::GameObject* _crownGo = nullptr;
    engine::Animator* _animator = nullptr;
    engine::Camera* _mainCamera = nullptr;
    int _groundLayer = 0;
    int _jumpOverLayer = 0;
    int _tyrolienneLayer = 0;
    int _glassLayer = 0;
    std::vector<engine::ParticleSystem*> _particleSystems;
    engine::ParticleSystem* _particleSystemWin = nullptr;
    engine::GameObject* _breakingGlassGO = nullptr;

protected:
    // Casts a ray (direction normalised), keeping it in _currentRay and its hit in _hit.
    bool Cast(engine::Vector3 origin, engine::Vector3 direction, float length, int mask);
    // The runner's own transform (the editor's, else the object's).
    engine::Transform* OwnTransform() const;
    engine::Vector3 BodyPosition() const;
    // Moves the body (the rigidbody when there is one, else the transform).
    void SetBodyPosition(engine::Vector3 position);
    // _currentSpeed / _initSpeed (1 for a zero initial speed).
    float SpeedRatio() const;
    engine::Vector3 OwnForward() const;
    engine::Vector3 OwnRight() const;
    engine::Vector3 OwnUp() const;
    void SetVelocity(engine::Vector3 v);
    engine::Vector3 Velocity() const;
    void SetVerticalVelocity(float vy);
    void SetGravity(bool on);
    void AddImpulse(engine::Vector3 impulse);
    // Leaves the ground: the air animation and an upward impulse (stronger at top speed) times scale.
    void TakeOff(float scale);
    void SetWallSideBool(bool value);
    // Animator parameters (nothing without an animator or for a parameter it lacks).
    void AnimFloat(int hash, float v);
    void AnimBool(int hash, bool v);
    void AnimTrigger(int hash);
    void AnimRebind();
    // The zip line on the collider's object or its nearest ancestor that has one; caught when usable.
    bool CatchZipLineFrom(engine::Collider* collider);
    void SetCameraOnTyrolienne(bool on);
    // Where a fall respawns the runner (see RespawnNearBy).
    engine::Vector3 RespawnPosition() const;

    // --- run-time state ---
    PlayerState _currentState = PlayerState::STANBY;
    float _currentSpeed = 0;
    int _currentPlace = 1;
    bool _isDead = false;
    bool _wallJumpingRight = false;
    bool _isGoingForward = false;
    bool _canRotate = true;
    bool _stopMoving = false;
    bool _winning = false;
    bool _goingToTyrolienne = false;
    bool _onTyrolienne = false;
    bool _tookTyrolienne = false;
    bool _launchingAttack = false;
    engine::RaycastHit _hit;
    engine::Ray _currentRay;
    engine::Vector3 _mouseDownPosition;
    engine::Vector3 _currentMousePosition;
    engine::Vector3 _movementMousePosition;
    std::vector<engine::Vector3> _currentTyrolienneVectors;
    engine::Vector3 _nearestPointToTyrolienne;
    engine::Vector3 _initPos;
    float _initXMax = 10;
    float _initRotationLerp = 10;
    float _coefReduceSpeed = 0;
    engine::Ref<engine::Transform> _lastPlatform;
    engine::Ref<engine::GameObject> _lastBoost;
    engine::Ref<engine::GameObject> _lastGlass;
    engine::Ref<engine::GameObject> _currentSkinGo;
    engine::Ref<SkinReferences> _skinRef;
    engine::Ref<TyrolienneBehaviour> _currentTyrolienne;
};

// Hashes of the runner animator's parameters, computed once.
struct RunnerAnim {
    static const int Move, JumpOver, JumpOverFloat, WallRunR, WallRunL, OnAir, Climb, JumpFloat, FallingFloat, Zipline,
        Attack;
};

}  // namespace Quorim
