#pragma once
// The game's physics layers by name. The layer table is project data (index -> name); the ground
// that runners stand on is the one layer named "Zozudor".
// Main thread only (the table is set at start-up, before any query).
#include <string>
#include <vector>

namespace Quorim {

class StaticLayers {
public:
    static constexpr const char* GROUND_LAYER_NAME = "Zozudor";
    static constexpr int LayerCount = 32;

    // The mask of the ground layer; 0 when no layer bears the name.
    static int GroundMask();
    // The index of the layer with that name, or -1.
    static int NameToLayer(const std::string& name);
    // Replaces the table (names by index; at most 32, empty entries are unnamed layers).
    static void SetLayerNames(std::vector<std::string> namesByIndex);
    static const std::vector<std::string>& LayerNames();
};

}  // namespace Quorim
