#pragma once
// What the race asks of the conversion events (implemented by the analytics bridges): the level
// the player reached, reported to the conversion-event thresholds. Reached with
// FindNeighbourService<IConversionEventsService>(); none means no conversion events in this run.
// Main thread only.
#include "game/neighbours/neighbour.h"

namespace Quorim {

class IConversionEventsService {
public:
    virtual ~IConversionEventsService() = default;
    virtual void TriggerLevelReached(int level) = 0;
};

}  // namespace Quorim
