#pragma once
// The platform's haptics package: whether the device supports haptics, and playing one of its
// patterns. Nothing vibrates here; each play is recorded. Main thread only.
#include <vector>

namespace engine {

// The package's pattern numbers.
enum class HapticPattern : int { Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4,
                                 MediumImpact = 5, HeavyImpact = 6, RigidImpact = 7 };

struct HapticPlay {
    HapticPattern pattern;
    bool defaultToRegularVibrate;
    bool allowRumble;
    int controllerId;
};

class Haptics {
public:
    static bool DeviceSupportsHaptics();
    static void Play(HapticPattern pattern, bool defaultToRegularVibrate, bool allowRumble, int controllerId);

    // --- the host's and the tests' side ---
    static void SetSupported(bool supported);
    static std::vector<HapticPlay> Played();
    static void Reset();  // supported, nothing played
};

}  // namespace engine
