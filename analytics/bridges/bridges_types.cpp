/*
 * Describes the types of the analytics bridges to the runtime type registry, grouped into
 * settings, remote sections and stored records, components, debug components and services. The
 * function first registers the analytics types below this layer, then adds its own to one module.
 * An RT_CLASS entry ties a C++ type to its full name, and the macros up to RT_END add its base or
 * interface, its fields and its callable members. Within the module, bases come before the types
 * derived from them.
 */
#include "analytics/bridges/bridges_types.h"

#include "analytics/analytics_types.h"
#include "analytics/bridges/adjust/adjust_provider.h"
#include "analytics/bridges/adjust/adjust_user_id_linker.h"
#include "analytics/bridges/attribution/attribution_manager.h"
#include "analytics/bridges/attribution/ios_attribution.h"
#include "analytics/bridges/conversion_events/conversion_events_service.h"
#include "analytics/bridges/crash_detector/crash_detector_service.h"
#include "analytics/bridges/crashlytics/crashlytics_bridge_debug.h"
#include "analytics/bridges/crashlytics/crashlytics_service.h"
#include "analytics/bridges/facebook/facebook_bridge.h"
#include "analytics/bridges/firebase/firebase_initializer_service.h"
#include "analytics/bridges/firebase/firebase_provider.h"
#include "analytics/bridges/gameanalytics/game_analytics_provider.h"
#include "analytics/bridges/heartbeat/launch_heartbeat_tracker_service.h"
#include "analytics/bridges/held_records.h"
#include "analytics/bridges/performance/game_performance_tracker.h"
#include "analytics/bridges/performance/performance_debug.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/behaviour.h"
#include "platform/runtime/type_registry.h"
#include "services/core/service_contracts.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim {

// Member names given to the macros refer to real members of the C++ classes, so renaming or
// removing a member there needs the same change here.
void RegisterAnalyticsBridgesTypes() {
    using namespace Analytics;
    // Runs first so that the types of the lower library are registered before the bridge types
    // that rely on them.
    RegisterAnalyticsTypes();
    // Held by reference: the entries below must go into the registry's own module, not into a
    // copy.
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Analytics.Bridges");

    // ---- settings objects ----
    RT_CLASS(m, SdkBridgesConfig, "Quorim.Analytics.SdkBridgesConfig") RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(maxHeldRecords)
    RT_END();
    // The token is kept per platform, so both token fields are listed, whichever platform the
    // build is for.
    RT_CLASS(m, AdjustAnalyticsConfig, "Quorim.Analytics.AdjustAnalyticsConfig") RT_BASE(engine::ScriptableObject)
        RT_SERIALIZABLE() RT_FIELD(ForProduction) RT_FIELD(logLevel) RT_FIELD(AdjustAppTokenAndroid)
        RT_FIELD(AdjustAppTokenIOS) RT_FIELD(FacebookAppId)
    RT_END();
    // Element type of several milestone lists. All three key fields are described, although GetKey
    // returns AndroidKey on this platform; an empty AndroidKey therefore mutes the event even when
    // the other keys are filled.
    RT_CLASS(m, ThresholdConversionEvent, "Quorim.Analytics.ThresholdConversionEvent") RT_SERIALIZABLE()
        RT_FIELD(EventName) RT_FIELD(Threshold) RT_FIELD(iOSKey) RT_FIELD(AndroidKey) RT_FIELD(ChinaKey)
    RT_END();
    // Adds no field of its own: the threshold comes from the base entry, is written in minutes,
    // and is turned into seconds by the class, so 5 becomes 300.
    RT_CLASS(m, MinutePlayedConversionEvent, "Quorim.Analytics.MinutePlayedConversionEvent")
        RT_BASE(ThresholdConversionEvent) RT_SERIALIZABLE()
    RT_END();
    // Has no threshold, as these events are fired by name. The name is both what a caller looks up
    // and what is sent as the event name.
    RT_CLASS(m, CustomConversionEvent, "Quorim.Analytics.CustomConversionEvent") RT_SERIALIZABLE()
        RT_FIELD(Name) RT_FIELD(iOSKey) RT_FIELD(AndroidKey) RT_FIELD(ChinaKey)
    RT_END();
    // Context is the lookup key as well as part of the stored counter's key, so changing it in the
    // settings starts that counter again from 0.
    RT_CLASS(m, CustomThresholdConversionEvents, "Quorim.Analytics.CustomThresholdConversionEvents") RT_SERIALIZABLE()
        RT_FIELD(Context) RT_FIELD(Events)
    RT_END();
    // The lists are settings data. The context map that the class builds from
    // CustomThresholdEvents is left out because it holds pointers into that list and is rebuilt on
    // first use.
    RT_CLASS(m, ConversionEventsConfig, "Quorim.Analytics.ConversionEventsConfig") RT_BASE(engine::ScriptableObject)
        RT_SERIALIZABLE() RT_FIELD(LevelsReached) RT_FIELD(DaysReached) RT_FIELD(MinutesReached)
        RT_FIELD(RewardedVideosSeen) RT_FIELD(InterstitialsSeen) RT_FIELD(CustomEvents) RT_FIELD(CustomThresholdEvents)
    RT_END();
    RT_CLASS(m, GamePerformanceTrackerConfig, "Quorim.Analytics.GamePerformanceTrackerConfig")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE() RT_FIELD(saveEventsInterval) RT_FIELD(gatherInfoInterval)
    RT_END();

    // ---- remote sections and stored records ----
    RT_CLASS(m, AbstractConfig, "Quorim.Analytics.AbstractConfig") RT_SERIALIZABLE() RT_FIELD(version) RT_END();
    // The version field comes from AbstractConfig and ends up in the controller's Version text.
    // The registration does not check the number of amounts; the ad-bins controller rejects a list
    // that does not hold exactly 14.
    RT_CLASS(m, AdIapBinsConfig, "Quorim.Analytics.AdIapBinsConfig") RT_BASE(AbstractConfig) RT_SERIALIZABLE()
        RT_FIELD(ad_bins)
    RT_END();
    // Same shape as the ad bins but with its own field name, and the controller for it expects 61
    // amounts.
    RT_CLASS(m, LtvBinsConfig, "Quorim.Analytics.LtvBinsConfig") RT_BASE(AbstractConfig) RT_SERIALIZABLE() RT_FIELD(bins)
    RT_END();
    // Carries the parameters of both formulas beside the chosen method. The ad-bins part matters
    // even when the other method is chosen, because GetController falls back to it when building
    // the chosen controller fails.
    RT_CLASS(m, ConversionValueConfig, "Quorim.Analytics.ConversionValueConfig") RT_SERIALIZABLE()
        RT_FIELD(method_chosen) RT_FIELD(ad_iap_bins_parameters) RT_FIELD(ltv_bins_parameters)
    RT_END();
    RT_CLASS(m, PerformanceSettingsDto, "Quorim.Analytics.PerformanceSettingsDto") RT_SERIALIZABLE()
        RT_FIELD(cpuUsage) RT_FIELD(ramUsage)
    RT_END();
    RT_CLASS(m, PerformanceDto, "Quorim.Analytics.PerformanceDto") RT_SERIALIZABLE() RT_FIELD(performance) RT_END();
    RT_CLASS(m, HeartbeatIntervalConfigurationDto, "Quorim.Analytics.HeartbeatIntervalConfigurationDto") RT_SERIALIZABLE()
        RT_FIELD(secondsBetweenHeartbeats) RT_FIELD(maximumTrackedPlaytime)
    RT_END();
    RT_CLASS(m, LaunchHeartbeatDTO, "Quorim.Analytics.LaunchHeartbeatDTO") RT_SERIALIZABLE() RT_FIELD(enabled)
        RT_FIELD(configs)
    RT_END();
    RT_CLASS(m, SessionInfo, "Quorim.Analytics.SessionInfo") RT_SERIALIZABLE() RT_FIELD(sessionId)
        RT_FIELD(hadNaturalOutOfFocus)
    RT_END();
    // The underscored names are the class's own members, listed so that its running counts can be
    // stored. The gather counts sit beside the CPU and RAM figures and belong to the same record,
    // so keep them together when changing the list.
    RT_CLASS(m, Context, "Quorim.Analytics.Context") RT_SERIALIZABLE()
        RT_FIELD(_name) RT_FIELD(_elapsedTime) RT_FIELD(_totalFrameCount) RT_FIELD(_verySlowFrameCount)
        RT_FIELD(_slowFrameCount) RT_FIELD(_regularFrameCount) RT_FIELD(_fastFrameCount) RT_FIELD(_coreNumber)
        RT_FIELD(_cpuUsage) RT_FIELD(_lowCpuCount) RT_FIELD(_mediumCpuCount) RT_FIELD(_highCpuCount)
        RT_FIELD(_maxCpuUsage) RT_FIELD(_maxRamUsage) RT_FIELD(_ramUsage) RT_FIELD(_totalDeviceRam)
        RT_FIELD(_cpuGatherCount) RT_FIELD(_ramGatherCount)
    RT_END();
    RT_CLASS(m, ContextPerformanceDto, "Quorim.Analytics.ContextPerformanceDto") RT_SERIALIZABLE() RT_FIELD(perfContexts)
    RT_END();

    // ---- components ----
    RT_CLASS(m, Updater, "Quorim.Analytics.Updater") RT_BASE(engine::Behaviour) RT_END();
    // Like the Updater, it lists no fields or methods: the registry knows only its name and its
    // base.
    RT_CLASS(m, CrashDetectorQuitWatcher, "Quorim.Analytics.CrashDetectorQuitWatcher") RT_BASE(engine::Behaviour) RT_END();

    // ---- debug-editor components (made only where the editor is available) ----
    RT_CLASS(m, CrashlyticsBridgeDebug, "Quorim.Analytics.CrashlyticsBridgeDebug")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_METHOD(ThrowUncaughtException) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
        RT_METHOD(TriggerEngineCrash) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
        RT_METHOD(RecordAndroidException) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
        RT_METHOD(TriggerAndroidUncaughtException) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
    RT_END();
    // An attribute applies to what was described just before it: the first one marks the class,
    // the second the property. The property is given as its name, its getter and its setter.
    RT_CLASS(m, GamePerformanceTrackerCommands, "Quorim.Analytics.GamePerformanceTrackerCommands")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_PROPERTY(IsPerfUiVisible, IsPerfUiVisible, SetIsPerfUiVisible)
        RT_ATTRIBUTE(std::make_shared<ExposePropertyAttribute>())
    RT_END();
    // Marked abstract, so it serves only as a base. The text field is described once here and
    // reaches the CPU and RAM displays through their base.
    RT_CLASS(m, APerformanceDisplay, "Quorim.Analytics.APerformanceDisplay")
        RT_BASE(engine::Behaviour) RT_ABSTRACT() RT_FIELD(text)
    RT_END();
    RT_CLASS(m, CPUDisplay, "Quorim.Analytics.CPUDisplay") RT_BASE(APerformanceDisplay) RT_END();
    RT_CLASS(m, RAMDisplay, "Quorim.Analytics.RAMDisplay") RT_BASE(APerformanceDisplay) RT_END();

    // ---- services ----
    RT_CLASS(m, FirebaseInitializerService, "Quorim.Analytics.FirebaseInitializerService") RT_IMPLEMENTS(IService) RT_END();
    // Implements the interface with dependencies, unlike the initializer above, which is a plain
    // IService. Such a service names the types it needs through GetDependencyClasses, as
    // ConversionEventsService does.
    RT_CLASS(m, FirebaseProvider, "Quorim.Analytics.FirebaseProvider") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, AdjustProvider, "Quorim.Analytics.AdjustProvider") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, AdjustUserIdLinker, "Quorim.Analytics.AdjustUserIdLinker") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, GameAnalyticsProvider, "Quorim.Analytics.GameAnalyticsProvider") RT_IMPLEMENTS(IServiceWithDependencies)
    RT_END();
    RT_CLASS(m, FacebookBridge, "Quorim.Analytics.FacebookBridge") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, CrashlyticsService, "Quorim.Analytics.CrashlyticsService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, AttributionManager, "Quorim.Analytics.AttributionManager") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    // A scene component rather than a service, hence the Behaviour base and no service interface.
    // The callback is listed as a method because the native side reaches it by name; renaming it
    // would cut off the answers to pending requests.
    RT_CLASS(m, iOSAttribution, "Quorim.Analytics.iOSAttribution")
        RT_BASE(engine::Behaviour) RT_METHOD(SetConversionValue_Callback)
    RT_END();
    // No fields are described for the services, so their state is not stored through this
    // registry. This one, for example, keeps its milestone counters in DataCacheLocal.
    RT_CLASS(m, ConversionEventsService, "Quorim.Analytics.ConversionEventsService") RT_IMPLEMENTS(IServiceWithDependencies)
    RT_END();
    RT_CLASS(m, CrashDetectorService, "Quorim.Analytics.CrashDetectorService") RT_IMPLEMENTS(IServiceWithDependencies)
    RT_END();
    RT_CLASS(m, GamePerformanceTracker, "Quorim.Analytics.GamePerformanceTracker") RT_IMPLEMENTS(IServiceWithDependencies)
    RT_END();
    RT_CLASS(m, LaunchHeartbeatTrackerService, "Quorim.Analytics.LaunchHeartbeatTrackerService")
        RT_IMPLEMENTS(IServiceWithDependencies)
    RT_END();
}

}  // namespace Quorim
