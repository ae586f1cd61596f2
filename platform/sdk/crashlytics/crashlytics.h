#pragma once
// Stand-in of Firebase Crashlytics, the crash reporter: the two switches and the non-fatal report
// the crash-reporter bridge uses, each recorded. An exception that also derives from
// ReportedException gives its own stack text; any other gives an empty one.
//
// Threading: every operation is safe from any thread.
#include <exception>
#include <string>
#include <vector>

#include "platform/sdk/sdk_call_record.h"

namespace sdk {

class ReportedException {
public:
    virtual ~ReportedException() = default;
    virtual std::string StackTrace() const = 0;
};

class Crashlytics {
public:
    static void SetReportUncaughtExceptionsAsFatal(bool value);
    static void SetIsCrashlyticsCollectionEnabled(bool value);
    static bool IsCrashlyticsCollectionEnabled();  // the reporter's own default: on
    static void LogException(const std::exception& exception);

    struct Report {
        std::string message;
        std::string stackTrace;
    };
    // The latest reports (a window: a long run keeps bounded memory).
    static std::vector<Report> Reports();
    static CallRecord& Record();
    static void ResetForTests();
};

}  // namespace sdk

namespace sdk {

// Stand-in of the crash-reporter bridge's native helper class: its two static methods record that
// they were asked, as the device's would record or throw a Java runtime exception.
class CrashlyticsBridgeUtilStandIn {
public:
    static constexpr const char* ClassName = "com.quorim.analytics.bridge.crashlytics.CrashlyticsBridgeUtil";
    static void Install();
    static CallRecord& Record();
};

}  // namespace sdk
