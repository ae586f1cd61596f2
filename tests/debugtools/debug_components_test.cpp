// The debug components of the other subsystems as the editor finds and runs them: every marked
// class and member of the system is discovered, typed commands run as on the overlay, the crash
// reporter's test commands and the performance read-out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/ads_types.h"
#include "analytics/bridges/bridges_types.h"
#include "analytics/bridges/crashlytics/crashlytics_bridge_debug.h"
#include "analytics/bridges/crashlytics/crashlytics_service.h"
#include "analytics/bridges/performance/game_performance_tracker.h"
#include "analytics/bridges/performance/performance_debug.h"
#include "backend/backend_types.h"
#include "data/online/online_data_types.h"
#include "debugtools/commands/command_session.h"
#include "debugtools/editor/in_game_editor.h"
#include "editor_sample.h"
#include "platform/engine/diagnostics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"
#include "platform/sdk/crashlytics/crashlytics.h"
#include "presentation/presentation_types.h"
#include "privacy/privacy_types.h"
#include "privacy/staff/quorimer_checker_service.h"
#include "remote/remote_settings_commands.h"
#include "remote/remote_types.h"
#include "services/services_types.h"
#include "support/culture_guard.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace Quorim::Tests {
namespace {

using namespace InGame::Editor;

// The sample call goes first because it also registers the engine, widget, foundation and debug
// tool types, which therefore have no call of their own here. Within one test process this runs
// again for each test that needs it, so the registration functions it calls have to bear being
// repeated.
void RegisterSystemTypes() {
    RegisterSampleTypes();
    RegisterServicesTypes();
    RegisterOnlineDataTypes();
    RegisterBackendTypes();
    RegisterRemoteSettingsTypes();
    RegisterPresentationTypes();
    RegisterPrivacyTypes();
    RegisterAnalyticsBridgesTypes();
    RegisterAdsTypes();
}

// One marked class of the system: its members the editor must list, and the group they show in
// (none: the class's short name).
struct MarkedClass {
    std::string fullName;
    // The check runs one way: each name given here must be found, but an exposed member that is
    // left out does not fail the test, and an empty list asks for nothing.
    std::vector<std::string> fields, properties, methods;
    // Compared with the group name on the class's exposed methods only; without a value no group
    // is checked.
    std::optional<std::string> group;
};

// The system's marks. A subsystem that marks another class adds its row here.
const std::vector<MarkedClass>& MarksTable() {
    // Built on the first call and kept to the end of the program, so the returned reference stays
    // valid. The braces follow the order of the struct: in the ScenesCommands row the two empty
    // lists are fields and properties, RestartGame is the one method, and the last empty pair
    // means no group.
    static const std::vector<MarkedClass> rows = {
        {"Quorim.ServicesInitializerDebug", {}, {}, {"LogInitTimelineJson"}, {}},
        {"Quorim.DataCacheDebug",
         {"NewSnapshotName", "SelectedSnapsot"},
         {},
         {"DeleteCurrentAccountAndRestart", "RefreshSavedSnapshots", "ResetSavedSnapshots", "SaveSnapshot",
          "RestoreSelectedSnapshot", "DeleteSelectedSnapshot"},
         {}},
        {"Quorim.DravLoginSettings", {"_authId", "_authToken"}, {}, {"SaveAuthID", "SaveAuthToken"}, {}},
        {"Quorim.RemoteSettingsCommands",
         {},
         {"GetPickedConfigType", "PickedConfigId", "PickedConfigName", "IsConfigForced", "RemoteSettingsSource",
          "ControlString"},
         {"LogConfigs", "ForceRefreshAndRestartGame", "DeleteCachedConfigsAndQuit", "ForceConfig", "ResetService"},
         {}},
        {"Quorim.ConsoleCommands", {}, {}, {"LogIds"}, {}},
        {"Quorim.Analytics.CrashlyticsBridgeDebug",
         {},
         {},
         {"ThrowUncaughtException", "TriggerEngineCrash", "RecordAndroidException", "TriggerAndroidUncaughtException"},
         {}},
        {"Quorim.Analytics.GamePerformanceTrackerCommands", {}, {"IsPerfUiVisible"}, {}, {}},
        {"Quorim.Privacy.PrivacyCommand", {}, {}, {"ShowPrivacyManifest"}, "PrivacyService"},
        {"Quorim.Ads.ApplovinCommand", {}, {}, {"ShowMediationDebugger"}, "Applovin"},
        {"Quorim.Scenes.ScenesCommands", {}, {}, {"RestartGame"}, {}},
        {"Quorim.LocalNotifications.LocalNotificationsDebug",
         {"sendTestPushIn10sAfterBackground"},
         {},
         {"ShowNotifs", "ShowTestNotif"},
         {}},
        {"Quorim.InGame.Editor.NotificationCommands",
         {"exceptionEnabled", "errorEnabled", "warningEnabled", "assertEnabled", "logEnabled"},
         {},
         {"Save"},
         "Error Notifications"},
        {"Quorim.InGame.Editor.UtilityFunctions",
         {"closeAfterInvokingMethod", "showConsole", "showFPS", "showFrameTiming", "showMemory"},
         {},
         {"Apply"},
         "Utility"},
        {"Quorim.InGame.Editor.InGameEditorUI", {}, {}, {"ClearCommandsHistory"}, {}},
    };
    return rows;
}

std::vector<std::string> Names(const Representations& found) {
    std::vector<std::string> names;
    for (const auto& r : found) names.push_back(r->MemberName());
    return names;
}

// Looks up each row's type by its full name, searches for that same type object among the exposed
// classes, then compares member names kind by kind. A member registered as another kind, say a
// property listed under fields, therefore fails.
TEST(MarksTable, EveryMarkedClassAndMemberIsFoundByTheEditor) {
    RegisterSystemTypes();
    const auto exposed = InGameEditor::FindExposedClasses();
    for (const MarkedClass& row : MarksTable()) {
        // Puts the class name into each failure of this row, since the member checks print only
        // the member's name.
        SCOPED_TRACE(row.fullName);
        const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(row.fullName);
        // Must be fatal, because the lines below dereference the type.
        ASSERT_NE(type, nullptr) << "not registered";
        EXPECT_NE(std::find(exposed.begin(), exposed.end(), type), exposed.end()) << "not found as exposed";
        const auto fields = Names(InGameEditor::FindExposedFields(*type));
        const auto properties = Names(InGameEditor::FindExposedProperties(*type));
        // Kept as representations and not just as names, since the group check needs each method's
        // expose mark.
        auto methods = InGameEditor::FindExposedMethods(*type);
        for (const auto& name : row.fields) EXPECT_NE(std::find(fields.begin(), fields.end(), name), fields.end()) << name;
        for (const auto& name : row.properties)
            EXPECT_NE(std::find(properties.begin(), properties.end(), name), properties.end()) << name;
        const auto methodNames = Names(methods);
        for (const auto& name : row.methods)
            EXPECT_NE(std::find(methodNames.begin(), methodNames.end(), name), methodNames.end()) << name;
        // Covers every exposed method of the class, listed or not. A method without a group counts
        // as an empty name, so it fails against a row such as "Applovin".
        if (row.group) {
            for (const auto& m : methods) EXPECT_EQ(m->exposeAttribute->GroupName.value_or(""), *row.group) << m->MemberName();
        }
    }
}

// The members are built before SetUp runs, so the world already exists when the types are
// registered. They are destroyed in reverse order: the culture is put back first, then the world
// goes, and the temporary folder is the last to go.
class CommandSessionTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterSystemTypes(); }
    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    test_support::CultureGuard culture{rt::Culture::Invariant()};
};

