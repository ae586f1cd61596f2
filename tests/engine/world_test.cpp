// The frame loop: phase order, execution order, activation, destroy, focus/pause/quit, time.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/rect_transform.h"
#include "platform/runtime/main_thread_queue.h"
#include "support/engine_world.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::RectTransform;
using engine::Transform;
using engine::Vector3;

// Recorders, phase callbacks, coroutines and queued closures all append to this one list, so its
// order is the order in which the world ran them. It outlives every test, which is why the fixture
// empties it first.
std::vector<std::string> g_journal;

// Writes every callback it receives, prefixed with its tag, to the journal.
class Recorder : public Behaviour {
public:
    std::string tag = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    // The note is written before the hook runs, so whatever the hook destroys, posts or switches
    // on is journalled after this behaviour's own "Update".
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    // May be empty, in which case Update only notes itself. It gets the recorder as its argument,
    // so a hook can reach its own object without capturing a pointer.
    std::function<void(Recorder*)> onUpdate;

protected:
    // The default tag "r" means no prefix: "r" gives "Update", while "a" gives "a.Update". Filters
    // on ".Update" therefore see tagged recorders only.
    void Note(const std::string& what) { g_journal.push_back(tag == "r" ? what : tag + "." + what); }
};

// The order is a template argument, so each order is a separate component type. It is still a
// Recorder, so lookups for Recorder find it as well.
template <int Order> class Ordered : public Recorder {
public:
    int ExecutionOrder() const override { return Order; }
};

Recorder* AddRecorder(GameObject* g, const std::string& tag) {
    // Awake/OnEnable run inside AddComponent, before the tag can be set: record them by name.
    auto* r = g->AddComponent<Recorder>();
    // From here on the prefix applies: with tag "a" the journal reads "Awake", "OnEnable", then
    // "a.Start", "a.Update" and so on.
    r->tag = tag;
    return r;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_journal.clear(); }
    // gtest calls this before it destroys the fixture, so env and its world still exist here.
    void TearDown() override { engine::Application::ResetForTests(); }
    // The journal so far, without physics steps unless asked (frames of 1/60 s hold some).
    std::vector<std::string> Take(bool withFixed = false) {
        std::vector<std::string> out;
        for (auto& e : g_journal)
            if (withFixed || !e.ends_with("FixedUpdate")) out.push_back(e);
        // Everything goes, including the FixedUpdate entries that were filtered out, so a later
        // Take(true) cannot bring them back.
        g_journal.clear();
        return out;
    }
    // gtest builds a new fixture for each test, so each test starts with its own world.
    testsupport::EngineWorld env;
};

// Never returns; it ends only when it is stopped from outside. Nothing is written before the first
// wait, so starting it leaves no mark, and each later frame gives "routine" and then "endOfFrame".
engine::Routine LogEachFrame() {
    for (;;) {
        co_await engine::NextFrame{};
        g_journal.push_back("routine");
        co_await engine::EndOfFrame{};
        g_journal.push_back("endOfFrame");
    }
}

