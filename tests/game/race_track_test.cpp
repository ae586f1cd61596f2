// The track builder: stages, laps and mirroring, the section pool, the finish, and the checks of
// the stage data when the scene is built.
#include <filesystem>
#include <fstream>
#include <set>

#include "game/race/patterns/pattern_controller.h"
#include "game/race/track/pattern_behaviour.h"
#include "game_fixture.h"
#include "platform/engine/prefab.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"

namespace gametests {
namespace {

using Quorim::PatternBehaviour;
using Quorim::PatternController;
using Quorim::Stage;

// A section template: a root named `name` with its end point `length` units forward (and `side`
// units to the right).
nlohmann::json SectionNode(const std::string& name, float length, float side = 0) {
    // The "_endPoint" field refers to its target by name, so "End" here must match the child's
    // name. The child sits at (side, 0, length) from the root: x is right and z is forward.
    return {{"name", name},
            {"components", {{{"type", "Quorim.PatternBehaviour"}, {"fields", {{"_endPoint", {{"ref", "End"}}}}}}}},
            {"children", {{{"name", "End"}, {"position", {side, 0, length}}}}}};
}

// The template is built from the node in memory, with no file behind it, so tests can vary length
// and side freely.
std::shared_ptr<engine::Prefab> Section(const std::string& name, float length, float side = 0) {
    return std::make_shared<engine::Prefab>("Test/" + name, SectionNode(name, length, side));
}

// Stage i gets three neighbouring indexes that wrap round: with 6 sections, stage 7 lists 1, 2, 3
// and stage 39 lists 3, 4, 5. `sections` is a divisor and must be at least 1, even for a
// controller that has no sections itself.
std::vector<Stage> Listed(int count, int sections) {
    std::vector<Stage> stages;
    for (int i = 0; i < count; ++i) stages.push_back(Stage{{i % sections, (i + 1) % sections, (i + 2) % sections}});
    return stages;
}

// Builds controllers by hand, field by field, without the scene builder. MakeController stops
// short of Init, so a test can still change sections, stages or debug fields before the first
// track is built.
class PatternControllerTest : public GameTest {
protected:
    // A fixed seed makes the random draws the same on each run. The tests still check only the
    // rules of the draw, not which sections come out.
    PatternControllerTest() { engine::Random::InitState(1234); }

    // Regular section i is named "P<i>" and is 10 + i units long; the tutorials are 5 and 6 long.
    PatternController* MakeController(std::vector<Stage> stages, int sections = 6, engine::Vector3 start = {}) {
        engine::GameObject* root = engine::GameObject::Create("Track");
        auto* startPoint = engine::GameObject::Create("Start", root->transform())->transform();
        startPoint->set_position(start);
        // Kept in members so that tests can compare against them. A second MakeController call in
        // the same test overwrites both, and they then belong to the newer controller.
        finish = engine::GameObject::Create("Finish", root->transform())->transform();
        parent = engine::GameObject::Create("Normal", root->transform())->transform();
        auto* pc = root->AddComponent<PatternController>();
        pc->_tutoPattern = {Section("Tuto0", 5), Section("Tuto1", 6)};
        for (int i = 0; i < sections; ++i) pc->_listPattern.push_back(Section("P" + std::to_string(i), 10.0f + i));
        pc->_listStages = std::move(stages);
        pc->_initSpawnPoint = startPoint;
        pc->_endPatternTransf = finish;
        pc->_normalParentTransf = parent;
        return pc;
    }

    // The names come out in track order, which lets one comparison check both the choice of
    // sections and their sequence.
    static std::vector<std::string> Names(const PatternController& pc) {
        std::vector<std::string> out;
        for (PatternBehaviour* p : pc.GetPatternSpawneds()) out.push_back(p->gameObject()->name());
        return out;
    }
    // Mirroring is read from the sign of the x scale. An empty list gives true for either
    // argument, so a test has to check the number of sections as well.
    static bool AllMirrored(const PatternController& pc, bool mirrored) {
        for (PatternBehaviour* p : pc.GetPatternSpawneds())
            if ((p->transform()->localScale().x < 0) != mirrored) return false;
        return true;
    }

