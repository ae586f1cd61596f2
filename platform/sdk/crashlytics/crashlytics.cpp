/*
 * Keeps reports, the collection switch and a call record in one lazily built state, and separately
 * registers a native helper class with a call record of its own. LogException turns an exception
 * into a message and stack text, which Reports later hands out as a copy.
 */
#include "platform/sdk/crashlytics/crashlytics.h"

#include <mutex>

#include "platform/engine/native_bridge.h"

namespace sdk {
namespace {

struct State {
    std::mutex mutex;
    CallRecord record;
    RecentWindow<Crashlytics::Report> reports;
    bool collection = true;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Crashlytics::SetReportUncaughtExceptionsAsFatal(bool value) {
    S().record.Add("SetReportUncaughtExceptionsAsFatal", {ArgText(value)});
}

void Crashlytics::SetIsCrashlyticsCollectionEnabled(bool value) {
    S().record.Add("SetIsCrashlyticsCollectionEnabled", {ArgText(value)});
    std::lock_guard lock(S().mutex);
    S().collection = value;
}

bool Crashlytics::IsCrashlyticsCollectionEnabled() {
    std::lock_guard lock(S().mutex);
    return S().collection;
}

void Crashlytics::LogException(const std::exception& exception) {
    // A cross-cast: ReportedException does not derive from std::exception, so this succeeds only
    // when the thrown object's class inherits both. Otherwise the pointer is null and the stack
    // text is empty.
    const auto* withStack = dynamic_cast<const ReportedException*>(&exception);
    Report report{exception.what(), withStack ? withStack->StackTrace() : std::string()};
    // Must come before the report is moved into the window below, which would leave these strings
    // unspecified.
    S().record.Add("LogException", {report.message, report.stackTrace});
    std::lock_guard lock(S().mutex);
    S().reports.Add(std::move(report));
}

std::vector<Crashlytics::Report> Crashlytics::Reports() {
    std::lock_guard lock(S().mutex);
    return S().reports.Items();
}

CallRecord& Crashlytics::Record() { return S().record; }

void Crashlytics::ResetForTests() {
    S().record.Clear();
    std::lock_guard lock(S().mutex);
    S().reports.Clear();
    S().collection = true;
}

}  // namespace sdk

namespace sdk {

CallRecord& CrashlyticsBridgeUtilStandIn::Record() {
    static CallRecord record;
    return record;
}

void CrashlyticsBridgeUtilStandIn::Install() {
    engine::NativeClass util;
    util.name = ClassName;
    // The lambda keeps the bare pointer, which stays valid after Install returns because string
    // literals live as long as the program.
    for (const char* method : {"recordRuntimeException", "triggerRuntimeException"})
        util.staticMethods[method] = [method](engine::NativeObject*, const engine::NativeArgs&) {
            Record().Add(method);
            return engine::NativeValue();
        };
    engine::NativeBridge::RegisterClass(std::move(util));
}

}  // namespace sdk
