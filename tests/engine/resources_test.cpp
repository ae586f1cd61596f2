// Settings objects and templates read from the resources folder, and the faults they report.
#include <gtest/gtest.h>

#include "engine/engine_test_types.h"
#include "platform/engine/load_faults.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "services/temp_resources.h"
#include "support/engine_world.h"

namespace {

using enginetest::GameSettings;

// The resources root is one setting for the whole process, so each test saves it, points it at the
// test data and puts it back. The path is relative, so the tests must be started from the folder
// that holds "tests".
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs again before each test in the same process, so registering the same types
        // repeatedly has to be harmless.
        enginetest::RegisterTestTypes();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot("tests/engine/data");
    }
    void TearDown() override { engine::Resources::SetRoot(previousRoot_); }
    std::string previousRoot_;
    // Built with the fixture, before SetUp, so a world already exists when a test body creates
    // objects, and it goes only after TearDown has restored the root.
    testsupport::EngineWorld env;
};

TEST_F(ResourcesTest, LoadsASettingsObjectByFieldNameAndCachesIt) {
    auto* s = engine::Resources::Load<GameSettings>("Settings/Game");
    ASSERT_NE(s, nullptr) << engine::Resources::LastError();
    EXPECT_EQ(s->lives, 3);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->title, "Quorim");
    EXPECT_TRUE(s->hard);
    EXPECT_EQ(s->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->spawn, (engine::Vector3{1, 2, 3}));
    ASSERT_NE(s->child, nullptr);
    // The child is written inside the parent's data and becomes a settings object of its own,
    // which is why the count further down is 2 after one load.
    EXPECT_EQ(s->child->lives, 9);
    EXPECT_EQ(s->name(), "Game");
    // Compares pointers: a second load must return the very same object, not an equal copy, since
    // references to settings are compared by address elsewhere in these tests.
    EXPECT_EQ(engine::Resources::Load<GameSettings>("Settings/Game"), s);
    // Must be counted before "Settings/Hard" is loaded, because that object is a GameSettings too
    // and would raise the number.
    EXPECT_EQ(engine::Resources::FindObjectsOfTypeAll<GameSettings>().size(), 2u);  // Game and Child

    auto* hard = engine::Resources::Load<GameSettings>("Settings/Hard");
    // The caller asked for the base type, yet the file decides which derived type is made. The
    // static_cast on the next line is valid only because this check stops the test otherwise.
    ASSERT_NE(dynamic_cast<enginetest::HardSettings*>(hard), nullptr);
    EXPECT_EQ(static_cast<enginetest::HardSettings*>(hard)->extra, 7);

    // A missing file gives null and a text in LastError with the extension added to the path asked
    // for, but no entry in the log. Callers may therefore probe for optional files.
    EXPECT_EQ(engine::Resources::Load<GameSettings>("Settings/Missing"), nullptr);
    EXPECT_NE(engine::Resources::LastError().find("Settings/Missing.json"), std::string::npos);
    EXPECT_EQ(env.log().Count(engine::LogType::Error), 0u);  // a missing file is no fault
}

TEST_F(ResourcesTest, ReadsATextResourceAsItStands) {
    // The text comes back unchanged, with its final line break, so callers that split it have to
    // expect an empty last piece.
    EXPECT_EQ(engine::Resources::LoadText("Texts/Names"), "first:second\n");
    EXPECT_EQ(engine::Resources::LoadText("Texts/Missing"), std::nullopt);
    EXPECT_EQ(engine::Resources::LoadText("Texts"), std::nullopt);  // a folder is no text
    EXPECT_EQ(engine::Resources::LoadText("Settings/Game"), std::nullopt);  // only ".txt" files
    EXPECT_EQ(env.log().Count(engine::LogType::Error), 0u);
}