    engine::Transform* finish = nullptr;
    engine::Transform* parent = nullptr;
};

// From the last stage on, the counter stays on stage 39 and only the lap changes. The lap is
// counter / 40, and odd laps are mirrored: 79 is lap 1, 80 is lap 2, 1000 is lap 25 (mirrored) and
// 1040 is lap 26 (not mirrored).
TEST_F(PatternControllerTest, CountersMapToStagesLapsAndMirroring) {
    struct Case {
        int counter;
        std::vector<std::string> sections;
        bool mirrored;
    };
    // Stage i lists sections i, i+1, i+2 (mod 6); stage 39 lists 3, 4, 5.
    const std::vector<Case> cases = {
        {0, {"Tuto0"}, false},          {1, {"Tuto1"}, false},          {2, {"P2", "P3", "P4"}, false},
        {39, {"P3", "P4", "P5"}, false}, {40, {"P3", "P4", "P5"}, true}, {79, {"P3", "P4", "P5"}, true},
        {80, {"P3", "P4", "P5"}, false}, {119, {"P3", "P4", "P5"}, false}, {120, {"P3", "P4", "P5"}, true},
        {159, {"P3", "P4", "P5"}, true}, {1000, {"P3", "P4", "P5"}, true}, {1040, {"P3", "P4", "P5"}, false},
    };
    PatternController* pc = MakeController(Listed(40, 6));
    // The first case repeats counter 0, so its SpawnStage meets a track that is already built and
    // must leave it in place.
    pc->Init(0);
    EXPECT_EQ(PatternController::Instance(), pc);
    EXPECT_EQ(pc->GetNbStageMax(), 40);
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        pc->SpawnStage(c.counter);
        EXPECT_EQ(Names(*pc), c.sections);
        // A tutorial stage has one section and a regular stage three, so this count changes
        // between the cases.
        EXPECT_EQ(pc->GetCurrentNbPatternToSpawn(), static_cast<int>(c.sections.size()));
        EXPECT_TRUE(AllMirrored(*pc, c.mirrored));
        for (PatternBehaviour* p : pc->GetPatternSpawneds()) EXPECT_EQ(p->transform()->parent(), parent);
        Frame();  // the previous track's objects go at the end of the frame
    }
}

TEST_F(PatternControllerTest, TutorialSectionIsNeverMirrored) {
    // One stage: counter 1 is lap 1 (odd) and stage index 0, the first tutorial.
    PatternController* pc = MakeController({Stage{{0, 1, 2}}});
    pc->Init(1);
    // The odd lap alone would ask for mirroring; the tutorial overrules it and its x scale stays
    // positive.
    EXPECT_EQ(Names(*pc), std::vector<std::string>{"Tuto0"});
    EXPECT_TRUE(AllMirrored(*pc, false));
}

TEST_F(PatternControllerTest, SectionsChainAndTheFinishMovesToTheLastEnd) {
    // The start point is off the origin in both y and z, so the test shows that the chain begins
    // there and carries the height along to the finish.
    PatternController* pc = MakeController(Listed(40, 6), 6, {0, 1, 4});
    pc->Init(2);  // P2, P3, P4: 12 + 13 + 14 units
    auto spawned = pc->GetPatternSpawneds();
    ASSERT_EQ(spawned.size(), 3u);
    // Each section starts where the one before it ends: 4, then 4 + 12 = 16, then 16 + 13 = 29.
    // The last one ends at 29 + 14 = 43, which is where the finish goes.
    EXPECT_FLOAT_EQ(spawned[0]->transform()->position().z, 4);
    EXPECT_FLOAT_EQ(spawned[1]->transform()->position().z, 16);
    EXPECT_FLOAT_EQ(spawned[2]->transform()->position().z, 29);
    EXPECT_FLOAT_EQ(pc->GetEndGameZPosition(), 43);
    EXPECT_FLOAT_EQ(finish->position().z, 43);
    EXPECT_FLOAT_EQ(finish->position().y, 1);

    // The finish must move back with the shorter track: start 4 plus 5 units gives 9.
    pc->SpawnStage(0);  // the tutorial: 5 units
    EXPECT_FLOAT_EQ(pc->GetEndGameZPosition(), 9);

    // Only z is taken from the vector. The finish lands on (0, 0, 77), so the 3 and the 2 are
    // dropped and its earlier height of 1 is lost.
    pc->SetEndGameZPosition({3, 2, 77});
    EXPECT_FLOAT_EQ(pc->GetEndGameZPosition(), 77);
    EXPECT_EQ(finish->position(), (engine::Vector3{0, 0, 77}));
    // Brings back the end of the built track, 9, after the override of 77. This also sets z alone,
    // so the height stays 0 and does not return to 1.
    pc->ClickOnDailyRace();
    EXPECT_FLOAT_EQ(pc->GetEndGameZPosition(), 9);
    EXPECT_EQ(finish->position(), (engine::Vector3{0, 0, 9}));
}

TEST_F(PatternControllerTest, MirroredSectionsChainFromTheirMirroredEnds) {
    // Three stages of three sections whose end lies 2 units to the right: counter 2 is lap 0,
    // counter 5 lap 1 (mirrored, the chain bends to the left).
    PatternController* pc = MakeController(Listed(3, 3), 3);
    // The sections are swapped before Init, so no track has been built from the straight ones. All
    // three have the same shape, and the order in which the stage lists them does not affect the
    // positions.
    pc->_listPattern = {Section("B0", 10, 2), Section("B1", 10, 2), Section("B2", 10, 2)};
    struct Case {
        int counter;
        float side;
    };
    for (const Case& c : std::vector<Case>{{2, 2}, {5, -2}}) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        pc->Init(c.counter);
        const auto spawned = pc->GetPatternSpawneds();
        ASSERT_EQ(spawned.size(), 3u);
        for (size_t i = 0; i < spawned.size(); ++i) {
            const engine::Vector3 at = spawned[i]->transform()->position();
            // With side 2 the sections stand at x = 0, 2, 4 and the last end is at 6. On the
            // mirrored lap they stand at 0, -2, -4 and the end is at -6.
            EXPECT_NEAR(at.x, c.side * static_cast<float>(i), 1e-4) << "section " << i;
            EXPECT_NEAR(at.z, 10.0f * static_cast<float>(i), 1e-4) << "section " << i;
            EXPECT_NEAR(spawned[i]->GetEndPointPosition().x, c.side * static_cast<float>(i + 1), 1e-4);
        }
        EXPECT_NEAR(finish->position().x, 3 * c.side, 1e-4);
        // Mirroring flips x only, so the track is 3 * 10 = 30 units long on both laps.
        EXPECT_FLOAT_EQ(pc->GetEndGameZPosition(), 30);
        Frame();
    }
}

