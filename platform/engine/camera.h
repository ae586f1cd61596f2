#pragma once
// engine::Camera: a camera as data, and the conversions between world, viewport and screen
// points that gameplay and UI code need headless.
//
// Spaces: the viewport is normalised over the camera's pixel rectangle ((0,0) bottom-left,
// (1,1) top-right); screen points are pixels of the screen (or of targetTexture when set),
// origin bottom-left. The z of a viewport or screen point is the distance in front of the camera
// along its forward axis, in world units. The camera looks along its transform's +z; a
// perspective camera's fieldOfView is the vertical angle in degrees, an orthographic camera's
// orthographicSize is half the vertical extent in world units.
// Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/rendering/texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Rect rect{0, 0, 1, 1};  // viewport rectangle, normalised
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    float depth = 0;          // draw order among cameras
    int cullingMask = -1;     // layers drawn, one bit per layer
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    // Draws into this texture instead of the screen when set.
    std::shared_ptr<RenderTexture> targetTexture;

    // The pixel rectangle on the current screen (or target texture).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rectangle (1 when it is empty).
    float aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // From the near plane through the screen point, direction normalised.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
    // Whether the layer's bit is in cullingMask.
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

    // A one-off draw (counted; nothing is drawn).
    void Render() { ++renderCount_; }
    int renderCount() const { return renderCount_; }

    // The first enabled, active camera whose object is tagged "MainCamera"; null when none.
    // The current world keeps it between calls (World::MainCamera).
    static Camera* main();
    // Every enabled, active camera, in draw order (depth ascending).
    static std::vector<Camera*> allCameras();

private:
    int renderCount_ = 0;
};

}  // namespace engine
