#pragma once
// The stand-in of the other mobile platform's native attribution layer, registered on the engine's
// native bridge as "QuorimAttribution" with one static method, "SetConversionValue" (value,
// coarse grade as its number, the receiving object's name). It answers by native message to that
// object, method "SetConversionValue_Callback", with "<success>|<error text>". A test scripts the
// answer (or no answer, or a failing call); the default accepts ("True|"). Every value asked for
// is kept.
// Thread-safe: the script is guarded; the answer is delivered on the main queue.
#include <string>
#include <utility>
#include <vector>

namespace sdk {

class NativeConversionValue {
public:
    static constexpr const char* CLASS_NAME = "QuorimAttribution";
    static constexpr const char* METHOD = "SetConversionValue";
    static constexpr const char* CALLBACK = "SetConversionValue_Callback";

    enum class Mode { Answer, Silent, Fail };
    struct Script {
        Mode mode = Mode::Answer;
        std::string answer = "True|";
    };

    // Registers the class (again, replacing an earlier one) and keeps the current script.
    static void Install();
    static void SetScript(Script script);
    // The (value, coarse) pairs asked for so far.
    static std::vector<std::pair<int, int>> Requests();
    // The default script, no requests; the class stays registered.
    static void ResetForTests();
};

}  // namespace sdk
