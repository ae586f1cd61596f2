/*
 * Turns a stage counter into a chain of section instances, each starting where the one before
 * ends. Init fills the pool and hands over to SpawnStage, which clears the old track, resolves the
 * stage entry, places sections through PlaceSection and then moves the finish. Spawned sections
 * are held twice, as plain pointers and as Refs in the same order, and GetPatternSpawneds compares
 * the two to notice destroyed ones. CheckData collects setup faults without changing anything, and
 * OnLoadValidate logs them.
 */
#include "game/race/patterns/pattern_controller.h"

#include <algorithm>

#include "game/race/track/pattern_behaviour.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"

namespace Quorim {

namespace {

// The static gives Stages() something lasting to refer to when neither list is set.
const std::vector<Stage>& NoStages() {
    static const std::vector<Stage> none;
    return none;
}

}  // namespace

const std::vector<Stage>& PatternController::Stages() const {
    if (!_listStages.empty()) return _listStages;
    if (_stageList) return _stageList->Stages;
    return NoStages();
}

// The pool is refilled before SpawnStage because a stage may draw from it straight away.
// SpawnStage returns early for the counter already built, so a second Init with the same counter
// resets the pool but leaves the track standing.
void PatternController::Init(int stageCounter) {
    instance_ = this;
    _nbStageMax = static_cast<int>(Stages().size());
    RefillPool();
    SpawnStage(stageCounter);
}

void PatternController::RefillPool() {
    _listPatternUnused.clear();
    for (int i = 0; i < static_cast<int>(_listPattern.size()); ++i) _listPatternUnused.push_back(i);
}

// Also false for an index in range whose template is null. The pool holds every index, including
// such slots, so a drawn index still needs this check.
bool PatternController::ValidSection(int index) const {
    return index >= 0 && index < static_cast<int>(_listPattern.size()) && _listPattern[static_cast<size_t>(index)];
}

// From a pool of {0, 1, 2}, k = 1 returns section 1 and leaves {0, 2}. With _debugPattern nothing
// is erased, so repeated draws return the same section.
int PatternController::DrawFromPool() {
    if (_listPattern.empty()) return -1;
    if (_listPatternUnused.empty()) RefillPool();
    const int size = static_cast<int>(_listPatternUnused.size());
    int k = _debugPattern ? _patternIndexToDebug : engine::Random::Range(0, size);
    if (k < 0 || k >= size) k = 0;  // a debug entry outside the pool takes its first entry
    const int section = _listPatternUnused[static_cast<size_t>(k)];
    if (!_debugPattern) {
        _listPatternUnused.erase(_listPatternUnused.begin() + k);
        if (_listPatternUnused.empty()) RefillPool();
    }
    return section;
}

engine::Vector3 PatternController::EndPointOf(const PatternBehaviour* section) {
    return section ? section->GetEndPointPosition() : engine::Vector3{};
}

// SpawnStage uses this both for the next section and, after the last one, for the finish. If
// nothing could be placed, the finish therefore lands on the spawn point, or on the origin without
// one.
engine::Vector3 PatternController::NextSpawnPosition() const {
    if (!_currentPatternSpawned.empty()) return EndPointOf(_currentPatternSpawned.back());
    return engine::Object::IsAlive(_initSpawnPoint) ? _initSpawnPoint->position() : engine::Vector3{};
}

// On null both lists are unchanged, so the next section takes the same start position and the
// track is one section shorter, without a gap.
PatternBehaviour* PatternController::PlaceSection(const std::shared_ptr<engine::Prefab>& section, engine::Vector3 position,
                                                  bool mirrored) {
    if (!section) return nullptr;
    engine::Transform* parent = engine::Object::IsAlive(_normalParentTransf) ? _normalParentTransf : nullptr;
    engine::GameObject* go = section->Instantiate(parent);
    if (!go) return nullptr;  // the builder logged why
    auto* pattern = go->GetComponent<PatternBehaviour>();
    if (!pattern) {
        engine::Debug::LogError("PatternController: the section \"" + section->file() + "\" has no PatternBehaviour");
        engine::Object::Destroy(go);
        return nullptr;
    }
    engine::Transform* t = go->transform();
    t->set_position(position);
    t->set_rotation(engine::Quaternion::identity());
    // Mirrored as placed, so the next section starts at the mirrored end point.
    if (mirrored) {
        engine::Vector3 s = t->localScale();
        s.x = -s.x;
        t->set_localScale(s);
    }
    // Push to both lists together: GetPatternSpawneds treats any difference in size or order as a
    // destroyed section.
    _currentPatternSpawned.push_back(pattern);
    _spawnedRefs.emplace_back(pattern);
    return pattern;
}

void PatternController::SpawnStage(int stageCounter) {
    if (stageCounter == _currentStageIndex) return;
    DestroyAllPattern();
    _currentStageIndex = stageCounter;

    const std::vector<Stage>& stages = Stages();
    _nbStageMax = static_cast<int>(stages.size());
    const int counter = std::max(0, stageCounter);
    // Integer division: with 10 stages, counters 0 to 9 are lap 0 and 10 to 19 are lap 1, which is
    // mirrored. The lap comes from the real counter, so _debugStage changes the stage but not the
    // mirroring.
    const int lap = _nbStageMax > 0 ? counter / _nbStageMax : 0;
    int s = _debugStage ? _stageIndexToDebug : counter;
    if (s < 0) s = 0;
    // With 10 stages, counter 12 gives index 9. With none, counter 5 gives -1 here, which the next
    // statement replaces with 2.
    int stageIndex = (s < _nbStageMax || s < 1) ? s : _nbStageMax - 1;
    // Without a stage list every stage is one random stage; the tutorial counters still get the
    // tutorial sections.
    if (_nbStageMax == 0) stageIndex = std::min(s, 2);
    // A copy, so _currentStage does not depend on the list afterwards. The empty Stage{} has no
    // indexes, which leads to pool draws below.
    _currentStage = _nbStageMax > 0 ? stages[static_cast<size_t>(stageIndex)] : Stage{};
    _currentPatternSpawned.clear();
    _spawnedRefs.clear();
    _currentNbPatternToSpawn = static_cast<int>(_currentStage.PatternIndex.size());

    // _debugPattern also sends tutorial counters down this path, so the chosen section can be seen
    // at any stage.
    if (stageIndex > 1 || _debugPattern) {
        _currentNbPatternToSpawn = SECTIONS_PER_STAGE;
        const bool mirrored = lap % 2 == 1;
        const bool listed = !_currentStage.PatternIndex.empty();
        for (int i = 0; i < SECTIONS_PER_STAGE; ++i) {
            int section = -1;
            if (listed) {
                // Here the debug value is an index into _listPattern, while DrawFromPool reads it
                // as a position in the pool. The two agree while the pool is full, since
                // RefillPool puts index i at position i.
                if (_debugPattern) section = _patternIndexToDebug;
                else if (i < static_cast<int>(_currentStage.PatternIndex.size())) section = _currentStage.PatternIndex[static_cast<size_t>(i)];
                // A missing or bad index (reported at load) takes a section from the pool.
                if (!ValidSection(section)) section = DrawFromPool();
            } else {
                section = DrawFromPool();
            }
            // Reached when the drawn slot has no template or there are no sections; this place in
            // the chain is skipped.
            if (!ValidSection(section)) continue;
            PlaceSection(_listPattern[static_cast<size_t>(section)], NextSpawnPosition(), mirrored);
        }
    } else {
        _currentNbPatternToSpawn = 1;
        const size_t index = static_cast<size_t>(stageIndex);
        std::shared_ptr<engine::Prefab> tutorial = index < _tutoPattern.size() ? _tutoPattern[index] : nullptr;
        if (!tutorial) {
            // A missing tutorial section (reported at load): one regular section instead.
            const int section = DrawFromPool();
            if (ValidSection(section)) tutorial = _listPattern[static_cast<size_t>(section)];
        }
        PlaceSection(tutorial, NextSpawnPosition(), false);
    }

    // Read after all placing is done. The z is stored even when _endPatternTransf is missing, so
    // GetEndGameZPosition still answers.
    const engine::Vector3 end = NextSpawnPosition();
    if (engine::Object::IsAlive(_endPatternTransf)) _endPatternTransf->set_position(end);
    _endGameZPosition = end.z;
}

void PatternController::DestroyAllPattern() {
    // Goes through the Refs because a section destroyed elsewhere reads as null there, while its
    // plain pointer would dangle.
    for (auto& ref : _spawnedRefs)
        if (PatternBehaviour* p = ref.Get()) engine::Object::Destroy(p->gameObject());
    _spawnedRefs.clear();
    _currentPatternSpawned.clear();
}

// Just z is used: (2, 1, 90) puts the finish at (0, 0, 90). SpawnStage, by contrast, moves it to
// the full end point.
void PatternController::SetEndGameZPosition(engine::Vector3 position) {
    _endGameZPosition = position.z;
    if (engine::Object::IsAlive(_endPatternTransf)) _endPatternTransf->set_position(engine::Vector3::forward() * position.z);
}

void PatternController::ClickOnDailyRace() {
    const std::vector<PatternBehaviour*>& spawned = GetPatternSpawneds();
    if (spawned.empty()) return;
    SetEndGameZPosition(EndPointOf(spawned.back()));
}

PatternBehaviour* PatternController::GetCurrentPatternSpawned(int i) const {
    const std::vector<PatternBehaviour*>& spawned = GetPatternSpawneds();
    return i >= 0 && i < static_cast<int>(spawned.size()) ? spawned[static_cast<size_t>(i)] : nullptr;
}

// Indexes shift when a section goes: if B of A, B, C is destroyed, the list becomes A, C and index
// 1 now means C. The lists are mutable so that this const reader can tidy them.
const std::vector<PatternBehaviour*>& PatternController::GetPatternSpawneds() const {
    // Sections destroyed by someone else drop out of the list. The list is rewritten only then:
    // a caller walking it (and asking for a section on the way) keeps a valid list.
    bool stale = _currentPatternSpawned.size() != _spawnedRefs.size();
    for (size_t i = 0; !stale && i < _spawnedRefs.size(); ++i) stale = _spawnedRefs[i].Get() != _currentPatternSpawned[i];
    if (stale) {
        // The Refs are pruned first and the plain pointers rebuilt from them, which brings both
        // lists back into step.
        std::erase_if(_spawnedRefs, [](const engine::Ref<PatternBehaviour>& ref) { return ref.Get() == nullptr; });
        _currentPatternSpawned.clear();
        for (const auto& ref : _spawnedRefs) _currentPatternSpawned.push_back(ref.Get());
    }
    return _currentPatternSpawned;
}

void PatternController::NextPattern(int /*playerIndex*/, int /*currentPattern*/) {}

std::vector<std::string> PatternController::CheckData() const {
    std::vector<std::string> faults;
    const int sections = static_cast<int>(_listPattern.size());
    if (sections == 0) faults.push_back("_listPattern: there are no track sections");
    for (int i = 0; i < sections; ++i)
        if (!_listPattern[static_cast<size_t>(i)])
            faults.push_back("_listPattern[" + std::to_string(i) + "]: the section template is missing");
    if (_tutoPattern.size() < 2)
        faults.push_back("_tutoPattern: the tutorial stages need 2 sections, it has " + std::to_string(_tutoPattern.size()));
    for (size_t i = 0; i < _tutoPattern.size() && i < 2; ++i)
        if (!_tutoPattern[i]) faults.push_back("_tutoPattern[" + std::to_string(i) + "]: the section template is missing");

    const std::vector<Stage>& stages = Stages();
    // Names the list that Stages() picks, so a message points at the data to edit; with neither
    // set it names _listStages.
    const std::string listName = !_listStages.empty() || !_stageList ? "_listStages" : "_stageList.Stages";
    if (stages.empty()) faults.push_back(listName + ": the stage list is empty");
    for (size_t s = 0; s < stages.size(); ++s) {
        const std::vector<int>& indexes = stages[s].PatternIndex;
        const std::string where = listName + "[" + std::to_string(s) + "].PatternIndex";
        // Entries 0 and 1 stand for the tutorial stages: their indexes are not used.
        if (s > 1 && !indexes.empty() && static_cast<int>(indexes.size()) < SECTIONS_PER_STAGE)
            faults.push_back(where + ": a stage needs " + std::to_string(SECTIONS_PER_STAGE) + " section indexes, it has " +
                             std::to_string(indexes.size()));
        // This range check covers entries 0 and 1 as well, so a bad index there is reported
        // although no tutorial stage uses it.
        for (size_t i = 0; i < indexes.size(); ++i)
            if (indexes[i] < 0 || indexes[i] >= sections)
                faults.push_back(where + "[" + std::to_string(i) + "]: section index " + std::to_string(indexes[i]) +
                                 " is outside _listPattern (" + std::to_string(sections) + " sections)");
    }
    if (!_initSpawnPoint) faults.push_back("_initSpawnPoint: not set");
    if (!_endPatternTransf) faults.push_back("_endPatternTransf: not set");
    return faults;
}

void PatternController::OnLoadValidate(const std::string& file) {
    for (const std::string& fault : CheckData()) engine::Debug::LogError(file + ": " + fault);
}

}  // namespace Quorim
