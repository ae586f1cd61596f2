/*
 * Describes the analytics records and services to the runtime's type registry, in one module on
 * top of the lower layers. Events and properties get explicit stored names, the player and
 * game-mode histories go by their member names, and the services list only their interfaces. The
 * names of stored types and fields belong to the saved format, so changing one can cut off data
 * already written.
 */
#include "analytics/identifiers/analytics_user_id_service.h"
#include "analytics/analytics_types.h"

#include "analytics/center/analytics_attribute.h"
#include "analytics/center/analytics_records.h"
#include "analytics/center/analytics_service.h"
#include "analytics/game_events/arcade_game_events_service.h"
#include "analytics/game_events/navigation_events_service.h"
#include "analytics/pipeline/pipeline_types.h"
#include "analytics/session/session_records.h"
#include "analytics/session/session_tracker_service.h"
#include "data/data_types.h"
#include "data/online/online_data_types.h"
#include "data/progression/progression_types.h"
#include "services/main_thread/main_thread_types.h"
#include "platform/runtime/type_registry.h"
#include "services/core/service_contracts.h"

namespace Quorim {

void RegisterAnalyticsTypes() {
    using namespace Analytics;
    // The lower layers register first, so their types are in place before the Quorim.Analytics
    // descriptions are made.
    RegisterDataTypes();
    RegisterMainThreadTypes();
    RegisterProgressionTypes();
    RegisterOnlineDataTypes();
    RegisterPipelineTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Analytics");

    RT_ENUM(m, MODE, "Quorim.Analytics.MODE") RT_ENUM_VALUE(KEEP_EXISTING) RT_ENUM_VALUE(KEEP_NEW) RT_END();
    // Stored names as the queues and the property set have always been written.
    RT_RECORD(m, Analytics::AnalyticsAttribute, "Quorim.Analytics.AnalyticsAttribute")
        .Field<&Analytics::AnalyticsAttribute::Key>("_key") .Field<&Analytics::AnalyticsAttribute::Value>("_value")
    RT_END();
    // The string beside each member is its stored name, so Key can be renamed in C++ as long as
    // "_key" stays. This abstract base comes ahead of UserEvent and UserProperties, which name it
    // in RT_BASE.
    RT_CLASS(m, AnalyticsObject, "Quorim.Analytics.AnalyticsObject") RT_ABSTRACT() RT_SERIALIZABLE()
        .Field<&AnalyticsObject::Key>("_key") .Field<&AnalyticsObject::Parameters>("_parameters")
        .Field<&AnalyticsObject::Attributes>("_attributes") .Field<&AnalyticsObject::Id>("_id")
        .Field<&AnalyticsObject::RealTimeSinceStartup>("_realTimeSinceStartup")
        .Field<&AnalyticsObject::HasBeenNormalized>("_hasBeenNormalized")
    RT_END();
    RT_CLASS(m, UserEvent, "Quorim.Analytics.UserEvent") RT_BASE(AnalyticsObject) RT_SERIALIZABLE()
        .Field<&UserEvent::EventValue>("_eventValue")
    RT_END();
    // AdjustProvider forwards these values to the attribution SDK, except MediationName, which it
    // does not read.
    RT_CLASS(m, AdRevenueEvent, "Quorim.Analytics.AdRevenueEvent") RT_BASE(UserEvent) RT_SERIALIZABLE()
        .Field<&AdRevenueEvent::MediationName>("_mediationName") .Field<&AdRevenueEvent::Revenue>("_revenue")
        .Field<&AdRevenueEvent::Currency>("_currency") .Field<&AdRevenueEvent::NetworkName>("_networkName")
        .Field<&AdRevenueEvent::AdUnitIdentifier>("_adUnitIdentifier")
        .Field<&AdRevenueEvent::Placement>("_placement")
    RT_END();
    // AdjustProvider passes on only AdjustEventToken; EventName is not part of what it sends.
    RT_CLASS(m, ConversionEvent, "Quorim.Analytics.ConversionEvent") RT_BASE(UserEvent) RT_SERIALIZABLE()
        .Field<&ConversionEvent::AdjustEventToken>("_adjustEventToken")
        .Field<&ConversionEvent::EventName>("_eventName")
    RT_END();
    // Adds no fields of its own; what is stored comes from AnalyticsObject.
    RT_CLASS(m, UserProperties, "Quorim.Analytics.UserProperties") RT_BASE(AnalyticsObject) RT_SERIALIZABLE()
    RT_END();

    // Like the other services below, this entry has neither RT_SERIALIZABLE nor fields, so it
    // describes no running state for storage.
    RT_CLASS(m, AnalyticsService, "Quorim.Analytics.AnalyticsService")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IInitSensitiveService)
    RT_END();

    // From here on RT_FIELD receives just the member, with no separate stored string, so a renamed
    // member has nothing here that keeps its old name for saved data.
    RT_RECORD(m, FullVersion, "Quorim.Analytics.FullVersion") RT_FIELD(version) RT_FIELD(buildNumber) RT_END();
    RT_CLASS(m, PlayerActivity, "Quorim.Analytics.PlayerActivity") RT_SERIALIZABLE()
        RT_FIELD(versionsHistory) RT_FIELD(installDateTicks) RT_FIELD(totalPlaytime) RT_FIELD(nbSessions)
    RT_END();
    // The field is versionHistory here but versionsHistory in PlayerActivity; each spelling
    // belongs to its own stored class, so aligning them changes a saved name.
    RT_CLASS(m, PlayerStaticData, "Quorim.Analytics.PlayerStaticData") RT_SERIALIZABLE()
        RT_FIELD(versionHistory) RT_FIELD(installDateTicks) RT_FIELD(installCount)
    RT_END();
    RT_CLASS(m, AnalyticsUserIdService, "Quorim.Analytics.AnalyticsUserIdService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, SessionTrackerService, "Quorim.Analytics.SessionTrackerService")
        RT_IMPLEMENTS(IServiceWithDependencies)
    RT_END();

    RT_ENUM(m, COMPLETION_STATUS, "Quorim.Analytics.COMPLETION_STATUS") RT_ENUM_VALUE(FAIL) RT_ENUM_VALUE(COMPLETE)
    RT_END();
    RT_RECORD(m, GameModeHistory, "Quorim.Analytics.GameModeHistory") RT_FIELD(name) RT_FIELD(lastCleared) RT_END();
    RT_CLASS(m, GameModesHistory, "Quorim.Analytics.GameModesHistory") RT_SERIALIZABLE() RT_FIELD(modes) RT_END();
    RT_CLASS(m, NavigationEventsService, "Quorim.Analytics.NavigationEventsService")
        RT_IMPLEMENTS(IServiceWithDependencies)
    RT_END();
    RT_CLASS(m, ArcadeGameEventsService, "Quorim.Analytics.ArcadeGameEventsService")
        RT_IMPLEMENTS(IServiceWithDependencies)
    RT_END();
}

}  // namespace Quorim
