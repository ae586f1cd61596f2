// Lookups of the device's public address:
//   GET /ip           the caller's address as plain text (an IP echo)
//   GET /json.gp?ip=  a geolocation answer for an IP literal, with the configured location
#include <arpa/inet.h>

#include "tools/dev_backend/route_groups.h"

namespace dev_backend {
namespace {

bool IsIpLiteral(const std::string& text) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

}  // namespace

void RegisterLookupRoutes(BackendContext& context) {
    // Needs neither the context nor the database, so the handler captures nothing.
    context.server.Get("/ip", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.remote_addr, "text/plain");
    });
    context.server.Get("/json.gp", [&context](const httplib::Request& req, httplib::Response& res) {
        const std::string ip = Field(req, "ip");
        if (!IsIpLiteral(ip)) return SendError(res, 400, "\"ip\" must be an IP address");
        // The location comes from the options alone: two different addresses get the same answer
        // except for "geoplugin_request", which repeats the address asked about.
        const GeoAnswer& geo = context.options.geo;
        SendJson(res, 200,
                 {{"geoplugin_request", ip},
                  {"geoplugin_status", 200},
                  {"geoplugin_delay", "0ms"},
                  {"geoplugin_credit", "development backend"},
                  {"geoplugin_city", geo.city},
                  {"geoplugin_region", geo.region},
                  {"geoplugin_regionCode", geo.regionCode},
                  {"geoplugin_regionName", geo.region},
                  {"geoplugin_areaCode", ""},
                  {"geoplugin_dmaCode", ""},
                  {"geoplugin_countryCode", geo.countryCode},
                  {"geoplugin_countryName", geo.countryName},
                  {"geoplugin_inEU", geo.continentCode == "EU" ? 1 : 0},
                  {"geoplugin_euVATrate", 0},
                  {"geoplugin_continentCode", geo.continentCode},
                  {"geoplugin_continentName", geo.continentName},
                  {"geoplugin_latitude", "0"},
                  {"geoplugin_longitude", "0"},
                  {"geoplugin_locationAccuracyRadius", "1000"},
                  {"geoplugin_timezone", "UTC"},
                  {"geoplugin_currencyCode", "EUR"},
                  {"geoplugin_currencySymbol", "&#8364;"},
                  {"geoplugin_currencySymbol_UTF8", "\u20ac"},
                  {"geoplugin_currencyConverter", 1}});
    });
}

}  // namespace dev_backend
