/*
 * Describes the rendering types to the runtime type registry under the module "Engine": classes
 * with a full name, a base and the members listed for them, enums with their values. Bases defined
 * in this function come before the classes that name them. The full names are the keys that
 * TypeRegistry::FindByFullName searches.
 */
#include "platform/engine/rendering/light.h"
#include "platform/engine/rendering/line_renderer.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/widget_types.h"
#include "platform/runtime/type_registry.h"

namespace engine {

void RegisterRenderingTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    RT_CLASS(m, engine::Texture, "Engine.Texture") RT_BASE(engine::Object) RT_FIELD(width) RT_FIELD(height) RT_END();
    // Width and height are listed with Texture, so just depth is added here; the created flag is
    // not listed.
    RT_CLASS(m, engine::RenderTexture, "Engine.RenderTexture") RT_BASE(engine::Texture) RT_FIELD(depth) RT_END();
    RT_CLASS(m, engine::Sprite, "Engine.Sprite") RT_BASE(engine::Object) RT_FIELD(texture) RT_FIELD(rect) RT_END();
    RT_CLASS(m, engine::Material, "Engine.Material") RT_BASE(engine::Object) RT_FIELD(shader) RT_END();
    // enabled and sharedMaterials go through their accessors because the fields behind them are
    // private. materials() is not listed; reading it would make copies.
    RT_CLASS(m, engine::Renderer, "Engine.Renderer") RT_BASE(engine::Component) RT_FIELD(sortingOrder)
        RT_PROPERTY(enabled, enabled, set_enabled) RT_PROPERTY(sharedMaterials, sharedMaterials, set_sharedMaterials)
    RT_END();
    // Adds no members of its own: sortingOrder, enabled and sharedMaterials are listed once, with
    // Renderer.
    RT_CLASS(m, engine::MeshRenderer, "Engine.MeshRenderer") RT_BASE(engine::Renderer) RT_END();
    RT_CLASS(m, engine::SkinnedMeshRenderer, "Engine.SkinnedMeshRenderer") RT_BASE(engine::Renderer) RT_END();
    RT_CLASS(m, engine::LineRenderer, "Engine.LineRenderer") RT_BASE(engine::Renderer)
        RT_FIELD(startWidth) RT_FIELD(endWidth) RT_FIELD(widthMultiplier) RT_FIELD(startColor) RT_FIELD(endColor)
        RT_FIELD(useWorldSpace) RT_FIELD(loop)
    RT_END();
    RT_CLASS(m, engine::TrailRenderer, "Engine.TrailRenderer") RT_BASE(engine::Renderer)
        RT_FIELD(time) RT_FIELD(startWidth) RT_FIELD(endWidth) RT_FIELD(widthMultiplier) RT_FIELD(startColor)
        RT_FIELD(endColor) RT_FIELD(emitting)
    RT_END();
    RT_ENUM(m, engine::LightType, "Engine.LightType")
        RT_ENUM_VALUE(Spot) RT_ENUM_VALUE(Directional) RT_ENUM_VALUE(Point) RT_ENUM_VALUE(Area)
    RT_END();
    RT_ENUM(m, engine::LightShadows, "Engine.LightShadows") RT_ENUM_VALUE(None) RT_ENUM_VALUE(Hard) RT_ENUM_VALUE(Soft) RT_END();
    RT_CLASS(m, engine::Light, "Engine.Light") RT_BASE(engine::Behaviour)
        RT_FIELD(type) RT_FIELD(color) RT_FIELD(intensity) RT_FIELD(range) RT_FIELD(spotAngle) RT_FIELD(shadows)
        RT_FIELD(shadowStrength)
    RT_END();
    RT_CLASS(m, engine::ParticleSystem, "Engine.ParticleSystem") RT_BASE(engine::Behaviour) RT_END();
}

}  // namespace engine
