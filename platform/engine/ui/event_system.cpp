/*
 * Turns the mouse state into pointer events on UI objects. Update asks RaycastAll what lies under
 * the pointer, and Dispatch hands the event to a handler on the topmost object or an ancestor. The
 * current event system is shared state, set by OnEnable and passed on by OnDisable; RaycastAll
 * returns nothing while it is missing or inactive, which silences dispatch and the control test as
 * well. Between frames, pressed_ carries the object of the last press, so that a release can be
 * matched to it.
 */
#include "platform/engine/ui/event_system.h"

#include <algorithm>

#include "platform/engine/input.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/world.h"

namespace engine {

namespace {
Ref<EventSystem>& Current() {
    static Ref<EventSystem> current;
    return current;
}

// Draw order of an object: its root's index, then the sibling index at each level.
std::vector<int> HierarchyKey(const GameObject* g) {
    // Collected from the object upwards, then reversed so the root comes first: child 2 of child 0
    // of root 1 gives {1, 0, 2}. A parent's key is a prefix of its child's and compares smaller,
    // so the child counts as drawn later.
    std::vector<int> key;
    Transform* t = g->transform();
    for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
    key.push_back(g->world()->RootIndex(t->gameObject()));
    std::reverse(key.begin(), key.end());
    return key;
}

// Only the topmost hit and its ancestors are tried; when none of them has a usable handler, the
// objects beneath are not asked.
template <class Handler, class Call> GameObject* Dispatch(Vector2 p, int pointerId, Call call) {
    auto hits = EventSystem::RaycastAll(p);
    if (hits.empty()) return nullptr;
    PointerEventData e{p, pointerId, hits.front()};
    for (Transform* t = hits.front()->transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->IsAlive()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
                call(*h, e);
                return t->gameObject();
            }
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::current() { return Current().Get(); }

bool EventSystem::InputEnabled() {
    EventSystem* e = current();
    return e && e->isActiveAndEnabled();
}

void EventSystem::OnEnable() { Current() = this; }

void EventSystem::OnDisable() {
    if (Current().Get() != this || !gameObject()->world()) return;
    // Without another enabled system, this one stays current, and InputEnabled turns false through
    // its own state.
    for (EventSystem* e : gameObject()->world()->FindObjectsOfType<EventSystem>())
        if (e != this && e->isActiveAndEnabled()) Current() = e;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) {
    World* w = World::Current();
    if (!w || !InputEnabled()) return {};
    struct Hit {
        GameObject* object;
        int order;
        std::vector<int> key;
    };
    std::vector<Hit> hits;
    // Raycast is false for a graphic without a canvas, so canvas() can be dereferenced after it.
    for (Graphic* g : w->FindObjectsOfType<Graphic>())
        if (g->Raycast(p)) hits.push_back({g->gameObject(), g->canvas()->sortingOrder, HierarchyKey(g->gameObject())});
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order > b.order : a.key > b.key;
    });
    // An object with several hit graphics is listed once, at its topmost place.
    std::vector<GameObject*> out;
    for (auto& h : hits)
        if (std::find(out.begin(), out.end(), h.object) == out.end()) out.push_back(h.object);
    return out;
}

bool EventSystem::IsPointerOverControl(Vector2 p) {
    // Looks past the topmost hit, so a control beneath a plain graphic still counts.
    for (GameObject* g : RaycastAll(p)) {
        auto* s = g->GetComponentInParent<Selectable>();
        if (s && s->isActiveAndEnabled()) return true;
    }
    return false;
}

bool EventSystem::IsPointerOverControl() { return IsPointerOverControl(Input::mousePosition()); }

GameObject* EventSystem::PointerDown(Vector2 p, int pointerId) {
    return Dispatch<IPointerDownHandler>(p, pointerId, [](IPointerDownHandler& h, const PointerEventData& e) { h.OnPointerDown(e); });
}

GameObject* EventSystem::PointerUp(Vector2 p, int pointerId) {
    return Dispatch<IPointerUpHandler>(p, pointerId, [](IPointerUpHandler& h, const PointerEventData& e) { h.OnPointerUp(e); });
}

GameObject* EventSystem::Click(Vector2 p, int pointerId) {
    return Dispatch<IPointerClickHandler>(p, pointerId, [](IPointerClickHandler& h, const PointerEventData& e) { h.OnPointerClick(e); });
}

void EventSystem::Update() {
    // Keeps two enabled event systems from sending the same press twice.
    if (current() != this) return;
    Vector2 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        PointerDown(p);
        // Taken after the down handlers ran, so pressed_ is whatever is on top by then. It is the
        // hit object itself, not the ancestor that handled the event.
        auto hits = RaycastAll(p);
        pressed_ = hits.empty() ? nullptr : hits.front();
    }
    // Handled after the press, so a down and up within one frame can still make a click.
    if (Input::GetMouseButtonUp(0)) {
        PointerUp(p);
        auto hits = RaycastAll(p);
        if (pressed_.Get() && !hits.empty() && hits.front() == pressed_.Get()) Click(p);
        pressed_ = nullptr;
    }
}

}  // namespace engine
