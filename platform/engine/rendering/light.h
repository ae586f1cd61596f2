#pragma once
// engine::Light: a scene light as data: kind, colour, intensity and how it casts shadows.
// Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
};

}  // namespace engine
