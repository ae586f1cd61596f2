/*
 * Offers four test failures: two raised in the engine process by a C++ throw and a forced fatal
 * error, and two requested from a Java helper class through static native calls.
 */
#include "analytics/bridges/crashlytics/crashlytics_bridge_debug.h"

#include <stdexcept>
#include <string>

#include "platform/engine/diagnostics.h"
#include "platform/engine/native_bridge.h"

namespace Quorim::Analytics {
namespace {
// Joins package and class with a dot, since both native calls name the class in full.
std::string UtilClass() { return std::string(CrashlyticsBridgeDebug::JavaUtilPackage) + "." + CrashlyticsBridgeDebug::JavaUtilClassName; }
}  // namespace

void CrashlyticsBridgeDebug::ThrowUncaughtException() {
    // Nothing here catches it, so it travels on to whoever invoked the command.
    throw std::runtime_error("Uncaught exception for testing purposes.");
}

void CrashlyticsBridgeDebug::TriggerEngineCrash() { engine::Diagnostics::ForceCrash(engine::ForcedCrashCategory::FatalError); }

void CrashlyticsBridgeDebug::RecordAndroidException() {
    engine::NativeBridge::CallStatic(UtilClass(), JavaRecordExceptionMethodName, {});
}

void CrashlyticsBridgeDebug::TriggerAndroidUncaughtException() {
    engine::NativeBridge::CallStatic(UtilClass(), JavaTriggerExceptionMethodName, {});
}

}  // namespace Quorim::Analytics
