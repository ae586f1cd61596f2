/*
 * Finds the device's location by IP address, keeps the best record known and passes it to
 * analytics. The controller first adopts a stored record and refreshes it in the background, or
 * waits for the network when nothing is stored. Each candidate has to pass the merge rules of the
 * data record before it replaces the current one, and an accepted network answer is also written
 * to the store. The service runs that lookup before it sets up analytics, and afterwards retries
 * when the device comes online or gains focus, until a network answer has been accepted. The
 * analytics setters read the controller's record when they are called, so they follow later
 * updates.
 */
#include "backend/geo_location/geo_location_service.h"

#include <cmath>

#include "backend/connectivity/online_checker_service.h"
#include "backend/core/service_url.h"
#include "backend/ip_address/ip_address_service.h"
#include "data/local/application_events_hook.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/type_registry.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "services/core/services_manager.h"

namespace Quorim {
namespace {

using DataCacheLocalNS::DataCacheLocal;

// One process-wide address, shared by SetUrl and GetUrl and created on first use, so it needs no
// static initialization order.
std::string& UrlSlot() {
    static std::string url = GeoLocationApi::GET_GEO_LOCATION_URL;
    return url;
}

// Empty counts as unknown because fields start as "unknown", while an answer can still carry an
// empty string.
bool EmptyOrUnknown(const std::string& text) { return text.empty() || text == GeoLocationData::UNKNOWN; }

}  // namespace

// Votes on one field: NEW (1) for the newer value, OLD (-1) for the present one, SAME (0) for
// neither. "unknown" to "US" gives 1, "US" to "" gives -1, and two different known values give 1,
// so the newer one wins.
int GeoLocationData::PropToKeep(const std::string& oldValue, const std::string& newValue) {
    if (oldValue == newValue) return SAME;
    if (EmptyOrUnknown(oldValue)) return NEW;
    if (EmptyOrUnknown(newValue)) return OLD;
    return NEW;
}

int GeoLocationData::PropToKeep(double oldValue, double newValue) {
    // The tolerance treats nearly equal numbers as the same. Negative means not set, as in the
    // default of -1: going from -1 to 1 gives NEW, from 1 to -1 gives OLD.
    if (std::fabs(oldValue - newValue) < 0.001) return SAME;
    if (newValue < 0) return OLD;
    return NEW;
}

bool GeoLocationData::IsOtherMoreComplete(const GeoLocationData* other) const {
    if (!other) return false;
    const int codes = PropToKeep(geoplugin_continentCode, other->geoplugin_continentCode) +
                      PropToKeep(geoplugin_countryCode, other->geoplugin_countryCode) +
                      PropToKeep(geoplugin_regionCode, other->geoplugin_regionCode) +
                      PropToKeep(geoplugin_areaCode, other->geoplugin_areaCode);
    // The four codes count double and the six other fields once, so the score runs from -14 to 14.
    // If the country code goes from "US" to "unknown" (-2) while city and region name change to
    // other known values (+2) and the rest stays equal, the score is 0.
    const int score = 2 * codes + PropToKeep(static_cast<double>(geoplugin_inEU), static_cast<double>(other->geoplugin_inEU)) +
                      PropToKeep(geoplugin_continentName, other->geoplugin_continentName) +
                      PropToKeep(geoplugin_countryName, other->geoplugin_countryName) +
                      PropToKeep(geoplugin_regionName, other->geoplugin_regionName) +
                      PropToKeep(geoplugin_region, other->geoplugin_region) + PropToKeep(geoplugin_city, other->geoplugin_city);
    // A tie goes to the other record.
    return score >= 0;
}

// The country code decides first: a newer record that has one wins even if its other fields are
// poorer, and a present record without one gives way to whatever comes. The field-by-field score
// matters only when the present record has a country code and the newer one lacks it. Null is
// always refused, so callers may dereference their candidate once this returns true.
bool GeoLocationData::ShouldChangeFor(const GeoLocationData* newer) const {
    if (!newer) return false;
    if (newer->AreCriticalPropertiesSet()) return true;
    if (!AreCriticalPropertiesSet()) return true;
    return IsOtherMoreComplete(newer);
}

std::string GeoLocationData::ToString() const {
    // The invariant culture keeps the text of the converter rate independent of the device's
    // language settings.
    const rt::Culture& c = rt::Culture::Invariant();
    std::string out = "GeoLocationdata =";
    auto line = [&](const char* name, const std::string& value) { out += std::string("\n") + name + ": " + value; };
    line("geoplugin_request", geoplugin_request);
    line("geoplugin_status", std::to_string(geoplugin_status));
    line("geoplugin_delay", geoplugin_delay);
    line("geoplugin_credit", geoplugin_credit);
    line("geoplugin_city", geoplugin_city);
    line("geoplugin_region", geoplugin_region);
    line("geoplugin_regionCode", geoplugin_regionCode);
    line("geoplugin_regionName", geoplugin_regionName);
    line("geoplugin_areaCode", geoplugin_areaCode);
    line("geoplugin_dmaCode", geoplugin_dmaCode);
    line("geoplugin_countryCode", geoplugin_countryCode);
    line("geoplugin_countryName", geoplugin_countryName);
    line("geoplugin_inEU", std::to_string(geoplugin_inEU));
    line("geoplugin_euVATrate", std::to_string(geoplugin_euVATrate));
    line("geoplugin_continentCode", geoplugin_continentCode);
    line("geoplugin_continentName", geoplugin_continentName);
    line("geoplugin_latitude", geoplugin_latitude);
    line("geoplugin_longitude", geoplugin_longitude);
    line("geoplugin_locationAccuracyRadius", geoplugin_locationAccuracyRadius);
    line("geoplugin_timezone", geoplugin_timezone);
    line("geoplugin_currencyCode", geoplugin_currencyCode);
    line("geoplugin_currencySymbol", geoplugin_currencySymbol);
    line("geoplugin_currencySymbol_UTF8", geoplugin_currencySymbol_UTF8);
    std::string converter = "\ngeoplugin_currencyConverter: {0}";
    converter.replace(converter.find("{0}"), 3, rt::ToText(geoplugin_currencyConverter, c));
    out += converter;
    return out;
}

// These names are also sent to analytics as the value of "country_source", so renaming one changes
// the reported data.
const char* GeoLocationDataSourceName(GeoLocationDataSource source) {
    switch (source) {
        case GeoLocationDataSource::DEFAULT: return "DEFAULT";
        case GeoLocationDataSource::CACHE: return "CACHE";
        case GeoLocationDataSource::SYNCED: return "SYNCED";
    }
    return "DEFAULT";
}

// Checked throws before the assignment, so a refused address leaves the earlier one in place.
void GeoLocationApi::SetUrl(std::string url) { UrlSlot() = ServiceUrl::Checked("geolocation address", std::move(url)); }
std::string GeoLocationApi::GetUrl() { return UrlSlot(); }

// Transport errors, statuses from 400 up, blank bodies and exceptions while parsing all end as
// nullopt, so the controller has a single failure case to handle.
rt::Task<std::optional<GeoLocationData>> GeoLocationApi::GetGeoLocation(std::string address) {
    try {
        WebRequestPtr request = co_await SendGetRequest(GetUrl() + engine::WebRequest::EscapeURL(address));
        if (!request || IsDisposed(request)) co_return std::nullopt;
        // The result, status and text are taken out before the request is disposed of, as the
        // checks below still need them.
        const bool ok = request->result() == engine::WebRequestResult::Success && request->responseCode() < 400;
        const std::string text = request->downloadText();
        DisposeRequest(request);
        if (!ok || rt::JsonUtility::IsBlank(text)) co_return std::nullopt;
        co_return rt::JsonUtility::FromJson<GeoLocationData>(text);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

const std::shared_ptr<const GeoLocationData>& GeoLocationController::DefaultGeoLocationData() {
    static const std::shared_ptr<const GeoLocationData> defaults = std::make_shared<const GeoLocationData>();
    return defaults;
}

GeoLocationController::GeoLocationController(IService* analytics, DataCacheLocal* dataCache,
                                             OnlineCheckerService* onlineChecker, IpAddressService* ipAddress,
                                             GeoLocationApi* api)
    : _analytics(analytics), _dataCacheLocal(dataCache), _onlineChecker(onlineChecker), _ipAddressService(ipAddress),
      _geoLocationApi(api) {}

rt::Task<bool> GeoLocationController::FetchFromInternet(int tryNumber) {
    // The coroutine holds its own reference to the flag, which therefore outlives the controller.
    // The destructor sets it to false, and the test after the await must come before any further
    // use of members.
    std::shared_ptr<bool> alive = alive_;
    for (;; ++tryNumber) {
        // The address is read again on each attempt, so a retry can use one that the IP service
        // has learned in the meantime.
        const std::string address = _ipAddressService ? _ipAddressService->GetIpAddress() : "0.0.0.0";
        std::optional<GeoLocationData> answer = co_await _geoLocationApi->GetGeoLocation(address);
        if (!*alive) co_return false;
        // Attempts 0, 1 and 2 repeat at once unless they bring a country code; attempt 3 is judged
        // whatever it brings. Starting from 0 that makes at most four requests.
        if (tryNumber < 3 && !(answer && answer->AreCriticalPropertiesSet())) continue;
        // A missing answer is passed as null and refused here, which is what makes the dereference
        // on the next line valid.
        if (!Location.ShouldChangeFor(answer ? &*answer : nullptr)) co_return false;
        Location = *answer;
        // SYNCED also stops the service's later background fetches, so it must be set only for an
        // accepted network answer.
        LocationSource = GeoLocationDataSource::SYNCED;
        _dataCacheLocal->SetObject(GEO_LOCATION_CACHE_KEY, Location);
        GeoLocationAnalytics::SendFetchedEvent(_analytics);
        co_return true;
    }
}

rt::Task<bool> GeoLocationController::FetchFromInternetIfOnline() {
    // Without a checker the device counts as offline and no request is made.
    const bool online = _onlineChecker ? co_await _onlineChecker->IsOnline() : false;
    if (!online) co_return false;
    co_return co_await FetchFromInternet(0);
}

rt::Task<bool> GeoLocationController::GetGeoLocation() {
    std::optional<GeoLocationData> stored;
    if (_dataCacheLocal->HasDataKey(GEO_LOCATION_CACHE_KEY))
        stored = _dataCacheLocal->GetObject<GeoLocationData>(GEO_LOCATION_CACHE_KEY);
    // On a fresh controller the country code is still "unknown", so any stored record is accepted,
    // even one without a country code. When nothing is stored, null is refused and the caller
    // waits for the network below.
    if (Location.ShouldChangeFor(stored ? &*stored : nullptr)) {
        Location = *stored;
        LocationSource = GeoLocationDataSource::CACHE;
        // The refresh isn't awaited, so a stored record lets the start go on at once. It may
        // replace Location and turn CACHE into SYNCED later.
        TasksExtensions::HandleBackgroundException(FetchFromInternetIfOnline());
        co_return true;
    }
    co_return co_await FetchFromInternetIfOnline();
}

GeoLocationAnalytics::GeoLocationAnalytics(IService* analytics, const GeoLocationController* geoLocationController)
    : _analytics(analytics), _geoLocationController(geoLocationController) {}

// Static, so that the controller can report an accepted fetch without a GeoLocationAnalytics
// object, which the service creates only after the first lookup.
void GeoLocationAnalytics::SendFetchedEvent(IService* analytics) {
    IAnalyticsBridge* bridge = IAnalyticsBridge::Instance();
    if (analytics && bridge) bridge->SendEvent(*analytics, ANALYTICS_EVENT_NAME, 1.0f, {});
}

void GeoLocationAnalytics::Initialize() {
    IAnalyticsBridge* bridge = IAnalyticsBridge::Instance();
    if (!_analytics || !bridge || !_geoLocationController) return;
    // The setters first, so that the sets of the properties below carry the attribute as well.
    bridge->AddEventRecordContextSetter(*_analytics, ContextSetterKey,
                                        [this](AnalyticsAttributeList& parameters, AnalyticsAttributeList& attributes) {
                                            SetEventContext(parameters, attributes);
                                        });
    bridge->AddUserPropertyRecordContextSetter(
        *_analytics, ContextSetterKey, [this](AnalyticsAttributeList& parameters, AnalyticsAttributeList& attributes) {
            SetUserPropertyContext(parameters, attributes);
        });
    const GeoLocationData& l = _geoLocationController->Location;
    // These properties are a snapshot of the record at this moment. A later fetch doesn't set them
    // again; only the context setters above follow it.
    bridge->SetUserProperty(*_analytics, ANALYTICS_ATTRIBUTE_COUNTRY, rt::Value(l.CountryName()));
    bridge->SetUserProperty(*_analytics, ANALYTICS_ATTRIBUTE_COUNTRY_CODE, rt::Value(l.CountryCode()));
    bridge->SetUserProperty(*_analytics, ANALYTICS_ATTRIBUTE_CONTINENT, rt::Value(l.ContinentName()));
    bridge->SetUserProperty(*_analytics, ANALYTICS_ATTRIBUTE_REGION, rt::Value(l.Region()));
    bridge->SetUserProperty(*_analytics, ANALYTICS_ATTRIBUTE_CITY, rt::Value(l.City()));
    SendFetchedEvent(_analytics);
}

void GeoLocationAnalytics::SetEventContext(AnalyticsAttributeList& parameters, AnalyticsAttributeList& attributes) const {
    // Read at call time: events carry the cached country with source "CACHE" until a background
    // fetch is accepted, then the new one with "SYNCED". With no record at all the code sent is
    // "unknown".
    const GeoLocationData& l = _geoLocationController->Location;
    ParametersListExtensions::AddParameter(parameters, ANALYTICS_ATTRIBUTE_COUNTRY_CODE, l.CountryCode(), MODE::KEEP_NEW);
    ParametersListExtensions::AddParameter(parameters, ANALYTICS_ATTRIBUTE_COUNTRY_SOURCE,
                                           std::string(GeoLocationDataSourceName(_geoLocationController->LocationSource)),
                                           MODE::KEEP_NEW);
    ParametersListExtensions::AddParameter(attributes, ANALYTICS_ATTRIBUTE_COUNTRY_CODE, l.CountryCode(), MODE::KEEP_NEW);
}

void GeoLocationAnalytics::SetUserPropertyContext(AnalyticsAttributeList& /*parameters*/,
                                                  AnalyticsAttributeList& attributes) const {
    ParametersListExtensions::AddParameter(attributes, ANALYTICS_ATTRIBUTE_COUNTRY_CODE,
                                           _geoLocationController->Location.CountryCode(), MODE::KEEP_NEW);
}

// Constructor and destructor are defined here because the header only forward-declares
// ApplicationEventsHook, and the unique_ptr member needs the complete type to delete it.
GeoLocationService::GeoLocationService() = default;
GeoLocationService::~GeoLocationService() { ResetService(); }

// Lists the types that AsyncInit looks up in the services manager, so the two have to be kept in
// step.
std::vector<const rt::TypeInfo*> GeoLocationService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types;
    if (const rt::TypeInfo* analytics = IAnalyticsBridge::AnalyticsServiceType()) types.push_back(analytics);
    types.push_back(&rt::TypeOf<DataCacheLocal>());
    types.push_back(&rt::TypeOf<IpAddressService>());
    types.push_back(&rt::TypeOf<OnlineCheckerService>());
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> GeoLocationService::AsyncInit() {
    ServicesManager& services = ServicesManager::Instance();
    _onlineChecker = services.GetService<OnlineCheckerService>();
    const rt::TypeInfo* analyticsType = IAnalyticsBridge::AnalyticsServiceType();
    _analytics = analyticsType ? services.GetService(*analyticsType) : nullptr;
    _dataCacheLocal = services.GetService<DataCacheLocal>();
    _ipAddressService = services.GetService<IpAddressService>();
    _geoLocationApi = std::make_unique<GeoLocationApi>();
    _geoLocationController = std::make_unique<GeoLocationController>(_analytics, _dataCacheLocal, _onlineChecker,
                                                                     _ipAddressService, _geoLocationApi.get());
    // Awaited before analytics are set up, so that Initialize reports the record found. The result
    // is ignored: with no network and nothing stored, the start still succeeds with the default
    // record.
    co_await _geoLocationController->GetGeoLocation();

    _geoLocationAnalytics = std::make_unique<GeoLocationAnalytics>(_analytics, _geoLocationController.get());
    _geoLocationAnalytics->Initialize();
    // The online and focus handlers are attached only now, so they can't start a fetch while the
    // awaited lookup is still running.
    if (_onlineChecker)
        _statusHandlerId = _onlineChecker->OnOnlineStatusChanged.Add([this](OnlineStatus s) { OnOnlineStatusChanged(s); });
    _applicationEvents = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
        "GeoLocationService", [this](bool hasFocus) { OnFocusChanged(hasFocus); }, [] {});
    co_return ServiceInitializationResponse::Success();
}

void GeoLocationService::ResetService() {
    if (_onlineChecker && _statusHandlerId) _onlineChecker->OnOnlineStatusChanged.Remove(_statusHandlerId);
    // Zero stands for not subscribed, so the destructor can call this again after an earlier reset
    // without removing the handler twice.
    _statusHandlerId = 0;
    _applicationEvents.reset();
}

const GeoLocationData& GeoLocationService::GetGeoLocationData() const {
    // The reference points into the controller, where an accepted fetch overwrites the record in
    // place; copy it to keep a fixed state. Before the start it is the shared default record.
    return _geoLocationController ? _geoLocationController->Location : *GeoLocationController::DefaultGeoLocationData();
}

GeoLocationDataSource GeoLocationService::GetGeoLocationDataSource() const {
    return _geoLocationController ? _geoLocationController->LocationSource : GeoLocationDataSource::DEFAULT;
}

rt::Task<GeoLocationData> GeoLocationService::RefreshGeoLocation() {
    // Unlike FetchInBackground this asks the network even when the record is already SYNCED. If
    // the fetch fails or its answer is refused, the caller gets the unchanged record.
    if (_geoLocationController) co_await _geoLocationController->FetchFromInternetIfOnline();
    co_return GetGeoLocationData();
}

void GeoLocationService::FetchInBackground() {
    // DEFAULT and CACHE records keep being retried on each trigger; a SYNCED one ends the retries.
    if (!_geoLocationController || _geoLocationController->LocationSource == GeoLocationDataSource::SYNCED) return;
    TasksExtensions::HandleBackgroundException(_geoLocationController->FetchFromInternetIfOnline());
}

void GeoLocationService::OnOnlineStatusChanged(OnlineStatus status) {
    // Every status other than OFFLINE counts as a chance to fetch; the controller still asks the
    // checker itself before it sends a request.
    if (status != OnlineStatus::OFFLINE) FetchInBackground();
}

void GeoLocationService::OnFocusChanged(bool hasFocus) {
    if (hasFocus) FetchInBackground();
}

}  // namespace Quorim
