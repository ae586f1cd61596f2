// Safe-area anchors, grid cell sizing and colour palettes, as tables of cases.
#include <gtest/gtest.h>

#include "platform/engine/screen.h"
#include "platform/engine/ui/canvas.h"
#include "presentation/layout/adjust_grid_layout_cell_size.h"
#include "presentation/layout/color_palette_scriptable.h"
#include "presentation/layout/safe_area_container.h"
#include "presentation_fixture.h"

namespace {

using namespace Quorim;

// Resolution and safe area belong to the process, so they are reset after each test to keep one
// test's screen out of the next.
class LayoutTest : public presentationtest::PresentationTest {
protected:
    ~LayoutTest() override { engine::Screen::Reset(); }
    // A canvas with a container under it.
    SimpleSafeAreaContainer* Container(bool conformX = true, bool conformY = true, engine::RectOffset margins = {}) {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* go = engine::GameObject::Create("Safe", canvas->transform());
        go->AddComponent<engine::RectTransform>();
        // The container is added while its object is inactive, so the options below are in place
        // before it is first enabled.
        go->SetActive(false);
        auto* c = go->AddComponent<SimpleSafeAreaContainer>();
        c->_conformX = conformX;
        c->_conformY = conformY;
        c->_minimumOffset = margins;
        go->SetActive(true);
        return c;
    }
};

TEST_F(LayoutTest, SafeAreaAnchorsFollowNotchAndNoNotchLayouts) {
    struct Case {
        const char* what;
        engine::Rect safe;
        // The third margin value is the top one, so {0, 0, 100, 0} asks for at least 100 at the
        // top.
        engine::RectOffset margins;
        bool conformY;
        // Anchors are the safe edges divided by the screen size. A safe area from 80 with height
        // 2240 ends at 2320 and leaves a top inset of 80; a margin of 100 is larger and moves the
        // edge to 2300. With height 2200 the inset is 120, so the margin changes nothing and the
        // edge stays at 2280. The larger one wins; they are not added.
        engine::Vector2 min, max;
    } cases[] = {
        {"no notch", {0, 0, 1080, 2400}, {}, true, {0, 0}, {1, 1}},
        {"notch and home bar", {0, 80, 1080, 2240}, {}, true, {0, 80.0f / 2400}, {1, 2320.0f / 2400}},
        {"top margin above the inset", {0, 80, 1080, 2240}, {0, 0, 100, 0}, true, {0, 80.0f / 2400}, {1, 2300.0f / 2400}},
        {"top margin below the inset", {0, 80, 1080, 2200}, {0, 0, 100, 0}, true, {0, 80.0f / 2400}, {1, 2280.0f / 2400}},
        {"vertical opt-out", {0, 80, 1080, 2240}, {}, false, {0, 0}, {1, 1}},
        {"side cut-out", {90, 0, 900, 2400}, {}, true, {90.0f / 1080, 0}, {990.0f / 1080, 1}},
    };
    engine::Screen::SetResolution(1080, 2400);
    for (auto& c : cases) {
        engine::Screen::SetSafeArea(c.safe);
        auto* container = Container(true, c.conformY, c.margins);
        Frame();
        auto* rect = dynamic_cast<engine::RectTransform*>(container->transform());
        EXPECT_NEAR(rect->anchorMin().x, c.min.x, 1e-6) << c.what;
        EXPECT_NEAR(rect->anchorMin().y, c.min.y, 1e-6) << c.what;
        EXPECT_NEAR(rect->anchorMax().x, c.max.x, 1e-6) << c.what;
        EXPECT_NEAR(rect->anchorMax().y, c.max.y, 1e-6) << c.what;
    }
    // The last row is still in force here: a cut-out at the sides alone does not count as a notch.
    EXPECT_FALSE(DeviceNotchChecker::HasNotch());
}

TEST_F(LayoutTest, SafeAreaRecomputesOnlyAfterAChangeAndNeedsACanvas) {
    engine::Screen::SetResolution(1080, 2400);
    engine::Screen::SetSafeArea({0, 0, 1080, 2400});
    auto* container = Container();
    Frame();
    auto* rect = dynamic_cast<engine::RectTransform*>(container->transform());
    // A value no computation would give, used as a marker: if the container recomputed in an
    // unchanged frame, it would be overwritten.
    rect->set_anchorMin({0.3f, 0.3f});  // an unchanged frame touches nothing
    Frame();
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.3f);
    engine::Screen::SetResolution(2400, 1080);  // rotated
    engine::Screen::SetSafeArea({120, 0, 2160, 1080});
    Frame();
    // After the rotation the left inset is 120 of 2400, so the anchor is 0.05.
    EXPECT_NEAR(rect->anchorMin().x, 120.0f / 2400, 1e-6);
    // Two computations have run by now, yet the tracker holds one entry, so recomputing does not
    // pile entries up.
    EXPECT_EQ(container->Tracker().Count(), 1u);

