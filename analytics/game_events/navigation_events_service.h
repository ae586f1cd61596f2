#pragma once
// NavigationEventsService: menus opened and closed and popups shown and closed, as analytics
// events timed in play time (time out of focus never counts); every later event carries the last
// opened menu as "menu".
//
// Threading: main thread only (screens and service callbacks call it).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/center/analytics_records.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::Analytics {

class AnalyticsService;
class SessionTrackerService;

struct Navigation_analyticsVersion {
    static constexpr const char* Version = "1.0.4";
};

class NavigationEventsService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* CONTEXT_SETTER_KEY = "NavigationEventsService";

    // Taken from the registry at start unless given beforehand.
    void UseDependencies(AnalyticsService* analytics, SessionTrackerService* sessions) {
        analytics_ = analytics, sessions_ = sessions, depsGiven_ = true;
    }

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Forgets the last menu and the popup times; the context setter stays.
    void ResetService() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    // Closes the previously opened menu, then sends "open menu" with the caller's parameters.
    void OpenMenu(const std::string& menuName, const ParamDict* extraParameters = nullptr);
    void CloseMenu(const std::string& menuName);
    void ShowPopup(const std::string& popupName, const std::string& location);
    // "time" is -1 for a popup that was not shown.
    void ClosePopup(const std::string& popupName, const std::string& location);

private:
    float TotalPlayTime() const;
    void Send(const std::string& name, float value, const ParamDict* parameters);

    AnalyticsService* analytics_ = nullptr;
    SessionTrackerService* sessions_ = nullptr;
    bool depsGiven_ = false;
    std::optional<std::string> _lastOpenedMenuName;
    float _lastOpenedMenuTime = 0;
    std::map<std::string, int> _popupOpenTime;
};

}  // namespace Quorim::Analytics
