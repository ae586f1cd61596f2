/*
 * Merges changes into one property set, saves it and notifies subscribers, letting changes made
 * during a wait share one notification. LoadAndReport replaces the fresh set from the constructor
 * when the store holds one, and Send edits the set in place. Both end in
 * TriggerUserPropertyOnceWhenReady, where debounceTcs_ marks a wait in progress.
 */
#include "analytics/center/user_properties_controller.h"

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "analytics/center/string_harmonization.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"

namespace Quorim::Analytics {

UserPropertiesController::UserPropertiesController(AnalyticsService& analytics)
    : analytics_(analytics), userProperties_(UserProperties::GetOne()) {}

void UserPropertiesController::LoadAndReport() {
    if (auto* store = analytics_.DataCache()) {
        auto stored = store->GetObject<std::shared_ptr<UserProperties>>(AnalyticsService::USER_PROPERTIES_KEY, nullptr, true);
        if (stored) userProperties_ = std::move(stored);
    }
    TasksExtensions::HandleBackgroundException(TriggerUserPropertyOnceWhenReady());
}

rt::Task<void> UserPropertiesController::Send(const std::string& key, const rt::Value& value) {
    // Normalised before the merge, so "User Level" and "user_level" share one entry.
    const std::string name = StringHarmonization::ToLowerSnakeCase(key);
    if (!ParametersListExtensions::AddParameter(userProperties_->Parameters, name, value, MODE::KEEP_NEW)) co_return;
    analytics_.NormalizeUserProperty(*userProperties_);
    if (auto* store = analytics_.DataCache()) store->SetObject(AnalyticsService::USER_PROPERTIES_KEY, userProperties_, true);
    co_await TriggerUserPropertyOnceWhenReady();
}

rt::Task<bool> UserPropertiesController::TriggerUserPropertyOnceWhenReady() {
    // The joining caller's change is already in userProperties_, and the snapshot is taken only
    // after the wait, so it is included.
    if (debounceTcs_) co_return co_await debounceTcs_->GetTask();
    rt::TaskCompletionSource<bool> debounce;
    debounceTcs_ = debounce;
    std::weak_ptr<void> life = analytics_.LifeToken();
    if (!analytics_.IsReadyToProcess()) {
        co_await analytics_.WaitToBeReadyToProcess();
        // The hub may have gone during the wait and this object with it, so no member is touched.
        if (life.expired()) co_return false;
    }
    // The wait ends here whatever the subscribers do, so a throwing one cannot hold back every
    // later notification.
    debounceTcs_.reset();
    try {
        analytics_.TriggerUserProperty(userProperties_->Snapshot());
    } catch (...) {
        // Joined callers get false; the caller that started the wait gets the exception.
        debounce.TrySetResult(false);
        throw;
    }
    debounce.TrySetResult(true);
    co_return true;
}

}  // namespace Quorim::Analytics
