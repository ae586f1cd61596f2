// Calls wired in template and scene data: a finger on a button's or toggle's rectangle reaches the
// bound methods through the event system, copies call their own parts, and bindings that cannot
// be made fail the load naming the file and the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_test_types.h"
#include "platform/engine/input.h"
#include "platform/engine/prefab.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/scriptable_object.h"
#include "platform/engine/stored_calls.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/toggle.h"
#include "services/temp_resources.h"
#include "support/engine_world.h"

namespace {

// What the calls reach: one entry per call, "method(argument)".
class Receiver : public engine::Behaviour {
public:
    void Ping() { journal.push_back("Ping()"); }
    void SetCount(int n) { journal.push_back("SetCount(" + std::to_string(n) + ")"); }
    // Writes the speed in whole tenths to keep float formatting out of the comparison: 2.5 becomes
    // "25/10" and 4 becomes "40/10".
    void SetSpeed(float s) { journal.push_back("SetSpeed(" + std::to_string(static_cast<int>(s * 10)) + "/10)"); }
    void SetName(std::string s) { journal.push_back("SetName(" + s + ")"); }
    void SetFlag(bool on) { journal.push_back(std::string("SetFlag(") + (on ? "true" : "false") + ")"); }
    // Has two parameters, more than a stored call can pass; it exists to be refused.
    void Two(int, int) {}
    // Takes one parameter, but of a kind that a stored call has no way to write.
    void Place(engine::Vector3) {}
    std::vector<std::string> journal;
};

// Another component with a Ping, so that a call naming no component is ambiguous.
class Pinger : public engine::Behaviour {
public:
    // Does nothing when called, because the only test that uses it fails while the call is being
    // bound.
    void Ping() {}
};

// A settings object has no scene objects to call.
class CallingSettings : public engine::ScriptableObject {
public:
    // Gives a settings file a place to write calls, so that the loader's refusal can be tested.
    engine::StoredCalls onLoad;
};

// Called by the fixture for each test, so it has to bear being repeated. The bad methods are
// registered along with the good ones: unregistered, they would be reported as unknown and not for
// their parameters.
void RegisterReceivers() {
    enginetest::RegisterTestTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine.Tests.Calls");
    RT_CLASS(m, Receiver, "Tests.Receiver")
        RT_BASE(engine::Behaviour) RT_METHOD(Ping) RT_METHOD(SetCount) RT_METHOD(SetSpeed) RT_METHOD(SetName)
        RT_METHOD(SetFlag) RT_METHOD(Two) RT_METHOD(Place)
    RT_END();
    RT_CLASS(m, Pinger, "Tests.Pinger") RT_BASE(engine::Behaviour) RT_METHOD(Ping) RT_END();
    RT_CLASS(m, CallingSettings, "Tests.CallingSettings") RT_BASE(engine::ScriptableObject) RT_FIELD(onLoad) RT_END();
}

// A screen-sized overlay canvas holding a receiver and the widget node given, at the centre.
std::string Panel(const std::string& widget) {
    // The panel is 1080 by 1920 with its centre at (540, 960), so it covers the range 0 to 1080 by
    // 0 to 1920 and screen points can be used directly in the tests. The widget text is pasted in
    // as the second child and must be one complete JSON object.
    return R"({"name": "Panel", "position": [540, 960, 0], "rect": {"sizeDelta": [1080, 1920]},
      "components": [{"type": "Engine.Canvas"}],
      "children": [
        {"name": "Logic", "components": [{"type": "Tests.Receiver"}]},
        )" + widget + R"(]})";
}

std::string ButtonNode(const std::string& calls) {
    // The button is 200 by 100 around the panel's centre, so it reaches from 440 to 640 across and
    // from 910 to 1010 upwards. The calls are pasted in as they are, which lets tests pass
    // something that is not a list.
    return R"({"name": "Play", "rect": {"sizeDelta": [200, 100]},
      "components": [{"type": "Engine.Image"}, {"type": "Engine.Button", "fields": {"onClick": )" + calls + "}}]}";
}

class StoredCallsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the world already exists when the event
    // system's object is created. Screen and input are static state and are reset so that an
    // earlier test's touches or size cannot leak in.
    StoredCallsTest() {
        RegisterReceivers();
        engine::Screen::Reset();
        engine::Input::Reset();
        auto* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
    }
    ~StoredCallsTest() override { engine::Input::Reset(); }

    // A finger down and up at that point of the screen, one frame each.
    void Tap(engine::Vector2 at) {
        // The touch is queued before the frame that is to read it. Down and up get a frame each,
        // so the press is seen before the release.
        engine::Input::QueueTouch(0, at, engine::TouchPhase::Began);
        env.Frame();
        engine::Input::QueueTouch(0, at, engine::TouchPhase::Ended);
        env.Frame();
    }
    // Null may mean that the file was refused or that building the tree failed. The bad-binding
    // test relies on this, as its faults arise in both steps. The template is dropped on return,
    // while the object made from it stays in the world.
    engine::GameObject* Build(const std::string& name, const std::string& json) {
        res.Write(name, json);
        auto prefab = engine::Resources::LoadPrefab(name);
        return prefab ? prefab->Instantiate() : nullptr;
    }
    // Expects a child "Logic" with a Receiver and checks for neither. The reference leads into the
    // component itself, so it is not valid once that object has been destroyed.
    static std::vector<std::string>& Journal(engine::GameObject* panel) {
        return panel->transform()->Find("Logic")->gameObject()->GetComponent<Receiver>()->journal;
    }

    testsupport::EngineWorld env;
    services_test::TempResources res;
};

