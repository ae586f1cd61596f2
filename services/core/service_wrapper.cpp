#include "services/core/service_wrapper.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/runtime/type_info.h"
#include "services/core/service_contracts.h"

namespace Quorim {
namespace {

float Now() { return engine::Time::realtimeSinceStartup(); }

// The clock counts only while the application is in front (no world: nothing to lose focus).
bool HasFocus() {
    const engine::World* world = engine::World::Current();
    return world == nullptr || world->hasFocus();
}

std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

}  // namespace

ServiceWrapper::ServiceWrapper(const rt::TypeInfo& type, std::shared_ptr<IService> instance)
    : type_(&type), instance_(std::move(instance)) {}

std::string ServiceWrapper::name() const { return type_->Name(); }
std::string ServiceWrapper::fullName() const { return type_->FullName(); }

bool ServiceWrapper::IsUserInteractive() const { return dynamic_cast<IUserInteractiveService*>(instance_.get()) != nullptr; }

rt::TaskCompletionSource<ServiceWrapper::ResponsePtr>& ServiceWrapper::EnsureCompletion() {
    if (!completion_ || completion_->GetTask().IsCompleted()) completion_.emplace();
    return *completion_;
}

rt::Task<ServiceWrapper::ResponsePtr> ServiceWrapper::GetInitTaskCompletionSource() {
    if (!completion_) completion_.emplace();
    return completion_->GetTask();
}

rt::Task<ServiceWrapper::ResponsePtr> ServiceWrapper::InitializeService(int timeoutSeconds) {
    // A second request joins the initialization that is running or done.
    if (completion_ && Stats.status != ServiceStatus::NOT_STARTED) return completion_->GetTask();
    return RunInitialization(timeoutSeconds);
}

rt::Task<ServiceWrapper::ResponsePtr> ServiceWrapper::RunInitialization(int timeoutSeconds) {
    const auto self = shared_from_this();  // the registry may let go of the record meanwhile
    const rt::TaskCompletionSource<ResponsePtr> completion = EnsureCompletion();
    const int generation = generation_;
    Stats.name = name();
    Stats.status = ServiceStatus::IN_PROGRESS;
    if (IsUserInteractive()) {
        Stats.isInteractive = true;
        Stats.interactionStartTime = -1;
        SubscribeInteraction(true);
    }
    Stats.startTime = Now();

    ResponsePtr response;
    std::exception_ptr error;
    try {
        const rt::Task<ResponsePtr> init = instance_->AsyncInit();
        if (auto* timeoutOverride = dynamic_cast<IServiceTimeoutOverride*>(instance_.get()))
            timeoutSeconds = timeoutOverride->InitTimeoutDelay();
        // Already done: the service's own task counts first, whatever the time-out.
        if (timeoutSeconds < 0 || init.IsCompleted()) {
            response = co_await init;
        } else {
            rt::CancellationTokenSource stopClock;
            const rt::Task<void> clock = TimeoutTask(self, timeoutSeconds * 1000, stopClock.Token());
            const rt::Task<void> first = co_await rt::WhenAny(rt::Task<void>(init), clock);
            if (first == rt::Task<void>(init)) {
                stopClock.Cancel();  // the clock has nothing left to watch
                response = co_await init;
            } else {
                engine::Debug::LogError("[ServicesManager] Service error: Init timed out for service of type " + fullName() +
                                        " after $" + std::to_string(timeoutSeconds) + " seconds.");
                response = ServiceInitializationResponse::Timeout();
            }
        }
        if (!response) response = ServiceInitializationResponse::Failure();
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        const std::string message = MessageOf(error);
        engine::Debug::LogError("[ServicesManager] Service had an uncaught error: " + fullName() + " - " + message);
        engine::Debug::LogException(error);
        response = std::make_shared<const ServiceInitializationResponse>(ServiceStatus::FAILURE, message);
    }
    // A reset during the run started a new record: only the waiters of this run hear of it.
    if (generation == generation_) OnServiceInitialized(response);
    completion.TrySetResult(response);
    co_return response;
}

rt::Task<void> ServiceWrapper::TimeoutTask(std::shared_ptr<ServiceWrapper> self, int millisecondsTimeout,
                                           rt::CancellationToken token) {
    float elapsed = 0;
    while (elapsed < static_cast<float>(millisecondsTimeout)) {
        // Waited through WhenAny so that a stop ends the clock without raising an error.
        std::vector<rt::Task<void>> step;
        step.push_back(rt::Delay(DelayStepForTimeoutTaskMs, token));
        co_await rt::WhenAny(step);
        if (token.IsCancellationRequested()) co_return;
        if (HasFocus() && !self->isUserInteractionNow) elapsed += DelayStepForTimeoutTaskMs;
    }
}

void ServiceWrapper::OnServiceInitialized(const ResponsePtr& response) {
    Stats.response = response;
    Stats.status = response->status;
    Stats.endTime = Now();
    if (Stats.isInteractive) {
        SubscribeInteraction(false);
        OnUserInteractionEnd();  // closes an interaction still open
    }
}

void ServiceWrapper::SubscribeInteraction(bool subscribe) {
    auto* interactive = dynamic_cast<IUserInteractiveService*>(instance_.get());
    if (!interactive) return;
    auto start = ServiceEventHandler::Of(this, &ServiceWrapper::OnUserInteractionStart);
    auto end = ServiceEventHandler::Of(this, &ServiceWrapper::OnUserInteractionEnd);
    if (subscribe) {
        interactive->AddOnUserInteractionStart(std::move(start));
        interactive->AddOnUserInteractionEnd(std::move(end));
    } else {
        interactive->RemoveOnUserInteractionStart(start);
        interactive->RemoveOnUserInteractionEnd(end);
    }
}

void ServiceWrapper::OnUserInteractionStart() {
    if (Stats.interactionStartTime >= 0) return;  // only the first interaction of a run is timed
    Stats.interactionStartTime = Now();
    isUserInteractionNow = true;
}

void ServiceWrapper::OnUserInteractionEnd() {
    if (Stats.interactionStartTime < 0 || Stats.interactionEndTime > 0) return;
    Stats.interactionEndTime = Now();
    isUserInteractionNow = false;
}

void ServiceWrapper::ReleaseWaiters() {
    if (completion_ && Stats.status == ServiceStatus::NOT_STARTED)
        completion_->TrySetResult(ServiceInitializationResponse::NotStarted());
}

void ServiceWrapper::ResetService() {
    ReleaseWaiters();  // a running initialization still completes the waits it owns
    completion_.reset();
    ++generation_;
    Stats = ServiceInitStats{};
    isUserInteractionNow = false;
    instance_->ResetService();
}

}  // namespace Quorim