TEST_F(WorldTest, PhasesRunInTheDocumentedOrder) {
    auto& w = env.world();
    w.AddPhaseCallback(engine::FramePhase::Input, [] { g_journal.push_back("input"); });
    w.AddPhaseCallback(engine::FramePhase::PhysicsStep, [] { g_journal.push_back("physics"); });
    w.AddPhaseCallback(engine::FramePhase::BeforeLateUpdate, [] { g_journal.push_back("beforeLate"); });
    w.AddPhaseCallback(engine::FramePhase::EndOfFrame, [] { g_journal.push_back("endHook"); });
    GameObject* g = GameObject::Create("g");
    Recorder* r = AddRecorder(g, "r");
    // Posted during Update, yet expected after "routine" and before "beforeLate": the main queue
    // is emptied in the same frame, between the coroutines and LateUpdate.
    r->onUpdate = [](Recorder*) { rt::MainQueue().Post([] { g_journal.push_back("queue"); }); };
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake", "OnEnable"}));
    r->StartCoroutine(LogEachFrame());

    env.Frame(0.02);  // one physics step, but Start has not run yet: no FixedUpdate
    EXPECT_EQ(Take(true), (std::vector<std::string>{"input", "physics", "Start", "Update", "routine", "queue", "beforeLate",
                                                "LateUpdate", "endOfFrame", "endHook"}));
    // On the second frame Start is gone, and FixedUpdate appears ahead of the physics hook because
    // the behaviour has now started.
    env.Frame(0.02);
    EXPECT_EQ(Take(true), (std::vector<std::string>{"input", "FixedUpdate", "physics", "Update", "routine", "queue",
                                                "beforeLate", "LateUpdate", "endOfFrame", "endHook"}));
    // This replaces the hook that posted to the queue, so "queue" disappears too. Destroy takes
    // effect at once for the rest of the frame (no routine, LateUpdate or endOfFrame), while
    // OnDisable and OnDestroy wait until after the end-of-frame hook.
    r->onUpdate = [](Recorder* self) { engine::Object::Destroy(self->gameObject()); };
    env.Frame(0.01);  // no physics step: half a step accumulated
    // Take() hides FixedUpdate here, but a physics step would still show as "physics", so its
    // absence proves that no step ran.
    EXPECT_EQ(Take(), (std::vector<std::string>{"input", "Update", "beforeLate", "endHook", "OnDisable", "OnDestroy"}));
    // The 0.01 s carried over plus 0.02 s makes 0.03 s: one step with 0.01 s left. Only the
    // world's own hooks remain, since the object is gone.
    env.Frame(0.02);
    EXPECT_EQ(Take(), (std::vector<std::string>{"input", "physics", "beforeLate", "endHook"}));
}

TEST_F(WorldTest, ExecutionOrderSortsBehavioursAcrossTypesThenByAddition) {
    GameObject* g = GameObject::Create("g");
    g->AddComponent<Ordered<5>>()->tag = "five";
    g->AddComponent<Recorder>()->tag = "zeroA";
    g->AddComponent<Ordered<-10>>()->tag = "minus10";
    GameObject::Create("h")->AddComponent<Recorder>()->tag = "zeroB";
    // Throws away the Awake and OnEnable entries, so the next Take holds just the frame.
    Take();
    env.Frame();
    std::vector<std::string> updates;
    // The dot in ".Update" matters: "five.LateUpdate" and "five.FixedUpdate" do not end with it
    // and are left out.
    for (auto& e : Take())
        if (e.ends_with(".Update")) updates.push_back(e);
    // The components were added as 5, 0, -10, 0. Lower orders run first, and the two zeros keep
    // the order in which they were added even though they sit on different objects.
    EXPECT_EQ(updates, (std::vector<std::string>{"minus10.Update", "zeroA.Update", "zeroB.Update", "five.Update"}));
}

TEST_F(WorldTest, ActivationBatchWakesInExecutionOrder) {
    auto& w = env.world();
    // While the batch is open, AddComponent wakes nothing, as the empty journal below shows; the
    // callbacks come when the batch ends.
    w.BeginActivationBatch();
    GameObject* g = GameObject::Create("g");
    g->AddComponent<Recorder>();
    g->AddComponent<Ordered<-10>>();
    EXPECT_TRUE(Take().empty());
    w.EndActivationBatch();
    // Each behaviour gets its Awake and OnEnable as a pair before the next one wakes, rather than
    // all Awakes followed by all OnEnables.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake", "OnEnable", "Awake", "OnEnable"}));
}

