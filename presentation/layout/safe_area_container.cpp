/*
 * Turns a safe rectangle in screen pixels into anchor fractions on the target transform. Update
 * runs CheckSafeArea, which builds the rectangle, compares it and the canvas and screen state with
 * the stored values, and goes on to ApplySafeArea when something differs. FindTargets must have
 * found the canvas before that, or the component switches itself off. Derived classes supply the
 * source rectangle and declare which transform properties are driven.
 */
#include "presentation/layout/safe_area_container.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug_log.h"
#include "platform/engine/ui/canvas.h"

namespace Quorim {
namespace {
// Compares the squared distance, so the limit of 1e-10 means points closer than 0.00001 count as
// equal.
bool Near(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}
bool Near(engine::Vector2 a, engine::Vector2 b) { return Near(engine::Vector3{a.x, a.y, 0}, engine::Vector3{b.x, b.y, 0}); }
}  // namespace

void ASafeAreaContainer::OnSceneCreate() {
    FindTargets();
    _lastConformX = _conformX;
    _lastConformY = _conformY;
}

// Fills in missing references and keeps those already set.
bool ASafeAreaContainer::FindTargets() {
    if (!rectTransformTarget) rectTransformTarget = dynamic_cast<engine::RectTransform*>(transform());
    if (!rectTransformCanvas && rectTransformTarget) {
        if (auto* canvas = rectTransformTarget->gameObject()->GetComponentInParent<engine::Canvas>())
            if (auto* root = canvas->rootCanvas()) rectTransformCanvas = dynamic_cast<engine::RectTransform*>(root->transform());
    }
    return rectTransformCanvas != nullptr;
}

// Unlike FindTargets, this replaces a target that was already set with the object's own transform.
void ASafeAreaContainer::OnValidate() {
    rectTransformTarget = dynamic_cast<engine::RectTransform*>(transform());
    gameObject()->set_name(GetContainerName());
}

void ASafeAreaContainer::CheckSafeArea() {
    if (!rectTransformCanvas) {
        engine::Debug::LogException(std::runtime_error("RectTransform for target Canvas was null. Safe Area was ignored."));
        // Switching the component off keeps the same error from being logged on each frame.
        set_enabled(false);
        return;
    }
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    engine::Rect s = GetSafeArea();
    // The margin is a minimum and is not added to the safe inset: with a minimum of 60, an inset
    // of 44 gives 60 and an inset of 80 stays 80.
    const float left = std::max(s.x, static_cast<float>(_minimumOffset.left));
    const float bottom = std::max(s.y, static_cast<float>(_minimumOffset.bottom));
    const float right = std::max(W - s.width - s.x, static_cast<float>(_minimumOffset.right));
    const float top = std::max(H - s.height - s.y, static_cast<float>(_minimumOffset.top));
    engine::Rect r{left, bottom, W - right - left, H - bottom - top};
    // Opting out of an axis restores its full length, which also drops the minimum margins on that
    // axis.
    if (!_conformX) {
        r.x = 0;
        r.width = W;
    }
    if (!_conformY) {
        r.y = 0;
        r.height = H;
    }
    const bool same = r.x == _lastSafeArea.x && r.y == _lastSafeArea.y && r.width == _lastSafeArea.width &&
                      r.height == _lastSafeArea.height && Near(rectTransformCanvas->sizeDelta(), _lastCanvasSize) &&
                      Near(rectTransformCanvas->localScale(), _lastCanvasLocalScale) &&
                      Near(rectTransformCanvas->localPosition(), _lastCanvasLocalPosition) &&
                      engine::Screen::width() == _lastScreenSize[0] && engine::Screen::height() == _lastScreenSize[1] &&
                      engine::Screen::orientation() == _lastOrientation && _conformX == _lastConformX &&
                      _conformY == _lastConformY;
    if (same) return;
    // The state is stored before applying, so even a rectangle that ApplySafeArea rejects is not
    // tried again until something changes.
    _lastScreenSize[0] = engine::Screen::width();
    _lastScreenSize[1] = engine::Screen::height();
    _lastOrientation = engine::Screen::orientation();
    _lastConformX = _conformX;
    _lastConformY = _conformY;
    _lastCanvasSize = rectTransformCanvas->sizeDelta();
    _lastCanvasLocalScale = rectTransformCanvas->localScale();
    _lastCanvasLocalPosition = rectTransformCanvas->localPosition();
    ApplySafeArea(r);
}

void ASafeAreaContainer::ApplySafeArea(engine::Rect r) {
    _lastSafeArea = r;
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    engine::Vector2 min{r.x / W, r.y / H};
    // On a screen 1000 pixels wide, x = 50 and width = 900 give anchors 0.05 and 0.95.
    engine::Vector2 max{(r.x + r.width) / W, (r.y + r.height) / H};
    // A screen side of 0 can lead to 0 / 0, which is NaN; the anchors then keep their former
    // values.
    if (std::isnan(min.x) || std::isnan(min.y) || std::isnan(max.x) || std::isnan(max.y)) return;
    if (!rectTransformTarget) return;
    rectTransformTarget->set_anchorMin(min);
    rectTransformTarget->set_anchorMax(max);
}

// Combines the last rectangle with the current screen size and cuts fractions of a pixel. Until a
// first check has run, the stored rectangle is empty and right and top equal the full screen size.
engine::RectOffset ASafeAreaContainer::GetSafeAreaOffset() const {
    engine::RectOffset o;
    o.left = static_cast<int>(_lastSafeArea.x);
    o.bottom = static_cast<int>(_lastSafeArea.y);
    o.right = static_cast<int>(static_cast<float>(engine::Screen::width()) - _lastSafeArea.width - _lastSafeArea.x);
    o.top = static_cast<int>(static_cast<float>(engine::Screen::height()) - _lastSafeArea.height - _lastSafeArea.y);
    return o;
}

void SimpleSafeAreaContainer::UpdateRectTransformTracker() {
    // Clearing first keeps repeated calls from piling up entries and drops a former target.
    drivenRectTransformTracker.Clear();
    if (!rectTransformTarget) return;
    using P = engine::DrivenTransformProperties;
    drivenRectTransformTracker.Add(this, rectTransformTarget,
                                   P::AnchorMinX | P::AnchorMinY | P::AnchorMaxX | P::AnchorMaxY | P::SizeDeltaX |
                                       P::SizeDeltaY | P::PivotX | P::PivotY);
}

}  // namespace Quorim
