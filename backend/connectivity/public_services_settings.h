#pragma once
// The public web services the game reaches besides its own backend, as a settings object
// ("QuorimServices/Core" / "PublicServices"): the page whose "Date" header the race clock reads, the
// IP echo and the geolocation query. The connectivity ping's site and the consent API's address are
// build constants of their services, not settings. Main thread only.
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/scriptable_object.h"
#include "services/config/kept_settings.h"

namespace Quorim {

class PublicServicesSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Core";
    static constexpr const char* kFileName = "PublicServices";

    // Loaded on first use and kept; null (after the loader's error line) while none is found.
    static std::shared_ptr<PublicServicesSettings> Instance() { return KeptSettings<PublicServicesSettings>::Get(); }
    static void SetInstance(std::shared_ptr<PublicServicesSettings> settings) {
        KeptSettings<PublicServicesSettings>::Set(std::move(settings));
    }

    // The root page of a large public HTTPS site: only its "Date" header is read.
    std::string timePageUrl = "https://www.google.com/";
    // Answers the caller's public address as plain text at its root.
    std::string ipEchoUrl = "https://api.ipify.org/";
    // The geolocation query up to the value of "ip" (the path "json.gp" and the key "ip" are fixed).
    std::string geoLocationUrl = "https://www.geoplugin.net/json.gp?ip=";

    // Points the IP echo and the geolocation clients at these addresses (each checked: https, or
    // http on loopback; std::invalid_argument naming the field otherwise). The time page is the race
    // clock's, which the game sets from `timePageUrl`.
    void ApplyToClients() const;
};

}  // namespace Quorim
