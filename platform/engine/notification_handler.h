#pragma once
// Stand-ins on the native bridge for what the notifications code asks of the device: the maker's
// notification handler "com.quorim.notificationhandler.NotificationHandler" (its static
// "getNotificationExtras(context, intent)" answers the launching intent's extras as JSON text, or
// none) and the Android version class "android.os.Build$VERSION" (static field "SDK_INT").
// Main thread only.
#include <optional>
#include <string>

namespace engine {

class NotificationHandlerStandIn {
public:
    static constexpr const char* ClassName = "com.quorim.notificationhandler.NotificationHandler";
    static constexpr const char* BuildVersionClass = "android.os.Build$VERSION";
    // Registers the handler answering `extras` (none: no notification launched the application).
    static void Install(std::optional<std::string> extras);
    static void SetSdkVersion(int level);
};

}  // namespace engine
