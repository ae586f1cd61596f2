#pragma once
// DravApiV2Client: the second-generation backend client. Plain REST calls (GET, DELETE, POST, PUT,
// PATCH) to full URLs, authorised by "Authorization: Bearer <token>" (the player's or the staff
// member's, "Bearer " alone for public calls), with parameters in the query string (keys and
// values escaped), a form body or a JSON body. The answer is read straight into T by the
// plain-object serializer (T a registered type); an answer that is a top-level array is read
// through the wrapper {"data": ...} (RawData<T>), so T is then a list type.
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

// The backend's error body: {"error": {"message": ..., "stack": ...}}.
struct Error {
    std::string message;
    std::string stack;
};
struct ErrorData {
    Error error;
};

// An answer whose text is a top-level array, read as {"data": <text>}.
struct RawDataDefinition {};
template <class T> struct RawData {
    T data{};
};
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
    template <class T, class... A> rt::Task<T> SendGetRequest(A... a) { return SendQueryRequest<T>("GET", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendDeleteRequest(A... a) { return SendQueryRequest<T>("DELETE", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendPostRequest(A... a) { return SendBodyRequest<T>("POST", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendPutRequest(A... a) { return SendBodyRequest<T>("PUT", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendPatchRequest(A... a) { return SendBodyRequest<T>("PATCH", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendJsonPostRequest(A... a) { return SendJsonRequest<T>("POST", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendJsonPutRequest(A... a) { return SendJsonRequest<T>("PUT", std::move(a)...); }
    template <class T, class... A> rt::Task<T> SendJsonPatchRequest(A... a) { return SendJsonRequest<T>("PATCH", std::move(a)...); }

    using AbstractApiClient::GetRequestBody;
    using AbstractApiClient::GetRequestHeader;

    // "url?k=v&k2=v2" with keys and values escaped (space as "+"); an empty body leaves "url?".
    static std::string BuildQueryUrl(const std::string& url, const StringDictionary& body);

    // The answer text read into T; a text that starts with "[" goes through RawData<T>.
    template <class T> static T Read(const std::string& text) {
        try {
            if (!text.empty() && text.front() == '[') return rt::JsonUtility::FromJson<RawData<T>>("{\"data\":" + text + "}").data;
            return rt::JsonUtility::FromJson<T>(text);
        } catch (const std::exception& e) {
            throw DravApiV2Error(e.what());
        }
    }

protected:
    // A request with its authorisation header; throws DravApiV2Error when the token is missing.
    WebRequestPtr CreateWebRequest(AuthenticationType auth);
    // Sends and checks; yields the answer text of a success.
    rt::Task<std::string> SendRequest(WebRequestPtr request, std::string method, std::string url,
                                      StringDictionaryPtr headers, bool debug);

    // The three builders: parameters in the query string, as a form body, as a JSON body.
    template <class T>
    rt::Task<T> SendQueryRequest(std::string method, AuthenticationType auth, std::string url, StringDictionaryPtr body,
                                 StringDictionaryPtr headers = nullptr, bool debug = false) {
        WebRequestPtr request = CreateWebRequest(auth);
        if (body) url = BuildQueryUrl(url, *body);
        co_return co_await SendAndRead<T>(std::move(request), std::move(method), std::move(url), std::move(headers), debug);
    }
    template <class T>
    rt::Task<T> SendBodyRequest(std::string method, AuthenticationType auth, std::string url, StringDictionaryPtr body,
                                StringDictionaryPtr headers = nullptr, bool debug = false) {
        WebRequestPtr request = CreateWebRequest(auth);
        AttachForm(*request, body);
        co_return co_await SendAndRead<T>(std::move(request), std::move(method), std::move(url), std::move(headers), debug);
    }
    template <class T>
    rt::Task<T> SendJsonRequest(std::string method, AuthenticationType auth, std::string url, std::string json,
                                StringDictionaryPtr headers = nullptr, bool debug = false) {
        WebRequestPtr request = CreateWebRequest(auth);
        AttachJson(*request, json, debug);
        co_return co_await SendAndRead<T>(std::move(request), std::move(method), std::move(url), std::move(headers), debug);
    }

    template <class T>
    rt::Task<T> SendAndRead(WebRequestPtr request, std::string method, std::string url, StringDictionaryPtr headers, bool debug) {
        co_return Read<T>(co_await SendRequest(std::move(request), std::move(method), std::move(url), std::move(headers), debug));
    }
private:
    static void AttachForm(engine::WebRequest& request, const StringDictionaryPtr& body);
    static void AttachJson(engine::WebRequest& request, const std::string& json, bool debug);
};

}  // namespace Quorim

template <class T> struct rt::AutoType<Quorim::RawData<T>> {
    static constexpr bool enabled = true;
    static void Describe(rt::TypeBuilder<Quorim::RawData<T>>& b) {
        b.Constructed(rt::TypeOf<Quorim::RawDataDefinition>(), {&rt::TypeOf<T>()})
            .Serializable()
            .template Field<&Quorim::RawData<T>::data>("data");
    }
};
