// Expose marks (inherited by subclasses and overrides), discovery of exposed classes, members and
// instances, and the member representations' keys, reads, writes and invocations.
#include <gtest/gtest.h>

#include <algorithm>

#include "debugtools/editor/in_game_editor.h"
#include "editor_sample.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/in_game_editor.h"
#include "support/culture_guard.h"
#include "support/engine_world.h"

namespace Quorim::Tests {
namespace {

using namespace InGame::Editor;

// Sets no culture, so a test that compares fractions as text has to fix one itself.
class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterSampleTypes(); }
    testsupport::EngineWorld env;
};

// Keeps the order of discovery, which the comparisons with whole lists below depend on.
std::vector<std::string> Names(const Representations& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r->MemberName());
    return out;
}

// The reference points into the list, so the list must be kept in a variable for as long as the
// result is used. A missing name throws, which fails the test with that name in the message.
const ParentExposedRepresentation& Named(const Representations& list, const std::string& name) {
    for (const auto& r : list)
        if (r->MemberName() == name) return *r;
    throw std::runtime_error("no member " + name);
}

// Two classes named InGameEditor are in reach here: this one carries the flag, the one in
// InGame::Editor does the discovery. That is why the calls below spell out their namespace.
TEST_F(DiscoveryTest, TheFlagIsOnInTheseTests) { EXPECT_TRUE(Quorim::InGameEditor::IsAvailable); }

