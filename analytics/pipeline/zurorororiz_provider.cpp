/*
 * Wires the hub's notifications to four controllers that share one publish client, and takes that
 * wiring down again. AsyncInit looks up the services and hands them to Start, which builds the
 * client, then the controllers, then subscribes, replays the hub's early events and begins a flush
 * in the background. From then on each notification goes straight from its handler to one
 * controller. FlushPendingData waits for a token before it asks the stores to send what they kept.
 */
#include "analytics/pipeline/zurorororiz_provider.h"

#include "analytics/center/analytics_service.h"
#include "analytics/pipeline/pub_sub_client.h"
#include "analytics/pipeline/zurorororiz_events_controller.h"
#include "analytics/pipeline/zurorororiz_user_properties_controller.h"
#include "backend/connectivity/online_checker_service.h"
#include "data/local/data_cache_local.h"
#include "data/online/online_date_service.h"
#include "foundation/tasks_extensions.h"
#include "services/core/services_manager.h"

namespace Quorim::Zurorororiz {

ZurorororizProvider::ZurorororizProvider() { ZurorororizEventsController::SendDummyEvent(); }

ZurorororizProvider::~ZurorororizProvider() { ResetService(); }

std::vector<const rt::TypeInfo*> ZurorororizProvider::GetDependencyClasses() {
    return {&rt::TypeOf<Analytics::AnalyticsService>(), &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>(),
            &rt::TypeOf<OnlineDateService>(), &rt::TypeOf<OnlineCheckerService>()};
}

rt::Task<ServiceInitializationResponse::Ptr> ZurorororizProvider::AsyncInit() {
    auto& registry = ServicesManager::Instance();
    auto* hub = registry.GetService<Analytics::AnalyticsService>();
    auto* dataCache = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
    auto* onlineDate = registry.GetService<OnlineDateService>();
    auto* checker = registry.GetService<OnlineCheckerService>();
    // Nothing has been built or subscribed at this point, so a later ResetService finds only null
    // pointers and an empty handler list.
    if (!hub || !dataCache || !onlineDate || !checker) co_return ServiceInitializationResponse::Failure();
    Start(*hub, *dataCache, onlineDate, OnlineCheckOf(checker), onlineDate);
    co_return ServiceInitializationResponse::Success();
}

void ZurorororizProvider::Start(Analytics::AnalyticsService& hub, DataCacheLocalNS::DataCacheLocal& dataCache,
                                ADateService* dateService, OnlineCheck onlineChecker,
                                OnlineDateService* onlineDateService) {
    _analyticsService = &hub;
    _dataCache = &dataCache;
    // Built before the controllers because each takes its raw pointer. It is also declared before
    // them in the class, so it is destroyed after them.
    _pubSubClient = std::make_unique<PubSubClient>(dateService, onlineChecker, PubSubClient::UNLIMITED_RETRIES,
                                                   onlineDateService);
    auto config = ZurorororizConfig::Instance();
    if (!config) config = std::make_shared<ZurorororizConfig>();
    _userEvents = std::make_unique<ZurorororizUserEventsController>(ZurorororizUserEventsController::SUFFIX, dataCache,
                                                                    _pubSubClient.get(), onlineChecker, *config);
    _adRevenue = std::make_unique<ZurorororizAdRevenueController>(ZurorororizAdRevenueController::SUFFIX, dataCache,
                                                                  _pubSubClient.get(), onlineChecker, *config);
    _conversions = std::make_unique<ZurorororizConversionEventsController>(
        ZurorororizConversionEventsController::SUFFIX, dataCache, _pubSubClient.get(), onlineChecker, *config);
    _userProperties = std::make_unique<ZurorororizUserPropertiesController>(dataCache, _pubSubClient.get());
    // The handlers use the controllers without a null check, so all four must exist before this
    // call.
    Subscribe();
    // The handlers just added see only later notifications; early events the hub already holds
    // have to be handed over here.
    for (const auto& early : hub.EarlyUserEvents()) _userEvents->SendEarlyEvent(*early);
    TasksExtensions::HandleBackgroundException(FlushPendingData());
}

void ZurorororizProvider::Subscribe() {
    // ResetService removes these by position, so a new subscription must change this order, the
    // count of 5 and the matching Remove calls together.
    Analytics::AnalyticsService& hub = *_analyticsService;
    // The handlers outlive nothing: ResetService removes them before the controllers go.
    _eventHandlers = {
        hub.OnEvent.Add([this](const auto& e) { _userEvents->SendUserEvent(*e); }),
        hub.OnEarlyEvent.Add([this](const auto& e) { _userEvents->SendEarlyEvent(*e); }),
        hub.OnAdRevenue.Add([this](const auto& e) { _adRevenue->SendAdRevenue(*e); }),
        hub.OnConversionEvent.Add([this](const auto& e) { _conversions->SendConversionEvent(*e); }),
        hub.OnUserProperty.Add([this](const auto& p) { _userProperties->SetUserProperty(*p); }),
    };
}

rt::Task<void> ZurorororizProvider::FlushPendingData() {
    // The provider may be destroyed during the wait for the token. The weak pointer lives in the
    // coroutine, so it can be tested first, before any member is touched.
    std::weak_ptr<bool> alive = _alive;
    co_await _pubSubClient->FetchToken();
    if (alive.expired() || !_userEvents) co_return;
    // Each store's flush runs on its own in the background, so a slow one does not hold back the
    // next.
    TasksExtensions::HandleBackgroundException(_userEvents->SendPendingEvents());
    TasksExtensions::HandleBackgroundException(_adRevenue->SendPendingEvents());
    TasksExtensions::HandleBackgroundException(_conversions->SendPendingEvents());
    // The controller's dirty flag starts as true, so this first trigger publishes the properties
    // even if none changed since the start.
    _userProperties->TriggerFlusher();
}

void ZurorororizProvider::ResetService() {
    // The handler list is filled only by Subscribe and cleared below, so a second call, such as
    // the destructor's after an explicit reset, removes nothing twice.
    if (_analyticsService && _eventHandlers.size() == 5) {
        _analyticsService->OnEvent.Remove(_eventHandlers[0]);
        _analyticsService->OnEarlyEvent.Remove(_eventHandlers[1]);
        _analyticsService->OnAdRevenue.Remove(_eventHandlers[2]);
        _analyticsService->OnConversionEvent.Remove(_eventHandlers[3]);
        _analyticsService->OnUserProperty.Remove(_eventHandlers[4]);
    }
    _eventHandlers.clear();
    if (_userEvents) _userEvents->Dispose();
    if (_adRevenue) _adRevenue->Dispose();
    if (_conversions) _conversions->Dispose();
    if (_userProperties) _userProperties->Dispose();
}

}  // namespace Quorim::Zurorororiz
