#pragma once
// The crash reporter's test commands, exposed in the debug editor: an uncaught application error,
// a forced engine crash, and a recorded or thrown runtime exception on the native side. Created by
// CrashlyticsService only where the editor is available. Main thread only.
#include "platform/engine/behaviour.h"

namespace Quorim::Analytics {

class CrashlyticsBridgeDebug : public engine::Behaviour {
public:
    static constexpr const char* JavaUtilPackage = "com.quorim.analytics.bridge.crashlytics";
    static constexpr const char* JavaUtilClassName = "CrashlyticsBridgeUtil";
    static constexpr const char* JavaRecordExceptionMethodName = "recordRuntimeException";
    static constexpr const char* JavaTriggerExceptionMethodName = "triggerRuntimeException";
    static constexpr const char* OBJECT_NAME = "CrashlyticsBridgeDebug";

    void ThrowUncaughtException();
    void TriggerEngineCrash();
    void RecordAndroidException();
    void TriggerAndroidUncaughtException();
};

}  // namespace Quorim::Analytics
