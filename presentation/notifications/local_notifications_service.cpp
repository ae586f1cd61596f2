/*
 * Ties the notification controller to the service registry, the focus changes and the analytics.
 * One service reports notifications that carry a payload, at start and on each focus gain. The
 * other builds the controller, asks for the permission if the settings say so, and then lets focus
 * drive it: a loss schedules, the next gain checks for a launch and cancels. Until its AsyncInit
 * has created the controller, calls that need one do nothing or answer empty.
 */
#include "presentation/notifications/local_notifications_service.h"

#include "analytics/bridges/neighbours/remote_sections.h"
#include "analytics/center/analytics_service.h"
#include "data/local/data_cache_local.h"
#include "data/online/online_date_service.h"
#include "foundation/tasks_extensions.h"
#include "game/neighbours/neighbour.h"
#include "platform/runtime/type_info.h"
#include "platform/runtime/type_registry.h"
#include "presentation/notifications/local_notifications_debug.h"
#include "services/editor_flags/in_game_editor.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Notifications {

using Logging::DravLog;

namespace {

std::function<void(const std::string&, const Analytics::ParamDict&)> AnalyticsSink() {
    // The hub is looked up on each call, so the sink holds no pointer and can be copied freely. An
    // event sent while there is no analytics service is dropped.
    return [](const std::string& name, const Analytics::ParamDict& parameters) {
        if (auto* hub = ServicesManager::Instance().GetService<Analytics::AnalyticsService>())
            hub->SendEvent(name, 1.0f, &parameters);
    };
}

}  // namespace

// ---- AnalyticsNotificationService ----

std::vector<const rt::TypeInfo*> AnalyticsNotificationService::GetDependencyClasses() {
    return {&rt::TypeOf<Analytics::AnalyticsService>(), &rt::TypeOf<MainThreadExecutor>()};
}

rt::Task<ServiceInitializationResponse::Ptr> AnalyticsNotificationService::AsyncInit() {
    // Created before the focus handler is registered and before the first report, as both
    // dereference it.
    events_ = std::make_unique<AnalyticsNotificationEvents>(AnalyticsSink());
    if (auto* executor = ServicesManager::Instance().GetService<MainThreadExecutor>())
        executor->ExecuteOnEachFocusChange([this](bool focus) {
            if (focus) events_->HandleNotification(false);
        });
    // The start-up pass is the cold start and passes true; every later focus gain passes false.
    // Without an executor this is the only report.
    events_->HandleNotification(true);
    return rt::FromResult(ServiceInitializationResponse::Success());
}

// ---- LocalNotificationsService ----

std::vector<const rt::TypeInfo*> LocalNotificationsService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{&rt::TypeOf<Analytics::AnalyticsService>(),
                                           &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>(),
                                           &rt::TypeOf<MainThreadExecutor>(), &rt::TypeOf<OnlineDateService>()};
    // The remote settings (read at start) and the consent manager sit above this library: named by
    // their registered types. The consent manager must be a dependency, not only awaited: both ask
    // the player, and a start-up run lets one asking service initialize at a time, so waiting for
    // it while holding that turn would never end. A type not registered fails the start.
    for (const char* name : {RemoteSettingsServiceType, ConsentManagerType}) {
        const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(name);
        if (!type) DravLog::Error(std::string("[LocalNotificationsService] dependency not registered: ") + name);
        // A null type is pushed as well, since leaving it out would let the service start without
        // that dependency. The log line above is what gives the missing name.
        types.push_back(type);
    }
    types.push_back(&rt::TypeOf<AnalyticsNotificationService>());
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> LocalNotificationsService::AsyncInit() {
    ServicesManager& registry = ServicesManager::Instance();
    auto* executor = registry.GetService<MainThreadExecutor>();
    _onlineDateService = registry.GetService<OnlineDateService>();
    // Without its settings asset the service cannot run (the loader has said why).
    const std::shared_ptr<LocalNotificationsSettings> settings = LocalNotificationsSettings::Required();
    NotificationsContext context;
    context.sendEvent = AnalyticsSink();
    context.store = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
    if (auto* dates = _onlineDateService) context.now = [dates] { return dates->Now(); };

    // The service owns the remote controller and the context carries only a raw pointer to it, so
    // it must live as long as the notification controller. Its overrides are read before that
    // controller exists, so the first collection already sees them.
    _remote = std::make_unique<LocalNotificationsRemoteController>();
    _remote->InitFromRemoteSettings();
    context.remote = _remote.get();
    _controller = CreateNotificationsController(std::move(context));
    // Set before the subscriptions and the permission request, otherwise the answer to the
    // start-up request would be swallowed by the two Notify methods.
    _forwarding = true;
    _controller->AddOnNotificationsSettingsChanged([this](bool accepted) { NotifyNotificationsSettingsChanged(accepted); });
    _controller->AddOnAppLaunchedFromNotification([this](const std::string& data) { NotifyAppLaunchedFromNotification(data); });

    if (settings->AskForPermissionOnStartup) {
        // Initialization is suspended here until the consent is settled, then again for the
        // permission answer. The focus handler is registered only after both, so a focus change
        // caused by a dialog during this time neither schedules nor cancels anything.
        if (auto* gate = FindNeighbourService<INotificationsConsentGate>()) co_await gate->WaitUntilConsentSettled();
        _onStart.Invoke();
        co_await _controller->AskForNotificationsAsync(std::string("startup"));
        _onEnd.Invoke();
    }
    if (executor) executor->ExecuteOnEachFocusChange([this](bool focus) { HandleFocusChange(focus); });
    // Start-up counts as a resume: a launch from a notification is reported and what an earlier
    // run scheduled is cancelled without waiting for a focus event.
    PerformResumeActions();
    if (InGameEditor::IsAvailable) _debug = LocalNotificationsDebug::Create();
    co_return ServiceInitializationResponse::Success();
}