TEST_F(ResourcesTest, InstantiatesATemplateUnderAParentWithReferencesResolved) {
    auto* parent = engine::GameObject::Create("parent");
    parent->transform()->set_position({10, 0, 0});
    auto prefab = engine::Resources::LoadPrefab("Prefabs/Turret");
    ASSERT_NE(prefab, nullptr) << engine::Resources::LastError();
    // Instantiated once under a parent and once without one, from the same template, so that the
    // checks below can tell the copies' parts apart.
    engine::GameObject* a = prefab->Instantiate(parent->transform());
    engine::GameObject* b = prefab->Instantiate();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    // The template's position is taken as local to the new parent: the parent stands at x = 10 and
    // the template adds 1, giving 11 in world space.
    EXPECT_FLOAT_EQ(a->transform()->position().x, 11);
    auto* spin = a->GetComponent<enginetest::Spinner>();
    ASSERT_NE(spin, nullptr);
    EXPECT_FLOAT_EQ(spin->speed, 90);
    // The file can only name the target by path. Instantiating turns that path into a pointer to
    // the part inside this copy.
    EXPECT_EQ(spin->target, a->transform()->Find("Barrel"));
    ASSERT_EQ(spin->others.size(), 2u);
    EXPECT_EQ(spin->others[0], a);
    // A path may go down several levels and still finds an object that is inactive, as the next
    // check shows.
    EXPECT_EQ(spin->others[1], a->transform()->Find("Barrel/Tip")->gameObject());
    EXPECT_FALSE(spin->others[1]->activeSelf());
    // A reference to a resource goes through the same cache as a direct load, so both give one
    // shared object.
    EXPECT_EQ(spin->settings, engine::Resources::Load<GameSettings>("Settings/Game"));
    // Each copy refers to its own parts.
    EXPECT_EQ(b->GetComponent<enginetest::Spinner>()->target, b->transform()->Find("Barrel"));
    // No frame has run since Instantiate, so a positive order means the component was woken inside
    // that call.
    EXPECT_GT(spin->awakeOrder, 0);
}

TEST_F(ResourcesTest, CopiesALiveObjectWithInternalReferencesRemapped) {
    auto prefab = engine::Resources::LoadPrefab("Prefabs/Turret");
    engine::GameObject* original = prefab->Instantiate();
    // The source here is an object in the world rather than a file, so references are already
    // pointers. Those that lead into the copied tree must be moved to the matching part of the
    // copy.
    engine::GameObject* copy = env.world().Instantiate(*original);
    auto* spin = copy->GetComponent<enginetest::Spinner>();
    ASSERT_NE(spin, nullptr);
    EXPECT_FLOAT_EQ(spin->speed, 90);
    EXPECT_EQ(spin->target, copy->transform()->Find("Barrel"));
    EXPECT_EQ(spin->settings, original->GetComponent<enginetest::Spinner>()->settings);  // outside the tree: shared
    EXPECT_FLOAT_EQ(copy->transform()->Find("Barrel")->localPosition().y, 1);
}

using services_test::TempResources;

// One faulty file and the words its error must contain. The flag chooses the loader, because the
// same text would be read by different rules as a settings object and as a template.
struct BadFile {
    const char* what;
    bool prefab;
    const char* text;
    const char* fragment;  // part of the logged error, besides the file name
};

