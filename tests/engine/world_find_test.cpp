// Searches of the world by type: the kept per-type lists answer as a scan of every object (in
// creation order, then component order) would, through adds, enables, activation, re-parenting,
// transforms replaced and destroys.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/rect_transform.h"
#include "platform/runtime/type_registry.h"
#include "engine_test_types.h"
#include "support/engine_world.h"

namespace {

using engine::Behaviour;
using engine::Component;
using engine::GameObject;
using engine::Transform;

class Base : public Behaviour {};
class Derived : public Base {};
class Other : public Behaviour {};
// Not a component: found through a cross-cast.
class Marker {
public:
    virtual ~Marker() = default;
};
// Reached by two unrelated routes: as an Other through its component base, and as a Marker, which
// has no tie to Component.
class Marked : public Other, public Marker {};

// Every alive object of the world in creation order.
std::vector<GameObject*> AllObjects(engine::World& w) {
    std::vector<GameObject*> out;
    // A std::function, because the lambda has to call itself by name for each child.
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        out.push_back(g);
        for (int i = 0; i < g->transform()->childCount(); ++i) walk(g->transform()->GetChild(i)->gameObject());
    };
    for (GameObject* root : w.RootObjects(INT_MIN)) walk(root);
    // The walk yields hierarchy order, which changes when objects are re-parented or siblings
    // move. Sorting by instance ID, which this check takes to rise with creation, gives an order
    // that such changes leave alone.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

// The plain scan the kept lists must agree with.
template <class T> std::vector<T*> Scan(engine::World& w, bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* g : AllObjects(w)) {
        // Only the object's activity filters the result. Whether a behaviour is enabled is not
        // looked at, so the cases that disable components expect the same lists as before.
        if (!g->IsAlive() || (!includeInactive && !g->activeInHierarchy())) continue;
        for (auto& c : g->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    }
    return out;
}

// Compares whole vectors, so a right set in the wrong order fails too. The single search must
// return the first entry of that same list, or null when it is empty.
template <class T> void ExpectSameAsScan(engine::World& w, const std::string& step) {
    for (bool inactive : {false, true}) {
        const auto scan = Scan<T>(w, inactive);
        EXPECT_EQ(w.FindObjectsOfType<T>(inactive), scan) << step << (inactive ? " (inactive too)" : "");
        EXPECT_EQ(w.FindObjectOfType<T>(inactive), scan.empty() ? nullptr : scan.front()) << step;
    }
}

// The types overlap on purpose: a Derived belongs in the lists for Base, Behaviour and Component
// as well, so one change has to reach several lists. Marker and RectTransform match nothing in the
// starting scene, which covers lists that begin empty.
void ExpectAllSameAsScan(engine::World& w, const std::string& step) {
    ExpectSameAsScan<Base>(w, step);
    ExpectSameAsScan<Derived>(w, step);
    ExpectSameAsScan<Other>(w, step);
    ExpectSameAsScan<Marker>(w, step);
    ExpectSameAsScan<Behaviour>(w, step);
    ExpectSameAsScan<Transform>(w, step);
    ExpectSameAsScan<engine::RectTransform>(w, step);
    ExpectSameAsScan<Component>(w, step);
}

// A small hierarchy: root { a { a1 }, b }, c; each with a behaviour or two.
struct Scene {
    GameObject *root, *a, *a1, *b, *c;
    Derived* onA;
    Base* onB;
    Other* onC;
    Base* onA1;
};

// Components are added in a different order from their objects. For Base the additions run onA,
// onB, onA1, but a1 was created before b, so the right answer is onA, onA1, onB; a list that
// merely appended would be wrong.
Scene Build() {
    Scene s{};
    s.root = GameObject::Create("root");
    s.a = GameObject::Create("a", s.root->transform());
    s.a1 = GameObject::Create("a1", s.a->transform());
    s.b = GameObject::Create("b", s.root->transform());
    s.c = GameObject::Create("c");
    s.onA = s.a->AddComponent<Derived>();
    s.onB = s.b->AddComponent<Base>();
    s.onC = s.c->AddComponent<Other>();
    s.onA1 = s.a1->AddComponent<Base>();
    return s;
}

struct Case {
    const char* name;
    std::function<void(Scene&, testsupport::EngineWorld&)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in messages instead
// of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WorldFindTest : public ::testing::TestWithParam<Case> {
protected:
    // Runs before the fixture's members are destroyed, so the world still exists during the reset.
    void TearDown() override { engine::Application::ResetForTests(); }
    testsupport::EngineWorld env;
};

TEST_P(WorldFindTest, KeptListsAnswerAsAScan) {
    Scene s = Build();
    ExpectAllSameAsScan(env.world(), "before");  // the lists are kept from here on
    GetParam().change(s, env);
    // Checked both before and after a frame, so a change whose effect waits for the frame, as a
    // destroy may, has to agree with the scan at each point.
    ExpectAllSameAsScan(env.world(), "after the change");
    env.Frame();
    ExpectAllSameAsScan(env.world(), "a frame later");
    // Later additions still land in scan order, on an object made before the lists (no change
    // destroys `c`) and on a new one.
    s.c->AddComponent<Derived>();
    GameObject::Create("late")->AddComponent<Marked>();
    ExpectAllSameAsScan(env.world(), "after later additions");
}

// Each change starts from a fresh scene whose lists have already been built by the first
// comparison, so it tests how those lists are updated and not how they are first filled.
const Case kCases[] = {
    {"nothing", [](Scene&, auto&) {}},
    {"add to an older object", [](Scene& s, auto&) { s.a->AddComponent<Base>(); s.root->AddComponent<Other>(); }},
    {"add one made before", [](Scene& s, auto&) {
         // The component exists before it belongs to any object and is attached to b later. Its
         // place must follow from b, not from the moment it was made.
         auto made = std::make_shared<Derived>();
         GameObject* g = GameObject::Create("made");
         s.b->AddComponent(std::static_pointer_cast<Component>(made));
         g->AddComponent<Marked>();
     }},
    {"disable", [](Scene& s, auto&) { s.onA->set_enabled(false); s.onC->set_enabled(false); }},
    {"disable then enable", [](Scene& s, auto&) { s.onB->set_enabled(false); s.onB->set_enabled(true); }},
    {"deactivate the parent", [](Scene& s, auto&) { s.root->SetActive(false); }},
    {"deactivate then activate", [](Scene& s, auto&) { s.a->SetActive(false); s.a->SetActive(true); }},
    {"deactivate a child", [](Scene& s, auto&) { s.a1->SetActive(false); }},
    {"re-parent under an inactive object", [](Scene& s, auto&) {
         // Moving a under the inactive c also takes a1 along, so onA and onA1 must leave the
         // active-only answers although neither object was itself deactivated.
         s.c->SetActive(false);
         s.a->transform()->SetParent(s.c->transform(), false);
     }},
    {"re-parent to the root", [](Scene& s, auto&) {
         // The reverse: a1 is inactive through root and becomes active again merely by leaving it,
         // so onA1 must return to the active-only answers.
         s.root->SetActive(false);
         s.a1->transform()->SetParent(nullptr, false);
     }},
    {"move a sibling first", [](Scene& s, auto&) { s.b->transform()->SetAsFirstSibling(); }},
    {"destroy a component", [](Scene& s, auto&) { engine::Object::Destroy(s.onB); }},
    {"destroy a component at once", [](Scene& s, auto&) { engine::Object::DestroyImmediate(s.onA); }},
    {"destroy an object with children", [](Scene& s, auto&) { engine::Object::Destroy(s.a); }},
    {"destroy an object at once", [](Scene& s, auto&) { engine::Object::DestroyImmediate(s.root); }},
    {"destroy then add", [](Scene& s, auto&) {
         // The replacement is the newest component but must take the old one's place: for Base the
         // order is onA, the new one, onB.
         engine::Object::DestroyImmediate(s.onA1);
         s.a1->AddComponent<Derived>();
     }},
    {"a rect transform replaces a transform", [](Scene& s, auto&) { s.a->AddComponent<engine::RectTransform>(); }},
    {"copy an object", [](Scene& s, auto& env) { env.world().Instantiate(*s.root, s.c->transform()); }},
};

// GoogleTest accepts only letters, digits and underscores in these names, so "re-parent to the
// root" becomes "re_parent_to_the_root".
INSTANTIATE_TEST_SUITE_P(Changes, WorldFindTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// By registered type too: a search through the type registry keeps its own list, derived types
// included.
TEST(WorldFindByTypeInfo, KeptListFollowsAddsAndDestroys) {
    enginetest::RegisterTestTypes();
    testsupport::EngineWorld env;
    const rt::TypeInfo& spinner = rt::TypeOf<enginetest::Spinner>();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // This search, made while nothing matches, comes before the additions, so both components must
    // enter a list that has already been asked for.
    EXPECT_EQ(env.world().FindObjectOfType(spinner), nullptr);
    // b gets its component first although a is the older object, so onA must still be the first
    // answer.
    auto* onB = b->AddComponent<enginetest::EarlySpinner>();
    auto* onA = a->AddComponent<enginetest::Spinner>();
    EXPECT_EQ(env.world().FindObjectOfType(spinner), onA);
    b->SetActive(false);
    EXPECT_EQ(env.world().FindObjectsOfType(spinner), (std::vector<Component*>{onA}));
    EXPECT_EQ(env.world().FindObjectsOfType(spinner, true), (std::vector<Component*>{onA, onB}));
    engine::Object::DestroyImmediate(a);
    // The remaining match sits on the inactive b, so the plain search finds nothing and the one
    // that includes inactive objects finds onB.
    EXPECT_EQ(env.world().FindObjectOfType(spinner), nullptr);
    EXPECT_EQ(env.world().FindObjectOfType(spinner, true), onB);
    // This test has no fixture to do the reset, so it is done here while env is still alive.
    engine::Application::ResetForTests();
}

}  // namespace
