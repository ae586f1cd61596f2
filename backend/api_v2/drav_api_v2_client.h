#pragma once
// DravApiV2Client: the second-generation backend client. Plain REST calls (GET, DELETE, POST, PUT,
// PATCH) to full URLs, authorised by "Authorization: Bearer <token>" (the player's or the staff
// member's, "Bearer " alone for public calls), with parameters in the query string (keys and
// values escaped), a form body or a JSON body. The answer is read straight into T by the
// plain-object serializer (T a registered type; a top-level array reads into a list type).
//
// A failed call faults its task with DravApiV2Error: no token (nothing sent), a request disposed
// in flight, an error status (the body's error.message, else the transport's text), a transport
// failure (also cancels the client's other requests), an empty or unreadable answer. A status of
// 400 or more is never a success. Logged answers have their tokens masked.
//
// A client destroyed with calls in flight leaves them harmless: each one's transfer goes on, and
// its answer, when it comes, fails the call as disposed without touching the client.
//
// Threading: main thread (sends start and resume there).
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "backend/core/abstract_api_client.h"
#include "platform/runtime/json_utility.h"

namespace Quorim {

enum class AuthenticationType : int { Member = 0, Player = 1, Public = 2 };
const char* AuthenticationTypeName(AuthenticationType type);

class DravApiV2Error : public std::runtime_error {
public:
    DravApiV2Error(const std::string& message, long httpStatus = 0) : std::runtime_error(message), httpStatus(httpStatus) {}
    // The answer's status code; 0 when none arrived.
    const long httpStatus;
};

class DravApiV2Client : public AbstractApiClient {
public:
    DravApiV2Client() = default;

    // The typed calls, each (auth, url, parameters, headers = nullptr, debug = false): GET and DELETE
    // put the parameters (a StringDictionaryPtr, may be null) in the query string, POST, PUT and
    // PATCH send them as a form; the Json calls send their parameters (a JSON text) as the body.
    template <class T, class... A> rt::Task<T> SendGetRequest(A... a) { return Send<T, Query>("GET", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendDeleteRequest(A... a) { return Send<T, Query>("DELETE", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendPostRequest(A... a) { return Send<T, Form>("POST", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendPutRequest(A... a) { return Send<T, Form>("PUT", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendPatchRequest(A... a) { return Send<T, Form>("PATCH", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendJsonPostRequest(A... a) { return Send<T, Json>("POST", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendJsonPutRequest(A... a) { return Send<T, Json>("PUT", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendJsonPatchRequest(A... a) { return Send<T, Json>("PATCH", std::move(a)...); }

    using AbstractApiClient::GetRequestBody;
    using AbstractApiClient::GetRequestHeader;

    // "url?k=v&k2=v2" with keys and values escaped (space as "+"); an empty body leaves "url?".
    static std::string BuildQueryUrl(const std::string& url, const StringDictionary& body);

protected:
    // A request with its authorisation header; throws DravApiV2Error when the token is missing.
    WebRequestPtr CreateWebRequest(AuthenticationType auth);
    // Sends and checks; yields the answer text of a success.
    rt::Task<std::string> SendRequest(WebRequestPtr request, std::string method, std::string url,
                                      StringDictionaryPtr headers, bool debug);

private:
    // How a typed call carries its parameters: in the query string, as a form body, as a JSON body.
    enum Carrier { Query, Form, Json };
    template <Carrier C> using ParamsOf = std::conditional_t<C == Json, std::string, StringDictionaryPtr>;

    template <class T, Carrier C>
    rt::Task<T> Send(std::string method, AuthenticationType auth, std::string url, ParamsOf<C> params,
                     StringDictionaryPtr headers = nullptr, bool debug = false) {
        WebRequestPtr request = CreateWebRequest(auth);
        if constexpr (C == Query) {
            if (params) url = BuildQueryUrl(url, *params);
        } else if constexpr (C == Form) {
            AttachForm(*request, params);
        } else {
            AttachJson(*request, params, debug);
        }
        co_return Read<T>(co_await SendRequest(std::move(request), std::move(method), std::move(url), std::move(headers), debug));
    }
    static void AttachForm(engine::WebRequest& request, const StringDictionaryPtr& body);
    static void AttachJson(engine::WebRequest& request, const std::string& json, bool debug);
    template <class T> static T Read(const std::string& text) {
        try {
            return rt::JsonUtility::FromJson<T>(text);
        } catch (const std::exception& e) {
            throw DravApiV2Error(e.what());
        }
    }
};

}  // namespace Quorim
