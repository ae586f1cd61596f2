/*
 * Builds the inventory's working parts during AsyncInit and afterwards forwards each call to the
 * controller chosen there. Initialisation goes from the registry's services to the catalogue, then
 * the analytics reporter, then the controller, which receives raw pointers to parts this service
 * owns. Until a controller exists, reads give zero or empty results and changes do nothing. The
 * controller's load decides whether the service reports success, and problems it collects travel
 * along as text.
 */
#include "inventory/player_inventory_service.h"

#include "analytics/center/analytics_service.h"
#include "backend/connectivity/online_checker_service.h"
#include "data/online/cloud/data_cache.h"
#include "remote/remote_settings_service.h"
#include "services/core/services_manager.h"

namespace Quorim {
namespace {

// Issues "a" and "b" become "a,b"; the separator is added only once there is text before it.
std::string Join(const std::vector<std::string>& issues) {
    std::string text;
    for (const std::string& issue : issues) text += (text.empty() ? "" : ",") + issue;
    return text;
}

// Inventory returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<ResourceItem>& NoItems() {
    static const std::vector<ResourceItem> none;
    return none;
}

}  // namespace

// The body runs before the members are destroyed, so the controller is disposed while the
// listeners, reporter and catalogue it points to still exist.
PlayerInventoryService::~PlayerInventoryService() {
    if (controller_) controller_->Dispose();
}

// These are the same four services that AsyncInit fetches from the registry; a service added there
// belongs in this list too.
std::vector<const rt::TypeInfo*> PlayerInventoryService::GetDependencyClasses() {
    return {&rt::TypeOf<Analytics::AnalyticsService>(), &rt::TypeOf<OnlineCheckerService>(), &rt::TypeOf<DataCache>(),
            &rt::TypeOf<RemoteSettingsService>()};
}

rt::Task<ServiceInitializationResponse::Ptr> PlayerInventoryService::AsyncInit() {
    ServicesManager& registry = ServicesManager::Instance();
    auto* analytics = registry.GetService<Analytics::AnalyticsService>();
    auto* onlineChecker = registry.GetService<OnlineCheckerService>();
    auto* dataCache = registry.GetService<DataCache>();
    auto* remote = registry.GetService<RemoteSettingsService>();

    catalogue_ = std::make_shared<ShopDto>();
    // Without the remote service or its shop section the catalogue stays empty and initialisation
    // goes on.
    if (remote)
        if (auto dto = remote->GetConfig<ShopRemoteSettingsDto>()) *catalogue_ = std::move(dto->shop);
    // The indexes have to be built after the move, because Find and the key list would otherwise
    // miss the resources just received.
    catalogue_->BuildIndexes();

    analytics_ = std::make_unique<PlayerInventoryAnalytics>(analytics, catalogue_.get());
    InventoryControllerParts parts;
    parts.onlineChecker = onlineChecker;
    parts.dataCache = dataCache;
    parts.api = std::make_shared<PlayerInventoryApiClient>(2);
    parts.analytics = analytics_.get();
    parts.events = &events_;
    parts.catalogue = catalogue_.get();
    parts.settings = PlayerInventorySettings::Instance();
    if (controller_) controller_->Dispose();
    // Missing settings select the online data cache controller, the same as when the routes flag
    // is off.
    if (parts.settings && parts.settings->UseInventoryRoutes)
        controller_ = std::make_unique<PlayerInventoryOptimizedController>(parts);
    else
        controller_ = std::make_unique<PlayerInventoryOnlineDataCacheController>(parts);

    // The list is shared with the controller, which fills it while this coroutine is suspended.
    auto issues = std::make_shared<std::vector<std::string>>();
    issues->reserve(2);
    const bool usable = co_await controller_->InitializeInventory(issues);
    // Issues do not mean failure by themselves: a usable inventory with issues "a" and "b" gives
    // SUCCESS with the text "a,b", an unusable one gives FAILURE with the same text.
    if (!issues->empty())
        co_return std::make_shared<ServiceInitializationResponse>(usable ? ServiceStatus::SUCCESS : ServiceStatus::FAILURE,
                                                                  Join(*issues));
    co_return usable ? ServiceInitializationResponse::Success() : ServiceInitializationResponse::Failure();
}

// The controller is disposed but not released, so the destructor or a later AsyncInit calls
// Dispose on it again. Dispose therefore has to tolerate repeated calls.
void PlayerInventoryService::ResetService() {
    if (controller_) controller_->Dispose();
}

int PlayerInventoryService::GetQuantity(const std::string& resourceId) const {
    return controller_ ? controller_->GetQuantity(resourceId) : 0;
}

int PlayerInventoryService::AddQuantity(const std::string& resourceId, int quantity, bool saveInventory,
                                        const std::string& source, const std::string& funnelId,
                                        const InventoryContext* context) {
    return controller_ ? controller_->AddQuantity(resourceId, quantity, saveInventory, source, funnelId, context) : 0;
}

// False also covers the case where no controller exists yet.
bool PlayerInventoryService::SetQuantity(const std::string& resourceId, int quantity, bool saveInventory,
                                         const std::string& source, const std::string& funnelId,
                                         const InventoryContext* context) {
    return controller_ && controller_->SetQuantity(resourceId, quantity, saveInventory, source, funnelId, context);
}

void PlayerInventoryService::DeleteResource(const std::string& resourceId, bool saveInventory, const std::string& source,
                                            const std::string& funnelId, const InventoryContext* context) {
    if (controller_) controller_->DeleteResource(resourceId, saveInventory, source, funnelId, context);
}

void PlayerInventoryService::UploadNow() {
    if (controller_) controller_->UploadNow();
}

const std::vector<ResourceItem>& PlayerInventoryService::Inventory() const {
    return controller_ ? controller_->Inventory().Items() : NoItems();
}

// Builds a fresh map of copies at each call; Inventory avoids that cost when order by id is not
// needed.
std::map<std::string, ResourceItem> PlayerInventoryService::InventoryMap() const {
    return controller_ ? controller_->Inventory().ItemsMap() : std::map<std::string, ResourceItem>{};
}

}  // namespace Quorim