TEST_F(DiscoveryTest, MarksAreInheritedBySubclassesAndOverrides) {
    const auto classes = InGame::Editor::InGameEditor::FindExposedClasses();
    // Compares addresses, which works because a type is described by a single TypeInfo object.
    auto has = [&](const rt::TypeInfo& t) { return std::find(classes.begin(), classes.end(), &t) != classes.end(); };
    EXPECT_TRUE(has(rt::TypeOf<SamplePanel>()));
    EXPECT_TRUE(has(rt::TypeOf<FastPanel>())) << "a subclass of a marked class is marked";
    EXPECT_TRUE(has(rt::TypeOf<SampleSettings>()));
    // Marks pass from a base to its subclasses and not upwards: SamplePanel is marked, but its
    // base Behaviour is not.
    EXPECT_FALSE(has(rt::TypeOf<engine::Behaviour>()));
    // Registry order: the base class before its subclass.
    EXPECT_LT(std::find(classes.begin(), classes.end(), &rt::TypeOf<SamplePanel>()),
              std::find(classes.begin(), classes.end(), &rt::TypeOf<FastPanel>()));

    const auto& fast = rt::TypeOf<FastPanel>();
    const auto methods = InGame::Editor::InGameEditor::FindExposedMethods(fast);
    const auto names = Names(methods);
    // Being private does not hide a marked method from its own class, only from subclasses: "Own"
    // is listed for FastPanel, while "Hidden" is listed for SamplePanel alone.
    EXPECT_NE(std::find(names.begin(), names.end(), "Own"), names.end()) << "its own private marked method";
    EXPECT_EQ(std::find(names.begin(), names.end(), "Hidden"), names.end()) << "a base class's private method";
    EXPECT_EQ(std::find(names.begin(), names.end(), "Unmarked"), names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Reset"), 1) << "the override, once";
    // Casting to a reference throws if the representation is of another kind, so the checks below
    // never read a wrong one.
    const auto& reset = dynamic_cast<const ExposedMethodRepresentation&>(Named(methods, "Reset"));
    EXPECT_EQ(&reset.method->DeclaringType(), &fast) << "the override itself, with the base's mark";
    EXPECT_EQ(reset.type, &fast);

    const auto props = InGame::Editor::InGameEditor::FindExposedProperties(fast);
    // Fatal on a mismatch, because the next line reads the first element.
    ASSERT_EQ(Names(props), std::vector<std::string>{"Speed"});
    EXPECT_EQ(&dynamic_cast<const ExposedPropertyRepresentation&>(*props[0]).property->DeclaringType(), &fast);
    // "lastCall" is missing as well, since it is registered without a mark.
    EXPECT_EQ(Names(InGame::Editor::InGameEditor::FindExposedFields(fast)),
              (std::vector<std::string>{"count", "ratio", "on", "label", "token", "level", "mode"}))
        << "inherited instance fields; the base's static field stays with the base";
    const auto base = Names(InGame::Editor::InGameEditor::FindExposedMethods(rt::TypeOf<SamplePanel>()));
    EXPECT_NE(std::find(base.begin(), base.end(), "Hidden"), base.end()) << "a class's own private marked method";
}

// Components are searched for in the world, settings count only once loaded, and a plain class
// cannot be searched for at all. That last case gives an empty list and a log line, not an
// exception, and its fields can still be discovered.
TEST_F(DiscoveryTest, InstancesOfComponentsSettingsAndPlainClasses) {
    auto* a = env.world().CreateGameObject("A")->AddComponent<SamplePanel>();
    auto* inactive = env.world().CreateGameObject("B");
    auto* b = inactive->AddComponent<FastPanel>();
    inactive->SetActive(false);
    auto instances = InGame::Editor::InGameEditor::GetInstancesOfType(rt::TypeOf<SamplePanel>());
    EXPECT_EQ(instances, (std::vector<rt::Object*>{a, b})) << "inactive objects and subclasses included";

    auto settings = engine::ScriptableObject::CreateInstance<SampleSettings>();
    EXPECT_TRUE(InGame::Editor::InGameEditor::GetInstancesOfType(rt::TypeOf<SampleSettings>()).empty()) << "not loaded";

    EXPECT_TRUE(InGame::Editor::InGameEditor::GetInstancesOfType(rt::TypeOf<PlainSample>()).empty());
    EXPECT_TRUE(env.log().Contains("Could not find instances of 'PlainSample': This type is not supported yet!"));
    EXPECT_EQ(Names(InGame::Editor::InGameEditor::FindExposedFields(rt::TypeOf<PlainSample>())),
              std::vector<std::string>{"value"});
}

// A command key shows the member with its present value, or a method with its default arguments.
// The favourite key holds only class and member, so it is the same for every instance. The
// instance key tells objects apart.
TEST_F(DiscoveryTest, KeysOfEachMemberKind) {
    // Without a fixed culture, 1.5 could be written with a comma and the "ratio" key would differ.
    test_support::CultureGuard culture(rt::Culture::Invariant());
    auto* go = env.world().CreateGameObject("Root");
    auto* panel = env.world().CreateGameObject("Panel", go->transform())->AddComponent<SamplePanel>();
    const auto& t = rt::TypeOf<SamplePanel>();
    const auto fields = InGame::Editor::InGameEditor::FindExposedFields(t);
    const auto methods = InGame::Editor::InGameEditor::FindExposedMethods(t);
    const auto props = InGame::Editor::InGameEditor::FindExposedProperties(t);
    // A real value is needed to show that the key hides it: the result is token(***), whatever the
    // token's length.
    panel->token = "abc123";
    struct Case {
        const ParentExposedRepresentation* r;
        std::string commandKey;
    };
    // The rows point into the three lists above, which must therefore outlive them.
    const Case cases[] = {
        {&Named(fields, "count"), "count(0)"},
        {&Named(fields, "ratio"), "ratio(1.5)"},
        {&Named(fields, "on"), "on(False)"},
        {&Named(fields, "label"), "label()"},
        {&Named(fields, "token"), "token(***)"},
        {&Named(fields, "mode"), "mode(Off)"},
        {&Named(props, "Speed"), "Speed(3)"},
        {&Named(methods, "Name"), "Name(\"\",0)"},
        {&Named(methods, "Reset"), "Reset()"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r->GetCommandKey(panel), c.commandKey);
        EXPECT_EQ(c.r->GetFavoriteKey(), "favorite-Quorim.Tests.SamplePanel." + c.r->MemberName());
    }
    // A component is named by the path of its object, parent first, then by its class.
    EXPECT_EQ(InstanceKey(panel), "Root/Panel.SamplePanel");
    EXPECT_EQ(InstanceKey(nullptr), "static");
    auto settings = engine::ScriptableObject::CreateInstance<SampleSettings>();
    settings->set_name("Main");
    // An asset has no path, so its name and instance id are used; the id is read at run time
    // because it is not fixed.
    EXPECT_EQ(InstanceKey(settings.get()), "SampleSettings.Main." + std::to_string(settings->GetInstanceID()));
    PlainSample plain;
    EXPECT_EQ(InstanceKey(&plain), "");
    engine::Object::DestroyImmediate(panel);
    // Comes after the other uses of the panel, as only the type is needed from here on.
    EXPECT_EQ(InstanceKey(panel), "") << "a destroyed component";

    const auto& name = dynamic_cast<const ExposedMethodRepresentation&>(Named(methods, "Name"));
    // Parameters appear under their runtime names: std::string as System.String and int as
    // System.Int32.
    EXPECT_EQ(MethodFullName(t, *name.method), "Quorim.Tests.SamplePanel.Name(System.String, System.Int32)");
}

// Values travel as lists: one element for a field or property, one per parameter for a method.
TEST_F(DiscoveryTest, ReadsWritesAndInvokes) {
    auto* panel = env.world().CreateGameObject("P")->AddComponent<SamplePanel>();
    const auto& t = rt::TypeOf<SamplePanel>();
    const auto fields = InGame::Editor::InGameEditor::FindExposedFields(t);
    const auto methods = InGame::Editor::InGameEditor::FindExposedMethods(t);
    const auto props = InGame::Editor::InGameEditor::FindExposedProperties(t);

    const std::vector<rt::Value> five{rt::Value(5)};
    Named(fields, "count").Set(panel, &five);
    EXPECT_EQ(panel->count, 5);
    EXPECT_EQ(Named(fields, "count").Get(panel), five);
    Named(props, "Speed").Set(panel, &five);
    // SamplePanel returns the stored speed as it is; a FastPanel would give 10 here.
    EXPECT_EQ(panel->Speed(), 5);
    const std::vector<rt::Value> fastMode{rt::ToValue(SampleMode::Fast)};
    Named(fields, "mode").Set(panel, &fastMode);
    EXPECT_EQ(panel->mode, SampleMode::Fast);
    const std::vector<rt::Value> empty;
    Named(fields, "label").Set(panel, &empty);
    EXPECT_EQ(panel->label, "") << "an empty list writes none";

    const std::vector<rt::Value> wrong{rt::Value("x")};
    // The type is checked before the write, so the 5 from above survives.
    EXPECT_THROW(Named(fields, "count").Set(panel, &wrong), rt::InvalidCastException);
    EXPECT_EQ(panel->count, 5) << "nothing written";
    EXPECT_THROW(Named(fields, "count").Get(nullptr), rt::ArgumentException);

    const auto& name = Named(methods, "Name");
    auto args = name.Get(panel);
    // The default for a string is a text of two quote characters, not an empty one. A value passed
    // to Set needs no quotes: "hi" and 2 give "hi/2".
    EXPECT_EQ(args, (std::vector<rt::Value>{rt::Value("\"\""), rt::Value(0)}));
    args[0] = rt::Value("hi");
    EXPECT_EQ(name.GetCommandKey(panel), "Name(\"\",0)") << "Get gives a fresh list";
    args[1] = rt::Value(2);
    name.Set(panel, &args);
    EXPECT_EQ(panel->lastCall, "hi/2");
    // The default has the parameter's own type, so an integer zero would not compare equal.
    EXPECT_EQ(Named(methods, "Scale").Get(panel), std::vector<rt::Value>{rt::Value(0.0f)}) << "a float zero";
    Named(methods, "Ping").Set(nullptr, nullptr);
    EXPECT_EQ(SamplePanel::shared, 1) << "a static method needs no instance";
    // The counter is static and outlives the panel, so it is put back for any test that reads it
    // later.
    SamplePanel::shared = 0;
}

}  // namespace
}  // namespace Quorim::Tests