TEST_F(WorldTest, ActiveFlagsDriveEnableDisableAndStopRoutines) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    Recorder* r = child->AddComponent<Recorder>();
    int ticks = 0;
    // The coroutine body reads its captures through this lambda object, so the lambda must stay a
    // named local that outlives the routine. A temporary called in place would leave the running
    // routine with dangling captures.
    auto counting = [&]() -> engine::Routine {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    };
    engine::Coroutine c = r->StartCoroutine(counting());
    env.Frame();
    Take();
    // Switching off the parent leaves the child's own flag alone but makes it inactive in the
    // hierarchy. That is enough to call OnDisable and to stop its routines for good.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(r->IsCoroutineRunning(c));
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisable"}));
    env.Frame();
    EXPECT_TRUE(Take().empty());  // inactive: no frame callbacks
    // Compared again after the object has been active for a frame: the count must not move,
    // because reactivation does not resume a stopped routine.
    int before = ticks;
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnEnable"}));  // Awake and Start run once only
    env.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Update", "LateUpdate"}));
    EXPECT_EQ(ticks, before);

    // The enabled flag gives the same OnDisable and the same silence as the object's active flag,
    // although the object itself stays active.
    r->set_enabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisable"}));
    EXPECT_FALSE(r->isActiveAndEnabled());
    env.Frame();
    EXPECT_TRUE(Take().empty());

    // A routine cannot start on an inactive object.
    parent->SetActive(false);
    // The refusal shows as an empty coroutine handle, which tests false, together with a log
    // message; nothing is thrown.
    EXPECT_FALSE(r->StartCoroutine(counting()));
    EXPECT_TRUE(env.log().Contains("the object is inactive"));
}