TEST_F(PatternControllerTest, SpawnedListStaysPutWhileItIsRead) {
    PatternController* pc = MakeController(Listed(40, 6));
    pc->Init(2);
    // Taken by reference on purpose: a copy would hide a rebuild of the controller's own list
    // during the walk.
    const std::vector<PatternBehaviour*>& list = pc->GetPatternSpawneds();
    ASSERT_EQ(list.size(), 3u);
    // The address of the list's storage. If a read by index rebuilt the list, this could change
    // and the loop below would walk over freed memory.
    const PatternBehaviour* const* storage = list.data();
    // Walking the list while asking for sections by index (as the runners' placement does).
    std::vector<std::string> walked;
    for (PatternBehaviour* p : list) {
        ASSERT_EQ(pc->GetCurrentPatternSpawned(static_cast<int>(walked.size())), p);
        walked.push_back(p->gameObject()->name());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"P2", "P3", "P4"}));
    EXPECT_EQ(pc->GetPatternSpawneds().data(), storage);

    // A section destroyed by someone else drops out of the list.
    engine::Object::Destroy(list[1]->gameObject());
    // Destroy takes effect at the end of the frame, so the list is checked only after one has
    // passed.
    Frame();
    EXPECT_EQ(Names(*pc), (std::vector<std::string>{"P2", "P4"}));
    // The list closes the gap: P4 moves from index 2 to index 1, and index 2 is now past the end
    // and gives null.
    EXPECT_EQ(pc->GetCurrentPatternSpawned(1)->gameObject()->name(), "P4");
    EXPECT_EQ(pc->GetCurrentPatternSpawned(2), nullptr);
}

