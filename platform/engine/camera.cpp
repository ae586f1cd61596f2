/*
 * Converts points between world, viewport and screen space, and builds rays and the draw-ordered
 * camera list from the current world. Screen conversions go through the viewport, and all of them
 * rest on pixelRect(), which follows the target texture or the screen. The z value carries the
 * depth along the camera's forward axis through each step, so a point can be converted back.
 */
#include "platform/engine/camera.h"

#include <algorithm>

#include "platform/engine/screen.h"
#include "platform/engine/world.h"

namespace engine {

namespace {
// Half extents of the view at distance 1 (perspective) or in world units (orthographic).
Vector2 HalfExtent(const Camera& c) {
    // Half the vertical angle gives the half height at distance 1: 60 degrees gives tan(30°),
    // about 0.577.
    float h = c.orthographic ? c.orthographicSize : std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {h * c.aspect(), h};
}
}  // namespace

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetTexture ? targetTexture->width : Screen::width());
    float h = static_cast<float>(targetTexture ? targetTexture->height : Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty rectangle counts as square, which avoids dividing by zero.
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Transform* t = transform();
    // Undoes the camera's position and rotation only; the transform's scale plays no part.
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    Vector2 half = HalfExtent(*this);
    float d = orthographic ? 1.0f : local.z;
    if (d == 0) d = 1e-6f;  // a point in the camera's own plane: keep the direction, avoid a division by zero
    // With orthographicSize 5 and aspect 2 the half width is 10, so a local x of 5 lands at 0.5 +
    // 5/20 = 0.75. A point behind the camera keeps its negative z.
    return {0.5f + local.x / (2 * half.x * d), 0.5f + local.y / (2 * half.y * d), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Transform* t = transform();
    Vector2 half = HalfExtent(*this);
    float d = orthographic ? 1.0f : viewport.z;
    Vector3 local{(viewport.x - 0.5f) * 2 * half.x * d, (viewport.y - 0.5f) * 2 * half.y * d, viewport.z};
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    // A rectangle without width or height gives 0 on that axis instead of a division by zero.
    return {r.width != 0 ? (s.x - r.x) / r.width : 0, r.height != 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are parallel to forward. Perspective rays spread, so the direction comes
    // from two points on the same viewport position, one unit of depth apart.
    Vector3 dir = orthographic ? transform()->forward()
                               : ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1}) - nearPoint;
    return {nearPoint, Vector3::Normalize(dir)};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera* Camera::main() {
    World* w = World::Current();
    return w ? w->MainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (World* w = World::Current())
        for (Camera* c : w->Cameras())
            if (c->isActiveAndEnabled()) out.push_back(c);
    // A stable sort keeps cameras of equal depth in the order the world lists them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine
