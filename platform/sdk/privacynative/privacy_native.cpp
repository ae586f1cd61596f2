/*
 * Registers two small plugin classes on the native bridge, each with one static method that
 * ignores its arguments. Both Install methods go through RegisterStatic, which builds the class
 * from the script's answer and optional error text.
 */
#include "platform/sdk/privacynative/privacy_native.h"

#include "platform/engine/native_bridge.h"

namespace sdk {
namespace {

// The one static method of a plugin class, answering `value` or throwing `throws`.
void RegisterStatic(const char* className, const char* method, engine::NativeValue value,
                    std::optional<std::string> throws) {
    engine::NativeClass cls;
    cls.name = className;
    // The lambda owns both values, so they outlive the script they came from and each call behaves
    // the same until another Install.
    cls.staticMethods[method] = [value = std::move(value), throws = std::move(throws)](
                                    engine::NativeObject*, const engine::NativeArgs&) -> engine::NativeValue {
        // The error text wins over the answer when both are set.
        if (throws) throw engine::NativeBridgeError(*throws);
        return value;
    };
    engine::NativeBridge::RegisterClass(std::move(cls));
}

}  // namespace

void PrivacyNativeStandIn::Install(Script script) {
    RegisterStatic(CLASS_NAME, "getUserConsent", static_cast<std::int32_t>(script.answer), std::move(script.throws));
}

void PrivacyNativeStandIn::Uninstall() { engine::NativeBridge::UnregisterClass(CLASS_NAME); }

void IdfaRetrieverStandIn::Install(Script script) {
    RegisterStatic(CLASS_NAME, "getGaid", std::move(script.answer), std::move(script.throws));
}

void IdfaRetrieverStandIn::Uninstall() { engine::NativeBridge::UnregisterClass(CLASS_NAME); }

}  // namespace sdk
