/*
 * Gathers the start-up calls into the separate libraries in one place, so that the executable
 * needs to know only four functions. Three of them set things up before the run, and SdkLines
 * reads the SDK tally back as text.
 */
#include "app/type_registration.h"

#include "ads/ads_types.h"
#include "analytics/analytics_types.h"
#include "analytics/bridges/bridges_types.h"
#include "analytics/bridges/sdk_tally.h"
#include "analytics/center/analytics_init_reports.h"
#include "backend/backend_types.h"
#include "backend/connectivity/connectivity_types.h"
#include "data/data_types.h"
#include "data/online/online_data_types.h"
#include "data/progression/progression_types.h"
#include "foundation/foundation_types.h"
#include "game/game_types.h"
#include "inventory/inventory_types.h"
#include "app/meta_driver.h"
#include "meta/meta_types.h"
#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"
#include "platform/sdk/crashlytics/crashlytics.h"
#include "platform/sdk/performancechecker/performance_usage_bridge.h"
#include "presentation/presentation_types.h"
#include "privacy/privacy_types.h"
#include "services/services_types.h"
#include "shop/shop_types.h"
#include "services/stored/stored_services_types.h"

namespace app {

// The order of the calls is the layering: runtime and engine come first, then foundation, services
// and data, with the game and the libraries around it after them. A new library's call belongs
// after the calls of the libraries it builds on.
void RegisterAllTypes() {
    rt::RegisterRuntimeTypes();
    engine::RegisterEngineTypes();
    Quorim::RegisterFoundationTypes();
    Quorim::RegisterServicesTypes();
    Quorim::RegisterDataTypes();
    Quorim::RegisterProgressionTypes();
    Quorim::RegisterStoredServicesTypes();
    Quorim::RegisterBackendTypes();
    Quorim::RegisterConnectivityTypes();
    Quorim::RegisterOnlineDataTypes();
    Quorim::RegisterAnalyticsTypes();
    Quorim::RegisterGameTypes();
    Quorim::RegisterMetaTypes();
    Quorim::RegisterPresentationTypes();
    Quorim::RegisterPrivacyTypes();
    Quorim::RegisterAnalyticsBridgesTypes();
    Quorim::RegisterInventoryTypes();
    Quorim::RegisterShopTypes();
    Quorim::RegisterAdsTypes();
}

void InstallServiceHooks() {
    // Before the initializer runs, so the fresh-install flag is read before any service writes.
    Quorim::Analytics::AnalyticsInitReports::Install();
}

// The first two replace native bridges of the SDK layer, while the rating dialog comes from the
// driver that plays the menus.
void InstallPlatformStandIns() {
    sdk::PerformanceUsageBridgeStandIn::Install();
    sdk::CrashlyticsBridgeUtilStandIn::Install();
    MetaPlayer::InstallRatingDialog();
}

std::vector<std::string> SdkLines() {
    std::vector<std::string> lines;
    for (const auto& line :
         Quorim::Analytics::SdkTally::Lines({"Adjust", "Firebase", "GameAnalytics", "Facebook", "Crashlytics"}))
        lines.push_back(Quorim::Analytics::SdkTally::Text(line));
    return lines;
}

}  // namespace app
