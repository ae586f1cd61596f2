#pragma once
// PatternBehaviour: the component on a track section's root. It names the section's runner start
// points (used to spread the chase group) and its end point, where the next section starts (the
// end point lies forward, +z, of the section's start). Main thread only.
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace Quorim {

class PatternBehaviour : public engine::Behaviour {
public:
    // Editor data.
    std::vector<engine::Transform*> _playersSpawnPosition;
    engine::Transform* _endPoint = nullptr;

    // Position of the end point; the section's own position when it has none.
    engine::Vector3 GetEndPointPosition() const;
    const std::vector<engine::Transform*>& GetPlayerSpawnTransform() const { return _playersSpawnPosition; }
    // Position of start point i; the section's own position when i is out of range or the entry is empty.
    engine::Vector3 GetPlayerSpawnByIndex(int i) const;
};

}  // namespace Quorim
