/*
 * Gives dates from the device clock and stamps them on analytics events. AsyncInit syncs once,
 * then installs a focus hook that runs UpdateRealTime again on each return to the application.
 * Both the hook and the analytics setter call back into this object through a raw this.
 */
#include "data/online/local_date_service.h"

#include "data/local/application_events_hook.h"
#include "foundation/tasks_extensions.h"

namespace Quorim {

// Constructor and destructor are defined here because the header only forward-declares
// ApplicationEventsHook, and unique_ptr needs the complete type to destroy it.
LocalDateService::LocalDateService() = default;
LocalDateService::~LocalDateService() = default;

rt::Task<ServiceInitializationResponse::Ptr> LocalDateService::AsyncInit() {
    _analytics = FindAnalyticsService();
    co_await UpdateRealTime();
    _focusHook = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
        "LocalDateService", [this](bool hasFocus) { ApplicationOnfocusChanged(hasFocus); }, [] {});
    AddEventContextSetter(_analytics, ContextSetterKey, [this](AnalyticsAttributeList& parameters) {
        // One clock reading serves both attributes, so "date" and "local_date" describe the same
        // instant.
        const double s = RealtimeSinceStartup();
        ParametersListExtensions::AddParameter(parameters, "date", FormatRecordDate(GetUtcDateAtSecondsSinceStartup(s, false)),
                                               MODE::KEEP_NEW);
        ParametersListExtensions::AddParameter(parameters, "local_date", FormatRecordDate(GetDateAtSecondsSinceStartup(s, false)),
                                               MODE::KEEP_NEW);
    });
    co_return ServiceInitializationResponse::Success();
}

void LocalDateService::ResetService() { _focusHook.reset(); }

rt::Task<void> LocalDateService::UpdateRealTime() {
    SyncFromDeviceClock();
    TriggerOnTimeUpdated();
    return rt::CompletedTask();
}

void LocalDateService::ApplicationOnfocusChanged(bool hasFocus) {
    if (hasFocus) TasksExtensions::HandleBackgroundException(UpdateRealTime());
}

}  // namespace Quorim
