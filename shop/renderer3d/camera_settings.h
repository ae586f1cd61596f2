#pragma once
// How one 3D preview is framed: the camera's place relative to the model, its projection and its
// clear colour. A plain record edited on shop items, chest items and preview screens.
#include "platform/engine/math.h"
#include "platform/runtime/type_registry.h"

namespace Quorim::Tools::UI {

enum class CameraProjectionType : int { Perspective = 0, Orthographic = 1 };

struct CameraSettings : public rt::ISerializationCallbacks {
    bool initialized = false;
    engine::Vector3 offset{0, 0, -5};
    engine::Vector3 rotation{0, 0, 0};
    engine::Vector3 Item3DRotation{0, 0, 0};
    float nearClipPlane = 0.01f;
    float farClipPlane = 100;
    float orthographicSize = 5;
    float fieldOfView = 45;
    engine::Color backgroundColor{1, 1, 1, 0};
    CameraProjectionType projectionType = CameraProjectionType::Perspective;

    // Every field back to its default; `initialized` is left as it is.
    void SetDefaults();
    // Data saved before the flag existed comes back with the defaults.
    void OnAfterDeserialize() override;
};

}  // namespace Quorim::Tools::UI
