/*
 * Answers questions about a UI object by walking its transform parents: which canvas is outermost,
 * which camera projects it, and what the canvas groups above it allow. Render mode and camera are
 * read from the root canvas, so those set on a nested canvas have no effect here. The group
 * queries share EachGroup, which picks the groups that count and leaves combining them to a
 * callback.
 */
#include "platform/engine/ui/canvas.h"

#include "platform/engine/camera.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/canvas_group.h"

namespace engine {

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::ProjectionCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return Object::IsAlive(root->worldCamera) ? root->worldCamera : nullptr;
}

void CanvasGroup::set_alpha(float a) { alpha_ = Mathf::Clamp01(a); }

namespace {
// Calls f on each enabled group over g, nearest first, stopping after a group that ignores the
// ones above; f returns false to stop early.
template <class F> void EachGroup(const GameObject& g, F f) {
    for (Transform* t = g.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* c : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!c->enabled()) continue;
            if (!f(*c)) return;
            // Only noted here, so further groups on the same object still count before the walk
            // ends.
            stop = stop || c->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& g) {
    bool ok = true;
    // The assignment is also the callback's result, so the first group that refuses ends the walk.
    EachGroup(g, [&](const CanvasGroup& c) { return ok = c.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& g) {
    bool ok = true;
    EachGroup(g, [&](const CanvasGroup& c) { return ok = c.blocksRaycasts; });
    return ok;
}

float CanvasGroup::EffectiveAlpha(const GameObject& g) {
    float a = 1;
    EachGroup(g, [&](const CanvasGroup& c) {
        // Two groups at 0.5 give 0.25, or 0.5 if the nearer one ignores its parents.
        a *= c.alpha();
        return true;
    });
    return a;
}

Rect Canvas::pixelRect() const {
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Camera* cam = ProjectionCamera();
    if (!cam) return screen;
    return cam->pixelRect();
}

}  // namespace engine
