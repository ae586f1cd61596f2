/*
 * Registers a native class with two static methods, one playing a rating dialog by script and one
 * noting the page it was asked to open. The script, the dialog count and the pages share one
 * mutex, through which tests set and read them.
 */
#include "platform/sdk/nativepopup/native_rate_popup.h"

#include <mutex>

#include "platform/engine/native_bridge.h"
#include "platform/engine/native_messages.h"

namespace sdk {

namespace {
std::mutex mutex;
NativeRatePopup::Script script;
std::vector<std::string> pages;
int dialogs = 0;
}  // namespace

void NativeRatePopup::Install() {
    engine::NativeClass cls;
    cls.name = CLASS_NAME;
    cls.constructor = [](engine::NativeObject&, const engine::NativeArgs&) {};
    cls.staticMethods["ShowRatePopup"] = [](engine::NativeObject*, const engine::NativeArgs& args) -> engine::NativeValue {
        if (args.size() != 5) throw engine::NativeBridgeError("ShowRatePopup takes five texts");
        // The converted texts are discarded; each argument only has to pass the string cast before
        // the script is read or a dialog counted.
        for (const auto& a : args) (void)engine::NativeCast<std::string>(a);
        // CurrentScript locks and unlocks by itself, so it must not be called while holding the
        // mutex, which is not recursive.
        const Script now = CurrentScript();
        if (now.mode == Mode::Fail) throw engine::NativeBridgeError("the rating dialog could not be shown");
        {
            std::lock_guard lock(mutex);
            // Answer and Silent both count as a shown dialog; Fail has already thrown.
            ++dialogs;
        }
        if (now.mode == Mode::Answer) engine::NativeMessages::Send(RECEIVER, CALLBACK, now.answer);
        return {};
    };
    cls.staticMethods["OpenAppRatingPage"] = [](engine::NativeObject*, const engine::NativeArgs& args) -> engine::NativeValue {
        // A call without arguments is kept as an empty page name. The cast runs before the lock
        // and the push, so a throwing cast adds nothing.
        const std::string page = args.empty() ? std::string() : engine::NativeCast<std::string>(args[0]);
        std::lock_guard lock(mutex);
        pages.push_back(page);
        return {};
    };
    engine::NativeBridge::RegisterClass(std::move(cls));
}

void NativeRatePopup::SetScript(Script next) {
    std::lock_guard lock(mutex);
    script = std::move(next);
}

NativeRatePopup::Script NativeRatePopup::CurrentScript() {
    std::lock_guard lock(mutex);
    return script;
}

int NativeRatePopup::DialogsShown() {
    std::lock_guard lock(mutex);
    return dialogs;
}

std::vector<std::string> NativeRatePopup::OpenedPages() {
    std::lock_guard lock(mutex);
    return pages;
}

void NativeRatePopup::ResetForTests() {
    std::lock_guard lock(mutex);
    script = Script{};
    pages.clear();
    dialogs = 0;
}

}  // namespace sdk