TEST_F(ResourcesTest, FaultyFilesGiveNullAndAnErrorNamingFileAndField) {
    // Each row breaks one thing, so the fragment identifies the check that caught it. Nested
    // faults spell out the whole place: the second entry of {"levels": [1, "x"]} is reported as
    // "levels[1]", counting from 0.
    const BadFile cases[] = {
        {"bad JSON", false, "{\"lives\": 3,", "bad JSON"},
        {"not an object", false, "[1, 2]", "must be a JSON object"},
        {"unknown field", false, "{\"livez\": 3}", "unknown field \"livez\" in Tests.GameSettings"},
        {"text for an int", false, "{\"lives\": \"three\"}", "field \"lives\" (System.Int32) expects an integer, found a text"},
        {"number for an int", false, "{\"lives\": 2.5}", "field \"lives\" (System.Int32) expects an integer"},
        {"out of range", false, "{\"lives\": 9999999999}", "field \"lives\" (System.Int32): 9999999999 is out of range"},
        {"bool expected", false, "{\"hard\": 1}", "field \"hard\" (System.Boolean) expects a boolean"},
        {"bad list element", false, "{\"levels\": [1, \"x\"]}", "field \"levels[1]\""},
        {"nested unknown", false, "{\"spawn\": {\"w\": 1}}", "unknown field \"spawn.w\""},
        {"unknown $type", false, "{\"$type\": \"Tests.Nope\"}", "unknown type \"Tests.Nope\""},
        {"unrelated $type", false, "{\"$type\": \"Engine.Prefab\"}", "is not a Tests.GameSettings"},
        {"missing resource", false, "{\"child\": {\"resource\": \"Nope\"}}", "field \"child\": no settings object \"Nope\""},
        {"scene ref in settings", false, "{\"child\": {\"ref\": \"A\"}}", "cannot refer to scene objects"},
        {"unknown node key", true, "{\"name\": \"T\", \"colour\": 1}", "unknown key \"colour\" in object \"T\""},
        {"unknown component type", true, "{\"name\": \"T\", \"components\": [{\"type\": \"Tests.Nope\"}]}",
         "unknown type \"Tests.Nope\" in \"T\""},
        {"not a component", true, "{\"name\": \"T\", \"components\": [{\"type\": \"Tests.GameSettings\"}]}",
         "is not a component"},
        {"component field kind", true,
         "{\"name\": \"T\", \"components\": [{\"type\": \"Tests.Spinner\", \"fields\": {\"speed\": \"fast\"}}]}",
         "field \"speed\" (System.Single) expects a number, found a text"},
        {"bad position", true, "{\"name\": \"T\", \"position\": [1, 2]}", "\"T.position\" expects an array of 3 numbers"},
        // Numbers beyond a double's range: reported like any other fault, with the member's place.
        {"overflowing number", false, "{\"speed\": 1e400}", "speed: bad JSON: number overflow"},
        {"overflowing component field", true,
         "{\"name\": \"T\", \"components\": [{\"type\": \"Tests.Spinner\", \"fields\": {\"speed\": -1e400}}]}",
         "components[0].fields.speed: bad JSON: number overflow"},
    };
    for (const auto& k : cases) {
        // Made afresh inside the loop because each row writes under the same name "Bad"; a file or
        // result left from the row before would hide the fault of this one.
        TempResources res;
        res.Write("Bad", k.text);
        // A capture per row, so a message logged for an earlier row cannot satisfy the checks of
        // this one.
        engine::LogCapture log;
        // The two loaders return different pointer types, so each result is reduced to a bool
        // before the branches meet.
        bool gotNull = k.prefab ? engine::Resources::LoadPrefab("Bad") == nullptr
                                : engine::Resources::Load<GameSettings>("Bad") == nullptr;
        EXPECT_TRUE(gotNull) << k.what;
        EXPECT_TRUE(log.Contains("Bad.json")) << k.what;
        EXPECT_TRUE(log.Contains(k.fragment)) << k.what << ": " << engine::Resources::LastError();
    }
}

