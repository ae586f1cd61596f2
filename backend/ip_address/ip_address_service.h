#pragma once
// IpAddressService: the device's public IP address. At start it takes the address stored by an
// earlier run, or asks the IP echo once when online, and keeps trying in the background with an
// exponential back-off (1 s doubling to 10 s, ten attempts of at most 2 s) until a fresh answer
// arrives; while none has arrived, regaining focus or coming online asks again. Only an IP
// literal is taken as an answer (surrounding white space is dropped); anything else is a failure.
//
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/core/abstract_api_client.h"
#include "platform/runtime/object.h"
#include "services/backoff/exponential_back_off.h"
#include "services/core/service_contracts.h"

namespace Quorim {

namespace DataCacheLocalNS {
class ApplicationEventsHook;
class DataCacheLocal;
}
class OnlineCheckerService;
enum class OnlineStatus : int;

enum class IpAddressSource : int { DEFAULT = 0, CACHE = 1, SYNCED = 2 };

class IpAddressApi : public AbstractApiClient {
public:
    static constexpr const char* DefaultUrl = "https://api.ipify.org/";
    // The echo's address: https, or http on loopback (std::invalid_argument otherwise).
    static void SetUrl(std::string url);
    static std::string GetUrl();

    IpAddressApi() { Timeout = 2; }
    // The trimmed answer when it is an IP literal; nullopt on any failure.
    rt::Task<std::optional<std::string>> GetIpAddress();
};

class IpAddressController {
public:
    static constexpr const char* IP_ADDRESS_CACHE_KEY = "IpAddress";
    static constexpr const char* DEFAULT_IP_ADDRESS = "0.0.0.0";

    IpAddressController(DataCacheLocalNS::DataCacheLocal* dataCache, IpAddressApi* api, OnlineCheckerService* onlineChecker);

    rt::Task<void> GetIpAddress();
    rt::Task<bool> FetchFromInternet();
    rt::Task<ExpBackOff::AsyncResult> FetchIpAddress();
    void StartBackOff();

    std::string IpAddress = DEFAULT_IP_ADDRESS;
    IpAddressSource Source = IpAddressSource::DEFAULT;

private:
    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal;
    IpAddressApi* _ipAddressApi;
    OnlineCheckerService* _onlineChecker;
    std::unique_ptr<ExpBackOff::ExponentialBackOffAsync> _fetchIpAddressBackOff;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~IpAddressController() { *alive_ = false; }
};

class IpAddressService : public rt::Object, public IServiceWithDependencies, public IServiceTimeoutOverride {
public:
    IpAddressService();
    ~IpAddressService() override;

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    int InitTimeoutDelay() override { return -1; }

    std::string GetIpAddress() const;
    IpAddressSource GetIpAddressSource() const;
    rt::Task<std::string> RefreshIpAddress();

    void OnOnlineStatusChanged(OnlineStatus status);
    void OnFocusChanged(bool hasFocus);

private:
    void FetchInBackground();

    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
    OnlineCheckerService* _onlineChecker = nullptr;
    std::unique_ptr<IpAddressApi> _ipAddressApi;
    std::unique_ptr<IpAddressController> _ipAddressController;
    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> _applicationEvents;
    int _statusHandlerId = 0;
};

}  // namespace Quorim
