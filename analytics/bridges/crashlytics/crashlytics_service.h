#pragma once
// CrashlyticsService: once Firebase is ready, reports every exception that reaches the engine's
// log as a non-fatal report to the crash reporter, its texts scrubbed of secrets first, and lets
// the player's consent switch the reporter's collection: the reporter's template id in the TcfV2
// mode, the third-party analytics purpose in the Boolean mode, off while no consent is known;
// applied when reporting starts and at every consent change.
//
// Threading: main thread only (the engine calls its main-thread log callbacks there).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/runtime/object.h"
#include "platform/sdk/crashlytics/crashlytics.h"
#include "services/core/service_contracts.h"

namespace Quorim::Analytics {

class CrashlyticsBridgeDebug;
class FirebaseInitializerService;
class IConsentReader;

struct AnalyticsBridgeCrashlyticsVersion {
    static constexpr const char* Version = "3.2.7-preview-develop.3";
};
struct Tavo_crashlytics_bridgeVersion {
    static constexpr const char* Version = "1.0.1";
};

// An exception made from a log entry: the log text as its message, the engine's stack text as its
// stack trace.
class CrashlyticsException : public std::runtime_error, public sdk::ReportedException {
public:
    CrashlyticsException(const std::string& message, std::string stackTrace)
        : std::runtime_error(message), stackTrace_(std::move(stackTrace)) {}
    std::string StackTrace() const override { return stackTrace_; }

private:
    std::string stackTrace_;
};

class CrashlyticsService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* SDK_NAME = "Crashlytics";
    static constexpr const char* TEMPLATE_ID = "cE0B0wy4Z";

    ~CrashlyticsService() override;
    void UseDependencies(FirebaseInitializerService* initializer) { initializer_ = initializer, depsGiven_ = true; }

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    rt::Task<void> InitCrashlytics();
    rt::Task<bool> WaitToBeReady();
    void HandleException(const std::string& logString, const std::string& stackTrace, engine::LogType type);
    void OnUserConsentChanged();

private:
    FirebaseInitializerService* initializer_ = nullptr;
    bool depsGiven_ = false;
    IConsentReader* _consentStorage = nullptr;
    CrashlyticsBridgeDebug* _debug = nullptr;  // the crash-test commands, where the editor is available
    engine::Ref<engine::GameObject> debugObject_;
    std::uint64_t consentHandler_ = 0;
    int logCallback_ = 0;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Quorim::Analytics
