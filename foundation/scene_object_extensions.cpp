/*
 * Helpers over the engine's scene objects: placing and resizing transforms, searching and changing
 * hierarchies, running delayed or conditional actions, deriving colours from text and counting
 * on-screen corners. The per-axis setters share Keep, which merges the given coordinates with the
 * current ones before a single write. Tree helpers either recurse from the given node or visit its
 * direct children only. The delayed actions are coroutines started on the given behaviour, and
 * liveness is tested before objects that may already be destroyed are used.
 */
#include "foundation/scene_object_extensions.h"

#include <cmath>

#include "platform/engine/random.h"
#include "platform/engine/screen.h"
#include "platform/runtime/utf.h"

namespace Quorim {
namespace {

// NaN marks an axis to leave alone, since 0 is a legitimate coordinate. It has to be detected with
// isnan because NaN compares unequal even to itself.
float Keep(float given, float current) { return std::isnan(given) ? current : given; }
engine::Vector3 Keep(float x, float y, float z, engine::Vector3 current) {
    return {Keep(x, current.x), Keep(y, current.y), Keep(z, current.z)};
}

// Pre-order walk: a node is added before its descendants, and a match does not stop the descent,
// so nested nodes of the same name are all collected.
void CollectByName(engine::Transform* t, const std::string& name, std::vector<engine::Transform*>& out) {
    if (t->name() == name) out.push_back(t);
    for (int i = 0; i < t->childCount(); ++i) CollectByName(t->GetChild(i), name, out);
}

}  // namespace

// Position and rotation are reset in world space but scale locally: under a parent at (5, 0, 0)
// the object lands on the world origin, not on its parent.
void TransformUtils::Reset(engine::Transform* t) {
    t->set_position(engine::Vector3::zero());
    t->set_rotation(engine::Quaternion::identity());
    t->set_localScale(engine::Vector3::one());
}

void TransformUtils::ApplyFrom(engine::Transform* destination, const engine::Transform* source) {
    destination->set_position(source->position());
    destination->set_rotation(source->rotation());
    destination->set_localScale(source->localScale());
}

// Degrees counter-clockwise from the positive x axis, between -180 and 180: (0, 1) gives 90 and
// (0, -1) gives -90.
float TransformUtils::ToAngle(engine::Vector2 v) { return std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg; }

void TransformUtils::SetPosition(engine::Transform* t, float x, float y, float z) { t->set_position(Keep(x, y, z, t->position())); }
void TransformUtils::SetLocalPosition(engine::Transform* t, float x, float y, float z) {
    t->set_localPosition(Keep(x, y, z, t->localPosition()));
}
void TransformUtils::SetRotation(engine::Transform* t, float x, float y, float z) { t->set_eulerAngles(Keep(x, y, z, t->eulerAngles())); }
void TransformUtils::SetLocalRotation(engine::Transform* t, float x, float y, float z) {
    t->set_localEulerAngles(Keep(x, y, z, t->localEulerAngles()));
}
void TransformUtils::SetScale(engine::Transform* t, float x, float y, float z) { t->set_localScale(Keep(x, y, z, t->localScale())); }
void TransformUtils::SetAllScale(engine::Transform* t, float s) { t->set_localScale({s, s, s}); }
void TransformUtils::SetScaleX(engine::Transform* t, float v) { SetScale(t, v, NAN, NAN); }
void TransformUtils::SetScaleY(engine::Transform* t, float v) { SetScale(t, NAN, v, NAN); }
void TransformUtils::SetScaleZ(engine::Transform* t, float v) { SetScale(t, NAN, NAN, v); }

// The children are copied out first, so an action that re-parents or removes one does not shift
// the indices still to be visited.
void TransformUtils::ForAllChildren(engine::Transform* t, const std::function<void(engine::Transform*)>& action) {
    std::vector<engine::Transform*> snapshot;
    for (int i = 0; i < t->childCount(); ++i) snapshot.push_back(t->GetChild(i));
    for (engine::Transform* c : snapshot) action(c);
}

void TransformUtils::DestroyAllChildren(engine::Transform* t) {
    ForAllChildren(t, [](engine::Transform* c) { engine::Object::Destroy(c->gameObject()); });
}

engine::Vector3 TransformUtils::RandomPointInside(engine::Vector3 size) {
    float x = engine::Random::Range(-size.x / 2, size.x / 2);
    float y = engine::Random::Range(-size.y / 2, size.y / 2);
    float z = engine::Random::Range(-size.z / 2, size.z / 2);
    return {x, y, z};
}

// Both sides get the same factor, so the aspect ratio holds. A 100x50 rect fitted to 200x200 has
// ratios 2 and 4: COVER takes 4 and gives 400x200, any other mode takes 2 and gives 200x100. The
// current width and height must not be zero.
void TransformUtils::Rescale(engine::RectTransform* rect, float width, float height, RESCALE_MODE mode) {
    engine::Rect r = rect->rect();
    float a = width / r.width, b = height / r.height;
    float factor = mode == RESCALE_MODE::COVER ? std::max(a, b) : std::min(a, b);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, r.width * factor);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, r.height * factor);
}

engine::Transform* TransformUtils::FindChildWithName(engine::Transform* t, const std::string& name) {
    if (!t) return nullptr;
    if (t->name() == name) return t;
    // Direct children are all checked before any subtree is entered, so a direct child wins over a
    // deeper match under an earlier sibling.
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->name() == name) return t->GetChild(i);
    for (int i = 0; i < t->childCount(); ++i)
        if (engine::Transform* found = FindChildWithName(t->GetChild(i), name)) return found;
    return nullptr;
}

std::vector<engine::Transform*> TransformUtils::FindChildrenWithName(engine::Transform* t, const std::string& name) {
    std::vector<engine::Transform*> out;
    if (t) CollectByName(t, name, out);
    return out;
}

