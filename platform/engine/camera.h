#pragma once
// engine::Camera: the data of a camera that helpers need headless: its viewport rectangle
// (normalised, 0 to 1 of the screen) and the main camera lookup. Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {

class Camera : public Behaviour {
public:
    Rect rect{0, 0, 1, 1};
    float fieldOfView = 60;
    // The pixel rectangle on the current screen.
    Rect pixelRect() const;
    // The first enabled, active camera whose object is tagged "MainCamera"; null when none.
    static Camera* main();
};

}  // namespace engine
