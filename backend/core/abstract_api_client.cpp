#include "backend/core/abstract_api_client.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace Quorim {
namespace {

constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

std::string ShortClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    name = name.substr(0, name.find('<'));
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

AbstractApiClient::AbstractApiClient()
    : _requests(DEFAULT_CAPACITY),
      _requestBodyCache(&_requests, DEFAULT_CAPACITY),
      _requestHeaderCache(&_requests, DEFAULT_CAPACITY) {}

const std::string& AbstractApiClient::Name() const {
    std::call_once(nameOnce_, [this] { _name = ShortClassName(typeid(*this)); });
    return _name;
}

rt::Task<WebRequestPtr> AbstractApiClient::SendGetRequest(std::string uri) {
    return SendRequest(engine::WebRequest::Get(std::move(uri)));
}

rt::Task<WebRequestPtr> AbstractApiClient::SendGetTextureRequest(std::string uri) {
    return SendRequest(engine::WebRequest::GetTexture(std::move(uri)));
}

rt::Task<WebRequestPtr> AbstractApiClient::SendPostRequest(std::string uri, StringDictionaryPtr body,
                                                           StringDictionaryPtr headers) {
    std::string data;
    if (body) {
        engine::FormFields fields;
        for (const auto& [key, value] : *body)
            if (!value.empty()) fields.emplace_back(key, value);
        data = engine::WebRequest::SerializeSimpleForm(fields);
        ReturnRequestBody(std::move(body));
    }
    return SendPostRequest(std::move(uri), std::move(data), std::move(headers), std::nullopt);
}

rt::Task<WebRequestPtr> AbstractApiClient::SendPostRequest(std::string uri, std::string jsonBody,
                                                           StringDictionaryPtr headers) {
    return SendPostRequest(std::move(uri), std::move(jsonBody), std::move(headers), std::string("application/json"));
}

rt::Task<WebRequestPtr> AbstractApiClient::SendPostRequest(std::string uri, std::string data, StringDictionaryPtr headers,
                                                           std::optional<std::string> contentType) {
    WebRequestPtr request;
    try {
        request = engine::WebRequest::Create(std::move(uri), "POST");
        if (!data.empty()) request->SetUploadData(std::move(data), contentType.value_or(kFormContentType));
        if (headers)
            for (const auto& [name, value] : *headers) request->SetRequestHeader(name, value);
    } catch (...) {
        ReturnRequestHeader(std::move(headers));
        return rt::Task<WebRequestPtr>::FromException(std::current_exception());
    }
    ReturnRequestHeader(std::move(headers));
    return SendRequest(std::move(request));
}

void AbstractApiClient::Prepare(engine::WebRequest& request) const {
    engine::WebRequest::ClearCookieCache();
    request.SetTimeout(Timeout);
    request.SetRedirectLimit(0);  // redirects are ours to follow, under the policy
}

rt::Task<WebRequestPtr> AbstractApiClient::Transmit(WebRequestPtr request) {
    const std::shared_ptr<const bool> alive = alive_;
    WebRequestPtr answered;
    try {
        answered = co_await request->SendAsync();
    } catch (...) {
        // It never started, so the caller never gets it to release.
        if (*alive) DisposeRequest(request);
        else request->Dispose();
        throw;
    }
    co_return answered;
}

rt::Task<WebRequestPtr> AbstractApiClient::SendRequest(WebRequestPtr request) {
    if (!request) throw std::invalid_argument("SendRequest: no request");
    Prepare(*request);
    _requests.Add(request);
    const std::shared_ptr<const bool> alive = alive_;
    WebRequestPtr answered = co_await Transmit(request);
    for (int hop = 0; hop < RedirectPolicy::kMaxRedirects; ++hop) {
        if (!*alive) {
            // The client is gone (and its pending list with it): nothing to follow, nobody to release it.
            answered->Dispose();
            co_return answered;
        }
        auto target = _redirects.Target(*answered);
        if (!target) break;
        auto next = RedirectPolicy::FollowUp(*answered, *target);
        Prepare(*next);
        if (!_requests.Replace(answered, next)) break;  // released or cancelled meanwhile
        answered->Dispose();
        answered = co_await Transmit(next);
    }
    co_return answered;
}

void AbstractApiClient::DisposeRequest(const WebRequestPtr& request) {
    if (!request) return;
    _requests.Remove(request);
    request->Dispose();
}

}  // namespace Quorim
