#pragma once
// EnemyBehaviour: an AI runner. It keeps all of PlayerBehaviour's locomotion and replaces the
// touch steering with a sideways drift chosen by rays at every take-off; it lets go of a wall
// after one second, slows down by a rubber band while it is far ahead of the player (more in the
// first stages and after a lost race), shows its nickname and place, and plays a short finish.
// Main thread only.
#include <functional>
#include <string>

#include "game/race/runner/player_behaviour.h"
#include "platform/engine/ui/text.h"

namespace Quorim {

class EnemyBehaviour : public PlayerBehaviour {
public:
    // The stage counter the nerf rules read; by default the game controller's (0 without one).
    // Tests may replace it; an empty function restores the default.
    static inline std::function<int()> StageCounterSource;
    static int StageCounter();

    void Init(engine::Vector3 position, bool chaseMode) override;
    void Play() override;
    void UpdatePlayer() override;
    void SetState(PlayerState state) override;
    void SpawnAtPosition(engine::Vector3 position) override;
    void SetPlace(int place) override;
    void SetSpeedBasedOnPlayerPosition(float playerZ) override;
    void SetName(const std::string& name) override;
    void ApplyNerf(bool apply) override;
    engine::Routine EnemyWin() override;

    // Chooses the take-off drift (called when entering JUMPING, before the base state change).
    void ChooseDrift();

    bool IsChaseMode() const { return _chaseMode; }
    bool IsNerfed() const { return _nerfFirstStages; }
    float GetNerfCoef() const { return _nerfCoef; }
    int GetLastPlace() const { return _lastPlace; }
    engine::Vector3 GetDrift() const { return _currentMovementMousePosition; }
    float GetWallJumpTimer() const { return _wallJumpTimer; }
    void SetChaseMode(bool on) { _chaseMode = on; }

    // Editor references.
    engine::Text* _textRank = nullptr;
    engine::Text* _textName = nullptr;
    float _nerfCoef = 2;

private:
    engine::Vector3 _currentMovementMousePosition;
    float _wallJumpTimer = 0;
    bool _chaseMode = false;
    bool _nerfFirstStages = false;
    int _lastPlace = -1;
};

}  // namespace Quorim
