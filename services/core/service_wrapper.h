#pragma once
// One registered service: its type, its instance and its initialization record, with the
// start-up time-out clock and the timing of a user interaction.
//
// Main thread only: initialization runs and resumes on the main thread; the service's own task
// may complete elsewhere, its result is picked up on the main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/task.h"
#include "services/core/i_service.h"
#include "services/core/service_init_stats.h"

namespace rt {
class TypeInfo;
}

namespace Quorim {

class ServiceWrapper : public std::enable_shared_from_this<ServiceWrapper> {
public:
    using ResponsePtr = ServiceInitializationResponse::Ptr;
    static constexpr int DelayStepForTimeoutTaskMs = 100;

    ServiceWrapper(const rt::TypeInfo& type, std::shared_ptr<IService> instance);

    const rt::TypeInfo& type() const { return *type_; }
    IService* instance() const { return instance_.get(); }

    ServiceInitStats Stats;
    // A user interaction of this service is open: its time-out clock stands still.
    bool isUserInteractionNow = false;

    std::string name() const;      // the type's simple name
    std::string fullName() const;  // the type's full name, as log lines write it
    ServiceStatus status() const { return Stats.status; }
    const ResponsePtr& initResponse() const { return Stats.response; }
    float initStartTime() const { return Stats.startTime; }
    float initEndTime() const { return Stats.endTime; }
    float initDuration() const { return Stats.Duration(); }
    float userInteractionStartTime() const { return Stats.interactionStartTime; }
    float userInteractionEndTime() const { return Stats.interactionEndTime; }
    float userInteractionDuration() const { return Stats.InteractionDuration(); }
    float nonInteractedInitDuration() const { return Stats.NonInteractedDuration(); }
    bool IsUserInteractive() const;

    // Runs this service's initialization, or joins the one running or done, and yields its
    // response. `timeoutSeconds` below 0 means no time-out (the service may override it). Errors
    // of the service end as a FAILURE response; this task itself never faults.
    rt::Task<ResponsePtr> InitializeService(int timeoutSeconds);
    // The task of the completion that the current (or next) initialization completes.
    rt::Task<ResponsePtr> GetInitTaskCompletionSource();
    // Ends every wait on a service that will not start in this run with the NotStarted response
    // (its record stays NOT_STARTED; a later run starts it with a fresh completion).
    void ReleaseWaiters();
    // A fresh record (NOT_STARTED), no completion, and the instance's own reset. Waits still
    // pending end with NotStarted.
    void ResetService();

    // The interaction handlers the wrapper subscribes to an interactive service's events.
    void OnUserInteractionStart();
    void OnUserInteractionEnd();

private:
    rt::Task<ResponsePtr> RunInitialization(int timeoutSeconds);
    static rt::Task<void> TimeoutTask(std::shared_ptr<ServiceWrapper> self, int millisecondsTimeout,
                                      rt::CancellationToken token);
    void OnServiceInitialized(const ResponsePtr& response);
    void SubscribeInteraction(bool subscribe);
    // The completion of the current run; a completed one left by ReleaseWaiters is replaced.
    rt::TaskCompletionSource<ResponsePtr>& EnsureCompletion();

    const rt::TypeInfo* type_;
    std::shared_ptr<IService> instance_;
    std::optional<rt::TaskCompletionSource<ResponsePtr>> completion_;
    int generation_ = 0;  // counts resets, so a run outliving a reset leaves the new record alone
};

}  // namespace Quorim
