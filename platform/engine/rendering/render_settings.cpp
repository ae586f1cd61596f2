/*
 * Holds one set of scene-look values for the whole process, which every getter and setter reaches
 * through S(). Getters return by value, so a changed colour has to be set back to take effect. The
 * sky material is a shared pointer, so edits to the material itself are seen by all its holders.
 */
#include "platform/engine/rendering/render_settings.h"

namespace engine {

namespace {
struct Settings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0;
    float fogEnd = 300;
    std::shared_ptr<Material> skybox;
    Color ambient{0.212f, 0.227f, 0.259f, 1};
    float ambientIntensity = 1;
};
// Built on first use, so it is ready even when called during static initialisation.
Settings& S() {
    static Settings s;
    return s;
}
}  // namespace

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::set_fog(bool on) { S().fog = on; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::set_fogColor(Color c) { S().fogColor = c; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
void RenderSettings::set_fogMode(FogMode m) { S().fogMode = m; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::set_fogDensity(float d) { S().fogDensity = d; }
float RenderSettings::fogStartDistance() { return S().fogStart; }
void RenderSettings::set_fogStartDistance(float d) { S().fogStart = d; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::set_fogEndDistance(float d) { S().fogEnd = d; }
std::shared_ptr<Material> RenderSettings::skybox() { return S().skybox; }
void RenderSettings::set_skybox(std::shared_ptr<Material> m) { S().skybox = std::move(m); }
Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::set_ambientLight(Color c) { S().ambient = c; }
float RenderSettings::ambientIntensity() { return S().ambientIntensity; }
void RenderSettings::set_ambientIntensity(float v) { S().ambientIntensity = v; }
// Assigns a fresh Settings, so the member initialisers above are the only place for defaults; this
// also releases the hold on the sky material.
void RenderSettings::Reset() { S() = Settings{}; }

}  // namespace engine
