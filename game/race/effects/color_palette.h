#pragma once
// ColorPalette: the colours of one background (fog, skybox, buildings), read by the background
// switch. A settings object: resources/Game/Palettes/<name>.json. Main thread only.
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/scriptable_object.h"

namespace Quorim {

class ColorPalette : public engine::ScriptableObject {
public:
    std::string TownName = "Tokyo";
    engine::Color VerticalFogColor;
    engine::Color FogColor;
    engine::Color SkyboxTopColor;
    engine::Color SkyboxBotColor;
    engine::Color BuildingColor;
    float SkyboxIntensity = 1.414f;
    float SkyboxExponent = 1.5f;
};

}  // namespace Quorim
