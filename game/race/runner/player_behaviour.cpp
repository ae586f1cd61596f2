/*
 * Moves a runner's body through the race: raycasts around it pick the state, and each state sets
 * velocity, impulses, drag and animator parameters. UpdatePlayer turns the pointer into a steering
 * vector, PhysicsStepPlayer spends it in Move, sets the forward speed and then runs the handler of
 * the current state, which may call SetState. A zip line ride has no state of its own: it runs
 * inside JUMPING under _goingToTyrolienne and _onTyrolienne. Init has to come before Play, because
 * it stores the side limit and rotation rate that later code returns to. The ray handlers share
 * _hit, which the next cast overwrites.
 */
#include "game/race/runner/player_behaviour.h"

#include <algorithm>
#include <cmath>

#include "game/race/camera/camera_controller.h"
#include "game/race/runner/skin_references.h"
#include "game/race/track/race_layers.h"
#include "game/race/track/tyrolienne_behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/random.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"

namespace Quorim {

using engine::Vector3;

// Animator parameters are addressed by hash, computed once at static initialisation, so the
// per-step calls pass an int instead of a string.
const int RunnerAnim::Move = engine::Animator::StringToHash("Move");
const int RunnerAnim::JumpOver = engine::Animator::StringToHash("Jump Over");
const int RunnerAnim::JumpOverFloat = engine::Animator::StringToHash("Jump Over Float");
const int RunnerAnim::WallRunR = engine::Animator::StringToHash("Wall Run R");
const int RunnerAnim::WallRunL = engine::Animator::StringToHash("Wall Run L");
const int RunnerAnim::OnAir = engine::Animator::StringToHash("On Air");
const int RunnerAnim::Climb = engine::Animator::StringToHash("Climb");
const int RunnerAnim::JumpFloat = engine::Animator::StringToHash("Jump Float");
const int RunnerAnim::FallingFloat = engine::Animator::StringToHash("Falling Float");
const int RunnerAnim::Zipline = engine::Animator::StringToHash("Zipline");
const int RunnerAnim::Attack = engine::Animator::StringToHash("Attack");

namespace {

// Body drag off walls and on walls.
constexpr float kDrag = 0.1f;
// PhysicsStepPlayer rewrites the x and z velocity of a wall runner on its steps, so this drag
// mostly tells on the vertical motion. SetState puts kDrag back when the wall is left.
constexpr float kWallDrag = 2.0f;
// Speed along a zip line, and the distance to its end at which the rider lets go.
constexpr float kZipSpeed = 60.0f;
constexpr float kZipLeaveDistance = 2.5f;

// q and -q are the same rotation, so b is negated when the dot product is negative; otherwise the
// blend would turn the long way round. The straight blend shortens the quaternion, hence the
// normalisation.
engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
    t = engine::Mathf::Clamp01(t);
    if (engine::Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return engine::Quaternion::Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

}  // namespace

// --- camera hooks ---

void RunnerCameraHooks::Reset() {
    // With the hooks empty, the three camera helpers below fall back to the CameraController
    // instance.
    SetTyrolienneToLookAt = nullptr;
    SetOnTyrolienne = nullptr;
    CameraWinPhysicsStep = nullptr;
}

namespace {

// A hook replaces the controller call rather than adding to it. With neither a hook nor a
// controller the call does nothing, so runners work in a scene without a camera.
void CameraLookAt(engine::Transform* target) {
    if (RunnerCameraHooks::SetTyrolienneToLookAt) return RunnerCameraHooks::SetTyrolienneToLookAt(target);
    if (CameraController* c = CameraController::Instance()) c->SetTyrolienneToLookAt(target);
}

void CameraOnTyrolienne(bool on) {
    if (RunnerCameraHooks::SetOnTyrolienne) return RunnerCameraHooks::SetOnTyrolienne(on);
    if (CameraController* c = CameraController::Instance()) c->SetOnTyrolienne(on);
}

void CameraWinStep() {
    if (RunnerCameraHooks::CameraWinPhysicsStep) return RunnerCameraHooks::CameraWinPhysicsStep();
    if (CameraController* c = CameraController::Instance()) c->CameraWinPhysicsStep();
}

}  // namespace

// --- construction and helpers ---

PlayerBehaviour::PlayerBehaviour()
    : _groundLayer(RaceLayers::GroundMask),
      _jumpOverLayer(RaceLayers::JumpOverMask),
      _tyrolienneLayer(RaceLayers::ZipLineMask),
      _glassLayer(RaceLayers::GlassMask) {}

// The direction is normalised so that length is in world units even for sums such as forward - up.
// _hit is cleared and refilled on every call: read it before casting again.
bool PlayerBehaviour::Cast(Vector3 origin, Vector3 direction, float length, int mask) {
    direction = Vector3::Normalize(direction);
    _currentRay = engine::Ray{origin, direction};
    _hit = engine::RaycastHit{};
    return engine::Physics::Raycast(origin, direction, _hit, length, mask);
}

engine::Transform* PlayerBehaviour::OwnTransform() const { return _transform ? _transform : transform(); }

// Reads and writes both prefer the rigidbody and fall back to the transform, so a position that
// was set is read back from the same place.
Vector3 PlayerBehaviour::BodyPosition() const {
    if (engine::Object::IsAlive(_rigidbody)) return _rigidbody->position();
    engine::Transform* t = OwnTransform();
    return t ? t->position() : Vector3{};
}

void PlayerBehaviour::SetBodyPosition(Vector3 position) {
    if (engine::Object::IsAlive(_rigidbody))
        _rigidbody->set_position(position);
    else if (engine::Transform* t = OwnTransform())
        t->set_position(position);
}

Vector3 PlayerBehaviour::OwnForward() const {
    engine::Transform* t = OwnTransform();
    return t ? t->forward() : Vector3::forward();
}
Vector3 PlayerBehaviour::OwnRight() const {
    engine::Transform* t = OwnTransform();
    return t ? t->right() : Vector3::right();
}
Vector3 PlayerBehaviour::OwnUp() const {
    engine::Transform* t = OwnTransform();
    return t ? t->up() : Vector3::up();
}

// This and the helpers after it do nothing when the body or the animator is gone, so the state
// logic can call them without checks.
void PlayerBehaviour::SetVelocity(Vector3 v) {
    if (engine::Object::IsAlive(_rigidbody)) _rigidbody->velocity = v;
}
Vector3 PlayerBehaviour::Velocity() const { return engine::Object::IsAlive(_rigidbody) ? _rigidbody->velocity : Vector3{}; }
void PlayerBehaviour::SetVerticalVelocity(float vy) {
    if (engine::Object::IsAlive(_rigidbody)) _rigidbody->velocity.y = vy;
}
void PlayerBehaviour::SetGravity(bool on) {
    if (engine::Object::IsAlive(_rigidbody)) _rigidbody->useGravity = on;
}
void PlayerBehaviour::AddImpulse(Vector3 impulse) {
    if (engine::Object::IsAlive(_rigidbody)) _rigidbody->AddForce(impulse, engine::ForceMode::Impulse);
}

void PlayerBehaviour::AnimFloat(int hash, float v) {
    if (engine::Object::IsAlive(_animator)) _animator->SetFloat(hash, v);
}
void PlayerBehaviour::AnimBool(int hash, bool v) {
    if (engine::Object::IsAlive(_animator)) _animator->SetBool(hash, v);
}
void PlayerBehaviour::AnimTrigger(int hash) {
    if (engine::Object::IsAlive(_animator)) _animator->SetTrigger(hash);
}
void PlayerBehaviour::AnimRebind() {
    if (engine::Object::IsAlive(_animator)) _animator->Rebind();
}
// The side is read at the moment of the call, so _wallJumpingRight must be set before
// SetState(WALL_RUNNING), and clearing affects that side's flag only.
void PlayerBehaviour::SetWallSideBool(bool value) { AnimBool(_wallJumpingRight ? RunnerAnim::WallRunR : RunnerAnim::WallRunL, value); }

// An index outside the list or a dead entry is skipped, so a runner may be set up with fewer
// effects than the code asks for.
void PlayerBehaviour::PlayParticle(int i) {
    if (i < 0 || i >= static_cast<int>(_particleSystems.size())) return;
    if (engine::Object::IsAlive(_particleSystems[i])) _particleSystems[i]->Play();
}
void PlayerBehaviour::StopParticle(int i) {
    if (i < 0 || i >= static_cast<int>(_particleSystems.size())) return;
    if (engine::Object::IsAlive(_particleSystems[i])) _particleSystems[i]->Stop();
}

// Only the human player's runner may move the camera; other runners ride zip lines through the
// same code.
void PlayerBehaviour::SetCameraOnTyrolienne(bool on) {
    if (_isPlayer) CameraOnTyrolienne(on);
}

float PlayerBehaviour::GetZPosition() const { return BodyPosition().z; }

// 1 at the starting speed. It lengthens the look-ahead rays and raises the jumps: a start speed of
// 20 boosted to 26 gives 1.3. A start speed of zero or less yields 1 instead of a division by
// zero.
float PlayerBehaviour::SpeedRatio() const { return _initSpeed > 0 ? _currentSpeed / _initSpeed : 1.0f; }

// --- the ten overridable operations ---

void PlayerBehaviour::Init(Vector3 position, bool /*chaseMode*/) {
    // _xMax and _rotationLerp are stored before the race begins to change _xMax near walls;
    // _initXMax serves as the open-track limit on both sides. The state is written directly, so
    // SetState's entry work for STANBY is not run here.
    _isDead = false;
    _initXMax = _xMax;
    _initRotationLerp = _rotationLerp;
    _currentSpeed = _initSpeed;
    _initPos = position;
    _currentState = PlayerState::STANBY;
    AnimFloat(RunnerAnim::Move, 0);
    SpawnAtPosition(position);
}

void PlayerBehaviour::Play() {
    _isDead = false;
    _winning = false;
    SetState(PlayerState::RUNNING);
    AnimFloat(RunnerAnim::Move, 0.35f);
    SetGravity(true);
    _canRotate = true;
    // Without a last platform RespawnPosition returns _initPos, until a landing, a climb or a wall
    // run in Jumping records a new one.
    _lastPlatform = nullptr;
    _lastBoost = nullptr;
    _currentSpeed = _initSpeed;
    _currentMousePosition = _mouseDownPosition;
    if (SkinReferences* skin = _skinRef.Get()) skin->ActivateTrailEffect();
}

void PlayerBehaviour::UpdatePlayer() {
    // The steering vector keeps its last value while input is ignored. Win still calls Move, so
    // that value goes on steering the runner through the slow-down.
    if (_isDead || _onTyrolienne || _winning) return;
    const engine::Vector2 mouse = engine::Input::mousePosition();
    engine::Camera* camera = engine::Object::IsAlive(_mainCamera) ? _mainCamera : engine::Camera::main();
    Vector3 position;
    if (camera) {
        // Viewport coordinates run from 0 to 1 across the screen, which makes steering independent
        // of resolution. The fallback below computes the same by hand, with the size held at 1 or
        // more to avoid dividing by zero.
        position = camera->ScreenToViewportPoint({mouse.x, mouse.y, 0});
    } else {
        const float w = static_cast<float>(std::max(1, engine::Screen::width()));
        const float h = static_cast<float>(std::max(1, engine::Screen::height()));
        position = {mouse.x / w, mouse.y / h, 0};
    }
    position.z = 0;
    if (engine::Input::GetMouseButtonDown(0)) {
        // The press point is the anchor that the drag is measured from; Move shifts it later when
        // the pointer goes too far.
        _mouseDownPosition = position;
        _rotationLerp = _initRotationLerp;
    } else if (engine::Input::GetMouseButtonUp(0)) {
        _mouseDownPosition = position;
    } else if (engine::Input::GetMouseButton(0)) {
        _currentMousePosition = position;
        _movementMousePosition = _currentMousePosition - _mouseDownPosition;
    } else {
        // With nothing held the steering fades by a factor per call: at 0.9, an offset of 0.1
        // becomes 0.09, then 0.081. The runner eases out of a turn instead of stopping dead.
        _movementMousePosition = _movementMousePosition * _holdDownDecceleration;
    }
}

// _currentState still holds the old state until the last statement, and the code relies on it: it
// chooses between a wall jump and a plain jump, and Jump returns early if the runner is already
// JUMPING. Entering JUMPING twice therefore gives one impulse.
void PlayerBehaviour::SetState(PlayerState state) {
    if (_currentState == PlayerState::WALL_RUNNING && engine::Object::IsAlive(_rigidbody)) _rigidbody->drag = kDrag;
    _canRotate = true;
    _launchingAttack = false;
    if (state == PlayerState::JUMPING) {
        _isGoingForward = true;
        StopParticle(3);
        SetWallSideBool(false);
        if (_currentState == PlayerState::WALL_RUNNING)
            WallJumping();
        else
            Jump(1);
    } else {
        StopParticle(2);
        switch (state) {
            case PlayerState::RUNNING: {
                _tookTyrolienne = false;
                PlayParticle(3);
                AnimBool(RunnerAnim::OnAir, false);
                AnimBool(RunnerAnim::Climb, false);
                SetWallSideBool(false);
                _isGoingForward = true;
                Vector3 v = Velocity();
                // Landing removes nearly all the vertical speed, so the fall does not carry into
                // the run: -8 becomes -0.08.
                SetVerticalVelocity(v.y / 100.0f);
                break;
            }
            case PlayerState::WALL_RUNNING:
                _tookTyrolienne = false;
                // Overrides the true set at the top, so Move turns the visual straight during a
                // wall run while sideways movement goes on.
                _canRotate = false;
                if (engine::Object::IsAlive(_rigidbody)) _rigidbody->drag = kWallDrag;
                // The push at wall contact is made under the raised drag set just before, so its
                // lift dies away sooner than that of a normal jump.
                AddImpulse(_jumpVector * _jumpForce);
                _isGoingForward = true;
                SetWallSideBool(true);
                break;
            case PlayerState::CLIMBING:
                _tookTyrolienne = false;
                StopParticle(0);
                AnimBool(RunnerAnim::Climb, true);
                AnimFloat(RunnerAnim::Move, 0.35f);
                // Keeps PhysicsStepPlayer from writing a forward velocity over the upward one that
                // Climbing sets. The speed reset after it means that a climb costs the runner its
                // boosts.
                _isGoingForward = false;
                _currentSpeed = _initSpeed;
                AnimBool(RunnerAnim::OnAir, false);
                break;
            case PlayerState::STANBY:
                _isGoingForward = false;
                // Rebind returns the animator to its defaults, so Move is written after it.
                AnimRebind();
                AnimFloat(RunnerAnim::Move, 0);
                break;
            case PlayerState::JUMPING: break;
        }
    }
    _currentState = state;
}

void PlayerBehaviour::SpawnAtPosition(Vector3 position) {
    // Momentum and steering are dropped with the move, otherwise the runner would leave the spawn
    // point with the motion it had before.
    SetBodyPosition(position);
    if (engine::Object::IsAlive(_rigidbody)) {
        _rigidbody->angularVelocity = Vector3{};
        _rigidbody->velocity = Vector3{};
    }
    _movementMousePosition = Vector3{};
}

void PlayerBehaviour::SetPlace(int place) {
    _currentPlace = place;
    // Both 0 and 1 show the crown.
    if (engine::Object::IsAlive(_crownGo)) _crownGo->SetActive(place < 2);
}

// No-ops for the base runner, so callers can treat all runners alike; EnemyBehaviour overrides the
// three.
void PlayerBehaviour::SetSpeedBasedOnPlayerPosition(float /*playerZ*/) {}
void PlayerBehaviour::SetName(const std::string& /*name*/) {}
void PlayerBehaviour::ApplyNerf(bool /*apply*/) {}

// The co_await is what makes this function a coroutine; it ends after one frame.
engine::Routine PlayerBehaviour::EnemyWin() { co_await engine::NextFrame{}; }

// --- the physics step ---

void PlayerBehaviour::BeforePlay() { _currentMousePosition = _mouseDownPosition; }

// Order matters: the fall check comes first, then sideways movement, then forward speed, and the
// state handler last, so that a handler can replace the velocity set here, as Climbing and the zip
// line do.
void PlayerBehaviour::PhysicsStepPlayer() {
    if (_isDead || _stopMoving || _winning) return;
    if (BodyPosition().y < _yToDie) {
        RespawnNearBy();
        return;
    }
    // On the way to a zip line and along it the velocity alone guides the body; Move would shift
    // it sideways off that path.
    if (!_goingToTyrolienne) Move();
    if (_isGoingForward) {
        const Vector3 v = Velocity();
        // x is cleared because Move handles sideways travel by position. The vertical part is kept
        // for jumps and falls. A _coefReduceSpeed of 0.2 leaves 80 percent of the current speed.
        SetVelocity({0, v.y, _currentSpeed * (1 - _coefReduceSpeed)});
    }
    switch (_currentState) {
        case PlayerState::RUNNING: Running(); break;
        case PlayerState::JUMPING:
            if (_goingToTyrolienne)
                OnTyroliennePhysicsStep();
            else
                Jumping();
            break;
        case PlayerState::WALL_RUNNING: WallRunning(); break;
        case PlayerState::CLIMBING: Climbing(); break;
        case PlayerState::STANBY: break;
    }
}

// Works like a floating joystick: once the drag exceeds its reach, the anchor is pulled along
// behind the pointer, so reversing direction responds at once. With a reach of 0.08, a drag of
// 0.30 gives h = 0.15 and the anchor is placed 0.16 behind the pointer, which is h = 0.08 when the
// drag is next measured.
void PlayerBehaviour::Move() {
    const float h = _movementMousePosition.x * 0.5f;
    if (h > _joystickLength)
        _mouseDownPosition = _currentMousePosition - Vector3::right() * (2 * _joystickLength);
    else if (h < -_joystickLength)
        _mouseDownPosition = _currentMousePosition + Vector3::right() * (2 * _joystickLength);

    float s = h * _rotationMax * 10;
    if (_currentState == PlayerState::CLIMBING) s *= 0.5f;
    const float dt = engine::Time::fixedDeltaTime();

    const Vector3 p = BodyPosition();
    float target = p.x + s * _xSmoothness * dt;
    if (target < _xMin)
        target = _xMin;
    else if (target > _xMax)
        target = _xMax;
    // Closes a share of the gap per step: _xSpeed 13 at 0.02 s gives 26 percent. If a wall has
    // just narrowed the limits, the target is the new limit and the runner slides to it over
    // several steps.
    const float x = p.x + (target - p.x) * engine::Mathf::Clamp01(_xSpeed * dt);
    if (x != p.x) SetBodyPosition({x, p.y, p.z});

    if (!engine::Object::IsAlive(_playerVisual)) return;
    // Comes after the position update on purpose: it straightens the visual without cancelling the
    // sideways movement.
    if (!_canRotate) s = 0;
    const float a = engine::Mathf::Clamp(s, -_rotationMax, _rotationMax);
    // A climber leans by rolling about z; otherwise the visual turns about y toward the steering
    // side.
    const engine::Quaternion goal = _currentState == PlayerState::CLIMBING ? engine::Quaternion::Euler(0, 0, -a)
                                                                          : engine::Quaternion::Euler(0, a, 0);
    engine::Transform* visual = _playerVisual->transform();
    visual->set_rotation(Nlerp(visual->rotation(), goal, _rotationLerp * dt));
}

void PlayerBehaviour::Running() {
    const float r = SpeedRatio();
    const Vector3 body = BodyPosition();
    const Vector3 forward = OwnForward();
    const Vector3 right = OwnRight();

    // A wall ahead triggers the jump early, so the runner meets it in the air, where Jumping can
    // start the climb. The next ray slopes forward and down and finds the edge of the ground. If
    // both fire, the second call adds no impulse.
    if (Cast(body, forward, 6.5f, _groundLayer)) SetState(PlayerState::JUMPING);
    if (!Cast(body, forward - OwnUp(), 1, _groundLayer)) SetState(PlayerState::JUMPING);
    // A wall within 1 unit becomes the side limit, less 0.6 for the body: a hit at x = 4 gives
    // 3.4. With no wall the open-track limit returns.
    _xMax = Cast(body, right, 1, _groundLayer) ? _hit.point.x - 0.6f : _initXMax;
    _xMin = Cast(body, -right, 1, _groundLayer) ? _hit.point.x + 0.6f : -_initXMax;

    const Vector3 low = body - Vector3::up() * 0.3f;
    // The reach grows with speed, 5.7 at the start and 7.41 at a ratio of 1.3, to leave time for
    // the animation. The ray meets the same obstacle on many steps; AddBoost ignores the repeats.
    if (Cast(low, forward, 5.7f * r, _jumpOverLayer) && _hit.collider) {
        engine::GameObject* obstacle = _hit.collider->gameObject();
        AddBoost(obstacle->layer() == RaceLayers::Slider ? BoostType::SLIDER_BOOST : BoostType::OBSTACLE_BOOST, obstacle);
    }
    if (!_tookTyrolienne && Cast(low, forward, 2 * r, _tyrolienneLayer)) CatchZipLineFrom(_hit.collider);
    // _launchingAttack keeps the trigger from firing on every step of the approach. OnTriggerEnter
    // or any SetState clears it, and a pane already broken is recognised by _lastGlass.
    if (!_launchingAttack && Cast(body, forward, 5 * r, _glassLayer) && _hit.collider) {
        if (_hit.collider->gameObject() != _lastGlass.Get()) {
            _launchingAttack = true;
            AnimTrigger(RunnerAnim::Attack);
        }
    }
}

// The first match wins, so the order sets priority: a wall in front, a zip line in front, ground,
// a zip line below or above, then the side walls. Each surface touched is stored in _lastPlatform
// for a later respawn.
void PlayerBehaviour::Jumping() {
    // Maps vertical speed to -1..1 for the animator: -5 gives -0.5, and anything beyond 10 either
    // way is held at the end.
    AnimFloat(RunnerAnim::FallingFloat, engine::Mathf::Clamp(Velocity().y, -10.0f, 10.0f) / 10.0f);
    const Vector3 body = BodyPosition();
    const Vector3 forward = OwnForward();
    const Vector3 right = OwnRight();
    const Vector3 down = -OwnUp();
    const Vector3 low = body - Vector3::up() * 0.3f;

    if (Cast(low, forward, 0.65f, _groundLayer)) {
        _lastPlatform = _hit.transform();
        SetState(PlayerState::CLIMBING);
        return;
    }
    // A line that cannot be caught (fewer than two anchors) does not end the step.
    if (!_tookTyrolienne && Cast(low, forward, 1, _tyrolienneLayer) && CatchZipLineFrom(_hit.collider)) return;
    if (Cast(body, down, 0.65f, _groundLayer)) {
        _lastPlatform = _hit.transform();
        SetState(PlayerState::RUNNING);
        PlayParticle(4);
        return;
    }
    if (!_tookTyrolienne && Cast(body, down, 1, _tyrolienneLayer) && CatchZipLineFrom(_hit.collider)) return;
    if (!_tookTyrolienne && Cast(body, -down, 2, _tyrolienneLayer) && CatchZipLineFrom(_hit.collider)) return;
    if (Cast(body, right, 0.65f, _groundLayer)) {
        // The side must be known before SetState, which picks the wall animation from it.
        _wallJumpingRight = true;
        _xMax = _hit.point.x - 0.6f;
        _lastPlatform = _hit.transform();
        SetState(PlayerState::WALL_RUNNING);
        return;
    }
    // No wall on the right, so that limit reopens before the left side is tried.
    _xMax = _initXMax;
    if (Cast(body, -right, 0.65f, _groundLayer)) {
        _wallJumpingRight = false;
        _xMin = _hit.point.x + 0.6f;
        _lastPlatform = _hit.transform();
        SetState(PlayerState::WALL_RUNNING);
    } else {
        _xMin = -_initXMax;
    }
}

void PlayerBehaviour::WallRunning() {
    const Vector3 body = BodyPosition();
    const Vector3 forward = OwnForward();
    const Vector3 side = _wallJumpingRight ? OwnRight() : -OwnRight();
    // The ray slants forward into the wall, so it loses the wall shortly before its end and the
    // runner jumps off in time. The tests are not exclusive: when several hold, the state set last
    // stays.
    if (!Cast(body - Vector3::up() * 0.4f, Vector3::Normalize(forward + side), 2, _groundLayer))
        SetState(PlayerState::JUMPING);
    if (Cast(body, -OwnUp(), 0.75f, _groundLayer)) SetState(PlayerState::RUNNING);
    if (Cast(body, forward, 1.5f, _groundLayer)) SetState(PlayerState::CLIMBING);
}

void PlayerBehaviour::Climbing() {
    const Vector3 body = BodyPosition();
    const Vector3 forward = OwnForward();
    // With nothing in front 2 units higher up, the top is near, so the climb animation ends while
    // the body still rises.
    if (!Cast(body + OwnUp() * 2, forward, 2, _groundLayer)) AnimBool(RunnerAnim::Climb, false);
    const Vector3 low = body - Vector3::up() * 0.45f;
    if (Cast(low, forward, 2, _groundLayer)) {
        const Vector3 right = OwnRight();
        _xMax = Cast(body, right, 1, _groundLayer) ? _hit.point.x - 0.6f : _initXMax;
        _xMin = Cast(body, -right, 1, _groundLayer) ? _hit.point.x + 0.6f : -_initXMax;
        SetVelocity(Vector3::up() * _climbingSpeed);
        return;
    }
    // The wall has left the low ray but is still found 2 units further down: the runner has just
    // cleared the top. A short stop kills the upward speed before running on. If neither ray hits,
    // there is no wall left and the runner jumps.
    if (Cast(low + Vector3::down() * 2, forward, 2, _groundLayer))
        StartCoroutine(StopMoving(0.07f, PlayerState::RUNNING));
    else
        SetState(PlayerState::JUMPING);
}

// --- jumps and boosts ---

void PlayerBehaviour::Jump(float force) {
    // SetState calls this before changing the state, so this test stops a second impulse in
    // mid-air.
    if (_currentState == PlayerState::JUMPING) return;
    // The threshold lies about one boost below top speed: a maximum of 40 and a factor of 1.3 give
    // 39 / 1.3 = 30.
    if (_currentSpeed > (_maxSpeed - 1) / _coefBoost) PlayParticle(2);
    PlayParticle(8);
    TakeOff(_jumpForce * force);
}

// scale is the whole impulse strength; Jump has already multiplied _jumpForce in, BORDEL passes a
// plain number. Speed adds height: a ratio of 1.5 adds 0.5 to the upward part, and at top speed
// 1.5 * 1.33 = 1.995 adds 0.995.
void PlayerBehaviour::TakeOff(float scale) {
    AnimFloat(RunnerAnim::JumpFloat, static_cast<float>(engine::Random::Range(0, 9)));
    AnimBool(RunnerAnim::OnAir, true);
    float k = SpeedRatio();
    if (_currentSpeed >= _maxSpeed) k *= 1.33f;
    // Clearing the vertical speed first makes the jump height independent of how the body was
    // falling or rising.
    SetVerticalVelocity(0);
    AddImpulse((_jumpVector + Vector3::up() * (k - 1)) * scale);
}

void PlayerBehaviour::WallJumping() {
    SetWallSideBool(false);
    PlayParticle(_wallJumpingRight ? 7 : 5);
    // Pushes away from the wall: a wall on the right sends the runner left.
    const Vector3 side = _wallJumpingRight ? Vector3::left() : Vector3::right();
    const float r = SpeedRatio();
    SetVerticalVelocity(0);
    AddImpulse((side + _jumpVector + Vector3::up() * (r - 1)) * _jumpForce);
}

void PlayerBehaviour::AddBoost(BoostType type, engine::GameObject* boostObject) {
    // Rays report the same object step after step, and this limits it to one boost. A null object
    // skips the test and also clears the memory below, so the previous object can count again.
    if (boostObject && _lastBoost.Get() == boostObject) return;
    PlayParticle(0);
    PlayParticle(1);
    PlayParticle(6);
    _lastBoost = boostObject;
    _currentSpeed *= _coefBoost;
    AnimFloat(RunnerAnim::Move, 0.67f);
    if (_currentSpeed > _maxSpeed / _coefBoost) {
        AnimFloat(RunnerAnim::Move, 1);
        if (type == BoostType::JUMP_BOOST) PlayParticle(2);
    }
    // The cap follows the multiplication: with a maximum of 40 and a factor of 1.3, a speed of 36
    // becomes 46.8 and then 40.
    if (_currentSpeed > _maxSpeed) _currentSpeed = _maxSpeed;
    switch (type) {
        case BoostType::OBSTACLE_BOOST:
            AnimFloat(RunnerAnim::JumpOverFloat, static_cast<float>(engine::Random::Range(1, 7)));
            AnimTrigger(RunnerAnim::JumpOver);
            break;
        case BoostType::SLIDER_BOOST:
            AnimFloat(RunnerAnim::JumpOverFloat, 0);
            AnimTrigger(RunnerAnim::JumpOver);
            break;
        case BoostType::JUMP_BOOST: {
            if (_currentState == PlayerState::WALL_RUNNING) {
                SetWallSideBool(false);
                // Leaving the wall without SetState: give the body its normal drag back.
                if (engine::Object::IsAlive(_rigidbody)) _rigidbody->drag = kDrag;
            }
            // Written directly because SetState would add its own take-off impulse to the triple
            // one below.
            _currentState = PlayerState::JUMPING;
            SetVerticalVelocity(0);
            const float r = SpeedRatio();
            AddImpulse((_jumpVector + Vector3::up() * (r - 1)) * (3 * _jumpForce));
            PlayParticle(8);
            break;
        }
        // These two give speed and effects only; the zip line's take-off comes from BORDEL.
        case BoostType::WALL_BOOST:
        case BoostType::TYROLIENNE_BOOST: break;
    }
}

// --- zip lines ---

bool PlayerBehaviour::CatchZipLineFrom(engine::Collider* collider) {
    if (!collider) return false;
    // The ray may hit a child of the line, so the component is looked up through the parents.
    auto* line = collider->GetComponentInParent<TyrolienneBehaviour>();
    return line && Tyrolienne(line);
}

// Starts the ride, or returns false and changes nothing if the line cannot be used. The anchor
// positions are copied, followed by the unit direction as the last entry, so two anchors make
// three entries, the minimum OnTyroliennePhysicsStep accepts.
bool PlayerBehaviour::Tyrolienne(TyrolienneBehaviour* zipLine) {
    if (!engine::Object::IsAlive(zipLine) || !zipLine->IsUsable()) return false;
    const auto& anchors = zipLine->GetTransfs();
    _tookTyrolienne = true;
    AnimBool(RunnerAnim::Zipline, true);
    // Set directly so that catching the line gives no jump impulse.
    _currentState = PlayerState::JUMPING;
    _currentTyrolienneVectors.clear();
    for (engine::Transform* t : anchors)
        if (engine::Object::IsAlive(t)) _currentTyrolienneVectors.push_back(t->position());
    const Vector3 a0 = anchors[0]->position();
    const Vector3 a1 = anchors[1]->position();
    _currentTyrolienneVectors.push_back(Vector3::Normalize(a1 - a0));
    _currentTyrolienne = zipLine;
    PlayParticle(0);
    if (_isPlayer) {
        CameraLookAt(anchors[1]);
        CameraOnTyrolienne(true);
    }
    _nearestPointToTyrolienne = ClosestPoint(a0, a1, BodyPosition());
    SetGravity(false);
    if (engine::Object::IsAlive(_rigidbody)) _rigidbody->constraints = engine::RigidbodyConstraints::FreezeRotation;
    _goingToTyrolienne = true;
    _onTyrolienne = false;
    return true;
}

// Projects p onto the segment and clamps to its ends. With a at the origin, b at (0, 0, 10) and p
// at (1, 2, 4), t is 40 / 100 = 0.4 and the result (0, 0, 4). If the ends nearly coincide, a is
// returned to avoid dividing by almost zero.
Vector3 PlayerBehaviour::ClosestPoint(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 d = b - a;
    const float len2 = d.SqrMagnitude();
    if (len2 < 0.001f) return a;
    const float t = engine::Mathf::Clamp01(Vector3::Dot(p - a, d) / len2);
    return a + d * t;
}

// Two phases: the body first flies to the nearest point at twice its current speed, and within 1
// unit of it _onTyrolienne starts the ride toward the second anchor at kZipSpeed.
void PlayerBehaviour::OnTyroliennePhysicsStep() {
    if (_currentTyrolienneVectors.size() < 3) {  // nothing caught: back to an ordinary jump
        _goingToTyrolienne = _onTyrolienne = false;
        SetGravity(true);
        return;
    }
    const Vector3 p = BodyPosition();
    const Vector3 end = _currentTyrolienneVectors[1];
    // The tiny distance check avoids a look direction of zero length.
    if (engine::Object::IsAlive(_playerVisual) && (end - p).SqrMagnitude() > 1e-8f) _playerVisual->transform()->LookAt(end);
    if (_onTyrolienne) {
        SetVelocity(Vector3::Normalize(end - p) * kZipSpeed);
        if ((end - p).Magnitude() < kZipLeaveDistance) {
            _goingToTyrolienne = false;
            _onTyrolienne = false;
            SetGravity(true);
            if (engine::Object::IsAlive(_rigidbody)) _rigidbody->constraints = engine::RigidbodyConstraints::FreezeRotation;
            AddBoost(BoostType::TYROLIENNE_BOOST, nullptr);
            // The state is already JUMPING, so this adds no impulse; it restores forward movement
            // and turning. The upward kick follows a frame later in BORDEL.
            SetState(PlayerState::JUMPING);
            SetCameraOnTyrolienne(false);
            AnimBool(RunnerAnim::Zipline, false);
            StartCoroutine(BORDEL());
        }
    } else if (_goingToTyrolienne) {
        SetVelocity(Vector3::Normalize(_nearestPointToTyrolienne - p) * (2 * _currentSpeed));
        if ((_nearestPointToTyrolienne - p).Magnitude() < 1) _onTyrolienne = true;
    }
}

engine::Routine PlayerBehaviour::BORDEL() {
    co_await engine::NextFrame{};
    TakeOff(5.0f);
    // _tookTyrolienne stays set for half a second after the kick, so the rays do not catch the
    // line the runner has just left. Landing, a wall or a climb clears it sooner.
    co_await engine::WaitForSeconds{0.5f};
    _tookTyrolienne = false;
}

// --- stops, glass, respawn, finish ---

engine::Routine PlayerBehaviour::StopMoving(float seconds, PlayerState state) {
    // PhysicsStepPlayer returns early while this is set, so no handler moves the runner or changes
    // its state during the stop.
    _stopMoving = true;
    SetGravity(false);
    SetVelocity(Vector3{});
    for (float counter = 0; counter < seconds;) {
        counter += 0.01f;
        // Real time is used, so a changed time scale does not stretch the stop.
        co_await engine::WaitForSecondsRealtime{0.01f};
    }
    _stopMoving = false;
    SetGravity(true);
    SetState(state);
}

void PlayerBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (!engine::Object::IsAlive(other)) return;
    engine::GameObject* glass = other->gameObject();
    // A pane breaks once even if the trigger reports it again; remembering it also stops Running
    // from attacking it anew.
    if (glass->layer() != RaceLayers::Glass || glass == _lastGlass.Get()) return;
    _lastGlass = glass;
    _launchingAttack = false;
    if (engine::Object::IsAlive(_breakingGlassGO)) {
        // Switching off and on makes the effect start afresh even if it is still active from the
        // previous pane.
        _breakingGlassGO->SetActive(false);
        _breakingGlassGO->SetActive(true);
    }
    if (auto* animator = glass->GetComponent<engine::Animator>()) animator->set_enabled(true);
}

// Prefers a marker: the first child of the platform or, if the platform has no children, the first
// child of its parent. When that is the platform itself or there is none, the spot is computed
// above the platform.
Vector3 PlayerBehaviour::RespawnPosition() const {
    engine::Transform* platform = _lastPlatform.Get();
    if (!platform) return _initPos;
    engine::Transform* holder = platform;
    if (holder->childCount() == 0) holder = platform->parent();
    engine::Transform* first = holder ? holder->GetChild(0) : nullptr;
    if (first && first != platform) return first->position();
    // No respawn child on the platform nor a sibling before it: just above the platform (its
    // pivot may lie inside its own collider).
    const Vector3 pivot = platform->position();
    if (auto* collider = platform->GetComponent<engine::Collider>())
        return {pivot.x, collider->ComputeWorldShape().max.y + kRespawnLift, pivot.z};
    return pivot + Vector3::up() * kRespawnLift;
}

void PlayerBehaviour::RespawnNearBy() {
    // Forgetting the last object lets it boost the runner again on the second try, and the speed
    // starts over from _initSpeed.
    _lastBoost = nullptr;
    _currentSpeed = _initSpeed;
    SetVelocity(Vector3{});
    SpawnAtPosition(RespawnPosition());
}

void PlayerBehaviour::Death() {
    // A second call changes nothing. Gravity goes off as well because the physics step no longer
    // runs for a dead runner and nothing would catch its fall.
    if (_isDead) return;
    _isDead = true;
    SetVelocity(Vector3{});
    SetGravity(false);
}

void PlayerBehaviour::Reset(Vector3 position) {
    // A race may end mid-stop or mid-zip-line (the routines are stopped with the runner's
    // object): start the next one from a clean body.
    StopAllCoroutines();
    // The stopped routines can no longer clear these flags themselves. A leftover _stopMoving
    // would freeze the runner, and a leftover _tookTyrolienne would make it ignore zip lines until
    // it next landed.
    _stopMoving = false;
    _goingToTyrolienne = false;
    _onTyrolienne = false;
    _tookTyrolienne = false;
    _winning = false;
    // Back in the menu the runner is alive again, so the launch tap's steering input is read.
    _isDead = false;
    if (engine::Object::IsAlive(_rigidbody)) {
        _rigidbody->constraints = engine::RigidbodyConstraints::FreezeRotation;
        _rigidbody->drag = kDrag;
    }
    SetGravity(true);
    SetVelocity(Vector3{});
    AnimRebind();
    SetState(PlayerState::STANBY);
    _currentSpeed = _initSpeed;
    _movementMousePosition = Vector3{};
    _currentMousePosition = _mouseDownPosition;
    // The new start also becomes the respawn point while no platform has been recorded.
    _initPos = position;
    SpawnAtPosition(position);
}

engine::Routine PlayerBehaviour::Win() {
    // The runners' controller runs this routine: a runner destroyed meanwhile ends it.
    const engine::Ref<PlayerBehaviour> self(this);
    // Blocks both input and the physics step, which is why the loop below has to call Move itself.
    _winning = true;
    float t = engine::Time::timeScale();
    const float f = 2;
    if (engine::Object::IsAlive(_particleSystemWin)) _particleSystemWin->Play();
    for (std::size_t i = 0; i < _particleSystems.size(); ++i) StopParticle(static_cast<int>(i));
    while (t > 0.0001f) {
        // Never below zero (a time scale that does not start on the 0.02 grid would overshoot).
        t = std::max(t - f * 0.01f, 1e-7f);
        engine::Time::set_timeScale(t);
        // The fixed step shrinks with the time scale, so physics keeps its rate in real time and
        // the slow motion stays smooth. Move uses the same step, so steering slows down too.
        engine::Time::set_fixedDeltaTime(t * 0.02f);
        Move();
        CameraWinStep();
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    _isDead = true;
    SetVelocity(Vector3{});
    SetGravity(false);
}

void PlayerBehaviour::SetCourroneFalseTuto() {
    if (engine::Object::IsAlive(_crownGo)) _crownGo->SetActive(false);
}

// The second set has a longer reach and a softer response: the pointer can travel 0.26 of the
// screen width before the anchor follows, against 0.16 in the first.
void PlayerBehaviour::SetABControl(bool normal) {
    if (normal) {
        _xSmoothness = 1.6f;
        _xSpeed = 13;
        _joystickLength = 0.08f;
    } else {
        _xSmoothness = 1.45f;
        _xSpeed = 11.4f;
        _joystickLength = 0.13f;
    }
}

// --- skins ---

void PlayerBehaviour::EquipSkin(std::shared_ptr<engine::Prefab> skin, std::shared_ptr<engine::Prefab> trail,
                                std::shared_ptr<engine::Sprite> tag, std::shared_ptr<engine::Material> mat1,
                                std::shared_ptr<engine::Material> mat2) {
    if (!skin) return;  // nothing to wear: keep the current skin
    if (engine::GameObject* old = _currentSkinGo.Get()) {
        // The runner's animator may be the old skin's: it goes with the skin (its memory is freed
        // at the end of the frame), so the runner must not keep pointing at it.
        if (engine::Object::IsAlive(_animator) && _animator->transform()->IsChildOf(old->transform())) _animator = nullptr;
        engine::Object::Destroy(old);
    }
    // Cleared before the new model is made, so a failed Instantiate leaves no reference to the old
    // skin.
    _currentSkinGo = nullptr;
    _skinRef = nullptr;
    engine::Transform* holder = engine::Object::IsAlive(_playerVisual) ? _playerVisual->transform() : transform();
    engine::GameObject* model = skin->Instantiate(holder);
    if (!model) return;
    _currentSkinGo = model;
    SkinReferences* refs = model->GetComponent<SkinReferences>();
    _skinRef = refs;

    if (refs) {
        engine::SkinnedMeshRenderer* mesh = refs->GetSkinnedMeshRenderer();
        std::vector<std::shared_ptr<engine::Material>> materials;
        // The list is edited locally; the swaps reach the renderer only through set_materials
        // below.
        if (engine::Object::IsAlive(mesh)) materials = mesh->materials();
        if (trail) {
            if (engine::Object::IsAlive(refs->GetLeftHandTransform())) trail->Instantiate(refs->GetLeftHandTransform());
            if (engine::Object::IsAlive(refs->GetRightHandTransform())) trail->Instantiate(refs->GetRightHandTransform());
        } else {
            for (auto& m : materials) {
                // Both spellings are accepted because a material instanced for one renderer
                // carries the suffix in its name. Colours are swapped only for skins without a
                // trail.
                if (m && mat1 && (m->name() == "BC1 (Instance)" || m->name() == "BC1")) m = mat1;
                if (m && mat2 && (m->name() == "BC2 (Instance)" || m->name() == "BC2")) m = mat2;
            }
        }
        // The tag texture goes into the last material of the list, so the order of the materials
        // on the model matters.
        if (!materials.empty() && materials.back() && tag)
            materials.back()->SetTexture(SkinReferences::MAIN_TEXTURE, tag->texture);
        if (engine::Object::IsAlive(mesh)) mesh->set_materials(std::move(materials));
    }
    // A model without an animator leaves the current one in place, which is null if it belonged to
    // the old skin; the Anim helpers accept that.
    if (auto* animator = model->GetComponent<engine::Animator>()) _animator = animator;
}

}  // namespace Quorim
