/*
 * Registers a native class whose one static method checks its arguments, reads the script and then
 * throws, stays silent or messages the named receiver. The script and the list of requested pairs
 * are shared state behind one mutex, so a test may change or read them while a bridge call runs on
 * another thread.
 */
#include "platform/sdk/attributionnative/native_conversion_value.h"

#include <mutex>

#include "platform/engine/native_bridge.h"
#include "platform/engine/native_messages.h"

namespace sdk {

namespace {
std::mutex mutex;
NativeConversionValue::Script script;
std::vector<std::pair<int, int>> requests;
}  // namespace

void NativeConversionValue::Install() {
    engine::NativeClass cls;
    cls.name = CLASS_NAME;
    cls.constructor = [](engine::NativeObject&, const engine::NativeArgs&) {};
    cls.staticMethods[METHOD] = [](engine::NativeObject*, const engine::NativeArgs& args) -> engine::NativeValue {
        if (args.size() != 3) throw engine::NativeBridgeError("SetConversionValue takes a value, a grade and a receiver");
        const int value = engine::NativeCast<std::int32_t>(args[0]);
        const int coarse = engine::NativeCast<std::int32_t>(args[1]);
        const std::string receiver = engine::NativeCast<std::string>(args[2]);
        // A copy taken under the lock, so the mode tests and the answer below come from one script
        // even if SetScript runs in between.
        Script now;
        {
            std::lock_guard lock(mutex);
            now = script;
        }
        // Fail throws before the pair is stored, so Requests lists Answer and Silent calls but not
        // failed ones.
        if (now.mode == Mode::Fail) throw engine::NativeBridgeError("the conversion value could not be set");
        {
            std::lock_guard lock(mutex);
            requests.emplace_back(value, coarse);
        }
        if (now.mode == Mode::Answer) engine::NativeMessages::Send(receiver, CALLBACK, now.answer);
        return {};
    };
    engine::NativeBridge::RegisterClass(std::move(cls));
}

void NativeConversionValue::SetScript(Script next) {
    std::lock_guard lock(mutex);
    script = std::move(next);
}

std::vector<std::pair<int, int>> NativeConversionValue::Requests() {
    std::lock_guard lock(mutex);
    return requests;
}

void NativeConversionValue::ResetForTests() {
    std::lock_guard lock(mutex);
    script = Script{};
    requests.clear();
}

}  // namespace sdk
