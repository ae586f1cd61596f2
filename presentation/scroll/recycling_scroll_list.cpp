/*
 * Shows a long list with a small pool of cells that are moved and refilled as the user scrolls.
 * The pool is a ring: two indices mark the cells at its ends, and a cell that leaves the view at
 * one end is placed beyond the other and given the next item. Cells and content are then shifted
 * by opposite amounts, so the picture stays still while the content position stays bounded.
 * RecyclingScrollList builds the system for its direction and feeds it the scroll velocity on
 * every change. ScrollList is independent of this and simply instantiates one element per entry
 * from a template.
 */
#include "presentation/scroll/recycling_scroll_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug_log.h"
#include "platform/engine/world.h"

namespace Quorim {
namespace {

// Unlike the plain remainder, the result is in 0..n-1 for negative a too: for -1 and 4 the
// remainder is -1, plus 4 is 3. n has to be positive.
int Mod(int a, int n) { return ((a % n) + n) % n; }

// New anchors and pivot, the size kept.
void Anchor(engine::RectTransform* t, engine::Vector2 at) {
    // The rect is read first because moving the anchors changes it. Once both anchors sit at one
    // point, sizeDelta is the size itself, so writing the old width and height back restores it.
    const engine::Rect r = t->rect();
    t->set_anchorMin(at);
    t->set_anchorMax(at);
    t->set_pivot(at);
    t->set_sizeDelta({r.width, r.height});
}

float Width(const engine::RectTransform* t) { return t->rect().width; }
float Height(const engine::RectTransform* t) { return t->rect().height; }

}  // namespace

ScrollListRecyclingSystem::~ScrollListRecyclingSystem() = default;

// Can be called again on a live system, as RepaintItems does: the old pool is destroyed and the
// content returns to its start. The order matters, since the cell size comes from the anchored
// content and the content's length from the finished pool.
void ScrollListRecyclingSystem::Initialize(engine::RectTransform* prototypeCell, engine::RectTransform* viewport,
                                           engine::RectTransform* content, IScrollListDataSource* dataSource,
                                           bool isGrid, int lines) {
    PrototypeCell = prototypeCell;
    Viewport = viewport;
    Content = content;
    DataSource = dataSource;
    IsGrid = isGrid;
    // The requested count is kept unclamped so that RepaintItems can hand it back to this method.
    lines_ = lines;
    // A grid needs at least one line.
    Lines = isGrid ? std::max(1, lines) : 1;
    RecyclableViewBounds = {};
    LowestCellLine = HighestCellLine = 0;
    const engine::Vector2 contentAnchor = vertical_ ? engine::Vector2{0.5f, 1} : (isGrid ? engine::Vector2{0, 1} : engine::Vector2{0, 0.5f});
    Anchor(Content, contentAnchor);
    Content->set_anchoredPosition({0, 0});
    SetRecyclingBounds();
    CreateCellPool();
    const int pool = PoolSize();
    // This counter is one past the last item shown, so it is also the next item to show when
    // scrolling forward. A pool of 8 shows items 0 to 7 and the counter is 8.
    CurrentItemCount = pool;
    if (vertical_) {
        // The vertical system counts low as the bottom, so its lowest cell holds the last item; in
        // the horizontal one the lowest cell is the leftmost and holds the first.
        LowestCellIndex = pool - 1;
        HighestCellIndex = 0;
        // A partly filled row counts as a whole one: 10 cells in 3 columns give 4 rows.
        const float h = std::ceil(static_cast<float>(pool) / static_cast<float>(Lines)) * CellHeight;
        Content->set_sizeDelta({Content->sizeDelta().x, h});
    } else {
        LowestCellIndex = 0;
        HighestCellIndex = pool - 1;
        const float w = std::ceil(static_cast<float>(pool) / static_cast<float>(Lines)) * CellWidth;
        Content->set_sizeDelta({w, Content->sizeDelta().y});
    }
    Anchor(Content, contentAnchor);
}

void ScrollListRecyclingSystem::SetRecyclingBounds() {
    // The corners come as bottom left, top left, top right, bottom right. The view is widened at
    // both ends along the scroll axis: with a threshold of 0.2, a viewport from y 0 to 1000 gives
    // bounds from -200 to 1200.
    auto c = Viewport->GetWorldCorners();
    if (vertical_) {
        const float threshold = RecyclingThreshold * (c[1].y - c[0].y);
        RecyclableViewBounds = {{c[0].x, c[0].y - threshold, 0}, {c[2].x, c[1].y + threshold, 0}};
    } else {
        const float threshold = RecyclingThreshold * (c[2].x - c[0].x);
        RecyclableViewBounds = {{c[0].x - threshold, c[0].y, 0}, {c[2].x + threshold, c[1].y, 0}};
    }
}

void ScrollListRecyclingSystem::CreateCellPool() {
    for (auto* cell : CellPool)
        if (engine::Object::IsAlive(cell)) engine::Object::Destroy(cell->gameObject());
    CellPool.clear();
    CachedCells.clear();
    engine::GameObject* proto = PrototypeCell->gameObject();
    // The prototype is switched on before it is copied, so the copies come out active; it is
    // hidden again at the end.
    proto->SetActive(true);
    if (vertical_)
        Anchor(PrototypeCell, IsGrid ? engine::Vector2{0, 1} : engine::Vector2{0.5f, 1});
    else
        Anchor(PrototypeCell, IsGrid ? engine::Vector2{0, 1} : engine::Vector2{0, 0.5f});
    const float pw = Width(PrototypeCell), ph = Height(PrototypeCell);
    if (vertical_) {
        CellWidth = Width(Content) / static_cast<float>(Lines);
        // The prototype's proportions are kept: content 300 wide in 3 columns makes cells 100
        // wide, and a 200 by 50 prototype then gives a height of 25. A prototype of zero width
        // keeps its own height, which avoids a division by zero.
        CellHeight = pw > 0 ? CellWidth * ph / pw : ph;
    } else {
        CellHeight = Height(Content) / static_cast<float>(Lines);
        CellWidth = ph > 0 ? CellHeight * pw / ph : pw;
    }
    const float target = MinPoolCoverage * (vertical_ ? Height(Viewport) : Width(Viewport));
    const int items = DataSource ? DataSource->GetItemCount() : 0;
    const int minCount = std::min(MinPoolSize, items);
    float pos = 0, covered = 0;
    engine::World& world = engine::World::Require();
    // Cells are added until both the minimum count and the coverage are reached, but never more
    // than there are items. That last limit also ends the loop when cells have no size and the
    // coverage does not grow. Without a data source there are no items, so the body never runs and
    // the pointer is not used.
    while (PoolSize() < items && (PoolSize() < minCount || covered < target)) {
        engine::GameObject* copy = world.Instantiate(*proto, Content);
        copy->set_name("Cell");
        auto* cell = dynamic_cast<engine::RectTransform*>(copy->transform());
        cell->SetParent(Content, false);
        cell->set_sizeDelta({CellWidth, CellHeight});
        CellPool.push_back(cell);
        if (vertical_) {
            if (IsGrid) {
                // The row position and the coverage advance only when a row is full: with 3
                // columns, cells 0 to 2 share a row and cell 3 starts the next one, a cell height
                // lower.
                Place(cell, {CellWidth * static_cast<float>(LowestCellLine), pos});
                if (++LowestCellLine == Lines) {
                    LowestCellLine = 0;
                    pos -= CellHeight;
                    covered += CellHeight;
                }
            } else {
                Place(cell, {0, pos});
                // y falls towards the bottom, so the next cell starts one height below this one.
                pos = cell->anchoredPosition().y - Height(cell);
                covered += Height(cell);
            }
        } else {
            if (IsGrid) {
                Place(cell, {pos, -CellHeight * static_cast<float>(HighestCellLine)});
                if (++HighestCellLine == Lines) {
                    HighestCellLine = 0;
                    pos += CellWidth;
                    covered += CellWidth;
                }
            } else {
                Place(cell, {pos, 0});
                pos = cell->anchoredPosition().x + Width(cell);
                covered += Width(cell);
            }
        }
        CachedCells.push_back(cell);
        DataSource->SetCell(cell, PoolSize() - 1);
    }
    if (IsGrid) {
        // The loop leaves the counter on the next free slot; stepping back makes it the line of
        // the last cell. With 3 columns, 10 cells leave it at 1, giving 0, and 9 cells leave it at
        // 0, giving 2.
        if (vertical_)
            LowestCellLine = Mod(LowestCellLine - 1, Lines);
        else
            HighestCellLine = Mod(HighestCellLine - 1, Lines);
    }
    // The prototype is a scene object here, never an asset.
    proto->SetActive(false);
}

engine::Vector2 ScrollListRecyclingSystem::OnValueChangedListener(engine::Vector2 direction) {
    // The flag is set while cells are being moved, so a value change raised by that movement is
    // ignored instead of recycling a second time.
    if (Recycling || CellPool.empty()) return {0, 0};
    // Recomputed on each change because the bounds are in world space and the viewport may have
    // moved or been resized.
    SetRecyclingBounds();
    auto* low = CellPool[static_cast<size_t>(LowestCellIndex)];
    auto* high = CellPool[static_cast<size_t>(HighestCellIndex)];
    if (vertical_) {
        // Low: the bottom cell; high: the top cell.
        if (direction.y > 0 && UIExtension::MaxY(low) > RecyclableViewBounds.min.y) return RecycleForward();
        if (direction.y < 0 && UIExtension::MinY(high) < RecyclableViewBounds.max.y) return RecycleBackward();
    } else {
        // Low: the leftmost cell; high: the rightmost cell.
        if (direction.x < 0 && UIExtension::MinX(high) < RecyclableViewBounds.max.x) return RecycleForward();
        if (direction.x > 0 && UIExtension::MaxX(low) > RecyclableViewBounds.min.x) return RecycleBackward();
    }
    return {0, 0};
}

// Callers pass opposite amounts, so cells keep their place on screen while the content's own
// position is brought back.
void ScrollListRecyclingSystem::Shift(engine::Vector2 cells, engine::Vector2 content) {
    for (auto* c : CellPool) c->set_anchoredPosition(c->anchoredPosition() + cells);
    Content->set_anchoredPosition(Content->anchoredPosition() + content);
}

// Moves cells from the leading end to the trailing one while items remain, and returns the
// distance the content was shifted so the caller can correct its drag origin.
engine::Vector2 ScrollListRecyclingSystem::RecycleForward() {
    Recycling = true;
    const int pool = PoolSize();
    const int items = DataSource->GetItemCount();
    int n = 0, added = 0;
    auto cell = [&](int i) { return CellPool[static_cast<size_t>(i)]; };
    if (vertical_) {
        float y = IsGrid ? cell(LowestCellIndex)->anchoredPosition().y : 0;
        // The top cell may go once its lower edge has passed the widened bounds and there is still
        // an item to show after the last one.
        while (UIExtension::MinY(cell(HighestCellIndex)) > RecyclableViewBounds.max.y && CurrentItemCount < items) {
            auto* top = cell(HighestCellIndex);
            if (IsGrid) {
                // In a grid, n counts rows started at the bottom, while added is the net change in
                // rows: plus one for a row started, minus one when the top row has been emptied.
                if (++LowestCellLine == Lines) {
                    n++;
                    LowestCellLine = 0;
                    y = cell(LowestCellIndex)->anchoredPosition().y - CellHeight;
                    added++;
                }
                Place(top, {CellWidth * static_cast<float>(LowestCellLine), y});
                if (++HighestCellLine == Lines) {
                    HighestCellLine = 0;
                    added--;
                }
            } else {
                auto* bottom = cell(LowestCellIndex);
                Place(top, {top->anchoredPosition().x, bottom->anchoredPosition().y - Height(bottom)});
            }
            // The counter still names the next unseen item here; it is raised only after the cell
            // has been filled.
            DataSource->SetCell(top, CurrentItemCount);
            // The moved cell becomes the bottom and its successor in the ring the top: with a pool
            // of 5, top 0 and bottom 4 become top 1 and bottom 0. The first assignment reads the
            // old top, so it has to come first.
            LowestCellIndex = HighestCellIndex;
            HighestCellIndex = (HighestCellIndex + 1) % pool;
            CurrentItemCount++;
            if (!IsGrid) n++;
        }
        if (IsGrid) {
            Content->set_sizeDelta(Content->sizeDelta() + engine::Vector2{0, static_cast<float>(added) * CellHeight});
            // Rows that made the content longer need no shift; only those freed at the top do.
            // With 2 rows started and a net gain of 1, one row was freed and the shift is one row.
            if (added > 0) n -= added;
        }
        // Two rows of height 100 move the cells by +200 and the content by -200, and the latter is
        // returned.
        const float shift = static_cast<float>(n) * Height(cell(HighestCellIndex));
        Shift({0, shift}, {0, -shift});
        Recycling = false;
        return {0, -shift};
    }
    // The horizontal case mirrors the one above: the leftmost cell goes to the right end, and grid
    // cells fill a column before x advances.
    float x = IsGrid ? cell(HighestCellIndex)->anchoredPosition().x : 0;
    while (UIExtension::MaxX(cell(LowestCellIndex)) < RecyclableViewBounds.min.x && CurrentItemCount < items) {
        auto* left = cell(LowestCellIndex);
        if (IsGrid) {
            if (++HighestCellLine == Lines) {
                n++;
                HighestCellLine = 0;
                x = cell(HighestCellIndex)->anchoredPosition().x + CellWidth;
                added++;
            }
            Place(left, {x, -CellHeight * static_cast<float>(HighestCellLine)});
            if (++LowestCellLine == Lines) {
                LowestCellLine = 0;
                added--;
            }
        } else {
            auto* right = cell(HighestCellIndex);
            Place(left, {right->anchoredPosition().x + Width(right), left->anchoredPosition().y});
        }
        DataSource->SetCell(left, CurrentItemCount);
        HighestCellIndex = LowestCellIndex;
        LowestCellIndex = (LowestCellIndex + 1) % pool;
        CurrentItemCount++;
        if (!IsGrid) n++;
    }
    if (IsGrid) {
        Content->set_sizeDelta(Content->sizeDelta() + engine::Vector2{static_cast<float>(added) * CellWidth, 0});
        if (added > 0) n -= added;
    }
    const float shift = static_cast<float>(n) * Width(cell(LowestCellIndex));
    Shift({-shift, 0}, {shift, 0});
    Recycling = false;
    return {shift, 0};
}

engine::Vector2 ScrollListRecyclingSystem::RecycleBackward() {
    Recycling = true;
    const int pool = PoolSize();
    int n = 0, added = 0;
    auto cell = [&](int i) { return CellPool[static_cast<size_t>(i)]; };
    if (vertical_) {
        float y = IsGrid ? cell(HighestCellIndex)->anchoredPosition().y : 0;
        // The first item shown is the counter minus the pool size, so when the two are equal item
        // 0 is already in view and nothing is left to bring back.
        while (UIExtension::MaxY(cell(LowestCellIndex)) < RecyclableViewBounds.min.y && pool < CurrentItemCount) {
            auto* bottom = cell(LowestCellIndex);
            if (IsGrid) {
                // Going below column 0 means the top row is full, so a new row starts above it in
                // the last column.
                if (--HighestCellLine < 0) {
                    n++;
                    HighestCellLine = Lines - 1;
                    y = cell(HighestCellIndex)->anchoredPosition().y + CellHeight;
                    added++;
                }
                Place(bottom, {CellWidth * static_cast<float>(HighestCellLine), y});
                if (--LowestCellLine < 0) {
                    LowestCellLine = Lines - 1;
                    added--;
                }
            } else {
                auto* top = cell(HighestCellIndex);
                Place(bottom, {bottom->anchoredPosition().x, top->anchoredPosition().y + Height(top)});
                n++;
            }
            // Lowered before the cell is filled: a pool of 8 with the counter at 10 shows items 2
            // to 9; the counter becomes 9 and the cell gets item 1.
            CurrentItemCount--;
            DataSource->SetCell(bottom, CurrentItemCount - pool);
            HighestCellIndex = LowestCellIndex;
            // Stepping back from index 0 has to wrap to the end of the pool, which a plain
            // remainder would not do.
            LowestCellIndex = Mod(LowestCellIndex - 1, pool);
        }
        if (IsGrid) {
            Content->set_sizeDelta(Content->sizeDelta() + engine::Vector2{0, static_cast<float>(added) * CellHeight});
            if (added > 0) n -= added;
        }
        const float shift = static_cast<float>(n) * Height(cell(HighestCellIndex));
        Shift({0, -shift}, {0, shift});
        Recycling = false;
        return {0, shift};
    }
    float x = IsGrid ? cell(LowestCellIndex)->anchoredPosition().x : 0;
    // Mirrors the vertical loop: the rightmost cell is reused at the left end for the item before
    // the first one shown.
    while (UIExtension::MinX(cell(HighestCellIndex)) > RecyclableViewBounds.max.x && pool < CurrentItemCount) {
        auto* right = cell(HighestCellIndex);
        if (IsGrid) {
            if (--LowestCellLine < 0) {
                n++;
                LowestCellLine = Lines - 1;
                x = cell(LowestCellIndex)->anchoredPosition().x - CellWidth;
                added++;
            }
            Place(right, {x, -CellHeight * static_cast<float>(LowestCellLine)});
            if (--HighestCellLine < 0) {
                HighestCellLine = Lines - 1;
                added--;
            }
        } else {
            auto* left = cell(LowestCellIndex);
            Place(right, {left->anchoredPosition().x - Width(right), right->anchoredPosition().y});
            n++;
        }
        CurrentItemCount--;
        DataSource->SetCell(right, CurrentItemCount - pool);
        LowestCellIndex = HighestCellIndex;
        HighestCellIndex = Mod(HighestCellIndex - 1, pool);
    }
    if (IsGrid) {
        Content->set_sizeDelta(Content->sizeDelta() + engine::Vector2{static_cast<float>(added) * CellWidth, 0});
        if (added > 0) n -= added;
    }
    const float shift = static_cast<float>(n) * Width(cell(LowestCellIndex));
    Shift({shift, 0}, {-shift, 0});
    Recycling = false;
    return {-shift, 0};
}

std::vector<engine::RectTransform*> ScrollListRecyclingSystem::CellsInItemOrder() const {
    std::vector<engine::RectTransform*> out;
    const int pool = PoolSize();
    // The first item shown sits at the top cell when vertical and at the leftmost when horizontal.
    // From there the ring is followed once round: a pool of 4 starting at 2 gives 2, 3, 0, 1.
    const int start = vertical_ ? HighestCellIndex : LowestCellIndex;
    for (int k = 0; k < pool; ++k) out.push_back(CellPool[static_cast<size_t>((start + k) % pool)]);
    return out;
}

void ScrollListRecyclingSystem::RepaintItems() {
    if (!DataSource) return;
    const int items = DataSource->GetItemCount();
    // The pool never holds more cells than items, so a list that shrank below it needs a rebuild,
    // which also scrolls back to the start.
    if (items < PoolSize()) {
        Initialize(PrototypeCell, Viewport, Content, DataSource, IsGrid, lines_);
        return;
    }
    // After a smaller shrink the cells move to the tail of the list: with a pool of 8 and the
    // counter at 20, a list of 15 items gives counter 15 and shows items 7 to 14.
    if (CurrentItemCount > items) CurrentItemCount = items;
    const int first = std::max(0, CurrentItemCount - PoolSize());
    auto ordered = CellsInItemOrder();
    for (int k = 0; k < static_cast<int>(ordered.size()); ++k) {
        if (first + k < items)
            DataSource->SetCell(ordered[static_cast<size_t>(k)], first + k);
        else
            ordered[static_cast<size_t>(k)]->gameObject()->SetActive(false);
    }
}

void RecyclingScrollList::Awake() {
    horizontal = false;
    vertical = true;
}

void RecyclingScrollList::Start() {
    // Both flags come from the one setting, so the two axes are never enabled together.
    vertical = Direction == EDirectionType::Vertical;
    horizontal = Direction == EDirectionType::Horizontal;
}

void RecyclingScrollList::Initialize(IScrollListDataSource* dataSource) {
    // Called directly because the list may be initialized before the engine has run Start on it;
    // running it twice has no further effect.
    Start();
    if (Direction == EDirectionType::Vertical)
        system_ = std::make_unique<VerticalScrollListRecyclingSystem>();
    else
        system_ = std::make_unique<HorizontalScrollListRecyclingSystem>();
    // Without removing the earlier listener, a second Initialize would leave two, and each scroll
    // change would be handled twice.
    if (listener_) onValueChanged.RemoveListener(listener_);
    system_->Initialize(PrototypeCell, viewport, content, dataSource, IsGrid, _segments);
    // The listener holds a reference that it checks on every call, not a bare this, so a call
    // arriving after the component is destroyed does nothing.
    engine::Ref<RecyclingScrollList> self(this);
    listener_ = onValueChanged.AddListener([self](engine::Vector2 p) {
        if (auto* s = self.Get()) s->OnValueChanged(p);
    });
}

void RecyclingScrollList::OnValueChanged(engine::Vector2) {
    if (!system_) return;
    // The velocity, not the reported position, tells the direction. The drag origin is moved by
    // the same amount as the content, so a drag in progress carries on without a jump.
    contentStartPosition = contentStartPosition + system_->OnValueChangedListener(velocity);
}

void ScrollList::Awake() {
    if (!_template) return;
    _template->SetActive(false);
    // The template leaves the list's own hierarchy, keeping its world position, and remains hidden
    // as the source for new elements.
    _template->transform()->SetParent(transform()->parent(), true);
}

engine::GameObject* ScrollList::AddElement() {
    engine::GameObject* e = engine::World::Require().Instantiate(*_template, _container);
    e->transform()->SetParent(_container, false);
    // The template was hidden in Awake, so its copy starts hidden as well and has to be switched
    // on.
    e->SetActive(true);
    _elements.push_back(e);
    return e;
}

engine::GameObject* ScrollList::AddElementAt(int index) {
    engine::GameObject* e = engine::World::Require().Instantiate(*_template, _container);
    e->transform()->SetParent(_container, false);
    e->SetActive(true);
    e->transform()->SetSiblingIndex(index);
    // Inserting outside the vector's range is undefined, so the index is limited to 0..Count: with
    // 3 elements, 7 appends at 3 and -1 inserts at 0.
    index = std::clamp(index, 0, Count());
    _elements.insert(_elements.begin() + index, e);
    return e;
}

void ScrollList::RemoveElement(engine::GameObject* element) {
    if (!engine::Object::IsAlive(element)) return;
    auto it = std::find(_elements.begin(), _elements.end(), element);
    // The entry goes before the object is destroyed, so the list does not keep a pointer to it. A
    // live object that is not in the list is destroyed all the same.
    if (it != _elements.end()) _elements.erase(it);
    engine::Object::Destroy(element);
}

engine::GameObject* ScrollList::GetElementAt(int index) {
    if (index >= 0 && index < Count()) return _elements[static_cast<size_t>(index)];
    engine::Debug::LogError("Index out of bounds");
    return nullptr;
}

void ScrollList::Clear() {
    for (auto* e : _elements)
        if (engine::Object::IsAlive(e)) engine::Object::Destroy(e);
    _elements.clear();
}

}  // namespace Quorim