// A behaviour switched back on while a pass runs gets its callback in that pass only when it comes
// after the one running; the others of the pass run once each.
TEST_F(WorldTest, BehavioursSwitchedOnDuringAPassRunInItWhenTheyComeLater) {
    struct Row {
        const char* name;
        std::vector<std::string> switched;  // switched off for a frame, then on during b's Update
        bool byObject;                      // the object's active flag rather than the enabled flag
        std::vector<std::string> updates;   // that frame
    };
    const std::vector<Row> rows = {
        {"earlier", {"a"}, false, {"b.Update", "c.Update", "d.Update"}},
        {"later", {"c"}, false, {"a.Update", "b.Update", "c.Update", "d.Update"}},
        {"both", {"a", "c"}, false, {"b.Update", "c.Update", "d.Update"}},
        {"both by object", {"a", "c"}, true, {"b.Update", "c.Update", "d.Update"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new world, so switches and hooks from one row cannot reach the next.
        testsupport::EngineWorld world;
        std::map<std::string, Recorder*> recorders;
        // All four share the default execution order, so the order of addition, a to d, is the
        // order of the pass. The map is only for finding a recorder by its tag.
        for (const char* tag : {"a", "b", "c", "d"}) recorders[tag] = AddRecorder(GameObject::Create(tag), tag);
        auto set = [&](bool on) {
            for (const std::string& tag : row.switched) {
                if (row.byObject) recorders[tag]->gameObject()->SetActive(on);
                else recorders[tag]->set_enabled(on);
            }
        };
        // Lets every recorder run its Start while all are on. The next frame then runs with the
        // chosen ones off, so the world really goes through a pass without them before they
        // return.
        world.Frame();
        set(false);
        world.Frame();
        // Traced for "both": when b runs, a's place in the pass has gone by and c's has not, so a
        // misses this frame's Update and c gets it.
        recorders["b"]->onUpdate = [&](Recorder*) { set(true); };
        Take();
        world.Frame();
        std::vector<std::string> updates;
        for (auto& e : Take())
            if (e.ends_with(".Update")) updates.push_back(e);
        EXPECT_EQ(updates, row.updates);
        // Without the reset b would switch the others on again in the next frame, which is meant
        // to show an ordinary pass.
        recorders["b"]->onUpdate = nullptr;
        world.Frame();
        updates.clear();
        for (auto& e : Take())
            if (e.ends_with(".Update") || e.ends_with(".LateUpdate")) updates.push_back(e);
        // The returned behaviours are back in their old places and appear once each, and the whole
        // Update pass finishes before the first LateUpdate.
        EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate",
                                                     "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
    }
}

TEST_F(WorldTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* g = GameObject::Create("g");
    g->AddComponent<Recorder>();
    Take();
    // The object's own flag is still on; it is the new parent that makes it inactive, so the move
    // itself has to call OnDisable.
    g->transform()->SetParent(off->transform());
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisable"}));
    // A transform cannot become its own descendant's child.
    off->transform()->SetParent(g->transform());
    // g is already a child of off, so the second SetParent would close a loop. It is refused with
    // a log message, and off stays a root.
    EXPECT_EQ(off->transform()->parent(), nullptr);
    EXPECT_TRUE(env.log().Contains("own descendant"));
}

TEST_F(WorldTest, DestroyDuringUpdateIsDeferredAndIdempotent) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* bChild = GameObject::Create("bChild", b->transform());
    Recorder* ra = AddRecorder(a, "a");
    AddRecorder(b, "b");
    AddRecorder(bChild, "c");
    // These handles turn false once their target is destroyed, so they can be tested afterwards,
    // when the raw pointers must no longer be followed.
    engine::Ref<GameObject> bRef = b;
    engine::Ref<Recorder> childRecorder = bChild->GetComponent<Recorder>();
    env.Frame();
    Take();
    ra->onUpdate = [b](Recorder*) {
        engine::Object::Destroy(b);
        engine::Object::Destroy(b);  // idempotent
        EXPECT_TRUE(b->IsAlive());   // alive until the end of the frame
    };
    env.Frame();
    // b and its child were due after a in this pass but get no Update, although they are still
    // alive. At the end of the frame the whole subtree is disabled first and then destroyed,
    // parent before child, once each despite the second Destroy.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "b.OnDisable", "c.OnDisable", "b.OnDestroy",
                                                "c.OnDestroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(env.world().ObjectCount(), 1u);
    // The hook holds a raw pointer to b, which is now dead, so it has to go before another frame
    // runs.
    ra->onUpdate = nullptr;
    env.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, ObjectsMadeAndDestroyedWithinOneUpdateLeaveNoTrace) {
    GameObject* g = GameObject::Create("g");
    Recorder* r = AddRecorder(g, "maker");
    // temp is destroyed before its Start could be due, while late survives. The pair shows that a
    // waiting Start is dropped with its object and otherwise kept for the next frame.
    r->onUpdate = [](Recorder*) {
        GameObject* temp = GameObject::Create("temp");
        AddRecorder(temp, "temp");
        engine::Object::DestroyImmediate(temp);
        AddRecorder(GameObject::Create("late"), "late");  // starts next frame
    };
    env.Frame();
    // Stops the maker from adding another pair in the second frame, which should only start what
    // the first one left.
    r->onUpdate = nullptr;
    Take();
    env.Frame();
    auto j = Take();
    EXPECT_NE(std::find(j.begin(), j.end(), "late.Start"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "temp.Start"), j.end());
}

TEST_F(WorldTest, DestroyImmediateComponentAndDelayedDestroy) {
    GameObject* g = GameObject::Create("g");
    Recorder* r = AddRecorder(g, "r1");
    env.Frame();
    Take();
    // Acts before the call returns, so both callbacks are in the journal without a frame being
    // run. r must not be used after this.
    engine::Object::DestroyImmediate(r);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r1.OnDisable", "r1.OnDestroy"}));
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    engine::Object::DestroyImmediate(g->transform());  // refused
    EXPECT_TRUE(env.log().Contains("transform cannot be destroyed"));

    AddRecorder(g, "r2");
    engine::Object::Destroy(g, 0.5f);
    // 20 frames of 0.02 s reach 0.4 s, short of the 0.5 s delay. The six frames below bring it to
    // 0.52 s, past it.
    env.Frames(20, 0.02);  // 0.4 s of game time
    EXPECT_TRUE(g->IsAlive());
    env.Frames(6, 0.02);
    // Checked through the count because g points to a destroyed object by now.
    EXPECT_EQ(env.world().ObjectCount(), 0u);
}

TEST_F(WorldTest, FocusPauseAndQuitReachEnabledActiveBehaviours) {
    AddRecorder(GameObject::Create("on"), "on");
    GameObject* off = GameObject::Create("off");
    AddRecorder(off, "off");
    off->SetActive(false);
    GameObject* disabledObj = GameObject::Create("disabled");
    AddRecorder(disabledObj, "dis")->set_enabled(false);
    Take();
    auto& w = env.world();
    w.SetFocus(false);
    w.SetFocus(false);  // no change, no call
    w.SetPause(true);
    w.SetFocus(true);
    // Only "on" hears of the changes; the inactive object and the disabled behaviour get nothing.
    // Focus and pause are separate states, so focus can return while the world is paused.
    EXPECT_EQ(Take(), (std::vector<std::string>{"on.Focus(false)", "on.Pause(true)", "on.Focus(true)"}));
    // The request is followed by a frame, and the quit callback is that frame's last entry, after
    // its ordinary callbacks.
    engine::Application::Quit();
    env.Frame();
    auto after = Take();
    EXPECT_EQ(after.back(), "on.Quit");
    EXPECT_TRUE(w.isQuitting());
    w.Quit();  // once only
    EXPECT_TRUE(Take().empty());
}

TEST_F(WorldTest, ExceptionInCallbackIsLoggedAndTheFrameGoesOn) {
    GameObject* g = GameObject::Create("g");
    // a comes before b in the pass, so b.Update in the journal shows that the exception ended only
    // a's callback and not the pass.
    AddRecorder(g, "a")->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
    AddRecorder(g, "b");
    env.Frame();
    EXPECT_TRUE(env.log().Contains("boom"));
    auto j = Take();
    EXPECT_NE(std::find(j.begin(), j.end(), "b.Update"), j.end());
}

TEST_F(WorldTest, TimeScaleAndPhysicsSteps) {
    struct Counter : Behaviour {
        int fixed = 0;
        void FixedUpdate() override {
            ++fixed;
            // During a fixed step deltaTime reads as the fixed step, so code shared between Update
            // and FixedUpdate can use the one value.
            EXPECT_TRUE(engine::Time::inFixedTimeStep());
            EXPECT_FLOAT_EQ(engine::Time::deltaTime(), engine::Time::fixedDeltaTime());
        }
    };
    auto* c = GameObject::Create("g")->AddComponent<Counter>();
    // A frame of zero length gets Start out of the way without adding any time, so the first case
    // begins with no part of a step already gathered.
    env.Frame(0.0);  // Start
    struct Case {
        float timeScale;
        double dt;
        int frames;
        int expectedSteps;
        double expectedGameTime;
    };
    // At scale 0.5, ten frames of 0.02 s give 0.1 s of game time, which is five steps of 0.02 s.
    // In the last row 1 s is cut to 1/3 s, room for 16 steps, of which 8 run; game time still
    // advances by the full 1/3 s.
    const Case cases[] = {
        {1.0f, 0.02, 10, 10, 0.2},
        {0.5f, 0.02, 10, 5, 0.1},
        {0.0f, 0.02, 10, 0, 0.0},
        {1.0f, 1.0, 1, 8, 1.0 / 3.0},  // delta capped at maximumDeltaTime, steps capped at 8
    };
    for (const auto& k : cases) {
        engine::Time::set_timeScale(k.timeScale);
        engine::Time::set_fixedDeltaTime(0.02f);
        double t0 = engine::Time::timeAsDouble();
        c->fixed = 0;
        env.Frames(k.frames, k.dt);
        EXPECT_EQ(c->fixed, k.expectedSteps) << "scale " << k.timeScale << " dt " << k.dt;
        EXPECT_NEAR(engine::Time::timeAsDouble() - t0, k.expectedGameTime, 1e-6);
        // The unscaled delta is the frame's real length: neither the time scale nor the cap
        // touches it, so the last row reads 1.0.
        EXPECT_NEAR(engine::Time::unscaledDeltaTime(), k.dt, 1e-9);
    }
    // Shortening the step keeps at most one new step of backlog.
    engine::Time::set_timeScale(1);
    // Gathers nearly a whole 0.02 s step. Counted in the new steps of 1e-6 s, these 0.019 s alone
    // would be 19000 steps.
    env.Frame(0.019);
    engine::Time::set_fixedDeltaTime(1e-6f);
    c->fixed = 0;
    // The frame adds no time of its own, so the single step counted must come from the time kept
    // over.
    env.Frame(0.0);
    EXPECT_EQ(c->fixed, 1);
    EXPECT_NEAR(engine::Time::fixedUnscaledDeltaTime(), 1e-6, 1e-9);
}

TEST_F(WorldTest, FindAndComponentLookups) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    auto* ra = a->AddComponent<Recorder>();
    auto* rb = b->AddComponent<Ordered<3>>();
    b->SetActive(false);
    auto& w = env.world();
    // b is inactive, so the plain searches skip it; passing true includes it, and it then counts
    // as a Recorder through its base class.
    EXPECT_EQ(w.FindObjectOfType<Recorder>(), ra);
    EXPECT_EQ(w.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(w.FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Ordered<3>>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Ordered<3>>(true), rb);
    // The search upwards begins with the object itself, so it gives a's own transform and not
    // root's.
    EXPECT_EQ(ra->GetComponentInParent<engine::Transform>(), a->transform());
    // Looking up a child through its parent finds it even when inactive, unlike GameObject::Find
    // below.
    EXPECT_EQ(root->transform()->Find("b"), b->transform());
    EXPECT_EQ(GameObject::Find("a"), a);
    EXPECT_EQ(GameObject::Find("b"), nullptr);  // inactive
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
}

TEST_F(WorldTest, TransformWorldValues) {
    GameObject* p = GameObject::Create("p");
    p->transform()->set_position({10, 0, 0});
    p->transform()->set_eulerAngles({0, 90, 0});
    p->transform()->set_localScale({2, 2, 2});
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->set_localPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0) and
    // moved by 10, which gives x = 12 and z = 0.
    Vector3 pos = c->transform()->position();
    EXPECT_NEAR(pos.x, 12, 1e-4);
    EXPECT_NEAR(pos.z, 0, 1e-4);
    c->transform()->set_position({10, 5, 0});
    // The offset from the parent is (0, 5, 0). A turn about y leaves it as it is, and the scale of
    // 2 halves it to 2.5.
    EXPECT_NEAR(c->transform()->localPosition().y, 2.5f, 1e-4);
    // Re-parenting keeps the world position by default.
    c->transform()->SetParent(nullptr);
    EXPECT_NEAR(c->transform()->position().y, 5, 1e-4);
    // To keep its place and size as a root, the child takes over the scale of 2 that came from its
    // parent.
    EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-4);

    struct EulerCase {
        Vector3 in, out;
    };
    // Angles come back within one positive turn: -10 reads as 350, and 450 as 90.
    const EulerCase cases[] = {{{0, 0, 0}, {0, 0, 0}},       {{30, 45, 60}, {30, 45, 60}},
                               {{-10, -20, -30}, {350, 340, 330}}, {{0, 450, 0}, {0, 90, 0}}};
    for (const auto& k : cases) {
        Vector3 e = engine::Quaternion::Euler(k.in).eulerAngles();
        EXPECT_NEAR(e.x, k.out.x, 1e-3);
        EXPECT_NEAR(e.y, k.out.y, 1e-3);
        EXPECT_NEAR(e.z, k.out.z, 1e-3);
    }
    Vector3 f = engine::Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
}

