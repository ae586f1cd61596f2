// A notification's payload comes from the launching intent: any text must map to a payload or be
// ignored with its reason, never throw or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "presentation/notifications/local_notifications.h"
#include "presentation/notifications/push_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Quorim::Notifications;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const AndroidNotificationReading reading = ReadAndroidNotification(text);
    // A reading gives a notification or a reason, never both or neither.
    if (reading.notification.has_value() != reading.error.empty()) std::abort();
    const auto payload = NotificationBridgeAndroid::MapToPayload(text);
    if (payload.has_value() != reading.notification.has_value()) std::abort();
    if (payload) {
        Quorim::Analytics::ParamDict parameters;
        payload->FillDictionary(parameters);
    }
    return 0;
}
