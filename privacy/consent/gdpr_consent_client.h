#pragma once
// GdprConsentClient: posts each consent answer to the maker's consent API, the first-generation
// route "consent/set" with the player's token. Only the base address differs from the base
// client: a fixed address, which the executable points at the development backend.
// Main thread only.
#include <optional>
#include <string>

#include "backend/api_v1/drav_api_client.h"

namespace Quorim::GDPR {

// The answer's data: nothing the program reads beyond the envelope's status.
struct GdprConsent {};

class GdprConsentClient : public DravApiClient {
public:
    static constexpr const char* kConsentApiUrl = "https://consent.quorim.com/api";
    static constexpr const char* kRoute = "consent/set";

    GdprConsentClient(IService* analytics, ApplicationIdService* applicationId, DataCacheLocalNS::DataCacheLocal* dataCache)
        : DravApiClient(analytics, applicationId, dataCache) {}

    std::string BaseUrl() override;
    // Replaces the fixed address for the whole process (the executable's development backend);
    // empty restores it.
    static void SetBaseUrlOverride(const std::string& url);

    // True once the API answered SUCCESS; otherwise the task faults with
    // "Failed to get data, response: <envelope>".
    rt::Task<bool> SendData(std::string consentJson, std::string providerName, std::string noticeId,
                            std::string noticeVersion, std::string language, std::optional<std::string> tcString);

    // Whether a player token is stored for the request to carry.
    bool HasPlayerToken();

private:
    std::optional<std::string> _baseUrl;
};

}  // namespace Quorim::GDPR