// Each fault is kept once, by the outermost load, naming the inner file and field; an entry of a
// list marked to leave out faulty entries is left out and kept as not fatal.
TEST_F(ResourcesTest, LoadFaultsAreKeptOnceByTheOutermostLoad) {
    TempResources res;
    res.Write("Settings/Good", R"({"lives": 2})");
    res.Write("Settings/Bad", R"({"lives": "x"})");
    res.Write("Prefabs/Broken", R"({"name": "B", "components": [{"type": "Tests.Spinner", "fields": {"speed": "fast"}}]})");
    // The faulty entry stands between two good ones, so it has index 1 in the messages, and
    // leaving it out must close the gap rather than cut the list short.
    const std::string list = R"([{"resource": "Settings/Good"}, {"resource": "Settings/Bad"}, {"resource": "Settings/Good"}])";
    // Both scenes carry the same list; only the field differs. "picks" leaves out faulty entries,
    // while "strict" lets one faulty entry fail the whole scene.
    res.Write("Scenes/Picks", R"({"objects": [{"name": "R", "components": [{"type": "Tests.Roster", "fields": {"picks": )" +
                                  list + "}}]}]}");
    res.Write("Scenes/Strict", R"({"objects": [{"name": "R", "components": [{"type": "Tests.Roster", "fields": {"strict": )" +
                                   list + "}}]}]}");
    res.Write("Scenes/Template", R"({"objects": [{"name": "T", "template": "Prefabs/Broken"}]})");
    engine::SceneManager::SetBuildList({{"Picks", "Scenes/Picks", nullptr},
                                        {"Strict", "Scenes/Strict", nullptr},
                                        {"Template", "Scenes/Template", nullptr}});
    // Empties the store of faults kept earlier, so the count of one in the loop belongs to the
    // load just made.
    engine::LoadFaults::Take();
    struct Case {
        int scene;
        bool fatal;
        std::vector<std::string> fragments;
    };
    // Each row lists parts of one single message: the outer file with its field first, then the
    // inner file with the field that was really wrong.
    const Case cases[] = {
        {0, false, {"Picks.json: field \"R/Roster.picks[1]\"", "Bad.json: field \"lives\"", "left out"}},
        {1, true, {"Strict.json: field \"R/Roster.strict[1]\"", "Bad.json: field \"lives\""}},
        {2, true, {"Template.json: no template \"Prefabs/Broken\"", "Broken.json: field \"speed\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Called outside a frame, so the load is finished on return and its fault can be taken on
        // the next line.
        engine::SceneManager::LoadScene(c.scene);
        const auto faults = engine::LoadFaults::Take();
        // Two files are involved, the scene and the one it refers to, but only one fault is kept.
        // The inner load's error becomes part of the outer message.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].fatal, c.fatal);
        EXPECT_EQ(faults[0].sceneBuildIndex, c.scene);
        // The fault is filed under the scene, not under the inner file at fault; that one appears
        // only in the message.
        EXPECT_EQ(faults[0].file, engine::Resources::Root() + "/" + engine::SceneManager::BuildList()[c.scene].path + ".json");
        for (const std::string& f : c.fragments) EXPECT_NE(faults[0].message.find(f), std::string::npos) << faults[0].message;
        if (c.scene == 0) {
            auto rosters = env.world().FindObjectsOfType<enginetest::Roster>(true);
            ASSERT_EQ(rosters.size(), 1u);
            // Of good, bad, good, two entries remain: the faulty one is removed and not kept as a
            // null that users of the list would have to skip.
            ASSERT_EQ(rosters[0]->picks.size(), 2u);
            EXPECT_EQ(rosters[0]->picks[0]->lives, 2);
        }
    }
    // A load of the game's own (not inside another) keeps its fault.
    EXPECT_EQ(engine::Resources::Load<GameSettings>("Settings/Bad"), nullptr);
    // With no outer load to take it over, the fault is filed under the settings file itself and
    // counts as fatal.
    const auto faults = engine::LoadFaults::Take();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].fatal);
    EXPECT_EQ(faults[0].file, engine::Resources::Root() + "/Settings/Bad.json");
    // The build list is static and would outlive this test, while the scene files it names belong
    // to the temporary folder.
    engine::SceneManager::SetBuildList({});
}

TEST_F(ResourcesTest, UnresolvableTemplateReferenceFailsTheInstantiation) {
    TempResources res;
    res.Write("Broken", R"({"name": "B", "components": [{"type": "Tests.Spinner", "fields": {"target": {"ref": "Nope"}}}]})");
    auto prefab = engine::Resources::LoadPrefab("Broken");
    // Loading succeeds although the reference leads nowhere: paths can only be looked up once
    // there is a tree, so this kind of fault shows up at Instantiate.
    ASSERT_NE(prefab, nullptr);
    // Taken before the failing call, to show that a half-built tree does not stay in the world.
    size_t before = env.world().ObjectCount();
    EXPECT_EQ(prefab->Instantiate(), nullptr);
    // The field is named by object, component and member: object "B", its Spinner, the member
    // "target".
    EXPECT_TRUE(env.log().Contains("Broken.json: field \"B/Spinner.target\": no object at \"Nope\""));
    // Gives objects that were marked for destruction a frame to disappear before they are counted.
    env.Frame();
    EXPECT_EQ(env.world().ObjectCount(), before);
}

}  // namespace
