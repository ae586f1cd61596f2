#pragma once
// PatternController: builds the classic race's track for a stage counter by chaining ready-made
// track sections (templates whose root carries PatternBehaviour) along +z.
//
//   - counters 0 and 1 (the tutorial stages) use one dedicated section each (_tutoPattern[0], [1]);
//   - every later stage chains three sections: the three listed in its Stage.PatternIndex, or,
//     when that list is empty, three drawn without repetition from a pool that lives across stages
//     (refilled with every section, in order, once it runs out);
//   - counters past the end of _listStages reuse the last stage; every other pass through the list
//     (odd laps) is mirrored (local scale x negated);
//   - the finish (_endPatternTransf) moves to the end point of the last section.
//
// What the scene must set (fields of the "Quorim.PatternController" component):
//   "_tutoPattern":  [{"template": "Game/Patterns/Tuto0"}, {"template": "Game/Patterns/Tuto1"}]
//   "_listPattern":  [{"template": "Game/Patterns/Pattern0"}, ... {"template": "Game/Patterns/Pattern5"}]
//   "_listStages":   the stage list inline, an array of {"PatternIndex": [a, b, c]} ({"PatternIndex": []}
//                    for a random stage). The recommended list is resources/Game/Stages/ClassicStages.json
//                    (a Quorim.StageList settings object): paste its "Stages" array here, or leave
//                    "_listStages" out and set "_stageList": {"resource": "Game/Stages/ClassicStages"}
//                    (used only when "_listStages" is empty).
//   "_initSpawnPoint", "_endPatternTransf", "_normalParentTransf", "_dailyParentTransf": {"ref": ...}
// Entries 0 and 1 of the stage list stand for the tutorial stages; their indexes are not used.
//
// Data faults are reported when the scene is built ("<file>: _listStages[3].PatternIndex: a stage
// needs 3 section indexes, it has 1"), and the build falls back safely: a missing or bad section
// index is drawn from the pool instead, a missing tutorial section too, and an empty stage list
// acts like one random stage. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/load_validation.h"
#include "platform/engine/math.h"
#include "platform/engine/prefab.h"
#include "platform/engine/scriptable_object.h"

namespace Quorim {

class PatternBehaviour;

// One entry of the stage list: indexes into _listPattern (empty: three random sections).
struct Stage {
    std::vector<int> PatternIndex;
};

// A stage list kept as a settings object (resources/Game/Stages/*.json: {"Stages": [...]}).
class StageList : public engine::ScriptableObject {
public:
    std::vector<Stage> Stages;
};

class PatternController : public engine::Behaviour, public engine::ILoadValidated {
public:
    static constexpr int SECTIONS_PER_STAGE = 3;

    static PatternController* Instance() { return instance_.Get(); }

    // Instance = this; the pool gets every section; builds the stage of that counter.
    void Init(int stageCounter);
    // Builds the track of that counter; nothing when it is the one already built.
    void SpawnStage(int stageCounter);
    void DestroyAllPattern();
    float GetEndGameZPosition() const { return _endGameZPosition; }
    // The finish moves to (0, 0, position.z).
    void SetEndGameZPosition(engine::Vector3 position);
    // Editor button: the finish moves to the last spawned section's end.
    void ClickOnDailyRace();
    // Spawned section i, or null.
    PatternBehaviour* GetCurrentPatternSpawned(int i) const;
    const std::vector<PatternBehaviour*>& GetPatternSpawneds() const;
    void NextPattern(int playerIndex, int currentPattern);

    // Readers for tests and tools.
    int GetCurrentStageIndex() const { return _currentStageIndex; }
    int GetNbStageMax() const { return _nbStageMax; }
    int GetCurrentNbPatternToSpawn() const { return _currentNbPatternToSpawn; }
    const std::vector<int>& GetUnusedPatterns() const { return _listPatternUnused; }
    const Stage& GetCurrentStage() const { return _currentStage; }
    // The stage list in force: _listStages, else the _stageList asset's.
    const std::vector<Stage>& Stages() const;
    // Every data fault of the current setup, as "<field>: <what>" lines (empty when sound).
    std::vector<std::string> CheckData() const;

    void OnLoadValidate(const std::string& file) override;

    // Editor data.
    std::vector<std::shared_ptr<engine::Prefab>> _tutoPattern;
    std::vector<std::shared_ptr<engine::Prefab>> _listPattern;
    std::vector<Stage> _listStages;
    std::shared_ptr<StageList> _stageList;  // kept alive here, even once the resources cache forgets it
    engine::Transform* _initSpawnPoint = nullptr;
    engine::Transform* _endPatternTransf = nullptr;
    engine::Transform* _normalParentTransf = nullptr;
    engine::Transform* _dailyParentTransf = nullptr;  // read by the daily race
    bool _debugStage = false;
    int _stageIndexToDebug = 0;
    bool _debugPattern = false;
    int _patternIndexToDebug = 0;

private:
    // Places one section at `position`; null (logged) when it cannot be built.
    PatternBehaviour* PlaceSection(const std::shared_ptr<engine::Prefab>& section, engine::Vector3 position, bool mirrored);
    // Draws a section index from the pool (k = a random entry, or the debug entry); -1 when there
    // are no sections.
    int DrawFromPool();
    void RefillPool();
    bool ValidSection(int index) const;
    engine::Vector3 NextSpawnPosition() const;
    static engine::Vector3 EndPointOf(const PatternBehaviour* section);

    static inline engine::Ref<PatternController> instance_;

    mutable std::vector<PatternBehaviour*> _currentPatternSpawned;
    mutable std::vector<engine::Ref<PatternBehaviour>> _spawnedRefs;  // one per entry of _currentPatternSpawned
    std::vector<int> _listPatternUnused;
    int _currentStageIndex = -1;
    int _nbStageMax = 0;
    int _currentNbPatternToSpawn = 0;
    float _endGameZPosition = 0;
    Stage _currentStage;
};

}  // namespace Quorim