TEST_F(PatternControllerTest, SameCounterKeepsTheBuiltTrack) {
    PatternController* pc = MakeController(Listed(40, 6));
    pc->Init(5);
    const auto before = pc->GetPatternSpawneds();
    // A Ref reads null once its object is destroyed, which a raw pointer cannot show. The raw
    // pointers in `before` are only compared, and only while the objects are still alive.
    std::vector<engine::Ref<PatternBehaviour>> refs(before.begin(), before.end());
    pc->SpawnStage(5);
    // A frame carries out any pending destruction, so sections that are alive after it were never
    // marked to go.
    Frame();
    EXPECT_EQ(pc->GetPatternSpawneds(), before);
    for (const auto& r : refs) EXPECT_NE(r.Get(), nullptr);

    // A different counter, even the next one, replaces the whole track: all the old sections are
    // destroyed and three new ones take their place.
    pc->SpawnStage(6);
    Frame();
    for (const auto& r : refs) EXPECT_EQ(r.Get(), nullptr);
    EXPECT_EQ(pc->GetPatternSpawneds().size(), 3u);
}

TEST_F(PatternControllerTest, RandomStagesDrawWithoutRepetitionAndRefillThePool) {
    // Stages 2 to 4 are random (empty lists); four sections in the pool.
    PatternController* pc = MakeController({Stage{}, Stage{}, Stage{}, Stage{}, Stage{}}, 4);
    pc->Init(2);
    std::vector<std::string> first = Names(*pc);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u);
    // Three of the four sections were drawn, so one is left. Its index is kept to check that the
    // next stage starts with it.
    ASSERT_EQ(pc->GetUnusedPatterns().size(), 1u);
    const std::string left = "P" + std::to_string(pc->GetUnusedPatterns()[0]);

    pc->SpawnStage(3);
    std::vector<std::string> second = Names(*pc);
    ASSERT_EQ(second.size(), 3u);
    // The one section left comes first; the pool is then refilled (all four) before the next draw.
    EXPECT_EQ(second[0], left);
    // The last two draws come from the same refilled pool and must differ. Either may equal
    // second[0], because the refill puts that section back as well.
    EXPECT_NE(second[1], second[2]);
    // Count for this stage: 1 left, minus 1, refilled to 4, minus 2, which leaves 2.
    EXPECT_EQ(pc->GetUnusedPatterns().size(), 2u);
}

TEST_F(PatternControllerTest, DebugOverridesForceAStageOrASection) {
    PatternController* pc = MakeController(Listed(40, 6));
    pc->_debugStage = true;
    pc->_stageIndexToDebug = 7;  // lists 1, 2, 3
    // Counter 30 would list sections 0, 1, 2 by itself, so P1, P2, P3 can only come from the
    // forced stage.
    pc->Init(30);
    EXPECT_EQ(Names(*pc), (std::vector<std::string>{"P1", "P2", "P3"}));
    // The stage override is still on here, so the test also shows that the section override wins
    // over it and fills all three places.
    pc->_debugPattern = true;
    pc->_patternIndexToDebug = 4;
    pc->SpawnStage(31);
    EXPECT_EQ(Names(*pc), (std::vector<std::string>{"P4", "P4", "P4"}));
}

TEST_F(PatternControllerTest, BadStageDataFallsBackToThePool) {
    // Stage 2 lists one section, stage 3 an index outside the list.
    PatternController* pc = MakeController({Stage{}, Stage{}, Stage{{5}}, Stage{{0, 9, -1}}}, 6);
    pc->Init(2);
    std::vector<std::string> names = Names(*pc);
    ASSERT_EQ(names.size(), 3u);
    // The one listed index is used first, and the two missing places are filled from the pool.
    EXPECT_EQ(names[0], "P5");
    pc->SpawnStage(3);
    names = Names(*pc);
    ASSERT_EQ(names.size(), 3u);
    // Index 0 is valid and kept. Indexes 9 and -1 fall outside 0 to 5, and each is replaced by a
    // section from the pool.
    EXPECT_EQ(names[0], "P0");
    // The shortest section is P0 with 10 units, so only three copies of P0 would stop at exactly
    // 30.
    EXPECT_GT(pc->GetEndGameZPosition(), 30);
}

TEST_F(PatternControllerTest, EmptyStageListActsLikeOneRandomStage) {
    PatternController* pc = MakeController({}, 6);
    pc->Init(0);
    EXPECT_EQ(Names(*pc), std::vector<std::string>{"Tuto0"});
    // Counters 7 and 41 are odd, yet nothing may be mirrored when there are no stages to count
    // laps by.
    for (int counter : {2, 7, 41}) {
        pc->SpawnStage(counter);
        EXPECT_EQ(Names(*pc).size(), 3u);
        EXPECT_TRUE(AllMirrored(*pc, false));
    }
    pc->SpawnStage(-3);  // a negative counter builds the first stage
    EXPECT_EQ(Names(*pc), std::vector<std::string>{"Tuto0"});
}