// A command reads group, object name, member, with optional arguments in brackets. A field or
// property answers with its key after the write, a method with "invoked", and an unknown member or
// group with "no such command".
TEST_F(CommandSessionTest, TypedCommandsRunAsOnTheOverlay) {
    auto* panel = env.world().CreateGameObject("Panel")->AddComponent<SamplePanel>();
    struct Case {
        std::string command, result;
    };
    const std::vector<Case> cases = {
        {"SamplePanel:Panel:count(5)", "count(5)"},
        {"SamplePanel:Panel:count", "count(5)"},  // launched with its current value
        {"SamplePanel:Panel:Speed(9)", "Speed(9)"},
        {"SamplePanel:Panel:Name(\"ab\",3)", "invoked"},
        {"SamplePanel:Panel:NoSuchMember", "no such command"},
        {"NoSuchGroup:Panel:count", "no such command"},
    };
    // The order matters, as the cases share one panel: the bare "count" answers count(5) only
    // because the case before it wrote 5.
    for (const Case& c : cases) EXPECT_EQ(CommandSession::Run(c.command), c.result) << c.command;
    // Reads the panel itself, so a command that merely echoed its text would not pass. In "ab/3"
    // the typed quotes are gone: they mark the string argument and are not part of it.
    EXPECT_EQ(panel->count, 5);
    EXPECT_EQ(panel->speed_, 9);
    EXPECT_EQ(panel->lastCall, "ab/3");
}

