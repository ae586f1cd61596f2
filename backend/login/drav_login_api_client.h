#pragma once
// The login's first-generation client: "player/login" signed with the account id, and
// "alias/setup" with the player token. Base URL and salt are read from the settings once, at
// construction. Main thread only.
#include <string>

#include "backend/api_v1/drav_api_client.h"
#include "backend/login/auth_records.h"

namespace Quorim {

class DravLoginAPIClient : public DravApiClient {
public:
    static constexpr int kTimeoutSeconds = 2;

    DravLoginAPIClient(IService* analytics, ApplicationIdService* applicationId, DataCacheLocalNS::DataCacheLocal* dataCache,
                       std::string baseUrl, std::string salt);

    std::string BaseUrl() override { return _baseUrl; }
    std::string Salt() override { return _salt; }

    rt::Task<DravAuthResponse> Auth(std::string authId);
    rt::Task<DravAuthResponse> Alias(std::string platformUserId);

private:
    std::string _baseUrl;
    std::string _salt;
};

}  // namespace Quorim
