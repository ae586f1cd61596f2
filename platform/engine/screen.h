#pragma once
// The screen: size in pixels, density, orientation and the safe area (the part not covered by
// notches or system bars, bottom-left origin). The host sets them; the defaults describe a
// portrait phone (1080 x 1920 at 420 dpi) with the whole screen safe.
// Thread-safe: reads and writes may happen on any thread.
#include "platform/engine/math.h"

namespace engine {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static ScreenOrientation orientation();
    // The safe area; the whole screen unless one was set.
    static Rect safeArea();

    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    static void SetOrientation(ScreenOrientation orientation);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();  // back to "the whole screen"
    static void Reset();          // the defaults above
};

}  // namespace engine
