/*
 * Turns menu and popup calls into events, the closing ones carrying a duration in play time. Menus
 * share one name and one start time, so opening the next menu closes the last; popups have a start
 * time per name and may overlap. The context setter from AsyncInit adds the last opened menu to
 * event records. Without the analytics service the state still advances but nothing is sent.
 */
#include "analytics/game_events/navigation_events_service.h"

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "analytics/session/session_tracker_service.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"

namespace Quorim::Analytics {

std::vector<const rt::TypeInfo*> NavigationEventsService::GetDependencyClasses() {
    return {&rt::TypeOf<AnalyticsService>(), &rt::TypeOf<SessionTrackerService>()};
}

rt::Task<ServiceInitializationResponse::Ptr> NavigationEventsService::AsyncInit() {
    if (!depsGiven_) {
        analytics_ = ServicesManager::Instance().GetService<AnalyticsService>();
        sessions_ = ServicesManager::Instance().GetService<SessionTrackerService>();
    }
    if (analytics_) {
        analytics_->AddEventContextSetter(CONTEXT_SETTER_KEY, [this](AnalyticsObject& r) {
            // Read when a record is handled, so after ResetService nothing is added until the next
            // OpenMenu.
            if (_lastOpenedMenuName && !_lastOpenedMenuName->empty())
                ParametersListExtensions::AddParameter(r.Parameters, "menu", *_lastOpenedMenuName, MODE::KEEP_NEW);
        });
    }
    co_return ServiceInitializationResponse::Success();
}

void NavigationEventsService::ResetService() {
    _lastOpenedMenuName.reset();
    _lastOpenedMenuTime = -1;
    _popupOpenTime.clear();
}

float NavigationEventsService::TotalPlayTime() const {
    return sessions_ ? static_cast<float>(sessions_->GetTotalPlayTime()) : 0.0f;
}

void NavigationEventsService::Send(const std::string& name, float value, const ParamDict* parameters) {
    if (analytics_) analytics_->SendEvent(name, value, parameters);
}

void NavigationEventsService::OpenMenu(const std::string& menuName, const ParamDict* extraParameters) {
    // Must run before the fields change, since CloseMenu measures from _lastOpenedMenuTime, which
    // is overwritten below.
    if (_lastOpenedMenuName && !_lastOpenedMenuName->empty()) CloseMenu(*_lastOpenedMenuName);
    _lastOpenedMenuName = menuName;
    _lastOpenedMenuTime = TotalPlayTime();
    Send("open menu", 1, extraParameters);
}

void NavigationEventsService::CloseMenu(const std::string& menuName) {
    // Opened at 40 and closed at 55 gives 15, sent both as the event's value and as "time".
    const float t = TotalPlayTime() - _lastOpenedMenuTime;
    auto p = AnalyticsService::ParamDictPool().GetOne();
    p->insert_or_assign("time", t);
    p->insert_or_assign("item_id", menuName);
    Send("close menu", t, p.get());
    AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
}

void NavigationEventsService::ShowPopup(const std::string& popupName, const std::string& location) {
    // Showing a popup again under the same name restarts its time.
    _popupOpenTime[popupName] = static_cast<int>(TotalPlayTime());
    auto p = AnalyticsService::ParamDictPool().GetOne();
    p->insert_or_assign("popup", popupName);
    p->insert_or_assign("location", location);
    Send("show popup", 1, p.get());
    AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
}

void NavigationEventsService::ClosePopup(const std::string& popupName, const std::string& location) {
    float t = -1;
    if (auto it = _popupOpenTime.find(popupName); it != _popupOpenTime.end()) {
        t = TotalPlayTime() - static_cast<float>(it->second);
        // Erased so that one showing is timed once: shown at 100 and closed at 108 gives 8, and a
        // second close gives -1.
        _popupOpenTime.erase(it);
    }
    auto p = AnalyticsService::ParamDictPool().GetOne();
    p->insert_or_assign("popup", popupName);
    p->insert_or_assign("location", location);
    p->insert_or_assign("time", t);
    Send("close popup", 1, p.get());
    AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
}

}  // namespace Quorim::Analytics