TEST_F(PatternControllerTest, MissingTutorialsAndSectionsDoNotCrash) {
    PatternController* pc = MakeController(Listed(4, 6), 6);
    pc->_tutoPattern.clear();
    pc->Init(1);
    EXPECT_EQ(Names(*pc).size(), 1u);  // a regular section instead

    // A second controller with no sections at all. Its stages list index 0, which is already out
    // of range, and the pool has nothing to offer instead.
    PatternController* empty = MakeController(Listed(4, 1), 0);
    empty->_tutoPattern.clear();
    empty->Init(3);
    EXPECT_TRUE(empty->GetPatternSpawneds().empty());
    EXPECT_EQ(empty->GetCurrentPatternSpawned(0), nullptr);
    // With nothing spawned, the end stays at the start point, whose z is 0.
    EXPECT_FLOAT_EQ(empty->GetEndGameZPosition(), 0);
}

TEST_F(PatternControllerTest, RecommendedStageListIsSound) {
    // The resource root is shared by the whole program, so it is saved here and put back below for
    // the tests that follow.
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot("resources");
    // The cast gives null both when loading fails and when the resource has another type.
    // LastError supplies the reason for a failed load.
    auto list = std::dynamic_pointer_cast<Quorim::StageList>(
        engine::Resources::Load("Game/Stages/ClassicStages", rt::TypeOf<Quorim::StageList>()));
    ASSERT_NE(list, nullptr) << engine::Resources::LastError();
    EXPECT_GE(list->Stages.size(), 10u);
    size_t random = 0;
    // Counts stages with an empty list, each true adding 1. It starts at 2 because the first two
    // stages are tutorials, and an empty list there does not mean a random stage.
    for (size_t i = 2; i < list->Stages.size(); ++i) random += list->Stages[i].PatternIndex.empty();
    // Together these two bounds require at least one random stage and at least one with listed
    // sections.
    EXPECT_GT(random, 0u);
    EXPECT_LT(random, list->Stages.size() - 2);

    // Six sections are given so that CheckData can test the range of the list's indexes: each must
    // lie in 0 to 5. The stages come from _stageList, while _listStages stays empty.
    PatternController* pc = MakeController({}, 6);
    pc->_stageList = list;
    EXPECT_EQ(pc->CheckData(), std::vector<std::string>{});
    pc->Init(2);
    EXPECT_EQ(pc->GetNbStageMax(), static_cast<int>(list->Stages.size()));
    EXPECT_EQ(Names(*pc).size(), 3u);
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(previousRoot);
    // The controller keeps its list once the cache forgets it.
    list.reset();
    pc->SpawnStage(3);
    EXPECT_EQ(Names(*pc).size(), 3u);
}

// The scene builder asks the controller to check its data once every field is set.
class PatternLoadTest : public PatternControllerTest {
protected:
    PatternLoadTest() {
        // The root is saved before it is changed. The template files are written first and the
        // root is switched to them last.
        previousRoot_ = engine::Resources::Root();
        const std::string root = folder_.File("res");
        std::filesystem::create_directories(root + "/Test");
        for (int i = 0; i < 3; ++i)
            std::ofstream(root + "/Test/P" + std::to_string(i) + ".json") << SectionNode("P" + std::to_string(i), 10).dump();
        std::ofstream(root + "/Test/Tuto.json") << SectionNode("Tuto", 5).dump();
        engine::Resources::SetRoot(root);
    }
    // The cache is emptied before the root goes back, so templates loaded from this test's folder
    // are not left there for later tests.
    ~PatternLoadTest() override {
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot(previousRoot_);
    }

