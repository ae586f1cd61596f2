#pragma once
// TyrolienneBehaviour: a zip line. Its anchors are transforms: entry 0 the start, entry 1 the
// end (more entries are ignored). A runner whose rays meet a collider of the line (on the
// zip-line layer, on this object or a child) catches it; a line with fewer than two anchors
// cannot be caught. Main thread only.
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/transform.h"

namespace Quorim {

class TyrolienneBehaviour : public engine::Behaviour {
public:
    std::vector<engine::Transform*> _transforms;

    const std::vector<engine::Transform*>& GetTransfs() const { return _transforms; }
    // Both anchors are set and alive.
    bool IsUsable() const;
};

}  // namespace Quorim
