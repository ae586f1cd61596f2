/*
 * Describes the backend's data records, settings assets and service classes to the runtime type
 * registry, each under a text name and most with a list of members. A single function runs the
 * registrations of the two service libraries first, then defines the module and fills it, ending
 * with the services and the interfaces they implement. A base class registered here comes before
 * the class that names it. The lists are kept by hand beside the C++ declarations, so a member or
 * interface added to a type must be added here too before reflection can show it.
 */
#include "backend/backend_types.h"

#include "backend/api_v2/drav_api_v2_client.h"
#include "backend/device_id/device_id_service.h"
#include "backend/geo_location/geo_location_service.h"
#include "backend/ip_address/ip_address_service.h"
#include "backend/login/drav_login.h"
#include "backend/login/drav_login_settings.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/expose_attributes.h"
#include "services/services_types.h"
#include "services/stored/stored_services_types.h"

namespace Quorim {

void RegisterBackendTypes() {
    RegisterServicesTypes();
    RegisterStoredServicesTypes();
    // The connectivity types register under this same module name, so changing it here alone would
    // split the backend's types over two modules.
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Backend");
    RT_RECORD(m, TimestampData, "Quorim.TimestampData") RT_FIELD(timestamp) RT_END();
    RT_RECORD(m, Error, "Quorim.Error") RT_FIELD(message) RT_FIELD(stack) RT_END();
    RT_RECORD(m, ErrorData, "Quorim.ErrorData") RT_FIELD(error) RT_END();
    // The suffix `1 is the .NET notation for a generic type with one type parameter. Only the open
    // definition is entered here, without fields.
    RT_GENERIC_DEFINITION(m, RawDataDefinition, "Quorim.RawData`1") RT_END();
    RT_RECORD(m, AuthResponse, "Quorim.AuthResponse") RT_FIELD(id) RT_FIELD(token) RT_FIELD(userExists) RT_END();
    RT_RECORD(m, DravUser, "Quorim.DravUser") RT_FIELD(authToken) RT_FIELD(authId) RT_FIELD(savedAliases) RT_END();
    RT_RECORD(m, ModuleUrls, "Quorim.ModuleUrls")
        RT_FIELD(player_inventory) RT_FIELD(drav_login) RT_FIELD(data_cache)
    RT_END();
    RT_RECORD(m, ModuleUrlsDto, "Quorim.ModuleUrlsDto") RT_FIELD(module_urls) RT_END();
    RT_CLASS(m, OverridableRemoteAsset, "Quorim.OverridableRemoteAsset")
        RT_BASE(engine::ScriptableObject) RT_ABSTRACT() RT_SERIALIZABLE() RT_FIELD(ProdUrl) RT_FIELD(DevUrl)
    RT_END();
    // Order carries meaning in this chain: an attribute belongs to whatever was named just before
    // it. The first one therefore applies to the class, later ones to the field or method they
    // follow, and moving a line can expose or mask a different member.
    RT_CLASS(m, DravLoginSettings, "Quorim.DravLoginSettings")
        RT_BASE(OverridableRemoteAsset) RT_SERIALIZABLE() RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_FIELD(_offlineMode) RT_FIELD(_quorimAuthAtInit) RT_FIELD(_authTimeoutSeconds) RT_FIELD(_overrideAuthentication)
        // The editor shows and edits the login's ids, masked wherever they become kept text.
        RT_FIELD(_authId) RT_ATTRIBUTE(std::make_shared<ExposeFieldAttribute>()) RT_ATTRIBUTE(std::make_shared<SecretMemberAttribute>())
        RT_FIELD(_authToken) RT_ATTRIBUTE(std::make_shared<ExposeFieldAttribute>()) RT_ATTRIBUTE(std::make_shared<SecretMemberAttribute>())
        RT_FIELD(Providers) RT_FIELD(signatureSalt)
        RT_METHOD(SaveAuthID) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
        RT_METHOD(SaveAuthToken) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
    RT_END();
    // These member names follow the keys of the geoPlugin service's JSON reply, so they keep its
    // spelling and mixed case instead of the style used elsewhere.
    RT_RECORD(m, GeoLocationData, "Quorim.GeoLocationData")
        RT_FIELD(geoplugin_request) RT_FIELD(geoplugin_status) RT_FIELD(geoplugin_delay) RT_FIELD(geoplugin_credit)
        RT_FIELD(geoplugin_city) RT_FIELD(geoplugin_region) RT_FIELD(geoplugin_regionCode) RT_FIELD(geoplugin_regionName)
        RT_FIELD(geoplugin_areaCode) RT_FIELD(geoplugin_dmaCode) RT_FIELD(geoplugin_countryCode)
        RT_FIELD(geoplugin_countryName) RT_FIELD(geoplugin_inEU) RT_FIELD(geoplugin_euVATrate)
        RT_FIELD(geoplugin_continentCode) RT_FIELD(geoplugin_continentName) RT_FIELD(geoplugin_latitude)
        RT_FIELD(geoplugin_longitude) RT_FIELD(geoplugin_locationAccuracyRadius) RT_FIELD(geoplugin_timezone)
        RT_FIELD(geoplugin_currencyCode) RT_FIELD(geoplugin_currencySymbol) RT_FIELD(geoplugin_currencySymbol_UTF8)
        RT_FIELD(geoplugin_currencyConverter)
    RT_END();
    RT_CLASS(m, DeviceIdService, "Quorim.DeviceIdService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, IpAddressService, "Quorim.IpAddressService")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IServiceTimeoutOverride)
    RT_END();
    RT_CLASS(m, GeoLocationService, "Quorim.GeoLocationService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, DravLogin, "Quorim.DravLogin")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IUserInteractiveService) RT_IMPLEMENTS(IServiceTimeoutOverride)
    RT_END();
}

}  // namespace Quorim