// Transforms keep their world matrices; a change anywhere above must reach the next read, which
// must equal the product made afresh.
Matrix4x4 FreshMatrix(const Transform* t) {
    Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // Walks up to the root and multiplies parent by local on the way back, using local values
    // only, so it never depends on a kept world matrix.
    return t->parent() ? FreshMatrix(t->parent()) * local : local;
}

TEST_F(WorldTest, KeptWorldMatricesFollowChangesAbove) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", b->transform());
    GameObject* other = GameObject::Create("other");
    other->transform()->set_position({0, 7, 0});
    c->transform()->set_localPosition({1, 2, 3});
    // The changes build on one another and must stay in this order: "b's parent moved", for
    // example, needs the step before it to have put b under other.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a moved", [&] { a->transform()->set_position({5, 0, 0}); }},
        {"a turned", [&] { a->transform()->set_localEulerAngles({0, 30, 0}); }},
        {"a scaled", [&] { a->transform()->set_localScale({2, 1, -1}); }},
        {"b moved in world space", [&] { b->transform()->set_position({0, 0, 4}); }},
        {"b turned in world space", [&] { b->transform()->set_rotation(Quaternion::Euler(10, 0, 0)); }},
        {"b under another parent", [&] { b->transform()->SetParent(other->transform(), false); }},
        {"b's parent moved", [&] { other->transform()->set_localPosition({1, 1, 1}); }},
        {"b made a root, keeping its place", [&] { b->transform()->SetParent(nullptr, true); }},
        {"b back under a", [&] { b->transform()->SetParent(a->transform(), true); }},
        {"b's transform replaced by a rectangle, then moved",
         [&] {
             // Adding the rectangle replaces b's transform, so the steps ask b for its transform
             // each time; a pointer saved earlier would be stale.
             b->AddComponent<RectTransform>();
             b->transform()->set_localPosition({0, 3, 0});
         }},
        {"b's rectangle laid out", [&] { static_cast<RectTransform*>(b->transform())->set_anchoredPosition({3, 4}); }},
        {"a moved again", [&] { a->transform()->set_localPosition({-2, 0, 1}); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        (void)c->transform()->position();  // keeps the matrices
        (void)c->transform()->InverseTransformPoint({});
        // Both kept matrices, the world one and its inverse, were read just before this, so a
        // change that fails to mark them as outdated shows up as an old value below.
        k.change();
        const Vector3 expected = FreshMatrix(c->transform()->parent()).MultiplyPoint3x4(c->transform()->localPosition());
        EXPECT_EQ(c->transform()->position(), expected);
        EXPECT_EQ(c->transform()->localToWorldMatrix().MultiplyPoint3x4({}), FreshMatrix(c->transform()).MultiplyPoint3x4({}));
        const Vector3 back = c->transform()->InverseTransformPoint(expected);
        EXPECT_EQ(back, FreshMatrix(c->transform()).inverse().MultiplyPoint3x4(expected));
    }
    // A copy starts from its own values.
    GameObject* copy = env.world().Instantiate(*a);
    // The steps end with b under a and c under b, so the first child of the copy's first child is
    // the copy of c.
    Transform* copied = copy->transform()->GetChild(0)->GetChild(0);
    EXPECT_EQ(copied->position(), FreshMatrix(copied->parent()).MultiplyPoint3x4(copied->localPosition()));
}

