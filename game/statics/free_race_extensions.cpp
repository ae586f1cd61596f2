/*
 * Copies a transform's child pointers into a new list.
 */
#include "game/statics/free_race_extensions.h"

namespace Quorim {

std::vector<engine::Transform*> FreeRaceExtensions::GetChildren(const engine::Transform* transform) {
    std::vector<engine::Transform*> children;
    if (!transform) return children;
    children.reserve(static_cast<size_t>(transform->childCount()));
    // The list is a snapshot: reparenting children while walking it skips none.
    for (int i = 0; i < transform->childCount(); ++i) children.push_back(transform->GetChild(i));
    return children;
}

}  // namespace Quorim
