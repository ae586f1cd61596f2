/*
 * Runs one Firebase dependency check and shares its outcome through a single completion source,
 * _tcs. The first InitializeFirebase call creates the source and starts the check; later calls
 * join the same one. Each caller waits a limited time, while the check's callback settles the
 * source whenever it finishes.
 */
#include "analytics/bridges/firebase/firebase_initializer_service.h"

#include <memory>

#include "platform/engine/debug_log.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_delay.h"
#include "platform/sdk/firebase/firebase.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {

using Logging::DravLog;

rt::Task<ServiceInitializationResponse::Ptr> FirebaseInitializerService::StatusTask() const {
    return _tcs ? _tcs->GetTask() : rt::Task<ServiceInitializationResponse::Ptr>();
}

rt::Task<ServiceInitializationResponse::Ptr> FirebaseInitializerService::AsyncInit() {
    // A settled outcome, success or failure, is returned as it is; a check still running is joined
    // through InitializeFirebase.
    if (_tcs && _tcs->GetTask().IsCompleted()) co_return co_await _tcs->GetTask();
    co_return co_await InitializeFirebase();
}

rt::Task<ServiceInitializationResponse::Ptr> FirebaseInitializerService::InitializeFirebase() {
    // The presence of _tcs is what limits the check to one run; nothing clears it, not even
    // ResetService.
    if (!_tcs) {
        _tcs.emplace();
        // The callback captures this copy and not the service, so a late completion on another
        // thread touches no member.
        const auto tcs = *_tcs;
        const rt::Task<sdk::DependencyStatus> check = sdk::FirebaseApp::CheckAndFixDependenciesAsync();
        check.OnCompleted([check, tcs] {
            if (check.IsCompletedSuccessfully()) {
                const sdk::DependencyStatus status = check.Result();
                if (status == sdk::DependencyStatus::Available) {
                    tcs.TrySetResult(ServiceInitializationResponse::Success());
                    return;
                }
                DravLog::Error(std::string("Could not resolve all Firebase dependencies: ") + sdk::DependencyStatusName(status));
            } else {
                // A check that ends in error counts as dependencies not available, so the bridges
                // that wait for the status stop waiting.
                DravLog::Error("Could not resolve all Firebase dependencies: " +
                               (check.IsFaulted() ? engine::ExceptionText(check.Exception()) : std::string("cancelled")));
            }
            tcs.TrySetResult(ServiceInitializationResponse::Failure());
        });
    }
    const auto status = _tcs->GetTask();
    // A check taking 300 ms returns its own outcome; one taking 3 s lets the caller go after 1 s,
    // and StatusTask completes 2 s later.
    if (!status.IsCompleted()) co_await rt::WhenAny(rt::Delay(WarningTimeoutSeconds * 1000), status);
    if (status.IsCompleted()) co_return co_await status;
    // A separate object, not the shared Success, so a pointer comparison does not mistake this
    // release for a ready Firebase.
    co_return std::make_shared<const ServiceInitializationResponse>(
        ServiceStatus::SUCCESS, "Release from init after " + std::to_string(WarningTimeoutSeconds) + "s");
}

}  // namespace Quorim::Analytics
