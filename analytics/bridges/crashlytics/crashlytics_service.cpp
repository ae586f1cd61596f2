/*
 * Connects the engine's log to the crash reporter once Firebase is ready. AsyncInit starts
 * InitCrashlytics in the background and reports success at once, so start-up does not wait for
 * Firebase. InitCrashlytics awaits WaitToBeReady, which also subscribes to consent changes, then
 * registers the log callback that feeds HandleException. Code that resumes or is called later
 * checks a weak pointer to life_ before it touches the service, and ResetService undoes both
 * subscriptions.
 */
#include "analytics/bridges/crashlytics/crashlytics_service.h"

#include "analytics/bridges/crashlytics/crashlytics_bridge_debug.h"
#include "analytics/bridges/crashlytics/secret_scrubber.h"
#include "analytics/bridges/firebase/firebase_initializer_service.h"
#include "analytics/bridges/neighbours/consent_reader.h"
#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/sdk_tally.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"
#include "services/editor_flags/in_game_editor.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {

CrashlyticsService::~CrashlyticsService() { ResetService(); }

std::vector<const rt::TypeInfo*> CrashlyticsService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{&rt::TypeOf<FirebaseInitializerService>()};
    AppendNeighbourTypes<IConsentReader>(types);
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> CrashlyticsService::AsyncInit() {
    TasksExtensions::HandleBackgroundException(InitCrashlytics());
    // The check on debugObject_ keeps a repeated start from creating a second object.
    if (InGameEditor::IsAvailable && !debugObject_.Get()) {
        engine::GameObject* object = engine::GameObject::Create(CrashlyticsBridgeDebug::OBJECT_NAME);
        engine::Object::DontDestroyOnLoad(object);
        _debug = object->AddComponent<CrashlyticsBridgeDebug>();
        debugObject_ = object;
    }
    return rt::Task<ServiceInitializationResponse::Ptr>::FromResult(ServiceInitializationResponse::Success());
}

// Ids and references are cleared as they are released, so the destructor can run this again after
// an explicit reset without removing anything twice.
void CrashlyticsService::ResetService() {
    if (_consentStorage && consentHandler_) _consentStorage->RemoveOnUserConsentChanged(consentHandler_);
    consentHandler_ = 0;
    if (logCallback_) engine::Debug::RemoveCallback(logCallback_);
    logCallback_ = 0;
    if (engine::GameObject* object = debugObject_.Get()) engine::Object::Destroy(object);
    debugObject_ = {};
    _debug = nullptr;
}

rt::Task<void> CrashlyticsService::InitCrashlytics() {
    // Taken before the wait because the service may be destroyed during it; once expired, no
    // member may be touched.
    const std::weak_ptr<char> alive = life_;
    const bool ready = co_await WaitToBeReady();
    if (alive.expired() || !ready) co_return;
    // Set before the callback is added, so reporting begins with uncaught exceptions already
    // marked non-fatal.
    sdk::Crashlytics::SetReportUncaughtExceptionsAsFatal(false);
    if (!logCallback_)
        logCallback_ = engine::Debug::AddMainThreadCallback([this, alive](const engine::LogEntry& entry) {
            if (!alive.expired()) HandleException(entry.message, entry.stackTrace, entry.type);
        });
    // Collection follows the stored consent from the start, not only from its next change.
    OnUserConsentChanged();
}

rt::Task<bool> CrashlyticsService::WaitToBeReady() {
    // After UseDependencies the registry is not asked for the initializer, even if the pointer
    // given was null; a null one ends the wait with false.
    if (!depsGiven_) initializer_ = ServicesManager::Instance().GetService<FirebaseInitializerService>();
    _consentStorage = FindNeighbourService<IConsentReader>();
    if (!initializer_) co_return false;
    // This task carries the check's real outcome, without the one-second release of
    // InitializeFirebase, and is empty only if no check has been started.
    auto status = initializer_->StatusTask();
    if (!status) status = initializer_->InitializeFirebase();
    const std::weak_ptr<char> alive = life_;
    const ServiceInitializationResponse::Ptr result = co_await status;
    if (alive.expired()) co_return false;
    // Compares pointers, so only the shared Success object lets reporting start.
    if (result != ServiceInitializationResponse::Success()) {
        Logging::DravLog::Error(FirebaseInitializerService::NOT_READY_LINE);
        co_return false;
    }
    if (_consentStorage && !consentHandler_)
        consentHandler_ = _consentStorage->AddOnUserConsentChanged([this] { OnUserConsentChanged(); });
    co_return true;
}

void CrashlyticsService::HandleException(const std::string& logString, const std::string& stackTrace,
                                         engine::LogType type) {
    // Errors, warnings and plain messages stop here; only entries of type Exception are reported
    // and counted.
    if (type != engine::LogType::Exception) return;
    sdk::Crashlytics::LogException(CrashlyticsException(SecretScrubber::Scrub(logString), SecretScrubber::Scrub(stackTrace)));
    SdkTally::Count(SDK_NAME, SdkTally::Kind::Event);
}

// Runs both as the consent handler and once from InitCrashlytics, so it reads the current consent
// itself instead of taking a value.
void CrashlyticsService::OnUserConsentChanged() {
    sdk::Crashlytics::SetIsCrashlyticsCollectionEnabled(SdkConsent(_consentStorage, TEMPLATE_ID));
}

}  // namespace Quorim::Analytics
