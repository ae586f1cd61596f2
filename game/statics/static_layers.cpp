/*
 * Answers name and mask queries from one table of layer names that SetLayerNames can replace.
 */
#include "game/statics/static_layers.h"

#include <algorithm>

namespace Quorim {

namespace {
// The shipped table: the ground on layer 8, the meta game's 3D previews on layer 30, every other
// layer unnamed.
std::vector<std::string> DefaultNames() {
    std::vector<std::string> names(StaticLayers::LayerCount);
    names[8] = StaticLayers::GROUND_LAYER_NAME;
    names[30] = "Renderer3D";
    return names;
}
std::vector<std::string>& Table() {
    static std::vector<std::string> names = DefaultNames();
    return names;
}
}  // namespace

int StaticLayers::GroundMask() {
    const int layer = NameToLayer(GROUND_LAYER_NAME);
    // Layer 8 gives 256; the shift is unsigned so that bit 31 can be set too.
    return layer < 0 ? 0 : static_cast<int>(1u << layer);
}

int StaticLayers::NameToLayer(const std::string& name) {
    // Unnamed layers are empty strings, so an empty query would match the first of them.
    if (name.empty()) return -1;
    const auto& names = Table();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void StaticLayers::SetLayerNames(std::vector<std::string> namesByIndex) {
    // Cuts or pads to 32 entries, so GroundMask never shifts by more than 31.
    namesByIndex.resize(LayerCount);
    Table() = std::move(namesByIndex);
}

const std::vector<std::string>& StaticLayers::LayerNames() { return Table(); }

}  // namespace Quorim
