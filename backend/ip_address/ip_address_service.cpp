#include "backend/ip_address/ip_address_service.h"

#include <mutex>

#include "backend/connectivity/online_checker_service.h"
#include "backend/core/service_url.h"
#include "data/local/application_events_hook.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"

namespace Quorim {
namespace {

using DataCacheLocalNS::DataCacheLocal;

std::string& UrlSlot() {
    static std::string url = IpAddressApi::DefaultUrl;
    return url;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void IpAddressApi::SetUrl(std::string url) { UrlSlot() = ServiceUrl::Checked("IP echo address", std::move(url)); }
std::string IpAddressApi::GetUrl() { return UrlSlot(); }

rt::Task<std::optional<std::string>> IpAddressApi::GetIpAddress() {
    try {
        WebRequestPtr request = co_await SendGetRequest(GetUrl());
        if (!request || IsDisposed(request)) co_return std::nullopt;
        const bool ok = request->result() == engine::WebRequestResult::Success && request->responseCode() < 400;
        const std::string text = Trimmed(request->downloadText());
        DisposeRequest(request);
        // Only an address goes on, into the geolocation query and the store.
        if (!ok || !ServiceUrl::IsIpLiteral(text)) co_return std::nullopt;
        co_return text;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

IpAddressController::IpAddressController(DataCacheLocal* dataCache, IpAddressApi* api, OnlineCheckerService* onlineChecker)
    : _dataCacheLocal(dataCache), _ipAddressApi(api), _onlineChecker(onlineChecker) {
    _fetchIpAddressBackOff = std::make_unique<ExpBackOff::ExponentialBackOffAsync>(
        [this](const std::string&, int) { return FetchIpAddress(); }, 1000, 10000, 2.0f, 2000, "IpAddressService", 10);
}

rt::Task<bool> IpAddressController::FetchFromInternet() {
    std::shared_ptr<bool> alive = alive_;
    std::optional<std::string> address = co_await _ipAddressApi->GetIpAddress();
    if (!*alive || !address || address->empty()) co_return false;
    IpAddress = *address;
    Source = IpAddressSource::SYNCED;
    _dataCacheLocal->SetStringInFile(IP_ADDRESS_CACHE_KEY, *address);
    co_return true;
}

rt::Task<ExpBackOff::AsyncResult> IpAddressController::FetchIpAddress() {
    co_return co_await FetchFromInternet() ? ExpBackOff::AsyncResult::SUCCEEDED : ExpBackOff::AsyncResult::FAILED_RETRYABLE;
}

void IpAddressController::StartBackOff() { TasksExtensions::HandleBackgroundException(_fetchIpAddressBackOff->Start()); }

rt::Task<void> IpAddressController::GetIpAddress() {
    const std::string stored = _dataCacheLocal->GetStringFromFile(IP_ADDRESS_CACHE_KEY);
    if (!stored.empty()) {
        IpAddress = stored;
        Source = IpAddressSource::CACHE;
        StartBackOff();
        co_return;
    }
    const bool online = _onlineChecker ? co_await _onlineChecker->IsOnline() : false;
    if (!online) {
        StartBackOff();
        co_return;
    }
    if (!co_await FetchFromInternet()) StartBackOff();
}

IpAddressService::IpAddressService() = default;
IpAddressService::~IpAddressService() { ResetService(); }

std::vector<const rt::TypeInfo*> IpAddressService::GetDependencyClasses() {
    return {&rt::TypeOf<DataCacheLocal>(), &rt::TypeOf<OnlineCheckerService>()};
}

rt::Task<ServiceInitializationResponse::Ptr> IpAddressService::AsyncInit() {
    ServicesManager& services = ServicesManager::Instance();
    _dataCacheLocal = services.GetService<DataCacheLocal>();
    _onlineChecker = services.GetService<OnlineCheckerService>();
    _ipAddressApi = std::make_unique<IpAddressApi>();
    _ipAddressController = std::make_unique<IpAddressController>(_dataCacheLocal, _ipAddressApi.get(), _onlineChecker);
    co_await _ipAddressController->GetIpAddress();
    if (_onlineChecker)
        _statusHandlerId = _onlineChecker->OnOnlineStatusChanged.Add([this](OnlineStatus s) { OnOnlineStatusChanged(s); });
    _applicationEvents = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
        "IpAddressService", [this](bool hasFocus) { OnFocusChanged(hasFocus); }, [] {});
    co_return ServiceInitializationResponse::Success();
}

void IpAddressService::ResetService() {
    if (_onlineChecker && _statusHandlerId) _onlineChecker->OnOnlineStatusChanged.Remove(_statusHandlerId);
    _statusHandlerId = 0;
    _applicationEvents.reset();
}

std::string IpAddressService::GetIpAddress() const {
    return _ipAddressController ? _ipAddressController->IpAddress : IpAddressController::DEFAULT_IP_ADDRESS;
}

IpAddressSource IpAddressService::GetIpAddressSource() const {
    return _ipAddressController ? _ipAddressController->Source : IpAddressSource::DEFAULT;
}

rt::Task<std::string> IpAddressService::RefreshIpAddress() {
    if (_ipAddressController) co_await _ipAddressController->FetchFromInternet();
    co_return GetIpAddress();
}

void IpAddressService::FetchInBackground() {
    if (!_ipAddressController || _ipAddressController->Source == IpAddressSource::SYNCED) return;
    TasksExtensions::HandleBackgroundException(_ipAddressController->FetchFromInternet());
}

void IpAddressService::OnOnlineStatusChanged(OnlineStatus status) {
    if (status != OnlineStatus::OFFLINE) FetchInBackground();
}

void IpAddressService::OnFocusChanged(bool hasFocus) {
    if (hasFocus) FetchInBackground();
}

}  // namespace Quorim
