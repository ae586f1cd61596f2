/*
 * Gives the scroll tests a list built in code, a data source and a way to move the content.
 * MakeList builds the object tree but does not start the list, so the caller passes a
 * RecordingSource to Initialize and then drives it with Scroll. The list answers by calling
 * SetCell, and tests read the recorded fills back.
 */
#pragma once
// A recycling list in a 600 x 300 viewport over a data source that records every fill.
#include <map>
#include <vector>

#include "platform/engine/game_object.h"
#include "presentation/scroll/recycling_scroll_list.h"

namespace presentationtest {

// `filled` keeps the fill order with repeats, while `shown` keeps only the latest index per cell,
// since a recycled cell overwrites its entry.
class RecordingSource : public Quorim::IScrollListDataSource {
public:
    explicit RecordingSource(int n) : count(n) {}
    int GetItemCount() override { return count; }
    void SetCell(engine::Transform* cell, int index) override {
        filled.push_back(index);
        shown[cell] = index;
    }
    int count;
    std::vector<int> filled;
    std::map<engine::Transform*, int> shown;
};

struct ListSetup {
    Quorim::EDirectionType direction = Quorim::EDirectionType::Vertical;
    bool grid = false;
    int segments = 2;
    engine::Vector2 cell{600, 60};
    engine::Vector2 viewport{600, 300};
};

// The caller may still change fields on the returned list before calling Initialize.
inline Quorim::RecyclingScrollList* MakeList(const ListSetup& s) {
    auto* root = engine::GameObject::Create("List");
    auto* rootRect = root->AddComponent<engine::RectTransform>();
    rootRect->set_sizeDelta(s.viewport);
    auto* list = root->AddComponent<Quorim::RecyclingScrollList>();
    auto* vp = engine::GameObject::Create("Viewport", rootRect)->AddComponent<engine::RectTransform>();
    vp->set_anchorMin({0, 0});
    vp->set_anchorMax({1, 1});
    vp->set_sizeDelta({0, 0});
    auto* content = engine::GameObject::Create("Content", vp)->AddComponent<engine::RectTransform>();
    content->set_sizeDelta(s.viewport);
    auto* proto = engine::GameObject::Create("Prototype", content)->AddComponent<engine::RectTransform>();
    proto->set_sizeDelta(s.cell);
    list->viewport = vp;
    list->content = content;
    list->PrototypeCell = proto;
    list->Direction = s.direction;
    list->IsGrid = s.grid;
    list->SetSegments(s.segments);
    return list;
}

// Moves the content by `delta` along the list's axis (towards later items when positive) in
// steps of at most `step`, raising the scroll view's value-changed event each time.
inline void Scroll(Quorim::RecyclingScrollList* list, float delta, float step = 25) {
    const bool vertical = list->Direction == Quorim::EDirectionType::Vertical;
    while (delta != 0) {
        // The last step is whatever remains, so `delta` reaches exactly 0: 37 with a step of 25
        // moves 25, then 12. `step` must be above 0, or the loop never ends.
        float d = delta > 0 ? std::min(delta, step) : std::max(delta, -step);
        delta -= d;
        // Later items come into view when content moves up in a vertical list but left in a
        // horizontal one, hence the minus sign.
        engine::Vector2 move = vertical ? engine::Vector2{0, d} : engine::Vector2{-d, 0};
        list->content->set_anchoredPosition(list->content->anchoredPosition() + move);
        list->velocity = move;
        list->onValueChanged.Invoke(list->normalizedPosition());
    }
}

}  // namespace presentationtest
