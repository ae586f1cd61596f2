#pragma once
// engine::RenderSettings: the scene-wide look: fog, sky material and ambient light. Process-wide
// values, main thread only; Reset gives the defaults (for tests and scene loads).
#include <memory>

#include "platform/engine/math.h"
#include "platform/engine/rendering/material.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    static bool fog();
    static void set_fog(bool on);
    static Color fogColor();
    static void set_fogColor(Color c);
    static FogMode fogMode();
    static void set_fogMode(FogMode m);
    static float fogDensity();
    static void set_fogDensity(float d);
    static float fogStartDistance();
    static void set_fogStartDistance(float d);
    static float fogEndDistance();
    static void set_fogEndDistance(float d);
    static std::shared_ptr<Material> skybox();
    static void set_skybox(std::shared_ptr<Material> m);
    static Color ambientLight();
    static void set_ambientLight(Color c);
    static float ambientIntensity();
    static void set_ambientIntensity(float v);
    static void Reset();
};

}  // namespace engine
