/*
 * Steers a computer-run racer by writing the movement input that PlayerBehaviour holds. SetState
 * picks a sideways drift when a jump begins, and UpdatePlayer applies it for as long as the jump
 * lasts. In chase mode SetSpeedBasedOnPlayerPosition raises _coefReduceSpeed as the racer gets
 * further ahead, using the early-stage settings made in Play. EnemyWin sets _isDead, which stops
 * the steering until Play clears it.
 */
#include "game/race/runner/enemy_behaviour.h"

#include <algorithm>
#include <string>

#include "game/race/controller/game_controller.h"
#include "game/race/ui/ordinal.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace Quorim {

using engine::Vector3;

int EnemyBehaviour::StageCounter() {
    if (StageCounterSource) return StageCounterSource();
    GameController* game = GameController::Instance();
    return game ? game->GetCurrentStage() : 0;
}

void EnemyBehaviour::Init(Vector3 position, bool chaseMode) {
    _chaseMode = chaseMode;
    PlayerBehaviour::Init(position, chaseMode);
}

void EnemyBehaviour::Play() {
    _isDead = false;
    const int stage = StageCounter();
    // Stages up to 3 get the nerf with coefficient 4, stages 4 and 5 get it with 2, and from 6 on
    // the coefficient is not read.
    ApplyNerf(stage < 6);
    _nerfCoef = stage <= 3 ? 4.0f : 2.0f;
    if (engine::Object::IsAlive(_playerVisual)) _playerVisual->SetActive(true);
    SetGravity(true);
    // No real place is -1, so the first SetPlace of a race refreshes the text even if the place is
    // unchanged.
    _lastPlace = -1;
    PlayerBehaviour::Play();
}

void EnemyBehaviour::UpdatePlayer() {
    if (_isDead) return;
    switch (_currentState) {
        case PlayerState::WALL_RUNNING:
            if (engine::Time::time() > _wallJumpTimer + 1) SetState(PlayerState::JUMPING);
            break;
        case PlayerState::JUMPING: _movementMousePosition = _currentMovementMousePosition; break;
        default: _movementMousePosition = Vector3{}; break;
    }
}

void EnemyBehaviour::SetState(PlayerState state) {
    if (state == PlayerState::WALL_RUNNING) _wallJumpTimer = engine::Time::time();
    // The drift is chosen before the base call, while _currentState still holds the state being
    // left; ChooseDrift needs that to recognise a jump off a wall.
    if (state == PlayerState::JUMPING) ChooseDrift();
    PlayerBehaviour::SetState(state);
}

void EnemyBehaviour::ChooseDrift() {
    using engine::Random;
    const Vector3 R = Vector3::right();
    Vector3& q = _currentMovementMousePosition;
    if (_currentState == PlayerState::WALL_RUNNING) {
        q = _wallJumpingRight ? -R * Random::Range(0.08f, 0.16f) : R * Random::Range(0.04f, 0.16f);
        return;
    }
    const Vector3 body = BodyPosition();
    const Vector3 origin = body + Vector3::up() * 3 + Vector3::forward() * 3;
    const float length = 40 * SpeedRatio();
    const Vector3 forward = OwnForward();
    // With forward (0, 0, 1) the probes point along (0, -2, 1), (3, -1, 1) and (-3, -1, 1):
    // steeply down ahead, and wide to each side.
    const bool centre = Cast(origin, forward - Vector3::up() * 2, length, _groundLayer);
    const bool right = Cast(origin, forward - Vector3::up() + R * 3, length, _groundLayer);
    const bool left = Cast(origin, forward - Vector3::up() - R * 3, length, _groundLayer);
    q = Vector3{};
    const int L = Random::Range(0, 2);
    if (centre) {
        // This value survives just when neither side has ground; each side case below assigns q
        // again.
        if (L == 1) q = R * Random::Range(-0.04f, 0.04f);
        if (right && left) {
            const int k = Random::Range(0, 3);
            if (k == 0)
                q = Vector3{};
            else if (k == 1)
                q = R * Random::Range(0.0f, 0.04f);
            else
                q = -R * Random::Range(0.0f, 0.04f);
        } else if (right) {
            q = L == 0 ? Vector3{} : R * Random::Range(0.0f, 0.04f);
        } else if (left) {
            q = L == 0 ? Vector3{} : -R * Random::Range(0.0f, 0.04f);
        }
        return;
    }
    if (right && left) {
        // No ground ahead, so the drift is stronger than the 0.04 limit used above, to reach a
        // side that has some.
        q = L == 0 ? R * Random::Range(0.06f, 0.16f) : -R * Random::Range(0.06f, 0.16f);
    } else if (right) {
        q = R * Random::Range(0.06f, 0.16f);
    } else if (left) {
        q = -R * Random::Range(0.06f, 0.16f);
    } else {
        q = Cast(body, forward, 7, _groundLayer) ? Vector3{} : R * Random::Range(-0.06f, 0.06f);
    }
}

void EnemyBehaviour::SpawnAtPosition(Vector3 position) {
    _currentMovementMousePosition = Vector3{};
    PlayerBehaviour::SpawnAtPosition(position);
}

void EnemyBehaviour::SetPlace(int place) {
    if (place == _lastPlace) return;
    _lastPlace = place;
    PlayerBehaviour::SetPlace(place);
    if (engine::Object::IsAlive(_textRank)) _textRank->text = std::to_string(place) + OrdinalSuffix(place);
}

// Without the nerf, 34 units ahead gives 34 / 170 = 0.2. With it, 34 counts as 54.4, x is 0.32 and
// the result is 0.6; 60 ahead gives x of about 0.56, capped at 0.9. Level with the player or
// behind, the reduction is 0.
void EnemyBehaviour::SetSpeedBasedOnPlayerPosition(float playerZ) {
    if (!_chaseMode) return;
    const float z = GetZPosition();
    if (z <= playerZ) {
        _coefReduceSpeed = 0;
        return;
    }
    float d = z - playerZ;
    if (_nerfFirstStages) d *= 1.6f;
    const float x = d / 170.0f;
    if (x > 1) {
        _coefReduceSpeed = 1;
    } else if (!_nerfFirstStages) {
        _coefReduceSpeed = x;
    } else if (x > 0.1f && x < 0.5f) {
        _coefReduceSpeed = 0.6f;
    } else {
        _coefReduceSpeed = std::min(x * _nerfCoef, 0.9f);
    }
}

void EnemyBehaviour::SetName(const std::string& name) {
    if (engine::Object::IsAlive(_textName)) _textName->text = name;
}

void EnemyBehaviour::ApplyNerf(bool apply) { _nerfFirstStages = apply; }

engine::Routine EnemyBehaviour::EnemyWin() {
    // The runners' controller runs this routine: a runner destroyed meanwhile ends it.
    const engine::Ref<EnemyBehaviour> self(this);
    // Set before the wait, so steering stops at once while the racer stays visible for 3 more
    // seconds.
    _isDead = true;
    co_await engine::WaitForSeconds{3};
    if (!self) co_return;
    if (engine::Object::IsAlive(_playerVisual)) _playerVisual->SetActive(false);
    SetGravity(false);
    SetVelocity(Vector3{});
}

}  // namespace Quorim
