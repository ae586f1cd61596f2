/*
 * Describes engine types to the runtime type registry: four other registration functions run
 * first, then the camera's clear-flag enum and the camera class go into module "Engine".
 */
#include "platform/engine/widget_types.h"

#include "platform/engine/camera.h"
#include "platform/runtime/type_registry.h"

namespace engine {

void RegisterWidgetTypes() {
    RegisterUiTypes();
    RegisterRenderingTypes();
    RegisterAudioTypes();
    RegisterAddressablesTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    // Registered ahead of the camera class, whose field list includes clearFlags.
    RT_ENUM(m, engine::CameraClearFlags, "Engine.CameraClearFlags")
        RT_ENUM_VALUE(Skybox) RT_ENUM_VALUE(SolidColor) RT_ENUM_VALUE(Depth) RT_ENUM_VALUE(Nothing)
    RT_END();
    RT_CLASS(m, engine::Camera, "Engine.Camera") RT_BASE(engine::Behaviour)
        RT_FIELD(rect) RT_FIELD(fieldOfView) RT_FIELD(nearClipPlane) RT_FIELD(farClipPlane) RT_FIELD(orthographic)
        RT_FIELD(orthographicSize) RT_FIELD(depth) RT_FIELD(cullingMask) RT_FIELD(clearFlags) RT_FIELD(backgroundColor)
        RT_FIELD(targetTexture)
    RT_END();
}

}  // namespace engine
