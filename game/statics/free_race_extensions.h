#pragma once
// Scene helpers of the race. Main thread only.
#include <vector>

#include "platform/engine/transform.h"

namespace Quorim {

class FreeRaceExtensions {
public:
    // The direct children, in child order (empty for none or a null transform).
    static std::vector<engine::Transform*> GetChildren(const engine::Transform* transform);
};

}  // namespace Quorim
