/*
 * Tells phones from tablets by screen size and keeps the answer in one static value. UNKNOWN there
 * means not computed yet, which works because TypeOfScreen returns only PHONE or TABLET.
 */
#include "services/performance/device_hardware_detector.h"

#include <cmath>

#include "platform/engine/screen.h"

namespace Quorim {
namespace {

DeviceHardwareDetector::DEVICE_TYPE& active_device() {
    static DeviceHardwareDetector::DEVICE_TYPE type = DeviceHardwareDetector::DEVICE_TYPE::UNKNOWN;
    return type;
}

}  // namespace

DeviceHardwareDetector::DEVICE_TYPE DeviceHardwareDetector::GetDeviceType() {
    if (active_device() != DEVICE_TYPE::UNKNOWN) return active_device();
    return GetAndroidDeviceType();
}

// Measures the screen and overwrites the cached type on every call; GetDeviceType is the one that
// reads the cache first.
DeviceHardwareDetector::DEVICE_TYPE DeviceHardwareDetector::GetAndroidDeviceType() {
    active_device() = TypeOfScreen(engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
    return active_device();
}

DeviceHardwareDetector::DEVICE_TYPE DeviceHardwareDetector::TypeOfScreen(int width, int height, float dpi) {
    // A density of 0 divides to infinity: a tablet.
    const double w = static_cast<double>(width) / dpi;
    // 1080 x 1920 at 400 dpi is 2.7 x 4.8 inches, a diagonal of about 5.5: a phone.
    const double h = static_cast<double>(height) / dpi;
    const double diagonal = std::sqrt(w * w + h * h);
    return diagonal > 6.5 ? DEVICE_TYPE::TABLET : DEVICE_TYPE::PHONE;
}

void DeviceHardwareDetector::ResetForTests() { active_device() = DEVICE_TYPE::UNKNOWN; }

}  // namespace Quorim