    auto* lonely = engine::GameObject::Create("Lonely");
    lonely->AddComponent<engine::RectTransform>();
    auto* orphan = lonely->AddComponent<SimpleSafeAreaContainer>();
    // The container disables itself after the first failure, so three frames log one exception and
    // not three.
    Frames(3);
    EXPECT_FALSE(orphan->enabled());
    EXPECT_EQ(env.log().Count(engine::LogType::Exception), 1u);
    EXPECT_TRUE(env.log().Contains("RectTransform for target Canvas was null. Safe Area was ignored."));
}

TEST_F(LayoutTest, GridCellsFillTheirRectangle) {
    using C = engine::GridLayoutGroup::Constraint;
    struct Case {
        const char* what;
        C constraint;
        int count;
        // With both axes the smaller fit wins. Seven children in 3 columns need 3 rows: the width
        // allows 200, the height (320 - 20) / 3 = 100, so the cell is 100. Six children on 320 x
        // 1000 are bound by the width, also at 100.
        bool both;
        float width, height;
        int children;
        // cell is the size before the fit, and its proportions are kept. Three columns on 620 with
        // spacing 10 give (620 - 2 * 10) / 3 = 200 wide, and 100 x 50 scales to 200 x 100. Two
        // rows on 210 give (210 - 10) / 2 = 100 high and so 200 wide.
        engine::Vector2 cell, spacing, expected;
    } cases[] = {
        {"3 columns on 320", C::FixedColumnCount, 3, false, 320, 500, 0, {100, 50}, {10, 10}, {100, 50}},
        {"3 columns on 620", C::FixedColumnCount, 3, false, 620, 500, 0, {100, 50}, {10, 10}, {200, 100}},
        {"2 rows on 210 high", C::FixedRowCount, 2, false, 900, 210, 0, {100, 50}, {10, 10}, {200, 100}},
        {"both axes, 7 children in 3 rows", C::FixedColumnCount, 3, true, 620, 320, 7, {100, 100}, {10, 10}, {100, 100}},
        {"both axes, width bound", C::FixedColumnCount, 3, true, 320, 1000, 6, {100, 100}, {10, 10}, {100, 100}},
        {"both axes, no children is one row", C::FixedColumnCount, 2, true, 410, 1000, 0, {100, 100}, {10, 10}, {200, 200}},
        {"flexible: untouched", C::Flexible, 3, true, 620, 320, 7, {100, 100}, {10, 10}, {100, 100}},
        {"a constraint of 0: untouched", C::FixedColumnCount, 0, false, 620, 320, 7, {100, 50}, {10, 10}, {100, 50}},
    };
    for (auto& c : cases) {
        auto* go = engine::GameObject::Create("Grid");
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->set_sizeDelta({c.width, c.height});
        auto* grid = go->AddComponent<engine::GridLayoutGroup>();
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->cellSize = c.cell;
        grid->spacing = c.spacing;
        // The children come before the fitter because the number of rows is worked out from them.
        for (int i = 0; i < c.children; ++i) engine::GameObject::Create("cell", go->transform());
        auto* fit = go->AddComponent<AdjustGridLayoutCellSize>();
        fit->adjustBothAxis = c.both;
        Frame();
        EXPECT_NEAR(grid->cellSize.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(grid->cellSize.y, c.expected.y, 1e-3) << c.what;
    }
}

TEST_F(LayoutTest, PalettesApplySavesByIndexNameOrRecord) {
    auto red = std::make_shared<engine::Material>();
    auto blue = std::make_shared<engine::Material>();
    ColorPaletteScriptable palette;
    ASSERT_NE(palette.GetCurrentSave(), nullptr);  // the editor check makes "White"
    EXPECT_EQ(palette.GetSaves()[0].name, "White");
    EXPECT_TRUE(palette.AddMaterial("red", red.get()));
    // A name that is taken is refused and keeps its first material; the colour checks below would
    // show a swap.
    EXPECT_FALSE(palette.AddMaterial("red", blue.get()));
    EXPECT_TRUE(palette.AddMaterial("blue", blue.get()));
    // A null material is accepted under its name. It shows up only when a save is applied, as a
    // log message, and the other materials still get their colours.
    EXPECT_TRUE(palette.AddMaterial("gone", nullptr));
    palette.CreateSave("Night", engine::Color{0, 0, 0.5f, 1}, nullptr);
    // This save knows "red" alone. Applying it turns "blue" white instead of leaving the old
    // colour.
    ColorPaletteScriptable::ColorPaletteSave partial("Partial");
    partial.AddMaterial("red", engine::Color{1, 0, 0, 1});
    // The saves are now "White", "Night" and "Partial" at indexes 0, 1 and 2, which the table
    // relies on.
    palette.GetSaves().push_back(partial);

    struct Case {
        const char* what;
        // The rows run in order on one palette. A refused save must leave the colours of the row
        // before it, and the last row must bring "Night" back, because applying "Partial" by name
        // did not move the selection from 1.
        std::function<bool()> apply;
        bool answer;
        engine::Color red, blue;
        int selected;
    } cases[] = {
        {"by index", [&] { return palette.ApplySave(1); }, true, {0, 0, 0.5f, 1}, {0, 0, 0.5f, 1}, 1},
        {"by name: selection kept", [&] { return palette.ApplySave("Partial"); }, true, {1, 0, 0, 1}, {1, 1, 1, 1}, 1},
        {"unknown name", [&] { return palette.ApplySave("Dawn"); }, false, {1, 0, 0, 1}, {1, 1, 1, 1}, 1},
        {"index out of range", [&] { return palette.ApplySave(9); }, false, {1, 0, 0, 1}, {1, 1, 1, 1}, 1},
        {"current", [&] { return palette.ApplyCurrentSave(); }, true, {0, 0, 0.5f, 1}, {0, 0, 0.5f, 1}, 1},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.apply(), c.answer) << c.what;
        EXPECT_EQ(red->color(), c.red) << c.what;
        EXPECT_EQ(blue->color(), c.blue) << c.what;
        EXPECT_EQ(palette.selectedSave, c.selected) << c.what;
    }
    EXPECT_TRUE(env.log().Contains("Color Palette: Material `gone` is null, can't apply color."));

    palette.DuplicateCurrentSave("Night copy");
    // The copy is appended behind the three saves and becomes the selected one.
    EXPECT_EQ(palette.selectedSave, 3);
    EXPECT_TRUE(palette.RemoveMaterial("blue"));
    // Removing a material also strips its name from the saves, the fresh copy included.
    EXPECT_EQ(palette.GetSaves()[3].materialNames, (std::vector<std::string>{"red", "gone"}));
    ColorPaletteScriptable one;
    one.GetCurrentSave();
    one.DeleteCurrentSave();
    EXPECT_TRUE(one.GetSaves().empty());
    // After the only save is deleted the list is empty, and the next request for the current save
    // makes "White" again.
    EXPECT_EQ(one.GetCurrentSave()->name, "White");
}

}  // namespace
