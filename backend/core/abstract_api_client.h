#pragma once
// The core under every HTTP client of the backend and of outside web services: it builds GET and
// POST requests (form, JSON or raw bytes) over engine web requests, applies one time-out to them,
// keeps each sent request in its pending list until the caller releases it, lends out reusable
// dictionaries for bodies and headers, and can dispose every pending request at once.
//
// It judges nothing: a send yields the finished request whatever its outcome (connection error,
// protocol error, ...); the caller reads result(), responseCode(), error() and downloadText(),
// then calls DisposeRequest. Only failures to build or start a request (an invalid URL, header or
// method) fault the returned task. A request disposed while in flight completes as a connection
// error; IsDisposed tells the caller so.
//
// Transport rules: TLS peer and host verification are always on (the CA bundle is the engine's,
// engine::WebRequest::SetDefaultCaFile); no cookie is kept between requests; redirects follow
// RedirectPolicy (https only, or the configured loopback http base). After a followed redirect the
// yielded request is the one that carries the final answer, and the first one is released.
//
// Lifetime: a client may be destroyed with sends in flight (its owning service reset or gone).
// Their transfers go on; when one finishes, its send touches nothing of the client: it disposes
// the request and yields it as it is, following no redirect. Code of a derived client that resumes
// after a send copies Alive() before the await and checks it after, touching the client only
// while it holds.
//
// Threading: sends start and resume on the main thread. The pending list and the two pools have
// their own locks and may be used from any thread; Timeout and the redirect base are main-thread state.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "backend/core/dictionary_provider.h"
#include "backend/core/pending_request_list.h"
#include "backend/core/redirect_policy.h"
#include "backend/core/string_dictionary.h"
#include "platform/runtime/task.h"

namespace Quorim {

class AbstractApiClient {
public:
    static constexpr int DEFAULT_TIMEOUT = 5;    // seconds
    static constexpr int DEFAULT_CAPACITY = 16;

    virtual ~AbstractApiClient() { *alive_ = false; }
    AbstractApiClient(const AbstractApiClient&) = delete;
    AbstractApiClient& operator=(const AbstractApiClient&) = delete;

    // The client's class name without namespaces (e.g. "BasicApiClient"), computed once.
    const std::string& Name() const;

    // Whole-request time-out in seconds for requests sent from now on.
    int Timeout = DEFAULT_TIMEOUT;

    // The http base URL (a loopback test or development server) that redirects may also lead to;
    // "" for none. Throws std::invalid_argument for anything but an http URL on a loopback host.
    void SetLoopbackHttpBase(std::string base) { _redirects.SetLoopbackHttpBase(std::move(base)); }

protected:
    AbstractApiClient();

    // A plain GET.
    rt::Task<WebRequestPtr> SendGetRequest(std::string uri);
    // A GET of a picture: the finished request holds the decoded texture (texture()) when it
    // succeeded; a body that is no PNG picture finishes as a data-processing error.
    rt::Task<WebRequestPtr> SendGetTextureRequest(std::string uri);
    // Form POST: pairs with a null or empty value are dropped, the rest go out in insertion order
    // as "application/x-www-form-urlencoded" (engine::WebRequest::SerializeSimpleForm); no pair
    // left, or a null body: a POST without a body. A given body is cleared and handed back to the
    // body pool before the request is sent: the caller must not touch it afterwards.
    rt::Task<WebRequestPtr> SendPostRequest(std::string uri, StringDictionaryPtr body, StringDictionaryPtr headers);
    // JSON POST: an empty text sends no body; otherwise its UTF-8 bytes as "application/json".
    rt::Task<WebRequestPtr> SendPostRequest(std::string uri, std::string jsonBody, StringDictionaryPtr headers);
    // Raw POST: non-empty `data` goes out with `contentType` (nullopt: the form content type);
    // empty data: no body. Each header is set in key order, then `headers` is cleared and handed
    // back to the header pool.
    rt::Task<WebRequestPtr> SendPostRequest(std::string uri, std::string data, StringDictionaryPtr headers,
                                            std::optional<std::string> contentType);
    // Sends a prepared request: sets the time-out, adds it to the pending list, and yields it
    // (still pending) once it has finished, or the request of the final answer after a followed
    // redirect. A redirect limit set on the request is overridden: the policy decides.
    rt::Task<WebRequestPtr> SendRequest(WebRequestPtr request);

    // Disposes every pending request (in flight ones are aborted) and empties the list.
    void CancelPendingRequests() { _requests.DisposeAll(); }
    // Removes the request from the pending list and disposes it; null is ignored.
    void DisposeRequest(const WebRequestPtr& request);
    // True when the request is not pending: released, cancelled, or never sent by this client.
    bool IsDisposed(const WebRequestPtr& request) const { return !_requests.Contains(request); }

    // The client's liveness token: true until the destructor runs. Sends under way keep a copy.
    std::shared_ptr<const bool> Alive() const { return alive_; }

    StringDictionaryPtr GetRequestBody() { return _requestBodyCache.GetDictionary(); }
    void ReturnRequestBody(StringDictionaryPtr body) { _requestBodyCache.ReturnDictionary(std::move(body)); }
    StringDictionaryPtr GetRequestHeader() { return _requestHeaderCache.GetDictionary(); }
    void ReturnRequestHeader(StringDictionaryPtr headers) { _requestHeaderCache.ReturnDictionary(std::move(headers)); }

private:
    // Clears the cookie cache, sets the time-out and leaves redirects to the policy, before every send.
    void Prepare(engine::WebRequest& request) const;
    // Sends a request already in the pending list; on a failure to start, releases it and rethrows.
    rt::Task<WebRequestPtr> Transmit(WebRequestPtr request);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    PendingRequestList _requests;
    DictionaryProvider _requestBodyCache;
    DictionaryProvider _requestHeaderCache;
    RedirectPolicy _redirects;
    mutable std::once_flag nameOnce_;
    mutable std::string _name;
};

}  // namespace Quorim
