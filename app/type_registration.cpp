#include "app/type_registration.h"

#include "analytics/analytics_types.h"
#include "analytics/center/analytics_init_reports.h"
#include "backend/backend_types.h"
#include "backend/connectivity/connectivity_types.h"
#include "data/data_types.h"
#include "data/online/online_data_types.h"
#include "data/progression/progression_types.h"
#include "foundation/foundation_types.h"
#include "game/game_types.h"
#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"
#include "services/services_types.h"
#include "services/stored/stored_services_types.h"

namespace app {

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
}

void InstallServiceHooks() {
    // Before the initializer runs, so the fresh-install flag is read before any service writes.
    Quorim::Analytics::AnalyticsInitReports::Install();
}

}  // namespace app