#include "data/online/cloud/data_cache_debug.h"
#include "data/online/online_data_types.h"
#include "debugtools/commands/auto_completer.h"

namespace Quorim::Tests {
namespace {

// Another subsystem's commands plug in by their marks alone: the cloud save's snapshot panel.
TEST_F(DiscoveryTest, TheCloudSavesSnapshotPanelIsFound) {
    // The fixture registers only the sample types and what they need, so this subsystem is added
    // here.
    RegisterOnlineDataTypes();
    const auto classes = InGame::Editor::InGameEditor::FindExposedClasses();
    ASSERT_NE(std::find(classes.begin(), classes.end(), &rt::TypeOf<DataCacheDebug>()), classes.end());
    EXPECT_EQ(Names(InGame::Editor::InGameEditor::FindExposedFields(rt::TypeOf<DataCacheDebug>())),
              (std::vector<std::string>{"NewSnapshotName", "SelectedSnapsot"}));
    const auto methods = InGame::Editor::InGameEditor::FindExposedMethods(rt::TypeOf<DataCacheDebug>());
    // Beyond being found, the mark carries its options with it: this method asks for the editor to
    // close after it runs.
    EXPECT_TRUE(Named(methods, "SaveSnapshot").exposeAttribute->AutoCloseEditor);

    auto* panel = env.world().CreateGameObject("DataCacheDebug")->AddComponent<DataCacheDebug>();
    CommandLine line;
    line.SetupCommands({&rt::TypeOf<DataCacheDebug>()});
    // The typed text is neither complete nor in the right case: "datacache" stands for
    // DataCacheDebug and "NewSnap" for NewSnapshotName. The command line still has to find the one
    // field and pass it "x".
    line.OnInputFieldChanged("datacache:DataCacheDebug:NewSnap(x)");
    line.TryLaunchCommand();
    EXPECT_EQ(panel->NewSnapshotName, "x") << "set from the command line";
}

}  // namespace
}  // namespace Quorim::Tests
