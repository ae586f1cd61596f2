#pragma once
// GeoLocationService: where the device is, at country level above all. It asks a geolocation
// service about the public IP service's address (escaped into the query), keeps the best answer
// in the local store, and picks between a stored and a new answer by merge rules that prefer
// records with a country code. At start it sets the location user properties once, adds the
// country code and its source to every event and the country code as an attribute of every event
// and user-property set, and sends "fetched_location_data".
//
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/core/abstract_api_client.h"
#include "platform/runtime/object.h"
#include "services/analytics_bridge/analytics_attribute.h"
#include "services/core/service_contracts.h"

namespace Quorim {

struct Geo_locationVersion {
    static constexpr const char* Version = "2.7.0-preview-develop.2";
};
struct LocationmanagerVersion {
    static constexpr const char* Version = "1.0.2";
};

namespace DataCacheLocalNS {
class ApplicationEventsHook;
class DataCacheLocal;
}
class IpAddressService;
class OnlineCheckerService;
enum class OnlineStatus : int;

struct GeoLocationData {
    static constexpr const char* UNKNOWN = "unknown";
    enum PROPERTY_STATUS : int { OLD = -1, SAME = 0, NEW = 1 };

    std::string geoplugin_request = UNKNOWN;
    int geoplugin_status = -1;
    std::string geoplugin_delay = UNKNOWN;
    std::string geoplugin_credit = UNKNOWN;
    std::string geoplugin_city = UNKNOWN;
    std::string geoplugin_region = UNKNOWN;
    std::string geoplugin_regionCode = UNKNOWN;
    std::string geoplugin_regionName = UNKNOWN;
    std::string geoplugin_areaCode = UNKNOWN;
    std::string geoplugin_dmaCode = UNKNOWN;
    std::string geoplugin_countryCode = UNKNOWN;
    std::string geoplugin_countryName = UNKNOWN;
    int geoplugin_inEU = -1;
    int geoplugin_euVATrate = -1;
    std::string geoplugin_continentCode = UNKNOWN;
    std::string geoplugin_continentName = UNKNOWN;
    std::string geoplugin_latitude = UNKNOWN;
    std::string geoplugin_longitude = UNKNOWN;
    std::string geoplugin_locationAccuracyRadius = UNKNOWN;
    std::string geoplugin_timezone = UNKNOWN;
    std::string geoplugin_currencyCode = UNKNOWN;
    std::string geoplugin_currencySymbol = UNKNOWN;
    std::string geoplugin_currencySymbol_UTF8 = UNKNOWN;
    float geoplugin_currencyConverter = -1.0f;

    const std::string& Request() const { return geoplugin_request; }
    int Status() const { return geoplugin_status; }
    const std::string& Delay() const { return geoplugin_delay; }
    const std::string& Credit() const { return geoplugin_credit; }
    const std::string& City() const { return geoplugin_city; }
    const std::string& Region() const { return geoplugin_region; }
    const std::string& RegionCode() const { return geoplugin_regionCode; }
    const std::string& RegionName() const { return geoplugin_regionName; }
    const std::string& AreaCode() const { return geoplugin_areaCode; }
    const std::string& DmaCode() const { return geoplugin_dmaCode; }
    const std::string& CountryCode() const { return geoplugin_countryCode; }
    const std::string& CountryName() const { return geoplugin_countryName; }
    int InEU() const { return geoplugin_inEU; }
    int EuVATrate() const { return geoplugin_euVATrate; }
    const std::string& ContinentCode() const { return geoplugin_continentCode; }
    const std::string& ContinentName() const { return geoplugin_continentName; }
    const std::string& Latitude() const { return geoplugin_latitude; }
    const std::string& Longitude() const { return geoplugin_longitude; }
    const std::string& LocationAccuracyRadius() const { return geoplugin_locationAccuracyRadius; }
    const std::string& Timezone() const { return geoplugin_timezone; }
    const std::string& CurrencyCode() const { return geoplugin_currencyCode; }
    const std::string& CurrencySymbol() const { return geoplugin_currencySymbol; }
    const std::string& CurrencySymbol_UTF8() const { return geoplugin_currencySymbol_UTF8; }
    float CurrencyConverter() const { return geoplugin_currencyConverter; }