std::unique_ptr<INotificationsController> LocalNotificationsService::CreateNotificationsController(NotificationsContext context) {
    // A factory that is set takes precedence and receives the same complete context; the Android
    // controller is the fallback.
    if (ControllerFactory) return ControllerFactory(std::move(context));
    return std::make_unique<AndroidNotificationsController>(std::move(context));
}

void LocalNotificationsService::NotifyNotificationsSettingsChanged(bool accepted) {
    if (!_forwarding) return;
    // Handlers added in code run first, then the event of the settings asset. If the asset cannot
    // be loaded, only the code handlers hear of it.
    for (auto& handler : OnNotificationsSettingsChanged) handler(accepted);
    if (auto settings = LocalNotificationsSettings::Instance()) settings->OnNotificationsSettingsChanged.Invoke(accepted);
}

void LocalNotificationsService::NotifyAppLaunchedFromNotification(const std::string& data) {
    if (!_forwarding) return;
    for (auto& handler : OnAppLaunchedFromNotification) handler(data);
    if (auto settings = LocalNotificationsSettings::Instance()) settings->OnAppLaunchedFromNotification.Invoke(data);
}

void LocalNotificationsService::ResetService() {
    // The controller and its subscriptions stay in place; clearing this flag is what stops them
    // from reaching listeners, for example when a permission answer arrives after the reset.
    _forwarding = false;
    if (engine::GameObject* panel = _debug.Get()) engine::Object::Destroy(panel);
    _debug = {};
}

void LocalNotificationsService::AddNotificationScheduler(ANotificationsController::Scheduler scheduler) {
    // A scheduler given before the controller exists is dropped, not queued, so callers must
    // register after this service has initialized.
    if (_controller) _controller->AddNotificationScheduler(std::move(scheduler));
}

void LocalNotificationsService::AddNotificationScheduler(ILocalNotificationsService::Scheduler scheduler) {
    // Adapts a scheduler of the public interface, which fills its own notice type, to the
    // controller's record type. The lambda's parameter type selects the other overload; with the
    // interface's type this method would call itself. Each notice becomes a fixed-date record,
    // while multiLine and metadata keep their defaults.
    AddNotificationScheduler([scheduler = std::move(scheduler)](std::vector<Notif>& list) {
        std::vector<Quorim::Notif> notices;
        scheduler(notices);
        for (Quorim::Notif& n : notices) {
            Notif& added = list.emplace_back(n.date, std::move(n.title), std::move(n.message), std::move(n.callbackData));
            added.smallIcon = std::move(n.smallIcon);
            added.largeIcon = std::move(n.largeIcon);
            added.color = n.color;
        }
    });
}

void LocalNotificationsService::SendLocalNotifications() {
    if (_controller) _controller->ScheduleLocalNotifications();
}

std::vector<Notif> LocalNotificationsService::GetNotificationToSchedule() {
    if (!_controller) return {};
    // Uses the online date when that service is present and the device clock otherwise, the same
    // choice the controller's context makes.
    return _controller->GetNotificationsToSchedule(_onlineDateService ? _onlineDateService->Now() : rt::DateTime::Now());
}

rt::Task<void> LocalNotificationsService::AskForNotificationsAsync(std::optional<std::string> locationOfAsk) {
    // The location is taken by value because the coroutine may still need it after the caller has
    // gone on.
    if (!_controller) co_return;
    co_await _controller->AskForNotificationsAsync(std::move(locationOfAsk));
}

void LocalNotificationsService::AskForNotifications(std::optional<std::string> locationOfAsk) {
    // For callers that cannot await: the task is handed over with its exceptions and the method
    // returns without the answer.
    TasksExtensions::HandleBackgroundException(AskForNotificationsAsync(std::move(locationOfAsk)));
}

void LocalNotificationsService::ResetAllActionsOnApplicationClose() {
    if (_controller) _controller->ResetActions();
}

std::string LocalNotificationsService::ShowNotifs() { return _controller ? _controller->GetNotificationsInfoString() : ""; }

void LocalNotificationsService::HandleFocusChange(bool focus) {
    if (!focus) {
        SendLocalNotifications();
        // Rearms the resume actions. Start-up leaves the flag true, so a gain with no loss before
        // it does nothing; a loss schedules and clears the flag, the next gain runs the actions
        // once, and a second gain in a row is ignored.
        _hasPerformedResumeActions = false;
    } else {
        PerformResumeActions();
    }
}

void LocalNotificationsService::PerformResumeActions() {
    if (_hasPerformedResumeActions || !_controller) return;
    // Set before the calls, so a focus gain arriving while they run does not start them again.
    _hasPerformedResumeActions = true;
    _controller->CheckAppResumedFromNotification();
    _controller->CancelAllLocalNotifications();
}

}  // namespace Quorim::Notifications
