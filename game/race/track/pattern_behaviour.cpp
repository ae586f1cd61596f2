/*
 * Answers where a track section ends and where its runners start, falling back to the section's
 * own position, or a default vector without a transform.
 */
#include "game/race/track/pattern_behaviour.h"

namespace Quorim {

engine::Vector3 PatternBehaviour::GetEndPointPosition() const {
    if (engine::Object::IsAlive(_endPoint)) return _endPoint->position();
    return transform() ? transform()->position() : engine::Vector3{};
}

engine::Vector3 PatternBehaviour::GetPlayerSpawnByIndex(int i) const {
    // With three entries, indices -1 and 3 both take the fallback below.
    if (i >= 0 && i < static_cast<int>(_playersSpawnPosition.size()) && engine::Object::IsAlive(_playersSpawnPosition[i]))
        return _playersSpawnPosition[i]->position();
    return transform() ? transform()->position() : engine::Vector3{};
}

}  // namespace Quorim
