#pragma once
// What the race's settings toggle asks of the haptic feedback service (implemented by the UI
// library): switching haptics on or off. Absent, the toggle only keeps its own flag.
// Main thread only.

namespace Quorim {

class IHapticFeedback {
public:
    virtual ~IHapticFeedback() = default;
    virtual void SetHapticEnabled(bool enabled) = 0;
};

}  // namespace Quorim