    bool AreCriticalPropertiesSet() const { return geoplugin_countryCode != UNKNOWN; }
    static int PropToKeep(const std::string& oldValue, const std::string& newValue);
    static int PropToKeep(double oldValue, double newValue);
    bool IsOtherMoreComplete(const GeoLocationData* other) const;
    bool ShouldChangeFor(const GeoLocationData* newer) const;
    std::string ToString() const;
};

enum class GeoLocationDataSource : int { DEFAULT = 0, CACHE = 1, SYNCED = 2 };
const char* GeoLocationDataSourceName(GeoLocationDataSource source);

class GeoLocationApi : public AbstractApiClient {
public:
    static constexpr const char* GET_GEO_LOCATION_URL = "https://www.geoplugin.net/json.gp?ip=";
    // The query address up to the value of "ip": https, or http on loopback.
    static void SetUrl(std::string url);
    static std::string GetUrl();

    GeoLocationApi() { Timeout = 2; }
    // The answer for `address` (escaped into the query); nullopt on any failure.
    rt::Task<std::optional<GeoLocationData>> GetGeoLocation(std::string address);
};

class GeoLocationController {
public:
    static constexpr const char* GEO_LOCATION_CACHE_KEY = "cached_geo_location_data";
    // One record with all defaults, made once for the process.
    static const std::shared_ptr<const GeoLocationData>& DefaultGeoLocationData();

    GeoLocationController(IService* analytics, DataCacheLocalNS::DataCacheLocal* dataCache,
                          OnlineCheckerService* onlineChecker, IpAddressService* ipAddress, GeoLocationApi* api);
    ~GeoLocationController() { *alive_ = false; }

    rt::Task<bool> GetGeoLocation();
    rt::Task<bool> FetchFromInternetIfOnline();
    rt::Task<bool> FetchFromInternet(int tryNumber);

    GeoLocationData Location = *DefaultGeoLocationData();
    GeoLocationDataSource LocationSource = GeoLocationDataSource::DEFAULT;

private:
    IService* _analytics;
    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal;
    OnlineCheckerService* _onlineChecker;
    IpAddressService* _ipAddressService;
    GeoLocationApi* _geoLocationApi;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// What the location tells the analytics hub: the user properties and the event once at start, and
// the context setters that give every event and user-property set the current country.
class GeoLocationAnalytics {
public:
    static constexpr const char* ANALYTICS_EVENT_NAME = "fetched_location_data";
    static constexpr const char* ANALYTICS_ATTRIBUTE_COUNTRY = "country";
    static constexpr const char* ANALYTICS_ATTRIBUTE_COUNTRY_CODE = "country_code";
    static constexpr const char* ANALYTICS_ATTRIBUTE_CONTINENT = "continent";
    static constexpr const char* ANALYTICS_ATTRIBUTE_REGION = "region";
    static constexpr const char* ANALYTICS_ATTRIBUTE_CITY = "city";
    static constexpr const char* ANALYTICS_ATTRIBUTE_COUNTRY_SOURCE = "country_source";
    static constexpr const char* ContextSetterKey = "GeoLocationService";

    // Both outlive this object (the service owns all three).
    GeoLocationAnalytics(IService* analytics, const GeoLocationController* geoLocationController);

    // The two context setters, the user properties from the current record, then the event.
    void Initialize();
    // Every event: the country code and its source as parameters, the country code as an attribute.
    void SetEventContext(AnalyticsAttributeList& parameters, AnalyticsAttributeList& attributes) const;
    // Every user-property set: the country code as an attribute.
    void SetUserPropertyContext(AnalyticsAttributeList& parameters, AnalyticsAttributeList& attributes) const;
    // "fetched_location_data" with value 1 and no parameters.
    static void SendFetchedEvent(IService* analytics);

private:
    IService* _analytics;
    const GeoLocationController* _geoLocationController;
};

class GeoLocationService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* ANALYTICS_EVENT_NAME = GeoLocationAnalytics::ANALYTICS_EVENT_NAME;
    static constexpr const char* ContextSetterKey = GeoLocationAnalytics::ContextSetterKey;

    GeoLocationService();
    ~GeoLocationService() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    const GeoLocationData& GetGeoLocationData() const;
    GeoLocationDataSource GetGeoLocationDataSource() const;
    rt::Task<GeoLocationData> RefreshGeoLocation();

    void OnOnlineStatusChanged(OnlineStatus status);
    void OnFocusChanged(bool hasFocus);

private:
    void FetchInBackground();

    IService* _analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
    IpAddressService* _ipAddressService = nullptr;
    OnlineCheckerService* _onlineChecker = nullptr;
    std::unique_ptr<GeoLocationApi> _geoLocationApi;
    std::unique_ptr<GeoLocationController> _geoLocationController;
    std::unique_ptr<GeoLocationAnalytics> _geoLocationAnalytics;
    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> _applicationEvents;
    int _statusHandlerId = 0;
};

}  // namespace Quorim
