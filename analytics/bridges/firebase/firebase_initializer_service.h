#pragma once
// FirebaseInitializerService: runs Firebase's dependency check once per service object and
// publishes its outcome as StatusTask, which the Firebase-based bridges await. Start-up is never
// held for more than about a second: a slower check releases the registry with success and
// finishes in the background.
//
// Threading: the check may complete on any thread; it only completes the status. Everything else
// runs on the main thread.
#include <optional>

#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "services/core/i_service.h"

namespace Quorim::Analytics {

struct Firebase_initializerVersion {
    static constexpr const char* Version = "1.4.7-preview-develop.2";
};

class FirebaseInitializerService : public rt::Object, public IService {
public:
    static constexpr int WarningTimeoutSeconds = 1;
    // What a bridge logs for each record it drops because Firebase did not become ready.
    static constexpr const char* NOT_READY_LINE = "Failed to initialize Firebase because the status is 'FAILURE'";

    // The settled status when there is one, else InitializeFirebase.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}

    // Completes with the shared Success or the shared Failure once the check is over; empty before
    // the first start.
    rt::Task<ServiceInitializationResponse::Ptr> StatusTask() const;
    // Starts the check when none ran yet, then waits up to WarningTimeoutSeconds for its outcome.
    rt::Task<ServiceInitializationResponse::Ptr> InitializeFirebase();

private:
    std::optional<rt::TaskCompletionSource<ServiceInitializationResponse::Ptr>> _tcs;
};

}  // namespace Quorim::Analytics
