#include "backend/login/drav_login_api_client.h"

namespace Quorim {

DravLoginAPIClient::DravLoginAPIClient(IService* analytics, ApplicationIdService* applicationId,
                                       DataCacheLocalNS::DataCacheLocal* dataCache, std::string baseUrl, std::string salt)
    : DravApiClient(analytics, applicationId, dataCache), _baseUrl(std::move(baseUrl)), _salt(std::move(salt)) {
    Timeout = kTimeoutSeconds;
}

rt::Task<DravAuthResponse> DravLoginAPIClient::Auth(std::string authId) {
    StringDictionaryPtr body = GetRequestBody();
    body->Add("id", authId);
    auto response = co_await SendRequest<AuthResponse>(AuthType::SIGNED, "player/login", body);
    co_return DravAuthResponse(*response);
}

rt::Task<DravAuthResponse> DravLoginAPIClient::Alias(std::string platformUserId) {
    StringDictionaryPtr body = GetRequestBody();
    body->Add("alias", platformUserId);
    auto response = co_await SendRequest<AuthResponse>(AuthType::PLAYER, "alias/setup", body);
    co_return DravAuthResponse(*response);
}

}  // namespace Quorim
