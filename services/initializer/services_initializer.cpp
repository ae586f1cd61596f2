#include "services/initializer/services_initializer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/tasks_extensions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/type_registry.h"
#include "platform/runtime/utf.h"
#include "services/config/config_getter.h"
#include "services/core/service_contracts.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/editor_flags/in_game_editor.h"
#include "services/initializer/prewait_context.h"
#include "services/initializer/services_initializer_debug.h"
#include "services/logging/drav_log.h"
#include "services/performance/system_performance.h"

namespace Quorim {
namespace {

using Logging::DravLog;

ServicesInitializer*& InstanceSlot() {
    static ServicesInitializer* instance = nullptr;
    return instance;
}

std::string Seconds(float value) { return rt::ToText(value, rt::Culture::Invariant()); }

// Gives a parameter list back to the hub's pool however the delivery ends.
struct ParamsReturn {
    std::shared_ptr<AnalyticsParams> params;
    ~ParamsReturn() {
        if (params) IServicesInitAnalytics::Instance().ReturnParams(std::move(params));
    }
};

// A scene component of the service's type, found in the loaded scenes or added on a child of the
// initializer named after the type; or a plain object made by its constructor.
std::shared_ptr<IService> CreateService(const rt::TypeInfo& type, engine::GameObject* owner) {
    if (type.IsSubclassOf(rt::TypeOf<engine::Component>())) {
        engine::Component* component = nullptr;
        if (engine::World* world = engine::World::Current()) component = world->FindObjectOfType(type);
        if (!component) {
            engine::GameObject* child = engine::GameObject::Create(type.Name(), owner ? owner->transform() : nullptr);
            component = child->AddComponent(type);
        }
        auto* service = dynamic_cast<IService*>(component);
        if (!service) return nullptr;
        return std::shared_ptr<IService>(component->shared_from_this(), service);
    }
    if (!type.CanCreateInstance()) return nullptr;
    return std::dynamic_pointer_cast<IService>(type.CreateInstance());
}

void LogMissingDependency(const rt::TypeInfo* type, const ServiceWrapper& record) {
    DravLog::Error("Service warning: Could not find the type " + (type ? type->FullName() : std::string("null")) +
                   " in the services map and it's a dependency of " + record.fullName() + "...");
}

}  // namespace

ServicesInitializer* ServicesInitializer::Instance() { return InstanceSlot(); }

std::shared_ptr<ServicesInitializer> ServicesInitializer::Self() {
    // Keeps the component's memory while a run it started is in flight.
    return std::shared_ptr<ServicesInitializer>(shared_from_this(), this);
}

std::shared_ptr<ServicesInitializerSettings> ServicesInitializer::Settings() {
    if (!settings_) {
        settings_ = ConfigGetter::GetConfigOrCreateInEditor<ServicesInitializerSettings>(
            ServicesInitializerSettings::kFolderPath, ServicesInitializerSettings::kFileName);
    }
    return settings_;
}

bool ServicesInitializer::CanRunParallelInitialization() {
    const ISystemPerformanceController& device = SystemPerformance::Controller();
    return device.CoreNumber() >= MIN_CORE_NUMBER_FOR_PARALLEL_ANDROID && device.TotalRam() >= MIN_TOTAL_RAM_MB_FOR_PARALLEL_ANDROID;
}

void ServicesInitializer::Awake() {
    if (InstanceSlot() != nullptr) {
        engine::Object::Destroy(gameObject());
        return;
    }
    InstanceSlot() = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // The hub keeps its first answer: read it before any service (the local store) exists.
    IServicesInitAnalytics::Instance().IsFreshInstall();
    stats_ = std::make_unique<ServicesInitializerStats>();
    if (InGameEditor::IsAvailable) {
        engine::GameObject::Create("ServicesInitializerDebug")->AddComponent<ServicesInitializerDebug>();
    }
    const auto settings = Settings();
    if (!settings || !settings->instantiateServicesOnCreate) return;
    InstantiateServices();
    if (settings->initializeServicesOnCreate) TasksExtensions::HandleBackgroundException(InitializeServices());
}

void ServicesInitializer::OnDestroy() {
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

void ServicesInitializer::InstantiateServices() {
    ServicesManager& registry = ServicesManager::Instance();
    if (registry.Status != ServicesLocatorStatus::NOT_STARTED) return;
    registry.ResetServicesRegistry();
    const auto settings = Settings();
    if (!settings) return;
    if (!settings->HasRegisteredServices()) {
        DravLog::Error(
            "There are no services in the list of registered services. Make sure that you have created the "
            "ServicesInitializerSettings properly.");
        return;
    }
    const rt::TypeInfo& serviceContract = rt::TypeOf<IService>();
    for (const std::string& name : settings->registeredServices) {
        const rt::TypeInfo* type = rt::TypeRegistry::Instance().GetType(name);
        if (!type || !serviceContract.IsAssignableFrom(*type)) continue;
        if (registry.TryGetRecord(*type)) {
            DravLog::Error("Service error: " + name + " is listed more than once; only its first entry is used.");
            continue;
        }
        std::shared_ptr<IService> instance;
        try {
            instance = CreateService(*type, gameObject());
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);  // a constructor that throws loses that service only
        }
        if (!instance) continue;
        registry.RegisterService(*type, std::make_shared<ServiceWrapper>(*type, std::move(instance)));
    }
    registry.Status = ServicesLocatorStatus::INSTANTIATED;
    registry.InitProgress = 0;
    ServicesManagerEvents::InvokeOnServicesInstantiated();
}

rt::Task<ServicesLocatorStatus> ServicesInitializer::InitializeServices() {
    ServicesManager& registry = ServicesManager::Instance();
    if (static_cast<int>(registry.Status) < static_cast<int>(ServicesLocatorStatus::INSTANTIATED)) {
        DravLog::Error("Services are not yet instantiated, please call InstantiateServices method first!");
        return rt::FromResult(ServicesLocatorStatus::FAILED);
    }
    if (registry.Status == ServicesLocatorStatus::INITIALIZED || registry.Status == ServicesLocatorStatus::FAILED)
        return rt::FromResult(registry.Status);
    if (runCompletion_) return runCompletion_->GetTask();
    auto settings = Settings();
    if (!settings) return rt::FromResult(ServicesLocatorStatus::FAILED);
    runCompletion_.emplace();
    registry.Status = ServicesLocatorStatus::INITIALIZING;
    const rt::Task<ServicesLocatorStatus> run = runCompletion_->GetTask();
    TasksExtensions::HandleBackgroundException(RunInitialization(std::move(settings)));
    return run;
}

rt::Task<ServicesLocatorStatus> ServicesInitializer::RunInitialization(std::shared_ptr<ServicesInitializerSettings> settings) {
    const auto self = Self();
    ServicesManager& registry = ServicesManager::Instance();
    const std::vector<Record> ordered = OrderServices();
    const bool parallel = CanRunParallelInitialization();
    stats_->InvokeOnTimelineStart();
    RunOutcome outcome;
    if (parallel) {
        outcome = co_await InitializeServicesInParallel(ordered);
    } else {
        outcome = co_await InitializeServicesSequentially(ordered);
    }
    registry.InitProgress = 1;

    ServicesLocatorStatus finalStatus = ServicesLocatorStatus::INITIALIZED;
    if (outcome.globalFailure) {
        DravLog::Error("Global failure! " + outcome.details.value_or(""));
        finalStatus = ServicesLocatorStatus::FAILED;
    } else if (outcome.anyFailed && settings->failIfOneServiceFails) {
        finalStatus = ServicesLocatorStatus::FAILED;
    }
    stats_->InvokeOnTimelineCompleted();
    const std::optional<std::string> details =
        finalStatus == ServicesLocatorStatus::FAILED ? outcome.details
                                                     : std::optional<std::string>(parallel ? "Success: parallel" : "Success: fallback to ordered");
    SendGlobalCompletion(finalStatus, details);
    // A service still not started now will not start in this run: its waits end here.
    for (const auto& record : registry.Services) record->ReleaseWaiters();
    OnInitializationComplete(finalStatus);
    co_return finalStatus;
}

void ServicesInitializer::OnInitializationComplete(ServicesLocatorStatus finalStatus) {
    ServicesManager::Instance().Status = finalStatus;
    if (runCompletion_) {
        const auto completion = *runCompletion_;
        runCompletion_.reset();
        completion.TrySetResult(finalStatus);
    }
    if (finalStatus == ServicesLocatorStatus::INITIALIZED) {
        ServicesManagerEvents::InvokeOnServicesInitialized();
    } else {
        ServicesManagerEvents::InvokeOnServicesInitializationFailed();
    }
}

// ---- ordering ----

std::vector<ServicesInitializer::Record> ServicesInitializer::OrderServices() {
    const ServicesManager& registry = ServicesManager::Instance();
    std::vector<Record> ordered;
    std::vector<ServiceWrapper*> path;
    cyclic_.clear();
    for (const std::string& early : earlyServiceTypes) {
        for (const auto& record : registry.Services) {
            if (record->fullName() == early) {
                AppendAfterDependencies(record, ordered, path);
                break;
            }
        }
    }
    for (const auto& record : registry.Services) AppendAfterDependencies(record, ordered, path);
    return ordered;
}

void ServicesInitializer::AppendAfterDependencies(const Record& record, std::vector<Record>& ordered,
                                                  std::vector<ServiceWrapper*>& path) {
    if (std::find(ordered.begin(), ordered.end(), record) != ordered.end()) return;
    const auto onPath = std::find(path.begin(), path.end(), record.get());
    if (onPath != path.end()) {
        // A cycle never resolves: every service on it is kept from starting (and so are the
        // services that depend on them, through the ordinary dependency failure).
        std::string cycle;
        for (auto it = onPath; it != path.end(); ++it) {
            cyclic_.insert(*it);
            cycle += (*it)->fullName() + " -> ";
        }
        DravLog::Error("Service error: Dependency cycle between services: " + cycle + record->fullName() +
                       ". None of them will be initialized.");
        return;
    }
    path.push_back(record.get());
    if (auto* withDependencies = dynamic_cast<IServiceWithDependencies*>(record->instance())) {
        const ServicesManager& registry = ServicesManager::Instance();
        for (const rt::TypeInfo* type : withDependencies->GetDependencyClasses()) {
            if (auto dependency = type ? registry.TryGetRecord(*type) : nullptr) {
                AppendAfterDependencies(dependency, ordered, path);
            } else {
                LogMissingDependency(type, *record);
            }
        }
    }
    path.pop_back();
    ordered.push_back(record);
}

// ---- runs ----

rt::Task<ServicesInitializer::RunOutcome> ServicesInitializer::InitializeServicesSequentially(std::vector<Record> ordered) {
    const auto self = Self();
    prewaitContext_.reset();
    RunOutcome outcome;
    const int count = static_cast<int>(ordered.size());
    for (int i = 0; i < count; ++i) {
        const bool ok = co_await InitializeService(ordered[i], nullptr);
        outcome.anyFailed = outcome.anyFailed || !ok;
        AfterServiceFinished(ordered[i], i, count);
    }
    co_return outcome;
}

rt::Task<ServicesInitializer::RunOutcome> ServicesInitializer::InitializeServicesInParallel(std::vector<Record> ordered) {
    const auto self = Self();
    const Gate gate = std::make_shared<PrewaitContext>(MAX_CONCURRENT_INITS);
    prewaitContext_ = gate;
    const auto outcome = std::make_shared<RunOutcome>();
    const int count = static_cast<int>(ordered.size());
    std::vector<rt::Task<void>> slots;
    slots.reserve(ordered.size());
    // Each runs up to its first wait before the next one starts.
    for (int i = 0; i < count; ++i) slots.push_back(InitializeInParallelSlot(ordered[i], i, count, gate, outcome));
    try {
        co_await rt::WhenAll(slots);
    } catch (const std::exception& e) {
        outcome->globalFailure = true;
        outcome->details = std::string("Exception caught: ") + e.what();
    }
    co_return *outcome;
}

rt::Task<void> ServicesInitializer::InitializeInParallelSlot(Record record, int index, int count, Gate gate,
                                                             std::shared_ptr<RunOutcome> outcome) {
    const auto self = Self();
    const bool ok = co_await InitializeService(record, gate);
    if (!gate->TrySetInitResult(*record, ok)) {
        outcome->globalFailure = true;
        outcome->details = "Inconsistent state of the parallel init.";
    }
    outcome->anyFailed = outcome->anyFailed || !ok;
    AfterServiceFinished(record, index, count);
}

void ServicesInitializer::AfterServiceFinished(const Record& record, int index, int count) {
    if (ShouldMonitorService(*record)) SendServiceCompletion(*record, index);
    ServicesManager::Instance().InitProgress += 1.0f / static_cast<float>(count);
    ServicesManagerEvents::InvokeOnServicesInitProgress();
}

rt::Task<bool> ServicesInitializer::InitializeService(Record record, Gate gate) {
    const auto self = Self();
    if (!settings_) co_return false;
    if (gate) gate->EnsureServiceRegistered(*record);
    if (record->status() == ServiceStatus::SUCCESS) co_return true;
    if (record->status() == ServiceStatus::FAILURE) co_return false;
    if (cyclic_.count(record.get()) || !co_await InitializeDependencies(record, gate)) {
        record->ReleaseWaiters();  // it will not start in this run
        co_return false;
    }
    if (gate) co_await gate->GetPrewaitTask(*record);
    co_await record->InitializeService(settings_->serviceInitTimeout);
    stats_->InvokeOnServiceInitComplete(*record);
    if (record->status() == ServiceStatus::FAILURE) {
        DravLog::Error("Service error: Failed to Init service of type " + record->fullName() + ". " +
                       record->initResponse()->details.value_or(""));
    } else if (record->status() != ServiceStatus::SUCCESS) {
        DravLog::Error("Service error: Service of type " + record->fullName() + " should not return " +
                       ServiceStatusName(record->status()) + " after initializing.");
    }
    co_return record->status() == ServiceStatus::SUCCESS;
}

rt::Task<bool> ServicesInitializer::InitializeDependencies(Record record, Gate gate) {
    const auto self = Self();
    auto* withDependencies = dynamic_cast<IServiceWithDependencies*>(record->instance());
    if (!withDependencies) co_return true;
    const ServicesManager& registry = ServicesManager::Instance();
    for (const rt::TypeInfo* type : withDependencies->GetDependencyClasses()) {
        const auto dependency = type ? registry.TryGetRecord(*type) : nullptr;
        if (!dependency) {
            LogMissingDependency(type, *record);
            co_return false;
        }
        if (!co_await InitializeService(dependency, gate)) {
            DravLog::Error(dependency->fullName() + " failed initializing so we are failing the initialization of " +
                           record->fullName() + " too because it depends on it...");
            co_return false;
        }
    }
    co_return true;
}

// ---- reports ----

bool ServicesInitializer::ShouldMonitorService(const ServiceWrapper& record) const {
    const auto& details = record.initResponse()->details;
    return record.status() == ServiceStatus::FAILURE || dynamic_cast<IInitSensitiveService*>(record.instance()) != nullptr ||
           record.nonInteractedInitDuration() > SlowInitWarningThreshold || (details && !details->empty());
}

void ServicesInitializer::SendServiceCompletion(const ServiceWrapper& record, int index) {
    auto params = IServicesInitAnalytics::Instance().GetParams();
    const auto& details = record.initResponse()->details;
    params->emplace_back("item_id", record.fullName());
    params->emplace_back("status", rt::ToLower(ServiceStatusName(record.status())));
    params->emplace_back("duration", stats_->DurationNow());
    params->emplace_back("service_duration", record.initDuration());
    params->emplace_back("user_int_duration", record.IsUserInteractive() ? Seconds(record.userInteractionDuration()) : std::string());
    params->emplace_back("is_sensitive_service", dynamic_cast<IInitSensitiveService*>(record.instance()) != nullptr);
    params->emplace_back("details", details ? rt::Value(*details) : rt::Value());
    params->emplace_back("index", index);
    params->emplace_back("retry_count", stats_->RetryCount);
    TasksExtensions::HandleBackgroundException(DeliverServiceCompletion(std::move(params)));
}

rt::Task<void> ServicesInitializer::DeliverServiceCompletion(std::shared_ptr<AnalyticsParams> params) {
    const auto self = Self();
    const ParamsReturn giveBack{params};
    IServicesInitAnalytics& analytics = IServicesInitAnalytics::Instance();
    const rt::TypeInfo* type = analytics.AnalyticsServiceType();
    if (!type) co_return;
    co_await ServicesManager::Instance().WaitForService(*type);
    if (IService* service = AnalyticsService())
        IServicesInitAnalytics::Instance().SendEvent(*service, SERVICE_INITIALIZATION_COMPLETE, 1, params.get());
}

IService* ServicesInitializer::AnalyticsService() {
    if (analyticsService_) return analyticsService_;
    const rt::TypeInfo* type = IServicesInitAnalytics::Instance().AnalyticsServiceType();
    if (type) analyticsService_ = ServicesManager::Instance().GetService(*type);
    return analyticsService_;
}

void ServicesInitializer::SendGlobalCompletion(ServicesLocatorStatus finalStatus, const std::optional<std::string>& details) {
    IService* service = AnalyticsService();
    if (!service) {
        DravLog::Error(finalStatus == ServicesLocatorStatus::INITIALIZED
                           ? "Initialization succeeded but we cannot access the Analytics Center... That's weird."
                           : "Initialization failed before the analytics center could initialize. No analytics will be sent.");
        return;
    }
    const float duration = stats_->Duration();
    float interaction = 0;
    for (const auto& record : ServicesManager::Instance().Services)
        if (record->IsUserInteractive()) interaction += record->userInteractionDuration();
    IServicesInitAnalytics& analytics = IServicesInitAnalytics::Instance();
    auto params = analytics.GetParams();
    params->emplace_back("duration", duration);
    params->emplace_back("duration_net", duration - interaction);
    params->emplace_back("status", finalStatus == ServicesLocatorStatus::INITIALIZED ? "success" : "failure");
    params->emplace_back("details", details.value_or(""));
    params->emplace_back("retry_count", stats_->RetryCount);
    analytics.SendEvent(*service, SERVICES_INITIALIZATION_COMPLETE, 1, params.get());
    analytics.ReturnParams(std::move(params));
}

// ---- reset and error text ----

void ServicesInitializer::ResetServices(const std::vector<IService*>& additionalServices, RESET_MODE resetMode,
                                        bool forceNewSession) {
    IServicesInitAnalytics& analytics = IServicesInitAnalytics::Instance();
    if (IService* service = AnalyticsService()) {
        analytics.SendEvent(*service, "services manager reset", 1, nullptr);
    } else {
        DravLog::Error("We cannot access the Analytics Service during services reset...");
    }
    if (prewaitContext_) prewaitContext_->Reset();
    ServicesManager& registry = ServicesManager::Instance();
    for (const auto& record : registry.Services) {
        IService* instance = record->instance();
        if (!instance) continue;
        const bool listed = std::find(additionalServices.begin(), additionalServices.end(), instance) != additionalServices.end();
        if (resetMode == RESET_MODE::ALL || listed ||
            (resetMode == RESET_MODE::ALSO_FAILED && record->status() != ServiceStatus::SUCCESS)) {
            record->ResetService();
        }
    }
    analyticsService_ = nullptr;
    registry.Status = ServicesLocatorStatus::INSTANTIATED;
    registry.InitProgress = 0;
    ServicesManagerEvents::InvokeOnServicesReset(forceNewSession);
    stats_->InvokeOnServicesReset();
}

std::string ServicesInitializer::GetInitializationError() {
    std::vector<std::string> failed, slow, pending;
    for (const auto& record : ServicesManager::Instance().Services) {
        const ServiceStatus status = record->status();
        if (status == ServiceStatus::FAILURE)
            failed.push_back(record->fullName() + " : " + record->initResponse()->details.value_or(""));
        if (status == ServiceStatus::SUCCESS || status == ServiceStatus::FAILURE) {
            if (record->initDuration() > SlowInitWarningThreshold)
                slow.push_back(record->fullName() + " : " + rt::ToText(record->initDuration()));
        } else {
            pending.push_back(record->fullName());
        }
    }
    std::string text;
    auto group = [&text](const char* heading, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        text += heading;
        for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
        text += "\n";
    };
    group("\nFailed services : \n", failed);
    group("\nSlow services : \n", slow);
    group("\nPending services : \n", pending);
    return text;
}

}  // namespace Quorim