// The same command line fails while no object carries the component and succeeds once one does, so
// a launch must not depend on a list of objects kept from an earlier one.
TEST_F(CommandSessionTest, ObjectsMadeAfterALaunchAreFoundByTheNext) {
    EXPECT_EQ(CommandSession::Run("CrashlyticsBridgeDebug:Crash:RecordAndroidException"), "no such command");
    env.world().CreateGameObject("Crash")->AddComponent<Analytics::CrashlyticsBridgeDebug>();
    sdk::CrashlyticsBridgeUtilStandIn::Install();
    // The record is reached through the class and not through an object of this test, so it is
    // emptied before the command runs.
    sdk::CrashlyticsBridgeUtilStandIn::Record().Clear();
    EXPECT_EQ(CommandSession::Run("CrashlyticsBridgeDebug:Crash:RecordAndroidException"), "invoked");
}

// Each command has its own way out: two are recorded by the native helper, one reaches the
// engine's crash handler, and one throws. The session catches that exception and returns its
// message after "failed: ", so it never leaves Run.
TEST_F(CommandSessionTest, TheCrashTestCommandsReachTheNativeHelperAndTheEngine) {
    env.world().CreateGameObject(Analytics::CrashlyticsBridgeDebug::OBJECT_NAME)->AddComponent<Analytics::CrashlyticsBridgeDebug>();
    sdk::CrashlyticsBridgeUtilStandIn::Install();
    sdk::CrashlyticsBridgeUtilStandIn::Record().Clear();
    std::vector<engine::ForcedCrashCategory> crashes;
    engine::Diagnostics::SetCrashHandler([&](engine::ForcedCrashCategory c) { crashes.push_back(c); });
    // The first part is the group, here the class's short name, and the second the object's name;
    // they are equal because the object was made under OBJECT_NAME.
    const std::string prefix = "CrashlyticsBridgeDebug:CrashlyticsBridgeDebug:";
    EXPECT_EQ(CommandSession::Run(prefix + "RecordAndroidException"), "invoked");
    EXPECT_EQ(CommandSession::Run(prefix + "TriggerAndroidUncaughtException"), "invoked");
    EXPECT_EQ(CommandSession::Run(prefix + "TriggerEngineCrash"), "invoked");
    EXPECT_EQ(CommandSession::Run(prefix + "ThrowUncaughtException"), "failed: Uncaught exception for testing purposes.");
    // The handler refers to the local list of crashes, so it must be taken out before that list
    // goes out of scope.
    engine::Diagnostics::SetCrashHandler(nullptr);
    // Comparing the whole list fixes the order of the calls and also shows that the engine crash
    // and the thrown exception do not go through the helper.
    EXPECT_EQ(sdk::CrashlyticsBridgeUtilStandIn::Record().Operations(),
              (std::vector<std::string>{"recordRuntimeException", "triggerRuntimeException"}));
    EXPECT_EQ(crashes, std::vector<engine::ForcedCrashCategory>{engine::ForcedCrashCategory::FatalError});
}

