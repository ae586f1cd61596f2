#pragma once
// Stand-in of Firebase (the app's dependency check) and Firebase Analytics: the operations the
// Firebase bridges call, each recorded. Quiet default: the dependency check reports Available at
// once. Tests script the check's answer and its timing (late: it completes when CompleteCheck is
// called; never; throws: the check task faults).
//
// Threading: every operation is safe from any thread; a late check completes on the thread that
// calls CompleteCheck.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/runtime/task.h"
#include "platform/sdk/sdk_call_record.h"

namespace sdk {

enum class DependencyStatus : int {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

class FirebaseApp {
public:
    static rt::Task<DependencyStatus> CheckAndFixDependenciesAsync();

    struct Script {
        StartMode start = StartMode::AtOnce;
        DependencyStatus status = DependencyStatus::Available;
    };
    static void SetScript(const Script& script);
    // Completes the pending checks of a late start with the scripted status.
    static void CompleteCheck();
    static CallRecord& Record();
    static void ResetForTests();
};

enum class ConsentType : int { AdStorage = 0, AnalyticsStorage = 1, AdUserData = 2, AdPersonalization = 3 };
enum class ConsentStatus : int { Denied = 0, Granted = 1 };

class Parameter {
public:
    Parameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    Parameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
    std::string Name;
    std::variant<std::string, double> Value;
};

class FirebaseAnalytics {
public:
    static constexpr const char* ParameterValue = "value";

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void SetConsent(const std::map<ConsentType, ConsentStatus>& consent);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    struct LoggedEvent {
        std::string name;
        std::vector<Parameter> parameters;
    };
    // The latest events logged (a window: a long run keeps bounded memory).
    static std::vector<LoggedEvent> LoggedEvents();
    static CallRecord& Record();
    static void ResetForTests();
};

}  // namespace sdk
