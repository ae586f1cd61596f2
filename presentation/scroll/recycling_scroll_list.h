#pragma once
// Scroll lists. RecyclingScrollList keeps only as many cells as cover one and a half viewports (at
// least ten when there are that many items); while the content moves it moves the cells that leave
// the view to the other end and asks the data source to fill them, so the number of cell objects
// stays constant. A single column or row, or a grid of several columns (vertical) or rows
// (horizontal). ScrollList keeps one copy of a template per element, for short lists.
// Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"

namespace Quorim {

class IScrollListDataSource {
public:
    virtual ~IScrollListDataSource() = default;
    virtual int GetItemCount() = 0;
    virtual void SetCell(engine::Transform* cell, int index) = 0;
};

enum class EDirectionType : int32_t { Vertical = 0, Horizontal = 1 };

// World-corner extents of a rect transform.
class UIExtension {
public:
    static float MinX(const engine::RectTransform* t) { return t->GetWorldCorners()[0].x; }
    static float MaxX(const engine::RectTransform* t) { return t->GetWorldCorners()[2].x; }
    static float MinY(const engine::RectTransform* t) { return t->GetWorldCorners()[0].y; }
    static float MaxY(const engine::RectTransform* t) { return t->GetWorldCorners()[1].y; }
};

class ScrollListRecyclingSystem {
public:
    static constexpr float MinPoolCoverage = 1.5f;
    static constexpr int MinPoolSize = 10;
    static constexpr float RecyclingThreshold = 0.2f;
    struct Bounds {
        engine::Vector3 min, max;
    };

    explicit ScrollListRecyclingSystem(bool vertical) : vertical_(vertical) {}
    virtual ~ScrollListRecyclingSystem();
    virtual engine::Vector2 OnValueChangedListener(engine::Vector2 direction);
    virtual void Initialize(engine::RectTransform* prototypeCell, engine::RectTransform* viewport,
                            engine::RectTransform* content, IScrollListDataSource* dataSource, bool isGrid, int lines);
    void RepaintItems();

    // State, for tests and the editor aid.
    int PoolSize() const { return static_cast<int>(CellPool.size()); }
    int CurrentItemCount = 0;
    int LowestCellIndex = 0, HighestCellIndex = 0;
    int LowestCellLine = 0, HighestCellLine = 0;
    float CellWidth = 0, CellHeight = 0;
    int Lines = 1;
    Bounds RecyclableViewBounds{};
    const std::vector<engine::RectTransform*>& Cells() const { return CellPool; }
    // The pool's cells in item order (the window's first cell first).
    std::vector<engine::RectTransform*> CellsInItemOrder() const;

protected:
    void SetRecyclingBounds();
    void CreateCellPool();
    engine::Vector2 RecycleForward();
    engine::Vector2 RecycleBackward();
    void Place(engine::RectTransform* cell, engine::Vector2 p) { cell->set_anchoredPosition(p); }
    void Shift(engine::Vector2 cells, engine::Vector2 content);

    bool vertical_;
    engine::RectTransform* Viewport = nullptr;
    engine::RectTransform* Content = nullptr;
    engine::RectTransform* PrototypeCell = nullptr;
    bool IsGrid = false;
    IScrollListDataSource* DataSource = nullptr;
    std::vector<engine::RectTransform*> CellPool;
    std::vector<engine::Transform*> CachedCells;
    bool Recycling = false;
    int lines_ = 1;  // as given, for a rebuild
};

class VerticalScrollListRecyclingSystem : public ScrollListRecyclingSystem {
public:
    VerticalScrollListRecyclingSystem() : ScrollListRecyclingSystem(true) {}
};
class HorizontalScrollListRecyclingSystem : public ScrollListRecyclingSystem {
public:
    HorizontalScrollListRecyclingSystem() : ScrollListRecyclingSystem(false) {}
};

class RecyclingScrollList : public engine::ScrollRect {
public:
    bool IsGrid = false;
    EDirectionType Direction = EDirectionType::Vertical;
    engine::RectTransform* PrototypeCell = nullptr;
    int32_t _segments = 2;

    int Segments() const { return _segments; }
    void SetSegments(int v) { _segments = v < 2 ? 2 : v; }
    void Awake() override;
    void Start() override;
    void Initialize(IScrollListDataSource* dataSource);
    void RepaintItems() {
        if (system_) system_->RepaintItems();
    }
    ScrollListRecyclingSystem* System() const { return system_.get(); }
    // The scroll view's value-changed listener.
    void OnValueChanged(engine::Vector2 position);

private:
    std::unique_ptr<ScrollListRecyclingSystem> system_;
    int listener_ = 0;
};

class ScrollList : public engine::Behaviour {
public:
    engine::GameObject* _template = nullptr;
    engine::Transform* _container = nullptr;

    void Awake() override;
    engine::GameObject* AddElement();
    engine::GameObject* AddElementAt(int index);
    void RemoveElement(engine::GameObject* element);
    void RemoveElementAt(int index) { RemoveElement(GetElementAt(index)); }
    engine::GameObject* GetElementAt(int index);
    void Clear();
    int Count() const { return static_cast<int>(_elements.size()); }
    template <class T> T* AddElement() { return AddElement()->GetComponent<T>(); }
    template <class T> T* AddElementAt(int index) { return AddElementAt(index)->GetComponent<T>(); }
    template <class T> T* GetElementAt(int index) {
        auto* e = GetElementAt(index);
        return e ? e->GetComponent<T>() : nullptr;
    }

private:
    std::vector<engine::GameObject*> _elements;
};

}  // namespace Quorim
