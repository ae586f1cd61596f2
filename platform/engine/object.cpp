/*
 * Gives engine objects their ids, routes destruction requests to the current world, and describes
 * the engine's types to the type registry. With a world present, destruction is left to it;
 * without one the object is marked destroyed at once, so a Ref to it reads null from then on.
 */
#include "platform/engine/object.h"

#include "platform/engine/physics/physics_types.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scriptable_object.h"
#include "platform/engine/widget_types.h"
#include "platform/engine/texture/texture_types.h"
#include "platform/engine/world.h"
#include "platform/runtime/type_registry.h"

namespace engine {
namespace {
// A plain counter, so objects must be constructed on one thread. It starts at 1, so 0 is never an
// id.
long long g_nextInstanceId = 1;
}

Object::Object() : id_(g_nextInstanceId++) {}
Object::~Object() = default;

void Object::Destroy(Object* o, float delaySeconds) {
    // Turns away null and already destroyed objects. One still waiting for its deferred destroy
    // counts as alive and reaches the world again.
    if (!IsAlive(o)) return;
    if (World* w = World::Current()) w->Destroy(o, delaySeconds);
    else o->MarkDestroyed();
}

void Object::DestroyImmediate(Object* o) {
    if (!IsAlive(o)) return;
    if (World* w = World::Current()) w->DestroyImmediate(o);
    else o->MarkDestroyed();
}

void Object::DontDestroyOnLoad(Object* o) {
    if (World* w = World::Current()) w->DontDestroyOnLoad(o);
}

void RegisterEngineTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    RT_CLASS(m, engine::Object, "Engine.Object") RT_ENGINE_OBJECT() RT_ABSTRACT() RT_END();
    // Bases are registered before the types that name them, as with Component, then Transform,
    // then RectTransform.
    RT_CLASS(m, engine::GameObject, "Engine.GameObject") RT_BASE(engine::Object) RT_ABSTRACT() RT_END();
    RT_CLASS(m, engine::Component, "Engine.Component") RT_BASE(engine::Object) RT_ABSTRACT() RT_END();
    RT_CLASS(m, engine::Transform, "Engine.Transform") RT_BASE(engine::Component) RT_END();
    RT_CLASS(m, engine::RectTransform, "Engine.RectTransform") RT_BASE(engine::Transform) RT_END();
    RT_CLASS(m, engine::Behaviour, "Engine.Behaviour") RT_BASE(engine::Component) RT_ABSTRACT() RT_END();
    RT_CLASS(m, engine::ScriptableObject, "Engine.ScriptableObject") RT_BASE(engine::Object) RT_ABSTRACT() RT_END();
    RT_CLASS(m, engine::Prefab, "Engine.Prefab") RT_BASE(engine::Object) RT_END();
    RT_STRUCT(m, engine::Vector2, "Engine.Vector2") RT_FIELD(x) RT_FIELD(y) RT_END();
    RT_STRUCT(m, engine::Vector3, "Engine.Vector3") RT_FIELD(x) RT_FIELD(y) RT_FIELD(z) RT_END();
    RT_STRUCT(m, engine::Vector4, "Engine.Vector4") RT_FIELD(x) RT_FIELD(y) RT_FIELD(z) RT_FIELD(w) RT_END();
    RT_STRUCT(m, engine::Quaternion, "Engine.Quaternion") RT_FIELD(x) RT_FIELD(y) RT_FIELD(z) RT_FIELD(w) RT_END();
    RT_STRUCT(m, engine::Color, "Engine.Color") RT_FIELD(r) RT_FIELD(g) RT_FIELD(b) RT_FIELD(a) RT_END();
    RT_STRUCT(m, engine::Rect, "Engine.Rect") RT_FIELD(x) RT_FIELD(y) RT_FIELD(width) RT_FIELD(height) RT_END();
    // DontSave and HideAndDontSave are combinations of the other flags: 4 + 16 + 32 = 52, and
    // adding 1 + 8 gives 61.
    RT_ENUM(m, engine::HideFlags, "Engine.HideFlags")
        RT_ENUM_VALUE(None) RT_ENUM_VALUE(HideInHierarchy) RT_ENUM_VALUE(HideInInspector) RT_ENUM_VALUE(DontSaveInEditor)
        RT_ENUM_VALUE(NotEditable) RT_ENUM_VALUE(DontSaveInBuild) RT_ENUM_VALUE(DontUnloadUnusedAsset)
        RT_ENUM_VALUE(DontSave) RT_ENUM_VALUE(HideAndDontSave)
    RT_END();
    RegisterWidgetTypes();
    RegisterTextureTypes();
    RegisterPhysicsAndAnimationTypes();
}

}  // namespace engine
