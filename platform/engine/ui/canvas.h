#pragma once
// engine::Canvas: the root of a UI tree: how it is placed on screen and its draw order among
// canvases. On a ScreenSpaceOverlay canvas (or one without a camera) the world x and y of its
// rect transforms are screen pixels; with ScreenSpaceCamera or WorldSpace and a worldCamera
// they are projected through that camera. Main thread only.
#include "platform/engine/behaviour.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera = nullptr;
    int sortingOrder = 0;  // higher draws (and receives pointers) on top
    float planeDistance = 100;
    float scaleFactor = 1;

    // The outermost canvas this one sits in (itself when it is the outermost).
    Canvas* rootCanvas() const;
    // The canvas's area on screen in pixels: the whole screen for an overlay canvas, the camera's
    // pixel rectangle otherwise (the whole screen without a camera).
    Rect pixelRect() const;
    // The camera that maps this canvas to the screen; null for screen pixels.
    Camera* ProjectionCamera() const;
};

}  // namespace engine