// The debug objects a service keeps live as long as the service: the start-up scene that made
// them gives way to the game scene, where the editor is used.
TEST_F(CommandSessionTest, KeptDebugObjectsOutliveTheStartUpScene) {
    // LoadScene takes an index into this list. Scene 0 makes nothing and scene 1 makes "GameRoot",
    // so finding that object proves that the switch took place.
    engine::SceneManager::SetBuildList({{"Start", "", [](engine::World&) {}},
                                        {"Game", "", [](engine::World&) { engine::GameObject::Create("GameRoot"); }}});
    engine::SceneManager::LoadScene(0);
    env.Frame();
    QuorimerCheckerService checker;
    // No frame is run to wait for the service, so its start must be complete by the time the call
    // returns.
    ASSERT_TRUE(checker.AsyncInit().IsCompleted());
    engine::SceneManager::LoadScene(1);
    env.Frames(2);
    ASSERT_NE(engine::GameObject::Find("GameRoot"), nullptr) << "the game scene is loaded";
    EXPECT_NE(engine::GameObject::Find("QuorimChecker ConsoleCommands"), nullptr);
    // The object is called "QuorimChecker ConsoleCommands", yet the command reaches it with the
    // part before the space.
    EXPECT_EQ(CommandSession::Run("ConsoleCommands:QuorimChecker:LogIds"), "invoked");
    checker.ResetService();
    // The build list belongs to the engine and not to this test's world, so it is emptied for the
    // tests that follow.
    engine::SceneManager::SetBuildList({});
}

// Follows the debug objects through a service's life: they appear after AsyncInit, answer a
// command, and are gone after ResetService.
TEST_F(CommandSessionTest, ServicesMakeTheirDebugObjectsAndTheirResetRemovesThem) {
    const std::string root = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");  // the shipped "PerfUI"
    // Unloading after the change of root keeps an asset loaded under the old root from being used
    // for the new one.
    engine::Resources::UnloadAll();
    Analytics::CrashlyticsService crashlytics;
    crashlytics.AsyncInit();
    auto tracker = std::make_shared<Analytics::GamePerformanceTracker>();
    tracker->UseDependencies(nullptr, nullptr, nullptr);
    tracker->AsyncInit();
    env.Frame();
    // The read-out, found by its display: an inactive object is not found by name.
    auto readOut = [&]() -> engine::GameObject* {
        // Searches afresh at each call, so after the reset it gives null and not a pointer to a
        // removed object. The display sits on a child, hence the step up to the parent.
        const auto displays = env.world().FindObjectsOfType(rt::TypeOf<Analytics::CPUDisplay>(), true);
        return displays.empty() ? nullptr : displays.front()->gameObject()->transform()->parent()->gameObject();
    };
    for (const char* name : {"CrashlyticsBridgeDebug", "GamePerformanceTrackerCommands"})
        EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;
    ASSERT_NE(readOut(), nullptr);
    EXPECT_EQ(readOut()->name(), "PerfUI");
    EXPECT_FALSE(readOut()->activeSelf()) << "hidden until asked for";
    // The argument is typed as "true" but the answer spells it "True", the way a boolean is
    // written in a key.
    EXPECT_EQ(CommandSession::Run("GamePerformanceTrackerCommands:GamePerformanceTrackerCommands:IsPerfUiVisible(true)"),
              "IsPerfUiVisible(True)");
    EXPECT_TRUE(readOut()->activeSelf());
    crashlytics.ResetService();
    tracker->ResetService();
    // Lets removals that wait for the end of a frame take place before they are checked.
    env.Frame();
    for (const char* name : {"CrashlyticsBridgeDebug", "GamePerformanceTrackerCommands"})
        EXPECT_EQ(engine::GameObject::Find(name), nullptr) << name;
    // The search includes inactive objects, so null means that the read-out is removed and not
    // just hidden.
    EXPECT_EQ(readOut(), nullptr);
    engine::Resources::SetRoot(root);
    engine::Resources::UnloadAll();
}

