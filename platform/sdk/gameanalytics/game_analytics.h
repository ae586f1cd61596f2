#pragma once
// Stand-in of the GameAnalytics SDK: its two scene components, the start, the submission switch
// and design events, each recorded. Quiet default: starts when Initialize is called. Scripted:
// Initialize may throw. While submission is off, design events are recorded but not counted as
// submitted.
//
// Threading: every operation is safe from any thread (the bridge calls them on the main thread).
#include <cstddef>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/sdk/sdk_call_record.h"

namespace sdk {

class GameAnalytics : public engine::Behaviour {
public:
    static void Initialize();
    static void SetEnabledEventSubmission(bool enabled);
    static void NewDesignEvent(const std::string& eventName, float eventValue);

    struct Script {
        StartMode start = StartMode::AtOnce;
    };
    static void SetScript(const Script& script);
    static bool Initialized();
    // Design events made while submission was on.
    static std::size_t SubmittedDesignEvents();
    static CallRecord& Record();
    static void ResetForTests();
};

class GA_SpecialEvents : public engine::Behaviour {};

}  // namespace sdk
