#pragma once
// How the race reaches the game's neighbours (ads, consent, notifications, shop, chest room,
// popups), which live in other libraries and may be absent: through a narrow interface I.
//
//   NeighbourSlot<I>      the instance a host, a scene object or a test has set (none by default);
//   FindNeighbourService  that instance, else the registered service implementing I once it has
//                         initialized with success (the registry's checked lookup, with its error
//                         line while that service is still starting); none when no service
//                         implements I, quietly, so the game runs without the neighbour.
// Main thread only, like the registry.
#include "services/core/services_manager.h"

namespace Quorim {

template <class I>
class NeighbourSlot {
public:
    static I* Get() { return instance_; }
    // Null clears the slot. The setter keeps the object alive and clears the slot before it goes.
    static void Set(I* instance) { instance_ = instance; }

private:
    static inline I* instance_ = nullptr;
};

template <class I>
I* FindNeighbourService() {
    if (I* set = NeighbourSlot<I>::Get()) return set;
    ServicesManager& registry = ServicesManager::Instance();
    for (const auto& record : registry.Services) {
        if (!dynamic_cast<I*>(record->instance())) continue;
        return dynamic_cast<I*>(registry.GetService(record->type()));
    }
    return nullptr;
}

}  // namespace Quorim
