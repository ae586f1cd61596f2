// Rect transforms keep their rectangle and world corners between reads. After any change of a
// layout input, here or above, or of the hierarchy, what they answer must equal what a freshly
// built copy of the same tree answers.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "support/engine_world.h"

namespace {

using namespace engine;

// What a rect transform answers from its kept state, taken together so that a stale rectangle or a
// stale corner both count as a difference.
struct Layout {
    Rect rect;
    std::array<Vector3, 4> corners;
};

// Compares without a tolerance: the kept and the fresh rectangle are computed from the same
// inputs, so they must be equal.
bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
bool operator==(const Layout& a, const Layout& b) { return a.rect == b.rect && a.corners == b.corners; }

// std::to_string prints six decimals, so two layouts that differ by less can fail the comparison
// and still look the same in the message.
std::string Describe(const Layout& l) {
    std::string s = "rect " + std::to_string(l.rect.x) + "," + std::to_string(l.rect.y) + " " + std::to_string(l.rect.width) +
                    "x" + std::to_string(l.rect.height) + " corners";
    for (const Vector3& c : l.corners) s += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) + ")";
    return s;
}

// The pointer recognises the same transform before and after a change, even when reparenting gave
// it another path. Copies have other pointers and are matched by walk order and path.
struct Entry {
    const Transform* transform;
    std::string path;
    Layout layout;
};

// Every rect transform of the tree, by path, in a fixed walk order.
void Collect(const Transform* t, const std::string& path, std::vector<Entry>& out) {
    // Reading both values here is also what fills the kept state. Plain transforms add no entry,
    // but the walk goes on through them to the rect transforms below.
    if (auto* r = dynamic_cast<const RectTransform*>(t)) out.push_back({t, path, Layout{r->rect(), r->GetWorldCorners()}});
    for (int i = 0; i < t->childCount(); ++i) {
        const Transform* c = t->GetChild(i);
        Collect(c, path + "/" + c->name(), out);
    }
}

RectTransform* AddRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta,
                       Vector2 pivot = {0.5f, 0.5f}, Vector2 position = {}) {
    auto* r = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    r->set_anchorMin(anchorMin);
    r->set_anchorMax(anchorMax);
    r->set_pivot(pivot);
    r->set_sizeDelta(sizeDelta);
    r->set_anchoredPosition(position);
    return r;
}

struct Tree {
    RectTransform* canvas;
    RectTransform* panel;
    RectTransform* row;
    RectTransform* cell;
    Transform* holder;  // a plain transform between rect transforms
    RectTransform* badge;
    RectTransform* side;
};

// Canvas holds Panel and Side; Panel holds Row, with Cell below it, and the plain Holder, with
// Badge below it. The pointers do not own anything, so a world has to exist before the call and
// outlive the tree.
Tree Build() {
    Tree t{};
    t.canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    t.canvas->set_sizeDelta({1080, 1920});
    t.canvas->set_localPosition({540, 960, 0});
    t.panel = AddRect("Panel", t.canvas, {0, 0}, {1, 1}, {-40, -40});
    t.row = AddRect("Row", t.panel, {0, 0.5f}, {1, 0.5f}, {0, 200}, {0, 0.5f}, {10, 0});
    t.cell = AddRect("Cell", t.row, {0.25f, 0}, {0.75f, 1}, {10, -20}, {0.5f, 0.5f}, {5, 5});
    t.holder = GameObject::Create("Holder", t.panel)->transform();
    t.badge = AddRect("Badge", t.holder, {0, 0}, {1, 1}, {8, 8});
    t.side = AddRect("Side", t.canvas, {1, 0}, {1, 1}, {300, 0}, {1, 0.5f});
    return t;
}

