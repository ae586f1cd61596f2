#pragma once
// The stand-in of the outside party's native rating dialog, registered on the engine's native
// bridge as "com.tag.nativepopup.PopupManager" with its two static methods: "ShowRatePopup"
// (title, message, rate, remind, declined) and "OpenAppRatingPage" (the store page address).
// The dialog answers by native message to the object "AndroidRateUsPopUp", method
// "OnRatePopUpCallBack", with the pressed button's index as text: "0" rate, "1" later, "2" no
// thanks. A test scripts the answer (or no answer, or a failing call); the default answers
// "later". Every call is recorded by the bridge (NativeBridge::Calls).
// Thread-safe: the script is guarded; the answer is delivered on the main queue.
#include <string>
#include <vector>

namespace sdk {

class NativeRatePopup {
public:
    static constexpr const char* CLASS_NAME = "com.tag.nativepopup.PopupManager";
    static constexpr const char* RECEIVER = "AndroidRateUsPopUp";
    static constexpr const char* CALLBACK = "OnRatePopUpCallBack";
    static constexpr const char* RATE = "0";
    static constexpr const char* LATER = "1";
    static constexpr const char* DECLINE = "2";

    enum class Mode { Answer, Silent, Fail };
    struct Script {
        Mode mode = Mode::Answer;
        std::string answer = LATER;  // the text sent back in Answer mode
    };

    // Registers the class (again, replacing an earlier one) and keeps the current script.
    static void Install();
    static void SetScript(Script script);
    static Script CurrentScript();
    // The dialogs shown so far.
    static int DialogsShown();
    // The store pages opened so far.
    static std::vector<std::string> OpenedPages();
    // The default script, no pages opened; the class stays registered.
    static void ResetForTests();
};

}  // namespace sdk
