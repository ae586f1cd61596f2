#pragma once
// The process-wide physics settings behind engine::Physics. Main thread only.
#include <array>
#include <cstdint>

#include "platform/engine/math.h"

namespace engine::detail {

struct PhysicsSettings {
    static inline Vector3 gravity{0, -9.81f, 0};
    static inline bool queriesHitTriggers = true;
    static inline std::array<uint32_t, 32> ignored{};  // bit j of entry i: layers i and j do not collide

    static bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
    // Layers outside 0..31 match no mask and collide with nothing.
    static bool InMask(int mask, int layer) {
        return ValidLayer(layer) && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
    }
    static bool LayersCollide(int a, int b) {
        return ValidLayer(a) && ValidLayer(b) && ((ignored[a] >> b) & 1u) == 0;
    }
};

}  // namespace engine::detail