TEST_F(WorldTest, RectTransformLayoutAndCorners) {
    GameObject* canvas = GameObject::Create("canvas");
    auto* root = canvas->AddComponent<engine::RectTransform>();
    // Adding the component replaces the plain transform. The rest of the test lays out through
    // root, so it stops here if that did not happen.
    ASSERT_EQ(canvas->transform(), root);
    root->set_sizeDelta({200, 100});
    GameObject* child = GameObject::Create("child", root);
    auto* rt = child->AddComponent<engine::RectTransform>();
    EXPECT_EQ(rt->parent(), root);
    // Stretched over the parent with 10 px insets.
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    rt->set_offsetMin({10, 10});
    rt->set_offsetMax({-10, -10});
    // The anchors span the whole parent, so the size is the parent's less the insets: 200 - 10 -
    // 10 = 180 and 100 - 10 - 10 = 80.
    EXPECT_FLOAT_EQ(rt->rect().width, 180);
    EXPECT_FLOAT_EQ(rt->rect().height, 80);
    // The corners run from bottom left to top left, top right and bottom right. Equal insets keep
    // the rectangle centred on the origin, so they lie at plus or minus 90 and 40.
    auto corners = rt->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, -90);
    EXPECT_FLOAT_EQ(corners[0].y, -40);
    EXPECT_FLOAT_EQ(corners[1].y, 40);
    EXPECT_FLOAT_EQ(corners[2].x, 90);
    EXPECT_FLOAT_EQ(corners[3].y, -40);
    // Sets the width itself even though the anchors stretch with the parent, and leaves the
    // vertical offsets as they were.
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(rt->rect().width, 50);
    EXPECT_EQ(rt->offsetMax().y, -10);
}

}  // namespace
