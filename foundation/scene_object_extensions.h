#pragma once
// Small static helpers over scene objects, transforms, rectangles and colours. Each is a thin
// rule over an engine operation. All run on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/rect_transform.h"

namespace Quorim {

struct ExtensionsVersion {
    static constexpr const char* Version = "4.3.0-preview-july-varnok.2";
};

enum class RESCALE_MODE { FIT = 0, COVER = 1 };

class TransformUtils {
public:
    // World position zero, world rotation identity, local scale one.
    static void Reset(engine::Transform* t);
    // Copies world position, world rotation and local scale.
    static void ApplyFrom(engine::Transform* destination, const engine::Transform* source);
    static engine::Vector3 Clone(engine::Vector3 v) { return v; }
    static engine::Vector2 Clone(engine::Vector2 v) { return v; }
    // Euler degrees, each in [0, 360).
    static engine::Vector3 ToVector(engine::Quaternion q) { return q.eulerAngles(); }
    static engine::Quaternion ToQuaternion(engine::Vector3 eulerDegrees) { return engine::Quaternion::Euler(eulerDegrees); }
    // atan2(y, x) in degrees.
    static float ToAngle(engine::Vector2 v);
    // An axis given as NaN keeps its current value.
    static void SetPosition(engine::Transform* t, float x, float y, float z);
    static void SetLocalPosition(engine::Transform* t, float x, float y, float z);
    static void SetRotation(engine::Transform* t, float x, float y, float z);
    static void SetLocalRotation(engine::Transform* t, float x, float y, float z);
    static void SetScale(engine::Transform* t, float x, float y, float z);
    static void SetAllScale(engine::Transform* t, float s);
    static void SetScaleX(engine::Transform* t, float v);
    static void SetScaleY(engine::Transform* t, float v);
    static void SetScaleZ(engine::Transform* t, float v);
    static void SetScaleX(engine::GameObject* g, float v) { SetScaleX(g->transform(), v); }
    static void SetScaleY(engine::GameObject* g, float v) { SetScaleY(g->transform(), v); }
    static void SetScaleZ(engine::GameObject* g, float v) { SetScaleZ(g->transform(), v); }
    // The action on each direct child present at the call, in order (a snapshot).
    static void ForAllChildren(engine::Transform* t, const std::function<void(engine::Transform*)>& action);
    static void ForAllChildren(engine::GameObject* g, const std::function<void(engine::Transform*)>& action) {
        ForAllChildren(g->transform(), action);
    }
    // Deferred destroy of every direct child's scene object.
    static void DestroyAllChildren(engine::Transform* t);
    static engine::Vector3 To3(engine::Vector2 v, float z = 0) { return {v.x, v.y, z}; }
    static engine::Vector2 To2(engine::Vector3 v) { return {v.x, v.y}; }
    // Each axis uniformly in [-size/2, size/2] from the engine's random range.
    static engine::Vector3 RandomPointInside(engine::Vector3 size);
    // Scales the rect's size by the smaller (FIT) or larger (COVER) of width/w and height/h.
    static void Rescale(engine::RectTransform* rect, float width, float height, RESCALE_MODE mode);
    // The transform itself, then its direct children, then the same inside each child (in order).
    static engine::Transform* FindChildWithName(engine::Transform* t, const std::string& name);
    // Every match of the subtree, the transform included, in depth-first pre-order.
    static std::vector<engine::Transform*> FindChildrenWithName(engine::Transform* t, const std::string& name);
};

class SceneObjectExtensions {
public:
    static bool IsDestroyed(const engine::GameObject* g) { return !engine::Object::IsAlive(g); }
    static std::vector<engine::GameObject*> GetChildren(const engine::GameObject* g);
    static void SetLayerToAllChildren(engine::GameObject* g, int layer);
    static void SetActiveIfNeeded(engine::GameObject* g, bool active);
    // Alive, and hide flags neither NotEditable nor HideAndDontSave.
    static bool IsSceneObject(const engine::GameObject* g);
    static engine::RectTransform* GetRectTransform(const engine::GameObject* g);
    // Names from the root down to the object, joined with "/".
    static std::string GetHierarchyName(const engine::GameObject* g);
    static std::string GetHierarchyName(const engine::Transform* t);
};

class SceneObjectUtils {
public:
    template <class T> static bool HasComponent(const engine::GameObject* g) {
        return engine::Object::IsAlive(g) && g->GetComponent<T>() != nullptr;
    }
    template <class T> static bool HasComponent(const engine::Component* c) {
        return engine::Object::IsAlive(c) && HasComponent<T>(c->gameObject());
    }
};

class BehaviourExtensions {
public:
    // The component or its scene object is missing or destroyed.
    static bool IsDestroyed(const engine::Component* c);
    // Calls the action after the delay (real time when realTime, else scaled game time); with no
    // positive delay the action runs at once, inside the call.
    static engine::Coroutine ExecuteWithDelay(engine::Behaviour* b, float delaySeconds, std::function<void()> action,
                                              bool realTime = false);
    // Checks the condition at once and then once per frame; runs the action when it holds unless
    // the behaviour's scene object has been destroyed (which also ends the wait).
    static engine::Coroutine ExecuteWhen(engine::Behaviour* b, std::function<bool()> condition, std::function<void()> action);
    static void ForceDestroy(const engine::Component* /*receiver*/, engine::Object* o) { engine::Object::Destroy(o); }
    static engine::RectTransform* GetRectTransform(const engine::Component* c);
};

class ColorExtensions {
public:
    static engine::Color WithAlpha(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
    // h = h * 31 + unit over the UTF-16 units, 32-bit wrap-around; 0 for empty (or absent) text.
    static int GetHashCode(const std::optional<std::string>& text);
    // Hue from the hash, skipping the blue band [0.6111111, 0.75).
    static engine::Color GetUniqueColor(const std::optional<std::string>& text, float saturation, float brightness);
};

class RectTransformExtensions {
public:
    // Bottom-left, top-left, top-right, bottom-right.
    static std::array<engine::Vector3, 4> GetCorners(const engine::RectTransform* r) { return r->GetWorldCorners(); }
    static float MinX(const engine::RectTransform* r) { return GetCorners(r)[0].x; }
    static float MaxX(const engine::RectTransform* r) { return GetCorners(r)[2].x; }
    static float MinY(const engine::RectTransform* r) { return GetCorners(r)[0].y; }
    static float MaxY(const engine::RectTransform* r) { return GetCorners(r)[1].y; }
};

class ShellRectTransformExtensions {
public:
    // How many world corners, as pixel positions, lie inside the camera's pixel rectangle
    // (lower edges inclusive, upper edges exclusive); 0 for a missing or destroyed rect or camera.
    static int CountCornersVisibleFrom(const engine::RectTransform* r, const engine::Camera* camera);
    static bool IsFullyVisible(const engine::RectTransform* r) { return IsFullyVisibleFrom(r, engine::Camera::main()); }
    static bool IsFullyVisibleFrom(const engine::RectTransform* r, const engine::Camera* c) { return CountCornersVisibleFrom(r, c) == 4; }
    static bool IsVisible(const engine::RectTransform* r) { return IsVisibleFrom(r, engine::Camera::main()); }
    static bool IsVisibleFrom(const engine::RectTransform* r, const engine::Camera* c) { return CountCornersVisibleFrom(r, c) > 0; }
    static void SetLeft(engine::RectTransform* r, float v) { r->set_offsetMin({v, r->offsetMin().y}); }
    static void SetRight(engine::RectTransform* r, float v) { r->set_offsetMax({-v, r->offsetMax().y}); }
    static void SetTop(engine::RectTransform* r, float v) { r->set_offsetMax({r->offsetMax().x, -v}); }
    static void SetBottom(engine::RectTransform* r, float v) { r->set_offsetMin({r->offsetMin().x, v}); }
};

}  // namespace Quorim