TEST_F(StoredCallsTest, AFingerOnTheButtonRunsItsCallsInOrderWithTheirArguments) {
    // The second call names its component and the others leave it out, which is allowed because
    // only one component of "Logic" has those methods. SetSpeed appears with 2.5 and with 4, as a
    // whole number is accepted for a float.
    engine::GameObject* panel = Build("Panel", Panel(ButtonNode(R"([
        {"target": "Logic", "method": "Ping"},
        {"target": "Logic", "component": "Tests.Receiver", "method": "SetCount", "argument": 3},
        {"target": "Logic", "method": "SetSpeed", "argument": 2.5},
        {"target": "Logic", "method": "SetSpeed", "argument": 4},
        {"target": "Logic", "method": "SetName", "argument": "go"},
        {"target": "Logic", "method": "SetFlag", "argument": true}])")));
    ASSERT_NE(panel, nullptr);
    auto* button = panel->transform()->Find("Play")->gameObject()->GetComponent<engine::Button>();
    // Checked before Describe is given an index. Six means that no call was dropped while binding.
    ASSERT_EQ(button->onClickCalls.size(), 6u);
    EXPECT_EQ(button->onClickCalls.Describe(1), "Tests.Receiver.SetCount");

    // x = 690 lies 50 beyond the button's right edge at 640, though still on the canvas.
    Tap({540 + 150, 960});  // beside the button: nothing
    EXPECT_TRUE(Journal(panel).empty());
    // The point (630, 920) is 10 inside the right edge and 10 inside the lower one, so the full
    // rectangle is tested and not just its middle.
    Tap({540 + 90, 960 - 40});  // inside, near a corner
    EXPECT_EQ(Journal(panel), (std::vector<std::string>{"Ping()", "SetCount(3)", "SetSpeed(25/10)", "SetSpeed(40/10)",
                                                        "SetName(go)", "SetFlag(true)"}));
    button->interactable = false;
    Tap({540, 960});
    // Still the six entries of the earlier tap: a button that is not interactable runs none of its
    // calls.
    EXPECT_EQ(Journal(panel).size(), 6u);
}

TEST_F(StoredCallsTest, AToggleCallPassesTheNewStateUnlessTheDataFixesIt) {
    // The three calls cover the three cases: no argument for a bool parameter takes the toggle's
    // new state, a written argument overrides it, and a method without a parameter gets nothing.
    engine::GameObject* panel = Build("Panel", Panel(R"({"name": "Sound", "rect": {"sizeDelta": [200, 100]},
      "components": [{"type": "Engine.Image"}, {"type": "Engine.Toggle", "fields": {"onValueChanged": [
        {"target": "Logic", "method": "SetFlag"},
        {"target": "Logic", "method": "SetFlag", "argument": false},
        {"target": "Logic", "method": "Ping"}]}}]})"));
    ASSERT_NE(panel, nullptr);
    Tap({540, 960});
    Tap({540, 960});
    // The toggle starts off, so the first tap passes true and the second false. The middle call of
    // each group stays false, as its argument is fixed in the data.
    EXPECT_EQ(Journal(panel), (std::vector<std::string>{"SetFlag(true)", "SetFlag(false)", "Ping()", "SetFlag(false)",
                                                        "SetFlag(false)", "Ping()"}));
}

TEST_F(StoredCallsTest, EachCopyCallsItsOwnPartsAndADestroyedTargetIsSkipped) {
    res.Write("Panel", Panel(ButtonNode(R"([{"target": "Logic", "method": "Ping"}])")));
    auto prefab = engine::Resources::LoadPrefab("Panel");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* a = prefab->Instantiate();
    engine::GameObject* b = prefab->Instantiate();
    // Made from a live object whose calls are already bound, so the copy's calls have to be moved
    // to its own "Logic" and must not go on calling the one in the first tree.
    engine::GameObject* c = env.world().Instantiate(*a);  // a copy of the live tree
    ASSERT_TRUE(a && b && c);
    // The three panels lie on the same spot. Leaving just one active decides which button the
    // finger reaches.
    a->SetActive(false);
    c->SetActive(false);
    Tap({540, 960});
    EXPECT_TRUE(Journal(a).empty());
    EXPECT_EQ(Journal(b).size(), 1u);

    b->SetActive(false);
    c->SetActive(true);
    Tap({540, 960});
    EXPECT_TRUE(Journal(a).empty());
    EXPECT_EQ(Journal(c).size(), 1u);

    // The button stays, its target goes: the click still lands and calls nothing.
    auto* button = c->transform()->Find("Play")->gameObject()->GetComponent<engine::Button>();
    // Destroyed at once and not at the end of a frame, so the target is already gone when the
    // button is pressed on the next line.
    engine::Object::DestroyImmediate(c->transform()->Find("Logic")->gameObject());
    // True means that the press itself was accepted. The call whose target is gone is passed over
    // without an exception.
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(env.log().Count(engine::LogType::Exception), 0u);
}

// One faulty list of calls and the error it must cause. Whether the fragment begins with a dot
// tells in which step the fault is found.
struct BadBinding {
    const char* what;
    const char* calls;
    const char* fragment;  // the logged error after the file name and `field "`
};

TEST_F(StoredCallsTest, BindingsThatCannotBeMadeFailTheLoadNamingFileAndField) {
    // The shape is checked as the file is read (the field named as in other checks of that
    // step), the bindings as its tree is built (the field named with its object and component).
    const std::string built = "Play/Button.onClick[0]";
    // The first six rows are caught while the file is read, without a tree. The rest need the real
    // objects and components, and so are found while the tree is built. The last row shows that
    // leaving out the argument, which a toggle allows, is a fault for a click.
    const BadBinding cases[] = {
        {"not a list", R"({"target": "Logic"})", "onClick\" expects an array of calls, found an object"},
        {"unknown key", R"([{"target": "Logic", "method": "Ping", "when": 1}])", "onClick[0]\": unknown key \"when\""},
        {"no method name", R"([{"target": "Logic"}])", "onClick[0].method\" expects a method name, found nothing"},
        {"path as an object", R"([{"target": {"ref": "Logic"}, "method": "Ping"}])",
         "onClick[0].target\" expects an object path, found an object"},
        {"list argument", R"([{"target": "Logic", "method": "SetCount", "argument": [1]}])",
         "onClick[0].argument\" expects a boolean, a number or a text, found an array"},
        {"unknown type", R"([{"target": "Logic", "component": "Tests.Nope", "method": "Ping"}])",
         "onClick[0].component\": unknown type \"Tests.Nope\""},
        {"unknown object path", R"([{"target": "Logic/Nope", "method": "Ping"}])", ".target\": no object at \"Logic/Nope\""},
        {"component not on the object", R"([{"target": "Play", "component": "Tests.Receiver", "method": "Ping"}])",
         ".component\": the object \"Play\" has no Tests.Receiver"},
        {"unknown method", R"([{"target": "Logic", "method": "Pong"}])",
         ".method\": no component of \"Logic\" has a method \"Pong\""},
        {"unknown method of the named type", R"([{"target": "Logic", "component": "Tests.Receiver", "method": "Pong"}])",
         ".method\": no method \"Pong\" in Tests.Receiver"},
        {"two parameters", R"([{"target": "Logic", "method": "Two", "argument": 1}])",
         ".method\": Tests.Receiver.Two takes 2 parameters; a stored call passes at most one"},
        {"parameter kind no call can pass", R"([{"target": "Logic", "method": "Place", "argument": 1}])",
         ".method\": Tests.Receiver.Place takes Engine.Vector3, which a stored call cannot pass"},
        {"text for an int", R"([{"target": "Logic", "method": "SetCount", "argument": "three"}])",
         ".argument\": Tests.Receiver.SetCount takes System.Int32, found a text"},
        {"number for an int", R"([{"target": "Logic", "method": "SetCount", "argument": 2.5}])",
         ".argument\": Tests.Receiver.SetCount takes System.Int32, found a number"},
        {"int out of range", R"([{"target": "Logic", "method": "SetCount", "argument": 9999999999}])",
         ".argument\": Tests.Receiver.SetCount takes System.Int32, found an integer out of its range"},
        {"int for a bool", R"([{"target": "Logic", "method": "SetFlag", "argument": 1}])",
         ".argument\": Tests.Receiver.SetFlag takes System.Boolean, found an integer"},
        {"argument for no parameter", R"([{"target": "Logic", "method": "Ping", "argument": 1}])",
         ".argument\": Tests.Receiver.Ping takes no parameter"},
        {"a click passes no state", R"([{"target": "Logic", "method": "SetFlag"}])",
         ".argument\": Tests.Receiver.SetFlag takes System.Boolean and the event passes none"},
    };
    // The rows share one temporary folder, so each writes under its own name and cannot be given
    // the result of an earlier one.
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        engine::LogCapture log;
        const std::string name = "Bad" + std::to_string(n++);
        EXPECT_EQ(Build(name, Panel(ButtonNode(k.calls))), nullptr);
        // Joins the expected text. The row with the unknown object path, the seventh, becomes:
        // Bad6.json: field "Play/Button.onClick[0].target": no object at "Logic/Nope". A row
        // without the leading dot is used as it stands after the opening quote.
        const std::string expected = name + ".json: field \"" + (k.fragment[0] == '.' ? built : "") + k.fragment;
        EXPECT_TRUE(log.Contains(expected))
            << (log.Messages(engine::LogType::Error).empty() ? "" : log.Messages(engine::LogType::Error).back());
    }

    // Two components with the method and none named.
    engine::LogCapture log;
    // An empty target means the object that holds the button, here the root "Panel". Both of its
    // other components have a Ping, and the loader refuses to choose between them.
    EXPECT_EQ(Build("Ambiguous", R"({"name": "Panel", "components": [{"type": "Tests.Receiver"}, {"type": "Tests.Pinger"},
        {"type": "Engine.Button", "fields": {"onClick": [{"target": "", "method": "Ping"}]}}]})"), nullptr);
    EXPECT_TRUE(log.Contains("Ambiguous.json: field \"Panel/Button.onClick[0].method\": several components of \"Panel\" "
                             "have a method \"Ping\"; name one in \"component\""));

    res.Write("Calling", R"({"$type": "Tests.CallingSettings", "onLoad": [{"target": "Logic", "method": "Ping"}]})");
    // The same call would be accepted on a button. It is refused here because a settings object
    // belongs to no tree in which "Logic" could be looked up.
    EXPECT_EQ(engine::Resources::Load<CallingSettings>("Calling"), nullptr);
    EXPECT_TRUE(log.Contains("Calling.json: field \"onLoad\": a settings object cannot call scene objects"));
}

TEST_F(StoredCallsTest, ASceneFileWiresCallsAcrossRootObjects) {
    // Here "Logic" is a root object of its own and not a sibling under one panel, so the path has
    // to be looked up among the roots of the scene.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Logic", "components": [{"type": "Tests.Receiver"}]},
        {"name": "Canvas", "position": [540, 960, 0], "rect": {"sizeDelta": [1080, 1920]},
         "components": [{"type": "Engine.Canvas"}],
         "children": [)" + ButtonNode(R"([{"target": "Logic", "method": "SetCount", "argument": 7}])") + "]}]}");
    // The shape is checked first and the objects are built second, the same two steps in which the
    // bad bindings above are caught.
    engine::loader::CheckScene(scene, "Scene.json");
    engine::loader::BuildScene(env.world(), scene, "Scene.json");
    Tap({540, 960});
    auto* receiver = engine::GameObject::Find("Logic")->GetComponent<Receiver>();
    EXPECT_EQ(receiver->journal, std::vector<std::string>{"SetCount(7)"});

    const auto bad = nlohmann::json::parse(R"({"objects": [{"name": "B", "components": [{"type": "Engine.Button",
        "fields": {"onClick": [{"target": "Nowhere", "method": "Ping"}]}}]}]})");
    // Used directly, the scene loader reports a fault by throwing LoadError, so a build that
    // returns normally has to be marked as a failure by hand.
    try {
        engine::loader::BuildScene(env.world(), bad, "Bad.json");
        ADD_FAILURE() << "the scene built";
    } catch (const engine::LoadError& e) {
        // Compares the complete message and not just a part: file, then object, component and
        // place in the list, then the reason.
        EXPECT_STREQ(e.what(), "Bad.json: field \"B/Button.onClick[0].target\": no object at \"Nowhere\"");
    }
}

}  // namespace