    // Sections and tutorials are named by their template path under the resource root, and scene
    // objects by their path from the top object, as in "Track/Start". Only the stage list varies
    // between tests.
    static nlohmann::json Scene(nlohmann::json stages) {
        nlohmann::json fields = {
            {"_tutoPattern", {{{"template", "Test/Tuto"}}, {{"template", "Test/Tuto"}}}},
            {"_listPattern", {{{"template", "Test/P0"}}, {{"template", "Test/P1"}}, {{"template", "Test/P2"}}}},
            {"_listStages", std::move(stages)},
            {"_initSpawnPoint", {{"ref", "Track/Start"}}},
            {"_endPatternTransf", {{"ref", "Track/Finish"}}},
            {"_normalParentTransf", {{"ref", "Track"}}},
        };
        return {{"objects",
                 {{{"name", "Track"},
                   {"components", {{{"type", "Quorim.PatternController"}, {"fields", fields}}}},
                   {"children", {{{"name", "Start"}}, {{"name", "Finish"}}}}}}}};
    }
    // Both calls get the same scene name, which the fault messages start with. The faults land in
    // log_ while the scene is built, so a test reads them after Build returns.
    PatternController* Build(nlohmann::json stages) {
        const nlohmann::json scene = Scene(std::move(stages));
        engine::loader::CheckScene(scene, "Scenes/Game");
        engine::loader::BuildScene(world(), scene, "Scenes/Game");
        return world().FindObjectOfType<PatternController>();
    }

    std::string previousRoot_;
};

TEST_F(PatternLoadTest, SoundDataLoadsWithoutFaults) {
    PatternController* pc = Build({{{"PatternIndex", nlohmann::json::array()}},
                                   {{"PatternIndex", nlohmann::json::array()}},
                                   {{"PatternIndex", {0, 1, 2}}},
                                   {{"PatternIndex", nlohmann::json::array()}}});
    ASSERT_NE(pc, nullptr);
    // Empty lists are valid data, for the two tutorials as well as for the random stage 3, and
    // must not be reported. On failure the first log entry is printed.
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0u) << (log_.Entries().empty() ? "" : log_.Entries()[0].message);
    pc->Init(2);
    EXPECT_EQ(Names(*pc), (std::vector<std::string>{"P0", "P1", "P2"}));
}

TEST_F(PatternLoadTest, FaultsAreReportedWithTheFileAndTheField) {
    PatternController* pc = Build({{{"PatternIndex", nlohmann::json::array()}},
                                   {{"PatternIndex", nlohmann::json::array()}},
                                   {{"PatternIndex", {0, 1, 2}}},
                                   {{"PatternIndex", {1}}},
                                   {{"PatternIndex", {0, 7, 2}}}});
    ASSERT_NE(pc, nullptr);
    // The field path counts stages from 0, so [3] is the fourth entry. With three sections, the
    // valid indexes are 0 to 2.
    EXPECT_TRUE(log_.Contains("Scenes/Game: _listStages[3].PatternIndex: a stage needs 3 section indexes, it has 1"));
    EXPECT_TRUE(log_.Contains("Scenes/Game: _listStages[4].PatternIndex[1]: section index 7 is outside _listPattern (3 sections)"));
    // Exactly two: the empty lists and the valid indexes beside the 7 must add nothing.
    EXPECT_EQ(log_.Count(engine::LogType::Error), 2u);
    // The race still gets three sections.
    pc->Init(3);
    EXPECT_EQ(Names(*pc).size(), 3u);
    pc->SpawnStage(4);
    EXPECT_EQ(Names(*pc).size(), 3u);
}

TEST_F(PatternLoadTest, EmptyStageListIsReported) {
    PatternController* pc = Build(nlohmann::json::array());
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(log_.Contains("Scenes/Game: _listStages: the stage list is empty"));
    // The fault is reported but does not stop the race, and counter 4 still gets three sections
    // from the pool.
    pc->Init(4);
    EXPECT_EQ(Names(*pc).size(), 3u);
}

TEST_F(PatternLoadTest, TemplatesAreCheckedUnderTheirOwnFileName) {
    // The file goes under the root set by the fixture's constructor. The stream is a temporary,
    // closed at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(folder_.File("res/Test/Controller.json"))
        << nlohmann::json{{"name", "Holder"}, {"components", {{{"type", "Quorim.PatternController"}}}}}.dump();
    auto prefab = engine::Resources::LoadPrefab("Test/Controller");
    ASSERT_NE(prefab, nullptr);
    ASSERT_NE(prefab->Instantiate(), nullptr);
    // The template sets no fields, so both lists are empty and both faults appear. The prefix is
    // the template's own file, since no scene is involved.
    EXPECT_TRUE(log_.Contains(prefab->file() + ": _listStages: the stage list is empty"));
    EXPECT_TRUE(log_.Contains(prefab->file() + ": _listPattern: there are no track sections"));
}

}  // namespace
}  // namespace gametests
