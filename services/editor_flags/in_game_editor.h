#pragma once
// Whether the in-game debug editor exists in this build. It does not: debug-only objects (the
// start-up timeline panel, snapshot panels, command objects) are never created. Any thread.
namespace Quorim {

class InGameEditor {
public:
    static constexpr bool IsAvailable = false;
};

}  // namespace Quorim
