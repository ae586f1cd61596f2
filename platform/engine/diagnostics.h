#pragma once
// Deliberate crashes, for testing a crash reporter. On a device the engine dies in the chosen way;
// here the crash goes to the installed handler, which by default aborts the process.
// Main thread only.
#include <functional>

namespace engine {

enum class ForcedCrashCategory { AccessViolation = 0, FatalError = 1, Abort = 2, PureVirtualFunction = 3 };

class Diagnostics {
public:
    static void ForceCrash(ForcedCrashCategory category);
    // Replaces what a forced crash does (none restores the abort).
    static void SetCrashHandler(std::function<void(ForcedCrashCategory)> handler);
};

}  // namespace engine
