#pragma once
// The request core as is, for callers that need no client of their own (the analytics publish
// client and its access-token request). A caller reads the returned request and then calls
// DisposeRequest; a request never released stays pending. Threading as AbstractApiClient.
#include "backend/core/abstract_api_client.h"

namespace Quorim {

class BasicApiClient : public AbstractApiClient {
public:
    BasicApiClient() = default;

    using AbstractApiClient::DisposeRequest;
    using AbstractApiClient::GetRequestBody;
    using AbstractApiClient::GetRequestHeader;
    using AbstractApiClient::SendGetRequest;

    rt::Task<WebRequestPtr> SendPostRequest(std::string uri, StringDictionaryPtr body, StringDictionaryPtr headers) {
        return AbstractApiClient::SendPostRequest(std::move(uri), std::move(body), std::move(headers));
    }
    rt::Task<WebRequestPtr> SendPostRequest(std::string uri, std::string jsonBody, StringDictionaryPtr headers) {
        return AbstractApiClient::SendPostRequest(std::move(uri), std::move(jsonBody), std::move(headers));
    }
};

}  // namespace Quorim
