#pragma once
// PlayerController: owns every runner of a race: the player's runner and two groups of AI
// opponents. The race group starts beside the player; the chase group starts spread over the
// first two track sections, ahead of the player. It places the runners at shuffled spawn points,
// names and dresses the opponents, runs their per-frame and per-physics-step updates, ranks them
// by distance every 0.34 s (which also feeds the opponents' rubber band), shows the player's place
// and progress, and handles the finish line.
//
// Each runner's crossing counts once per race: a second trigger entry (the runner's second
// collider, or a re-entry) is ignored, so an opponent's finish routine starts once and the
// player's crossing ends the race once.
//
// The spawn shuffles use a generator seeded from the engine's shared one, so a seeded run places
// the runners the same way every time. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {
class Material;
class Slider;
class Text;
}  // namespace engine

namespace Quorim {

class GameController;
class NameController;
class PatternBehaviour;
class PatternController;
class PlayerBehaviour;

class PlayerController : public engine::Behaviour {
public:
    static constexpr float RANKING_PERIOD = 0.34f;

    // One crossing of the finish line, in the order they happened.
    struct FinishRecord {
        PlayerBehaviour* runner = nullptr;
        int listIndex = -1;       // position in GetAllPlayers()
        double gameTime = 0;      // game time of the crossing
        int place = 0;            // the runner's place at the crossing (the player's: after the ranking)
    };

    // Editor references.
    GameController* _gameController = nullptr;
    PatternController* _patternController = nullptr;
    NameController* _nameController = nullptr;
    // Entry 0 is the player's runner, the others the race group.
    std::vector<PlayerBehaviour*> _playerBehaviours;
    // The chase group.
    std::vector<PlayerBehaviour*> _playerBehavioursChase;
    // Entry 0 is the player's start, the others the race group's starts.
    std::vector<engine::Transform*> _raceSpawns;
    engine::Text* _textPlayerRank = nullptr;
    engine::Slider* _sliderPlayerZ = nullptr;
    engine::GameObject* _chasedEnemiesGo = nullptr;
    engine::GameObject* _raceEnemiesGo = nullptr;
    std::shared_ptr<engine::Material> _matPlayer1;
    std::shared_ptr<engine::Material> _matPlayer2;

    void Init(std::vector<PatternBehaviour*> sections);
    // The player's skin, trail and tag from the shop's selection.
    void EquipPlayer();
    void BeforePlay();
    void Play();
    void PlayersFrameStep();
    void PlayersPhysicsStep();
    // Every opponent is slowed for this race.
    void ApplyNerf();
    void CheckPositions();
    void SetIAName();
    void EquipEnemies();
    void PassFinishLine(PlayerBehaviour* runner);
    void Reset(std::vector<PatternBehaviour*> sections, bool dailyMode);
    void ReplacePlayer(bool dailyRace);
    void SetActivePlayers(bool active);
    void SetDailyPattern(PatternBehaviour* section) { _dailyPattern = section; }
    void SwitchABTestControl();
    engine::GameObject* GetChaseEnemiesGo() const { return _chasedEnemiesGo; }
    void ResetAllSkin();

    // List order: the player, the race group, then the chase group.
    const std::vector<PlayerBehaviour*>& GetAllPlayers() const { return _allPlayers; }
    // The last ranking, leader first.
    const std::vector<PlayerBehaviour*>& GetPlayerOrder() const { return _playerOrderBy; }
    PlayerBehaviour* GetPlayer() const { return _playerBehaviours.empty() ? nullptr : _playerBehaviours[0]; }
    const std::vector<FinishRecord>& GetFinishRecords() const { return _finishRecords; }
    bool HasPlayerFinished() const { return _playerFinished; }
    const std::vector<PatternBehaviour*>& GetPatternSpawneds() const { return _patternSpawneds; }
    const std::vector<engine::Transform*>& GetChaseSpawns() const { return _chaseSpawns; }
    PatternBehaviour* GetDailyPattern() const { return _dailyPattern; }
    bool IsControlNormal() const { return _controlNormal; }
    int GetAllPlayerCount() const { return _nbAllPlayer; }

private:
    GameController* Game() const;
    int Stage() const;
    PatternController* Patterns() const;
    // The player's start: race start 0 (the zero position without one).
    engine::Vector3 PlayerStart() const;
    void AddChaseSpawnsOf(const PatternBehaviour* section);
    // The chase spawns: the player spawn points of sections 0 and 1.
    void CollectChaseSpawns();
    // A: the race starts without entry 0, shuffled; B: the chase spawns, shuffled.
    void ShuffleSpawns(std::vector<engine::Transform*>& a, std::vector<engine::Transform*>& b) const;
    // The start of runner i (1 and up) from A and B; the zero position when there is none.
    engine::Vector3 SpawnFor(int i, const std::vector<engine::Transform*>& a,
                             const std::vector<engine::Transform*>& b) const;
    void NewRace();
    int ListIndexOf(const PlayerBehaviour* runner) const;
    float EndZ() const;

    std::vector<engine::Transform*> _chaseSpawns;
    bool _chaseMode = true;
    bool _controlNormal = true;
    int _nbPlayer = 5;
    int _nbChasePlayer = 5;
    int _nbAllPlayer = 5;
    std::vector<PlayerBehaviour*> _allPlayers;
    std::vector<PatternBehaviour*> _patternSpawneds;
    PatternBehaviour* _dailyPattern = nullptr;
    std::vector<PlayerBehaviour*> _playerOrderBy;
    engine::Coroutine _routine;
    float _timer = 0;

    // This race's crossings.
    std::vector<FinishRecord> _finishRecords;
    bool _playerFinished = false;
};

}  // namespace Quorim
