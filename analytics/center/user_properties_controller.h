#pragma once
// The one persisted user-property set. Each change is merged, normalised (the user-property
// context setters run, no id is added), saved and then reported once the hub's ready gate opens:
// changes made while the gate is closed reach the subscribers as one notification with the whole
// set; after that, each change raises its own, inside the call. The stored set is reported once
// per run even when nothing changes.
//
// Threading: main thread only (the hub hands changes over there).
#include <memory>
#include <optional>
#include <string>

#include "analytics/center/analytics_records.h"
#include "platform/runtime/task.h"
#include "platform/runtime/value.h"

namespace Quorim::Analytics {

class AnalyticsService;

class UserPropertiesController {
public:
    explicit UserPropertiesController(AnalyticsService& analytics);
    UserPropertiesController(const UserPropertiesController&) = delete;
    UserPropertiesController& operator=(const UserPropertiesController&) = delete;

    // Reads the stored set (a new one when none) and reports it once the gate opens.
    void LoadAndReport();
    // A null value or the text already held changes nothing: no save, no notification.
    rt::Task<void> Send(const std::string& key, const rt::Value& value);
    // Raises OnUserProperty once the gate opens; joins a notification already on its way.
    rt::Task<bool> TriggerUserPropertyOnceWhenReady();

    const UserProperties& Current() const { return *userProperties_; }

private:
    AnalyticsService& analytics_;
    std::shared_ptr<UserProperties> userProperties_;
    std::optional<rt::TaskCompletionSource<bool>> debounceTcs_;
};

}  // namespace Quorim::Analytics