// Runs without the fixture, so it sets up types, world and culture itself. The bands include their
// lower bound: 10 is green, 15 is already yellow, 24.994 is still yellow and 25 is red.
TEST(PerformanceReadOut, DisplaysShowTheirReadingInTheirColourBand) {
    RegisterSystemTypes();
    testsupport::EngineWorld env;
    test_support::CultureGuard culture{rt::Culture::Invariant()};
    auto* object = env.world().CreateGameObject("PerfUI");
    auto* label = object->AddComponent<engine::Text>();
    auto* cpu = object->AddComponent<Analytics::CPUDisplay>();
    // The display writes its text and colour to this label, so it must be set before the first
    // reading arrives.
    cpu->text = label;
    struct Case {
        float usage;
        std::string text;
        engine::Color color;
    };
    const std::vector<Case> cases = {
        {10.0f, "CPU : 10.00 %", {0, 1, 0, 1}},
        {15.0f, "CPU : 15.00 %", {1, 0.92156863f, 0.015686275f, 1}},
        {24.994f, "CPU : 24.99 %", {1, 0.92156863f, 0.015686275f, 1}},
        {25.0f, "CPU : 25.00 %", {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        cpu->OnCpuUsage(CPUUsage(c.usage));
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->color, c.color) << c.text;
    }
    auto* ramLabel = env.world().CreateGameObject("RAM")->AddComponent<engine::Text>();
    auto* ram = ramLabel->gameObject()->AddComponent<Analytics::RAMDisplay>();
    ram->text = ramLabel;
    // The reading stays green although 512.50 is above the printed total of 0.00, so a missing
    // total does not raise the colour.
    ram->OnRamUsage(512.5f);
    EXPECT_EQ(ramLabel->text, "RAM : 512.50 MB / 0.00 MB") << "no tracker bound: no total";
    EXPECT_EQ(ramLabel->color, (engine::Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace Quorim::Tests

namespace Quorim::Tests {
namespace {

// The selector panel as a tester drives it through its controls: made from its template by the
// command, without a cached segmentation file.
TEST_F(CommandSessionTest, TheSettingsSelectorPanelIsMadeFromItsTemplateAndDrivenByItsControls) {
    const std::string root = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");  // the shipped "SettingsSelector"
    engine::Resources::UnloadAll();
    env.world().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    RemoteSettingsCommands commands;
    // Called directly and not through a command session, so this test needs no object that carries
    // the commands.
    commands.ForceConfig();
    auto panels = env.world().FindObjectsOfType(rt::TypeOf<RemoteSettingsSelector>(), true);
    ASSERT_EQ(panels.size(), 1u);
    // The cast holds because the search asked for this very type.
    auto* panel = static_cast<RemoteSettingsSelector*>(panels.front());
    ASSERT_NE(panel->_tooltip, nullptr);
    EXPECT_EQ(panel->_tooltip->text,
              "Couldn't find the Segmentation File in the Player Prefs. Please run the game to refresh your data.");
    EXPECT_EQ(panel->_tooltip->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(panel->_loader->activeSelf()) << "not busy once the lists are made";
    EXPECT_FALSE(panel->_abTestGroups->gameObject()->activeSelf()) << "no group list for baselines";

    // Entry 1 leaves the baselines for the Ab Tests. Without any, the message changes and so does
    // its colour, from the red of the missing file to yellow.
    ASSERT_TRUE(panel->_MainSelectDropdown->Select(1));
    EXPECT_EQ(panel->_tooltip->text, "There are no Ab Tests in your game.");
    // 235/255 is about 0.9216 and 4/255 about 0.0157, the same yellow as the middle band of the
    // CPU display.
    EXPECT_EQ(panel->_tooltip->color, (engine::Color{1, 235 / 255.f, 4 / 255.f, 1}));
    ASSERT_TRUE(panel->_close->Press());
    // After this frame the panel is gone, so the pointer to it must not be used again.
    env.Frame();
    EXPECT_TRUE(env.world().FindObjectsOfType(rt::TypeOf<RemoteSettingsSelector>(), true).empty());
    engine::Resources::SetRoot(root);
    engine::Resources::UnloadAll();
}

}  // namespace
}  // namespace Quorim::Tests
