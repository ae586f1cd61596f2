#include "backend/connectivity/public_services_settings.h"

#include <stdexcept>

#include "backend/core/service_url.h"
#include "backend/geo_location/geo_location_service.h"
#include "backend/ip_address/ip_address_service.h"

namespace Quorim {

void PublicServicesSettings::ApplyToClients() const {
    // Both checked before either is changed, so a bad file changes nothing.
    const std::string ip = ServiceUrl::Checked("PublicServices.ipEchoUrl", ipEchoUrl);
    const std::string geo = ServiceUrl::Checked("PublicServices.geoLocationUrl", geoLocationUrl);
    ServiceUrl::Checked("PublicServices.timePageUrl", timePageUrl);
    IpAddressApi::SetUrl(ip);
    GeoLocationApi::SetUrl(geo);
}

}  // namespace Quorim
