#include "services/core/services_manager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/debug_log.h"
#include "platform/runtime/value.h"

namespace Quorim {

ServicesManager& ServicesManager::Instance() {
    static ServicesManager* instance = new ServicesManager();  // never destroyed
    return *instance;
}

ServicesManager::ServicesManager() {
    Services.reserve(32);
    ServicesByType.reserve(32);
}

void ServicesManager::RegisterService(const rt::TypeInfo& type, std::shared_ptr<ServiceWrapper> wrapper) {
    if (ServicesByType.count(&type))
        throw rt::ArgumentException("An item with the same key has already been added. Key: " + type.FullName());
    ServicesByType.emplace(&type, wrapper);
    Services.push_back(std::move(wrapper));
}

void ServicesManager::ResetServicesRegistry() {
    Services.clear();
    ServicesByType.clear();
    Status = ServicesLocatorStatus::INSTANTIATING;
    InitProgress = 0;
}

void ServicesManager::ResetForTests() {
    ResetServicesRegistry();
    Status = ServicesLocatorStatus::NOT_STARTED;
}

std::shared_ptr<ServiceWrapper> ServicesManager::TryGetRecord(const rt::TypeInfo& type) const {
    const auto it = ServicesByType.find(&type);
    return it == ServicesByType.end() ? nullptr : it->second;
}

std::shared_ptr<ServiceWrapper> ServicesManager::FindRecord(const rt::TypeInfo& type) const {
    if (ServicesByType.empty()) {
        engine::Debug::LogError("[ServicesManager] Failed to get service '" + type.FullName() +
                                "' status, ServicesManager is not yet ready to provide services' statuses.");
        return nullptr;
    }
    if (auto record = TryGetRecord(type)) return record;
    engine::Debug::LogError("[ServicesManager] Type '" + type.FullName() + "' is not a service.");
    std::string available = "[ServicesManager] Available services are : ";
    for (const auto& s : Services) available += "\n" + s->fullName();
    engine::Debug::LogError(available);
    return nullptr;
}

ServiceStatus ServicesManager::GetServiceStatus(const rt::TypeInfo& type) {
    const auto record = FindRecord(type);
    return record ? record->status() : ServiceStatus::UNKNOWN;
}

IService* ServicesManager::GetService(const rt::TypeInfo& type, bool skipInitializedCheck) {
    // One lookup: the record found for the status check is the one handed out.
    const auto record = skipInitializedCheck ? TryGetRecord(type) : FindRecord(type);
    if (!skipInitializedCheck && (!record || record->status() != ServiceStatus::SUCCESS)) {
        engine::Debug::LogError("[ServicesManager] Failed to get service '" + type.FullName() + "', it's not initialized yet!");
        return nullptr;
    }
    return record ? record->instance() : nullptr;
}

rt::Task<ServiceStatus> ServicesManager::WaitForService(const rt::TypeInfo& type) {
    const auto record = FindRecord(type);
    if (!record) co_return ServiceStatus::UNKNOWN;
    // Once a run has ended, a service still not started will not start until a reset: waiting for
    // it would never end.
    const bool runOver = Status == ServicesLocatorStatus::INITIALIZED || Status == ServicesLocatorStatus::FAILED;
    if (runOver && record->status() == ServiceStatus::NOT_STARTED) co_return ServiceStatus::NOT_STARTED;
    const auto response = co_await record->GetInitTaskCompletionSource();
    co_return response->status;
}

rt::Task<ServiceStatus> ServicesManager::WaitForService(const rt::TypeInfo& type, rt::CancellationToken cancellationToken) {
    if (!ServicesByType.empty()) {
        const ServiceStatus now = GetServiceStatus(type);
        if (now == ServiceStatus::SUCCESS || now == ServiceStatus::FAILURE) co_return now;
    }
    const ServiceStatus status = co_await WaitForService(type);
    cancellationToken.ThrowIfCancellationRequested();
    co_return status;
}

rt::Task<std::vector<ServiceStatus>> ServicesManager::WaitForServices(std::vector<const rt::TypeInfo*> types) {
    std::vector<rt::Task<ServiceStatus>> waits;
    waits.reserve(types.size());
    for (const rt::TypeInfo* t : types) waits.push_back(WaitForService(*t));
    return rt::WhenAll(waits);
}

}  // namespace Quorim
