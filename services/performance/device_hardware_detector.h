#pragma once
// Phone or tablet, from the screen's physical diagonal (above 6.5 inches: tablet). Computed once
// per process and cached. Main thread only.
namespace Quorim {

struct DeviceHardwareDetectorVersion {
    static constexpr const char* Version = "1.0.0-preview-utils-breakdown.1";
};

class DeviceHardwareDetector {
public:
    enum class DEVICE_TYPE : int { UNKNOWN = 0, PHONE = 1, TABLET = 2, EDITOR = 3 };

    static DEVICE_TYPE GetDeviceTypeWithoutEditor() { return GetDeviceType(); }
    static DEVICE_TYPE GetDeviceType();
    static DEVICE_TYPE GetAndroidDeviceType();
    // The type for a screen of that size (pixels) and density (dots per inch).
    static DEVICE_TYPE TypeOfScreen(int width, int height, float dpi);
    // Forgets the cached type (tests).
    static void ResetForTests();
};

}  // namespace Quorim
