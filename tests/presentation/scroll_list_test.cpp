// Recycling scroll lists: pool sizes, positions by item index while scrolling forward, jumping and
// back, for vertical and horizontal lists and grids; the simple list.
#include <gtest/gtest.h>

#include <set>

#include "presentation_fixture.h"
#include "scroll_list_fixture.h"

namespace {

using namespace presentationtest;
using Quorim::EDirectionType;

// Compares the list with positions worked out from item indices alone, so an error that builds up
// over many recycles shows as a drift.
class ScrollListTest : public PresentationTest {
protected:
    // Where item i should be, relative to the viewport's top-left, after the content moved by
    // `scrolled` towards later items.
    static engine::Vector2 Expected(const ListSetup& s, const Quorim::ScrollListRecyclingSystem& sys, int i, float scrolled) {
        const int lines = sys.Lines;
        if (s.direction == EDirectionType::Vertical) {
            // Vertical grids fill row by row: with 3 lines, item 7 is in row 2, column 1, so 200 x
            // 200 cells put it at (200, scrolled - 400).
            const int row = s.grid ? i / lines : i, col = s.grid ? i % lines : 0;
            return {s.grid ? sys.CellWidth * static_cast<float>(col) : 0, scrolled - sys.CellHeight * static_cast<float>(row)};
        }
        // Horizontal grids fill column by column: with 2 lines, item 5 is in column 2, row 1, so
        // 150 x 150 cells put it at (300 - scrolled, -150).
        const int col = s.grid ? i / lines : i, row = s.grid ? i % lines : 0;
        return {sys.CellWidth * static_cast<float>(col) - scrolled, s.grid ? -sys.CellHeight * static_cast<float>(row) : 0};
    }
    // Every pooled cell shows the item its place says, the items form the pool's window, and the
    // pool never changes size.
    void CheckPlaced(const ListSetup& s, Quorim::RecyclingScrollList* list, RecordingSource& src, float scrolled,
                     const char* what) {
        auto* sys = list->System();
        // CurrentItemCount is one past the last item held, so a pool of 10 with a count of 100
        // holds items 90 to 99.
        const int first = sys->CurrentItemCount - sys->PoolSize();
        std::set<int> held;
        for (auto* cell : sys->Cells()) {
            const int i = src.shown[cell];
            held.insert(i);
            // Adding the content's position to the cell's gives the place in the viewport, however
            // the offset is shared between the two.
            engine::Vector2 at = list->content->anchoredPosition() + cell->anchoredPosition();
            engine::Vector2 want = Expected(s, *sys, i, scrolled);
            ASSERT_NEAR(at.x, want.x, 0.01) << what << " item " << i;
            ASSERT_NEAR(at.y, want.y, 0.01) << what << " item " << i;
        }
        // A set drops duplicates, so a full-sized set means that no two cells show the same item.
        // Together with the checks on its smallest and largest index, this proves that the window
        // has no gaps.
        ASSERT_EQ(static_cast<int>(held.size()), sys->PoolSize()) << what;
        ASSERT_EQ(*held.begin(), first) << what;
        ASSERT_EQ(*held.rbegin(), sys->CurrentItemCount - 1) << what;
        int cells = 0;
        // Cells are counted by name, which leaves out the content and the prototype, as both are
        // in this hierarchy too.
        for (auto* t : list->content->gameObject()->GetComponentsInChildren<engine::RectTransform>(true))
            cells += t->name() == "Cell";
        ASSERT_EQ(cells, sys->PoolSize()) << what << ": no cell made or destroyed while scrolling";
    }
};

TEST_F(ScrollListTest, PoolsRecycleAndPlaceEveryItemByItsIndex) {
    struct Case {
        const char* what;
        ListSetup setup;
        int items;
        int pool;
        float lineSize;  // one row (vertical) or column (horizontal)
    } cases[] = {
        {"vertical list", {EDirectionType::Vertical, false, 2, {600, 60}, {600, 300}}, 100, 10, 60},
        {"vertical grid of 3, a part row", {EDirectionType::Vertical, true, 3, {100, 100}, {600, 300}}, 100, 10, 200},
        {"horizontal list", {EDirectionType::Horizontal, false, 2, {60, 300}, {300, 300}}, 100, 10, 60},
        {"horizontal grid of 2", {EDirectionType::Horizontal, true, 2, {100, 100}, {300, 300}}, 100, 10, 150},
        {"short list", {EDirectionType::Vertical, false, 2, {600, 60}, {600, 300}}, 3, 3, 60},
    };
    for (auto& c : cases) {
        RecordingSource src(c.items);
        auto* list = MakeList(c.setup);
        list->Initialize(&src);
        auto* sys = list->System();
        ASSERT_EQ(sys->PoolSize(), c.pool) << c.what;
        EXPECT_FALSE(list->PrototypeCell->gameObject()->activeSelf()) << c.what;
        CheckPlaced(c.setup, list, src, 0, c.what);

        // Forward through the whole list: every index is filled in order, once.
        const int lines = (c.items + sys->Lines - 1) / sys->Lines;
        // The extra 500 pushes the content past the last item, where the item count has to stay
        // put. For the grid of 3 that is 200 * 34 + 500 = 7300.
        const float total = c.lineSize * static_cast<float>(lines) + 500;
        src.filled.clear();
        float scrolled = 0;
        // 37 does not divide the line sizes, so the checks fall at varying offsets within a line.
        // Scroll splits each 37 into moves of 25 and 12.
        for (float step = 0; step < total; step += 37) {
            Scroll(list, 37);
            scrolled += 37;
            CheckPlaced(c.setup, list, src, scrolled, c.what);
        }
        EXPECT_EQ(sys->CurrentItemCount, c.items) << c.what << ": stops at the last item";
        // The pool already holds items 0 to 9 in the long cases, so the first new fill is 10. The
        // short list fits in its pool and records no fills here.
        for (size_t k = 0; k < src.filled.size(); ++k)
            ASSERT_EQ(src.filled[k], c.pool + static_cast<int>(k)) << c.what;

        // Back to the start: the earlier indices come back in reverse order.
        src.filled.clear();
        // `scrolled` is a sum of whole 37s, which a float holds exactly at this size, so it comes
        // back to exactly 0.
        while (scrolled > 0) {
            Scroll(list, -37);
            scrolled -= 37;
            CheckPlaced(c.setup, list, src, scrolled, c.what);
        }
        EXPECT_EQ(sys->CurrentItemCount, c.pool) << c.what << ": stops at the first item";
        // Only neighbours are compared, so the loop starts at 1 and passes over an empty record.
        // From a window of 90 to 99, the order is 89, 88 and so on.
        for (size_t k = 1; k < src.filled.size(); ++k) ASSERT_EQ(src.filled[k], src.filled[k - 1] - 1) << c.what;

        // A jump: one large move recycles as many cells as it needs at once.
        if (c.items > c.pool) {
            const float jump = c.lineSize * 20;
            // Passing the jump as the step too makes it a single event: 1200 units at once for
            // rows of 60.
            Scroll(list, jump, jump);
            CheckPlaced(c.setup, list, src, jump, c.what);
            // The pool terms cancel, leaving 20 * Lines, the index of the item at the leading edge
            // after the jump. The window must reach at least that item, which is 60 in the grid of
            // 3.
            EXPECT_GT(sys->CurrentItemCount, c.pool + 20 * sys->Lines - sys->PoolSize()) << c.what;
            Scroll(list, -jump, jump);
            CheckPlaced(c.setup, list, src, 0, c.what);
        }
        // The list was given a pointer to `src`, so it is destroyed before `src` goes out of scope
        // at the end of the case.
        engine::Object::Destroy(list->gameObject());
        Frame();
    }
}

TEST_F(ScrollListTest, RepaintRefillsOrRebuildsAndSegmentsStayAboveOne) {
    RecordingSource src(100);
    auto* list = MakeList({});
    list->Initialize(&src);
    EXPECT_EQ(list->content->sizeDelta().y, 600);  // 10 cells of 60
    // Moves five rows of 60, so the refill is checked away from the starting position.
    Scroll(list, 300);
    src.filled.clear();
    list->RepaintItems();
    auto* sys = list->System();
    std::vector<int> expected;
    for (int i = sys->CurrentItemCount - sys->PoolSize(); i < sys->CurrentItemCount; ++i) expected.push_back(i);
    EXPECT_EQ(src.filled, expected) << "each cell refilled with the item it shows";

    // Four items cannot fill the ten pooled cells, so this repaint has to shrink the pool instead
    // of refilling it.
    src.count = 4;
    src.filled.clear();
    list->RepaintItems();
    Frame();
    // `sys` was fetched before the rebuild, so this also relies on the list keeping the same
    // recycling system.
    EXPECT_EQ(sys->PoolSize(), 4) << "rebuilt from the start";
    EXPECT_EQ(src.filled, (std::vector<int>{0, 1, 2, 3}));

    list->SetSegments(1);
    EXPECT_EQ(list->Segments(), 2);
    // A grid of 0 lines counts as one line.
    auto* zero = MakeList({EDirectionType::Vertical, true, 2, {100, 100}, {600, 300}});
    // Set on the field directly, since SetSegments turned 1 into 2 above and would not be a way to
    // reach 0.
    zero->_segments = 0;
    RecordingSource few(5);
    zero->Initialize(&few);
    EXPECT_EQ(zero->System()->Lines, 1);
    EXPECT_EQ(zero->System()->PoolSize(), 5);
    EXPECT_EQ(RecordingSource(0).GetItemCount(), 0);
    RecordingSource none(0);
    auto* empty = MakeList({});
    empty->Initialize(&none);
    // Raises four value-changed events of 25 with no cells to recycle.
    Scroll(empty, 100);
    EXPECT_EQ(empty->System()->PoolSize(), 0);
}

TEST_F(ScrollListTest, TheSimpleListKeepsOneCopyPerElement) {
    auto* owner = engine::GameObject::Create("Owner");
    auto* container = engine::GameObject::Create("Container", owner->transform());
    auto* templ = engine::GameObject::Create("Row", container->transform());
    // The owner is inactive while the component is added and its fields are set, so the list finds
    // its template and container in place when activation starts it.
    owner->SetActive(false);
    auto* list = owner->AddComponent<Quorim::ScrollList>();
    list->_template = templ;
    list->_container = container->transform();
    owner->SetActive(true);
    EXPECT_FALSE(templ->activeSelf());
    // A template left in the container would take up a sibling index there, and element and
    // sibling indices could then disagree.
    EXPECT_NE(templ->transform()->parent(), container->transform());
    auto* a = list->AddElement();
    auto* b = list->AddElement();
    // The order is now first, a, b.
    auto* first = list->AddElementAt(0);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetElementAt(0), first);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
    // With three elements, 3 is the first index out of range: the result is null and a message is
    // logged.
    EXPECT_EQ(list->GetElementAt(3), nullptr);
    EXPECT_TRUE(env.log().Contains("Index out of bounds"));
    list->RemoveElementAt(7);
    EXPECT_EQ(list->Count(), 3);
    list->RemoveElement(a);
    // Removing `a` closes the gap, so `b` moves from index 2 to 1.
    EXPECT_EQ(list->GetElementAt(1), b);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

}  // namespace
