#pragma once
// What the race asks of the chest room (implemented by the meta-game library): a key for each
// classic win and the key progress for the end panel. The chest room is a scene object that sets
// itself into NeighbourSlot<IChestRoomWrapper> while it lives; none means no chest room.
// Main thread only.
#include <vector>

#include "game/neighbours/neighbour.h"

namespace Quorim {

class IChestRoomWrapper {
public:
    // Local-store int: the keys collected (default 0). The chest room writes it, the menu reads it.
    static constexpr const char* CHEST_ROOM_KEYS_KEY = "ChestRoomKeys";

    virtual ~IChestRoomWrapper() = default;
    // Adds one key, then refreshes KeysCount and ChestRoomUnlocked.
    virtual void WinKey() = 0;
    virtual int KeysCount() const = 0;
    virtual bool ChestRoomUnlocked() const = 0;
    // The coin amounts the room draws its coin rewards from (the daily race replaces them).
    virtual void SetCoinAmounts(std::vector<int> coinAmounts) = 0;
};

inline IChestRoomWrapper* ChestRoom() { return NeighbourSlot<IChestRoomWrapper>::Get(); }

}  // namespace Quorim