std::vector<engine::GameObject*> SceneObjectExtensions::GetChildren(const engine::GameObject* g) {
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < g->transform()->childCount(); ++i) out.push_back(g->transform()->GetChild(i)->gameObject());
    return out;
}

void SceneObjectExtensions::SetLayerToAllChildren(engine::GameObject* g, int layer) {
    g->set_layer(layer);
    for (engine::GameObject* c : GetChildren(g)) SetLayerToAllChildren(c, layer);
}

// Compares the object's own flag, not its state in the hierarchy, and skips the call when nothing
// would change. A destroyed object is ignored.
void SceneObjectExtensions::SetActiveIfNeeded(engine::GameObject* g, bool active) {
    if (engine::Object::IsAlive(g) && g->activeSelf() != active) g->SetActive(active);
}

bool SceneObjectExtensions::IsSceneObject(const engine::GameObject* g) {
    return engine::Object::IsAlive(g) && g->hideFlags() != engine::HideFlags::NotEditable &&
           g->hideFlags() != engine::HideFlags::HideAndDontSave;
}

engine::RectTransform* SceneObjectExtensions::GetRectTransform(const engine::GameObject* g) {
    return dynamic_cast<engine::RectTransform*>(g->transform());
}

std::string SceneObjectExtensions::GetHierarchyName(const engine::GameObject* g) { return GetHierarchyName(g->transform()); }

std::string SceneObjectExtensions::GetHierarchyName(const engine::Transform* t) {
    std::string name = t->name();
    // Climbs to the root, prepending each parent, so the path reads root first, as in
    // "Root/Panel/Button".
    for (const engine::Transform* p = t->parent(); p; p = p->parent()) name = p->name() + "/" + name;
    return name;
}

bool BehaviourExtensions::IsDestroyed(const engine::Component* c) {
    return !engine::Object::IsAlive(c) || !engine::Object::IsAlive(c->gameObject());
}

engine::Coroutine BehaviourExtensions::ExecuteWithDelay(engine::Behaviour* b, float delaySeconds,
                                                         std::function<void()> action, bool realTime) {
    // The lambda captures nothing and takes its data as by-value parameters, because those are
    // copied into the coroutine's frame. Captures would stay in this local lambda, which is gone
    // once the function returns while the routine may still be waiting.
    auto routine = [](float delay, std::function<void()> act, bool real) -> engine::Routine {
        if (delay > 0) {
            if (real) co_await engine::WaitForSecondsRealtime{delay};
            else co_await engine::WaitForSeconds{delay};
        }
        if (act) act();
    };
    return b->StartCoroutine(routine(delaySeconds, std::move(action), realTime));
}

engine::Coroutine BehaviourExtensions::ExecuteWhen(engine::Behaviour* b, std::function<bool()> condition,
                                                    std::function<void()> action) {
    auto routine = [](engine::Ref<engine::GameObject> owner, std::function<bool()> cond,
                      std::function<void()> act) -> engine::Routine {
        // The wait also ends when the owner is gone or no condition was given. The owner is
        // therefore tested again afterwards, so that the action does not run for a lost object.
        engine::WaitUntil until{[owner, cond] { return !owner || !cond || cond(); }};  // named: see routine.h
        co_await until;
        if (owner && act) act();
    };
    return b->StartCoroutine(routine(b->gameObject(), std::move(condition), std::move(action)));
}

engine::RectTransform* BehaviourExtensions::GetRectTransform(const engine::Component* c) {
    return dynamic_cast<engine::RectTransform*>(c->transform());
}

int ColorExtensions::GetHashCode(const std::optional<std::string>& text) {
    if (!text || text->empty()) return 0;
    // Unsigned arithmetic makes overflow wrap instead of being undefined. Hashing runs over UTF-16
    // units, not UTF-8 bytes: "ab" gives 97 * 31 + 98 = 3105.
    uint32_t h = 0;
    for (char16_t unit : rt::Utf8ToUtf16(*text)) h = h * 31u + static_cast<uint32_t>(unit);
    return static_cast<int32_t>(h);
}

engine::Color ColorExtensions::GetUniqueColor(const std::optional<std::string>& text, float saturation, float brightness) {
    // Going back to unsigned maps negative hashes to the upper half, so the quotient lies between
    // 0 and 1.
    float hue = static_cast<float>(static_cast<uint32_t>(GetHashCode(text))) / 4294967296.0f;
    // Hues from 0.6111111 up are shifted and wrapped past 1, so none ends up between 0.6111111 and
    // 0.75. For example, 0.9 becomes 1.0388889 and then 0.0388889.
    if (hue >= 0.6111111f) {
        hue += 0.1388889f;
        if (hue > 1) hue -= 1;
    }
    return engine::Color::HSVToRGB(hue, saturation, brightness, true);
}

int ShellRectTransformExtensions::CountCornersVisibleFrom(const engine::RectTransform* r, const engine::Camera* camera) {
    if (!engine::Object::IsAlive(r) || !engine::Object::IsAlive(camera)) return 0;
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // The camera's rect holds fractions of the screen, scaled here to pixels. World corners are
    // compared with it directly, without projection, so they must already be in screen pixels.
    float x0 = camera->rect.x * w, x1 = x0 + camera->rect.width * w;
    float y0 = camera->rect.y * h, y1 = y0 + camera->rect.height * h;
    int n = 0;
    // Left and bottom edges count as inside, right and top ones do not: with a range of 500 to
    // 1000, a corner at x = 1000 is left out.
    for (const auto& c : r->GetWorldCorners()) n += c.x >= x0 && c.x < x1 && c.y >= y0 && c.y < y1;
    return n;
}

}  // namespace Quorim
