#pragma once
// Web requests: GET, HEAD, POST, PUT, PATCH and DELETE with form, JSON, raw or multipart bodies,
// request and response headers and a whole-request time-out in seconds, over libcurl.
//
// A request is built, sent and read on the main thread. The transfer runs on the transport's worker
// thread; its completion is posted to the main queue (rt::MainQueue), so isDone() turns true and the
// send operation's `completed` event fires only when the main queue is pumped.
//
// Transport failures never throw: they show in result(), error() and responseCode(). A malformed URL
// or header throws std::invalid_argument when the request is set up or sent.
// TLS peer and host verification are always on; no cookie is ever stored; redirects are followed
// only when a redirect limit is set; only http and https URLs are accepted.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/web_request_transport.h"
#include "platform/runtime/task_core.h"

namespace engine {

class Texture2D;

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using WebHeaders = std::map<std::string, std::string, CaseInsensitiveLess>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct MultipartFormSection {
    std::string name;
    std::string data;
    std::string fileName;     // empty: a plain field
    std::string contentType;  // empty: none given
};

class WebRequest;

// The send operation of a web request: done (and `completed` raised) on the main thread once the
// response or the failure has been delivered there. It keeps its request alive.
class WebRequestAsyncOperation : public AsyncOperation {
public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
    const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

private:
    std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Create(std::string url, std::string method);
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A GET whose answer is a picture: a successful answer's body is decoded (PNG) by the texture
    // loader into texture(); a body that does not decode completes as a data-processing error. A
    // redirect answer is not decoded.
    static std::shared_ptr<WebRequest> GetTexture(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    static std::shared_ptr<WebRequest> Delete(std::string url);
    // Form body ("application/x-www-form-urlencoded", SerializeSimpleForm), every pair kept in order.
    static std::shared_ptr<WebRequest> Post(std::string url, const FormFields& form);
    // Raw body with its content type, e.g. a JSON text with "application/json".
    static std::shared_ptr<WebRequest> Post(std::string url, std::string data, std::string contentType);
    // "multipart/form-data" body with a fresh boundary.
    static std::shared_ptr<WebRequest> Post(std::string url, const std::vector<MultipartFormSection>& sections);
    static std::shared_ptr<WebRequest> Put(std::string url, std::string data, std::string contentType);
    static std::shared_ptr<WebRequest> Patch(std::string url, std::string data, std::string contentType);

    const std::string& url() const { return transfer_.url; }
    const std::string& method() const { return transfer_.method; }

    // Replaces a header of the same name (any case). Throws std::invalid_argument for a name that is
    // not an HTTP token or a value holding CR, LF or NUL.
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::string GetRequestHeader(const std::string& name) const;
    void SetUploadData(std::string data, std::string contentType);
    const std::optional<std::string>& uploadData() const { return transfer_.body; }
    const std::string& uploadContentType() const { return transfer_.contentType; }

    int timeout() const { return transfer_.timeoutSeconds; }  // seconds; 0: none
    void SetTimeout(int seconds);
    int redirectLimit() const { return transfer_.redirectLimit; }
    void SetRedirectLimit(int limit);  // 0 (default): a redirect answer is returned as it is
    void SetCaFile(std::string path);  // certificate bundle for TLS peers; empty: the default
    // Certificate bundle for requests created afterwards. Process-wide, thread-safe.
    static void SetDefaultCaFile(std::string path);
    // There is no cookie store, so there is nothing to clear; kept for callers that ask for it.
    static void ClearCookieCache() {}

    // Starts the transfer. Throws std::logic_error when sent twice or after Dispose, and
    // std::invalid_argument for a URL that is not a well-formed http or https URL.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // The same as a task that yields this request once it is done (its outcome unchecked, as with
    // the operation). Resumes awaiting code on its executor; faults only for the errors above.
    rt::Task<std::shared_ptr<WebRequest>> SendAsync();
    // Stops a transfer in flight; it completes (on the main queue) as a connection error "Request aborted".
    void Abort();
    // Aborts what is in flight and marks the request disposed. Idempotent.
    void Dispose();
    bool isDisposed() const { return disposed_; }
    // Transfers started whose outcome has not reached the main queue yet (any thread).
    static int TransfersInFlight();

    bool isDone() const { return done_; }
    WebRequestResult result() const { return outcome_.result; }
    long responseCode() const { return outcome_.responseCode; }
    const std::string& error() const { return outcome_.error; }
    const std::string& downloadText() const { return outcome_.body; }
    const std::string& downloadData() const { return outcome_.body; }
    // The decoded picture of a GetTexture request that succeeded; null otherwise.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    bool decodesTexture() const { return decodesTexture_; }
    std::string GetResponseHeader(const std::string& name) const;  // empty when absent
    const WebHeaders& GetResponseHeaders() const { return responseHeaders_; }

    // Text helpers. Both escape with lower-case hex; letters, digits and - _ . ~ * ( ) pass.
    static std::string EscapeURL(std::string_view text);    // query values: space becomes "+"
    static std::string FormEscape(std::string_view text);   // form values: space becomes "%20"
    static std::string UnEscapeURL(std::string_view text);  // "%xx" and "+" decoded
    static std::string SerializeSimpleForm(const FormFields& form);  // "k=v&k2=v2", FormEscape'd

    WebRequest(std::string url, std::string method);  // use Create
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

private:
    void Complete(TransferOutcome outcome);

    TransferRequest transfer_;
    std::shared_ptr<WebTransport::Handle> handle_;
    TransferOutcome outcome_;
    WebHeaders responseHeaders_;
    std::shared_ptr<Texture2D> texture_;
    bool decodesTexture_ = false;
    bool sent_ = false;
    bool done_ = false;
    bool disposed_ = false;
};

}  // namespace engine
