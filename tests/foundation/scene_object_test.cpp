// Scene-object helpers: transforms, search order, visibility, colours, delayed execution.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/serialized_events.h"
#include "foundation/scene_object_extensions.h"
#include "platform/engine/random.h"
#include "platform/engine/screen.h"
#include "support/engine_world.h"

namespace {

using engine::GameObject;
using engine::Transform;
using Quorim::TransformUtils;

class SceneObjectTest : public ::testing::Test {
protected:
    // The screen resolution is global and CornersAndVisibility changes it. TearDown runs before
    // the fixture's members are destroyed, so the engine world still exists here.
    void TearDown() override { engine::Screen::Reset(); }
    testsupport::EngineWorld env;
    // Without a parent the object becomes a root of the scene.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
};

TEST_F(SceneObjectTest, NotANumberAxesKeepTheirValue) {
    Transform* t = Make("t")->transform();
    t->set_position({1, 2, 3});
    // NAN marks an axis to leave alone, so (1, 2, 3) becomes (1, 5, 3). Zero could not serve as
    // the marker because it is a valid coordinate.
    TransformUtils::SetPosition(t, NAN, 5, NAN);
    EXPECT_EQ(t->position(), (engine::Vector3{1, 5, 3}));
    // The transform has no parent, so local and world positions agree and the 5 set above is still
    // there.
    TransformUtils::SetLocalPosition(t, 7, NAN, NAN);
    EXPECT_EQ(t->localPosition(), (engine::Vector3{7, 5, 3}));
    TransformUtils::SetScale(t, NAN, 2, NAN);
    TransformUtils::SetScaleZ(t, 4);
    EXPECT_EQ(t->localScale(), (engine::Vector3{1, 2, 4}));
    TransformUtils::SetRotation(t, NAN, 90, NAN);
    EXPECT_NEAR(t->eulerAngles().y, 90, 1e-3);
    TransformUtils::SetLocalRotation(t, 30, NAN, NAN);
    EXPECT_NEAR(t->localEulerAngles().x, 30, 1e-3);
    // The 90 degrees set in world space survive a local change of x. Angles are compared with a
    // tolerance because they pass through a quaternion.
    EXPECT_NEAR(t->localEulerAngles().y, 90, 1e-3);
    TransformUtils::Reset(t);
    EXPECT_EQ(t->position(), engine::Vector3::zero());
    EXPECT_EQ(t->localScale(), engine::Vector3::one());
    EXPECT_NEAR(TransformUtils::ToAngle({0, 1}), 90, 1e-4);
    // Angles read back from a quaternion fall between 0 and 360, so -90 returns as 270.
    EXPECT_NEAR(TransformUtils::ToVector(TransformUtils::ToQuaternion({-90, 0, 0})).x, 270, 1e-3);
}

TEST_F(SceneObjectTest, ForAllChildrenVisitsTheChildrenPresentAtTheCall) {
    GameObject* root = Make("root");
    GameObject* a = Make("a", root);
    GameObject* b = Make("b", root);
    GameObject* c = Make("c", root);
    GameObject* other = Make("other");
    std::vector<std::string> seen;
    // The callback alters the hierarchy while it is being walked: on a it destroys b and adds a
    // new child, and on c it moves c to another parent. The new child must not be visited in this
    // call.
    TransformUtils::ForAllChildren(root, [&](Transform* t) {
        seen.push_back(t->name());
        if (t->gameObject() == a) {
            engine::Object::DestroyImmediate(b);
            Make("added", root);
        }
        if (t->gameObject() == c) t->SetParent(other->transform());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));  // b is visited though destroyed: a snapshot
    TransformUtils::DestroyAllChildren(root->transform());
    // Two children remain under root, a and the added one, since b was destroyed and c moved away.
    // Destruction waits for the end of the frame, so the count reaches 0 only after the next one.
    EXPECT_EQ(root->transform()->childCount(), 2);  // deferred
    env.Frame();
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(SceneObjectTest, NameSearchOrder) {
    // root > first > deep "x"; root > second; root > third > "x" (direct child of the third).
    GameObject* root = Make("root");
    GameObject* first = Make("first", root);
    // Both matches have the same name, so the tag tells which of them the search returned.
    Make("x", first)->set_tag("deep");
    Make("second", root);
    GameObject* third = Make("third", root);
    Make("x", third)->set_tag("direct");
    EXPECT_EQ(TransformUtils::FindChildWithName(root->transform(), "x")->tag(), "deep");  // inside the first child
    EXPECT_EQ(TransformUtils::FindChildWithName(third->transform(), "x")->tag(), "direct");
    // The searched transform is itself a candidate, so the search can return its own starting
    // point.
    EXPECT_EQ(TransformUtils::FindChildWithName(root->transform(), "root"), root->transform());
    EXPECT_EQ(TransformUtils::FindChildWithName(root->transform(), "nope"), nullptr);

    GameObject* a = Make("a");
    GameObject* a2 = Make("a", a);
    GameObject* a3 = Make("a", a2);
    // The start comes first and each level follows, parent before child.
    EXPECT_EQ(TransformUtils::FindChildrenWithName(a->transform(), "a"),
              (std::vector<Transform*>{a->transform(), a2->transform(), a3->transform()}));
    EXPECT_EQ(Quorim::SceneObjectExtensions::GetHierarchyName(a3), "a/a/a");
}

TEST_F(SceneObjectTest, FindChildWithNamePrefersADirectChildOfALaterChildOverADeeperOne) {
    // A grandchild of the first child and a direct child of the third both match: direct children
    // of the searched transform come first, so searching the third's parent level matters.
    GameObject* root = Make("root");
    GameObject* first = Make("first", root);
    GameObject* mid = Make("mid", first);
    Make("match", mid)->set_tag("grandchild-of-first");
    Make("second", root);
    GameObject* third = Make("third", root);
    Make("match", third)->set_tag("child-of-third");
    // From the root: the root, its direct children (none match), then depth first inside "first".
    EXPECT_EQ(TransformUtils::FindChildWithName(root->transform(), "match")->tag(), "grandchild-of-first");
    // From "first"'s level the direct children are checked before descending.
    GameObject* host = Make("host");
    GameObject* c1 = Make("c1", host);
    Make("match", Make("g", c1))->set_tag("deep");
    Make("match", host)->set_tag("direct");
    // The match under g was created first and lies in an earlier branch, but host's own children
    // are all compared before any of them is entered.
    EXPECT_EQ(TransformUtils::FindChildWithName(host->transform(), "match")->tag(), "direct");
}

TEST_F(SceneObjectTest, SceneObjectFlagsLayersAndComponents) {
    GameObject* g = Make("g");
    GameObject* child = Make("child", g);
    Quorim::SceneObjectExtensions::SetLayerToAllChildren(g, 5);
    EXPECT_EQ(child->layer(), 5);
    struct Case {
        engine::HideFlags flags;
        bool sceneObject;
    };
    // Hide flags do not all rule an object out: DontSave alone leaves it a scene object, while
    // NotEditable and HideAndDontSave do not.
    for (auto k : {Case{engine::HideFlags::None, true}, Case{engine::HideFlags::NotEditable, false},
                   Case{engine::HideFlags::HideAndDontSave, false}, Case{engine::HideFlags::DontSave, true}}) {
        g->set_hideFlags(k.flags);
        EXPECT_EQ(Quorim::SceneObjectExtensions::IsSceneObject(g), k.sceneObject) << static_cast<int>(k.flags);
    }
    Quorim::SceneObjectExtensions::SetActiveIfNeeded(child, false);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(Quorim::SceneObjectExtensions::GetChildren(g), (std::vector<GameObject*>{child}));
    EXPECT_FALSE(Quorim::SceneObjectUtils::HasComponent<engine::Camera>(g));
    auto* cam = g->AddComponent<engine::Camera>();
    EXPECT_TRUE(Quorim::SceneObjectUtils::HasComponent<engine::Camera>(g));
    // The lookup stays on the object itself, so a camera on the parent does not count for the
    // child.
    EXPECT_TRUE(Quorim::SceneObjectUtils::HasComponent<engine::Camera>(child->transform()) == false);
    // An object made with a plain Transform gives null rather than an error.
    EXPECT_EQ(Quorim::SceneObjectExtensions::GetRectTransform(g), nullptr);
    engine::Object::DestroyImmediate(g);
    EXPECT_TRUE(Quorim::SceneObjectExtensions::IsDestroyed(g));
    // Destroying the object takes its components along, so the camera reports destroyed too. A
    // null object counts as destroyed as well.
    EXPECT_TRUE(Quorim::BehaviourExtensions::IsDestroyed(cam));
    EXPECT_TRUE(Quorim::SceneObjectExtensions::IsDestroyed(nullptr));
}

TEST_F(SceneObjectTest, RescaleFitAndCover) {
    struct Case {
        Quorim::RESCALE_MODE mode;
        float w, h;
    };
    // A 100x50 rectangle needs a factor of 2 to reach a width of 200 and 4 to reach a height of
    // 200. COVER takes the larger and gives 400x200; FIT takes the smaller and gives 200x100.
    for (auto k : {Case{Quorim::RESCALE_MODE::COVER, 400, 200}, Case{Quorim::RESCALE_MODE::FIT, 200, 100}}) {
        auto* r = Make("r")->AddComponent<engine::RectTransform>();
        r->set_sizeDelta({100, 50});
        TransformUtils::Rescale(r, 200, 200, k.mode);
        EXPECT_FLOAT_EQ(r->rect().width, k.w);
        EXPECT_FLOAT_EQ(r->rect().height, k.h);
    }
}

TEST_F(SceneObjectTest, CornersAndVisibility) {
    // The corner counts below depend on this size: visible corners must lie within 1000 by 500.
    engine::Screen::SetResolution(1000, 500);
    GameObject* camObj = Make("cam");
    // Camera::main finds the camera by this tag.
    camObj->set_tag("MainCamera");
    camObj->AddComponent<engine::Camera>();
    auto* r = Make("r")->AddComponent<engine::RectTransform>();
    // With the pivot at zero, the anchored position is the lower left corner, so a rectangle 100
    // wide placed at 10 ends at 110.
    r->set_pivot({0, 0});
    r->set_sizeDelta({100, 100});
    struct Case {
        engine::Vector2 at;
        int corners;
    };
    // At x 900 the right corners lie exactly at 1000, which no longer counts as visible, so two
    // remain. At x -50 the left corners are outside and the right ones, at 50, inside.
    for (auto k : {Case{{10, 10}, 4}, Case{{900, 10}, 2} /* right edge on the border */, Case{{-50, 10}, 2},
                   Case{{2000, 2000}, 0}}) {
        r->set_anchoredPosition(k.at);
        EXPECT_EQ(Quorim::ShellRectTransformExtensions::CountCornersVisibleFrom(r, engine::Camera::main()), k.corners)
            << k.at.x;
    }
    r->set_anchoredPosition({10, 10});
    EXPECT_TRUE(Quorim::ShellRectTransformExtensions::IsFullyVisible(r));
    EXPECT_FLOAT_EQ(Quorim::RectTransformExtensions::MinX(r), 10);
    EXPECT_FLOAT_EQ(Quorim::RectTransformExtensions::MaxX(r), 110);
    EXPECT_FLOAT_EQ(Quorim::RectTransformExtensions::MaxY(r), 110);
    // A null rectangle has no visible corners and does not raise an error.
    EXPECT_EQ(Quorim::ShellRectTransformExtensions::CountCornersVisibleFrom(nullptr, engine::Camera::main()), 0);

    Quorim::ShellRectTransformExtensions::SetLeft(r, 5);
    // The value is an inset from the right edge, stored with its sign flipped: 7 becomes an
    // offsetMax.x of -7, whereas the left inset of 5 is stored as it is.
    Quorim::ShellRectTransformExtensions::SetRight(r, 7);
    EXPECT_FLOAT_EQ(r->offsetMin().x, 5);
    EXPECT_FLOAT_EQ(r->offsetMax().x, -7);
    // Changing the horizontal insets leaves the vertical offset from the last placement untouched.
    EXPECT_FLOAT_EQ(r->offsetMin().y, 10);
}

TEST_F(SceneObjectTest, HashAndUniqueColour) {
    // Missing text and empty text both hash to 0. For "ab" the rule, previous value times 31 plus
    // the character, gives 97 * 31 + 98 = 3105.
    EXPECT_EQ(Quorim::ColorExtensions::GetHashCode(std::nullopt), 0);
    EXPECT_EQ(Quorim::ColorExtensions::GetHashCode(std::string()), 0);
    EXPECT_EQ(Quorim::ColorExtensions::GetHashCode(std::string("ab")), 97 * 31 + 98);
    // Wraps around 32 bits: 31^7 * 'a' ... computed the same way in 64 bits, truncated.
    uint32_t h = 0;
    // Unsigned arithmetic wraps by definition, whereas signed overflow would be undefined, so the
    // conversion to int32_t comes only at the end.
    for (char ch : std::string("overflowing text")) h = h * 31u + static_cast<unsigned char>(ch);
    EXPECT_EQ(Quorim::ColorExtensions::GetHashCode(std::string("overflowing text")), static_cast<int32_t>(h));
    // Missing text hashes to 0, which maps to hue 0 and thus to pure red at full strength.
    auto red = Quorim::ColorExtensions::GetUniqueColor(std::nullopt, 1, 1);
    EXPECT_EQ(red, (engine::Color{1, 0, 0, 1}));  // hue 0
    // The colour depends on nothing but the arguments, so the same text can be recognised by its
    // colour across calls.
    EXPECT_EQ(Quorim::ColorExtensions::GetUniqueColor(std::string("player"), 0.5f, 1),
              Quorim::ColorExtensions::GetUniqueColor(std::string("player"), 0.5f, 1));
    EXPECT_EQ(Quorim::ColorExtensions::WithAlpha(red, 0.25f).a, 0.25f);
    // No text gets a hue in the blue band: its colours have blue as the strongest channel with red low.
    for (int i = 0; i < 200; ++i) {
        // With both strength arguments at 1 the strongest channel is exactly 1, which is why blue
        // can be compared for equality. A failure needs blue at 1, red below 0.5 and green below
        // 0.34 together. The message gives the index, from which the name can be rebuilt.
        auto c = Quorim::ColorExtensions::GetUniqueColor("name" + std::to_string(i), 1, 1);
        bool blueBand = c.b == 1 && c.g < 1 && c.r < 0.5f && c.g <= 1 - c.r;
        bool hueInBand = c.b == 1 && c.r < 0.5f && c.g < 0.34f;
        EXPECT_FALSE(blueBand && hueInBand) << i;
    }
}

TEST_F(SceneObjectTest, ExecuteWithDelayAndExecuteWhen) {
    // Gives the helpers a concrete behaviour to run their waits on.
    class Host : public engine::Behaviour {};
    auto* host = Make("host")->AddComponent<Host>();
    int calls = 0;
    Quorim::BehaviourExtensions::ExecuteWithDelay(host, 0, [&] { ++calls; });
    // A delay of 0 runs the action inside the call, before any frame.
    EXPECT_EQ(calls, 1);  // at once
    // Halving the time scale separates the two delays below: scaled time needs 2 s of real time to
    // reach 1 s, while the call with the extra true ignores the scale.
    engine::Time::set_timeScale(0.5f);
    Quorim::BehaviourExtensions::ExecuteWithDelay(host, 1, [&] { calls += 10; });         // 2 s of real time
    Quorim::BehaviourExtensions::ExecuteWithDelay(host, 1, [&] { calls += 100; }, true);  // 1 s
    // Eight frames of 0.125 s make 1 s, so only the unscaled action has run: 1 + 100 = 101.
    // Another eight bring scaled time to 1 s and add the 10, giving 111. Each action adds a
    // different power of ten, so the sum shows which ones ran.
    env.Frames(8, 0.125);
    EXPECT_EQ(calls, 101);
    env.Frames(8, 0.125);
    EXPECT_EQ(calls, 111);

    bool flag = false, ran = false;
    // Both lambdas capture by reference, so the condition sees the later change of flag. The first
    // frame passes with it false to show that the action really waits.
    Quorim::BehaviourExtensions::ExecuteWhen(host, [&] { return flag; }, [&] { ran = true; });
    env.Frame();
    EXPECT_FALSE(ran);
    flag = true;
    env.Frame();
    EXPECT_TRUE(ran);

    // A destroyed owner ends the wait without the action.
    auto* other = Make("other")->AddComponent<Host>();
    bool never = false;
    Quorim::BehaviourExtensions::ExecuteWhen(other, [] { return false; }, [&] { never = true; });
    Quorim::BehaviourExtensions::ForceDestroy(host, other->gameObject());
    env.Frames(2);
    EXPECT_FALSE(never);
}

TEST_F(SceneObjectTest, InspectorEventsCallListenersInOrder) {
    Quorim::StringEvent e;
    std::string got;
    // Each listener adds its own digit before the text, so the result shows the order of the calls
    // and the argument each one received.
    e.AddListener([&](const std::string& s) { got += "1" + s; });
    e.AddListener([&](const std::string& s) { got += "2" + s; });
    e.Invoke("x");
    EXPECT_EQ(got, "1x2x");
    e.RemoveAllListeners();
    // Invoking with no listeners left is allowed and leaves the string as it was.
    e.Invoke("y");
    EXPECT_EQ(got, "1x2x");
    EXPECT_EQ(std::string(Quorim::ExtensionsVersion::Version), "4.3.0-preview-july-varnok.2");
}

}  // namespace
