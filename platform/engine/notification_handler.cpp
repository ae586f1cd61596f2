/*
 * Builds bridge classes from the given values and registers them, so a repeated call replaces the
 * earlier answer.
 */
#include "platform/engine/notification_handler.h"

#include <cstdint>

#include "platform/engine/native_bridge.h"

namespace engine {

void NotificationHandlerStandIn::Install(std::optional<std::string> extras) {
    NativeClass handler;
    handler.name = ClassName;
    handler.staticMethods["getNotificationExtras"] = [extras](NativeObject*, const NativeArgs&) {
        return extras ? NativeValue(*extras) : NativeValue();
    };
    NativeBridge::RegisterClass(std::move(handler));
}

void NotificationHandlerStandIn::SetSdkVersion(int level) {
    NativeClass version;
    version.name = BuildVersionClass;
    // Held as a 64-bit integer: NativeCast reads it as std::int64_t but throws for std::int32_t,
    // as it never narrows.
    version.staticFields["SDK_INT"] = NativeValue(std::int64_t{level});
    NativeBridge::RegisterClass(std::move(version));
}

}  // namespace engine