TEST(RectLayoutTest, KeptRectanglesAndCornersFollowEveryChange) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
    };
    // The changes touch a transform itself, its parent, an ancestor further up, or the hierarchy.
    // Cell lies two levels below Panel, so a change there has to pass through Row to reach it.
    const std::vector<Case> cases = {
        {"canvas resized", [](Tree& t) { t.canvas->set_sizeDelta({720, 1280}); }},
        {"ancestor anchors", [](Tree& t) { t.panel->set_anchorMin({0.1f, 0.2f}); }},
        {"ancestor anchorMax", [](Tree& t) { t.panel->set_anchorMax({0.9f, 0.7f}); }},
        {"ancestor offsetMin", [](Tree& t) { t.panel->set_offsetMin({30, 50}); }},
        {"parent offsetMax", [](Tree& t) { t.row->set_offsetMax({-25, 140}); }},
        {"parent sized along an axis", [](Tree& t) { t.row->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 420); }},
        {"own size", [](Tree& t) { t.cell->set_sizeDelta({-30, 12}); }},
        {"parent pivot", [](Tree& t) { t.row->set_pivot({1, 0}); }},
        {"own pivot", [](Tree& t) { t.cell->set_pivot({0, 1}); }},
        {"moved by anchored position", [](Tree& t) { t.cell->set_anchoredPosition({-60, 33}); }},
        {"ancestor moved", [](Tree& t) { t.panel->set_localPosition({15, -25, 3}); }},
        {"canvas scaled", [](Tree& t) { t.canvas->set_localScale({0.5f, 0.75f, 1}); }},
        {"canvas rotated", [](Tree& t) { t.canvas->set_localEulerAngles({0, 0, 30}); }},
        {"reparented", [](Tree& t) { t.row->SetParent(t.side, false); }},
        {"reparented keeping its place", [](Tree& t) { t.row->SetParent(t.side, true); }},
        {"moved from under a plain transform", [](Tree& t) { t.badge->SetParent(t.row, false); }},
        {"made a root", [](Tree& t) { t.row->SetParent(nullptr, false); }},
        {"plain parent becomes a rect transform",
         [](Tree& t) { t.holder->gameObject()->AddComponent<RectTransform>()->set_anchoredPosition({7, 9}); }},
        {"resized then its child moved under it",
         [](Tree& t) {
             // Nothing reads Side between the two steps, so Badge must be laid out against its new
             // size and not against the rectangle kept from before.
             t.side->set_sizeDelta({500, -100});
             t.badge->SetParent(t.side, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that no change carries over to the next one.
        testsupport::EngineWorld env;
        Tree t = Build();
        std::vector<Entry> before, reread;
        // Without these reads nothing would be kept yet, and the comparison could not reveal a
        // stale value.
        Collect(t.canvas, "Canvas", before);  // fills what the transforms keep
        Collect(t.canvas, "Canvas", reread);  // and answers from it
        c.change(t);

        std::vector<Transform*> roots{t.canvas};
        // Once Row is a root of its own, the walk from Canvas no longer reaches it, so its tree is
        // collected separately. Under Side its root is still Canvas, and adding it again would
        // collect the tree twice.
        if (t.row->root() != t.canvas) roots.push_back(t.row->root());
        std::vector<Entry> kept, fresh;
        for (Transform* root : roots) {
            Collect(root, root->name(), kept);
            // The copy has not been read before, so its answers are computed anew from the copied
            // inputs. Both walks start from the original's name, which keeps the paths equal
            // whatever the copy is called.
            GameObject* copy = env.world().Instantiate(*root->gameObject());
            Collect(copy->transform(), root->name(), fresh);
        }
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(kept.size(), fresh.size());
        bool changed = false;
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].path, fresh[i].path);
            EXPECT_TRUE(kept[i].layout == fresh[i].layout)
                << kept[i].path << ": kept " << Describe(kept[i].layout) << ", fresh " << Describe(fresh[i].layout);
            // Looks for at least one transform whose layout differs from the one before the
            // change. A case that moves nothing would pass even if stale values were returned.
            for (const Entry& b : before)
                if (b.transform == kept[i].transform && !(b.layout == kept[i].layout)) changed = true;
        }
        EXPECT_TRUE(changed) << "the change moved nothing: the case shows no stale value";
    }
}

}  // namespace
