/*
 * Builds HTTP requests, hands them to WebTransport and brings the outcome back to the main queue.
 * The factory functions fill transfer_, the setters adjust it, and SendWebRequest checks the URL
 * and starts the transfer once. The transfer's callback posts Complete, which stores the outcome,
 * merges the headers and decodes a picture if one was asked for, and then the operation is
 * completed. SendAsync wraps the same path in a task. The default CA file and the transfer count
 * are shared by all requests, the first under a mutex and the second as an atomic.
 */
#include "platform/engine/web_request.h"

#include <atomic>

#include <cctype>
#include <curl/curl.h>
#include <mutex>
#include <random>
#include <stdexcept>

#include "platform/engine/texture/texture2d.h"
#include "platform/runtime/main_thread_queue.h"

namespace engine {
namespace {

// Guards DefaultCaFile. Both are function-local statics, so they exist by the time of first use,
// even during static initialisation.
std::mutex& DefaultsMutex() {
    static std::mutex m;
    return m;
}
std::string& DefaultCaFile() {
    static std::string path;
    return path;
}

// The cast matters: std::tolower is undefined for negative values, which a plain char above 0x7F
// can have.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Accepts the characters HTTP allows in a method or header name; an empty name is refused.
bool IsToken(std::string_view s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos))
            return false;
    return true;
}

// Header values cannot carry these: they would end the header or split the request.
bool HasLineBreakOrNul(std::string_view s) {
    // The explicit length 3 keeps the NUL in the search set; without it the view would end before
    // the NUL.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool Passes(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '*' || c == '(' || c == ')';
}

// Works byte by byte: '/' becomes %2f, and a two-byte UTF-8 character becomes two escapes. Callers
// choose what a space turns into.
std::string Escape(std::string_view text, const char* space) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (Passes(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += space;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void CheckUrl(const std::string& url) {
    // Compared as unsigned, so bytes of 0x80 and above pass this test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) throw std::invalid_argument("Invalid URL (white space or control character): " + url);
    // With flags 0 curl does not guess a scheme, so a URL without one is refused.
    CURLU* u = curl_url();
    CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
    char* scheme = nullptr;
    if (rc == CURLUE_OK) curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    bool ok = rc == CURLUE_OK && scheme && (std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
    // The string belongs to curl and is freed after the comparisons above, which read it in place.
    curl_free(scheme);
    curl_url_cleanup(u);
    if (!ok) throw std::invalid_argument("Invalid URL (an http or https URL is expected): " + url);
}

// Multipart field names and file names: quotes and line breaks percent-encoded, as browsers do.
std::string QuoteSafe(const std::string& s) {
    std::string out;
    for (char c : s) {
        // A raw quote would end the quoted name early, and a line break would end the header: a"b
        // becomes a%22b.
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

std::string NewBoundary() {
    static const char chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // One generator per thread, so no lock is needed.
    thread_local std::mt19937 gen{std::random_device{}()};
    // Both ends are included, matching the 62 characters above.
    std::uniform_int_distribution<int> pick(0, 61);
    std::string b;
    for (int i = 0; i < 40; ++i) b += chars[pick(gen)];
    return b;
}

}  // namespace

// Names that differ only in case count as equivalent. If one name is a prefix of the other, the
// shorter sorts first.
bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

WebRequest::WebRequest(std::string url, std::string method) {
    transfer_.url = std::move(url);
    transfer_.method = std::move(method);
    // The default is copied now, so a later SetDefaultCaFile does not affect this request, while
    // SetCaFile can still replace it.
    std::lock_guard lock(DefaultsMutex());
    transfer_.caFile = DefaultCaFile();
}

namespace {

// Transfers started and not yet handed to the main queue.
std::atomic<int>& TransferCounter() {
    static std::atomic<int> count{0};
    return count;
}

}  // namespace

WebRequest::~WebRequest() {
    if (handle_ && !done_) WebTransport::Abort(handle_);
}

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
    // The method is checked here and not in the constructor, so requests should be made through
    // Create.
    if (!IsToken(method)) throw std::invalid_argument("Invalid HTTP method: " + method);
    return std::make_shared<WebRequest>(std::move(url), std::move(method));
}

namespace {

// A request of `method` that uploads `data`.
std::shared_ptr<WebRequest> WithBody(std::string url, const char* method, std::string data,
                                     std::string contentType) {
    auto r = WebRequest::Create(std::move(url), method);
    r->SetUploadData(std::move(data), std::move(contentType));
    return r;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return Create(std::move(url), "GET"); }
std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    auto request = Get(std::move(url));
    // Sets a flag; the decoding itself happens in Complete.
    request->decodesTexture_ = true;
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) { return Create(std::move(url), "HEAD"); }
std::shared_ptr<WebRequest> WebRequest::Delete(std::string url) { return Create(std::move(url), "DELETE"); }

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const FormFields& form) {
    return Post(std::move(url), SerializeSimpleForm(form), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string data, std::string contentType) {
    return WithBody(std::move(url), "POST", std::move(data), std::move(contentType));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const std::vector<MultipartFormSection>& sections) {
    std::string boundary;
    bool clash = true;
    while (clash) {  // a boundary must not occur inside any part
        boundary = NewBoundary();
        clash = false;
        for (const auto& s : sections) clash = clash || s.data.find(boundary) != std::string::npos;
    }
    std::string body;
    for (const auto& s : sections) {
        // A part is the boundary line, its headers, an empty line, the data and a line break. The
        // last boundary has two extra dashes to mark the end.
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + QuoteSafe(s.name) + "\"";
        if (!s.fileName.empty()) body += "; filename=\"" + QuoteSafe(s.fileName) + "\"";
        body += "\r\n";
        if (!s.contentType.empty()) body += "Content-Type: " + s.contentType + "\r\n";
        body += "\r\n" + s.data + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return Post(std::move(url), std::move(body), "multipart/form-data; boundary=" + boundary);
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string data, std::string contentType) {
    return WithBody(std::move(url), "PUT", std::move(data), std::move(contentType));
}

std::shared_ptr<WebRequest> WebRequest::Patch(std::string url, std::string data, std::string contentType) {
    return WithBody(std::move(url), "PATCH", std::move(data), std::move(contentType));
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (!IsToken(name)) throw std::invalid_argument("Invalid header name: " + name);
    if (HasLineBreakOrNul(value)) throw std::invalid_argument("Invalid value for header " + name);
    // Setting "accept" after "Accept" replaces the value but keeps the first spelling and
    // position, so a name occurs once.
    for (auto& [n, v] : transfer_.headers) {
        if (EqualsIgnoreCase(n, name)) {
            v = value;
            return;
        }
    }
    transfer_.headers.emplace_back(name, value);
}

std::string WebRequest::GetRequestHeader(const std::string& name) const {
    for (const auto& [n, v] : transfer_.headers)
        if (EqualsIgnoreCase(n, name)) return v;
    // An absent header and one set to an empty value look the same to the caller.
    return {};
}

void WebRequest::SetUploadData(std::string data, std::string contentType) {
    // Checked before anything is stored, so a throw leaves the earlier body and type in place.
    if (HasLineBreakOrNul(contentType)) throw std::invalid_argument("Invalid content type");
    transfer_.body = std::move(data);
    transfer_.contentType = std::move(contentType);
}

// Negative numbers are stored as 0, here and for the redirect limit.
void WebRequest::SetTimeout(int seconds) { transfer_.timeoutSeconds = seconds > 0 ? seconds : 0; }
void WebRequest::SetRedirectLimit(int limit) { transfer_.redirectLimit = limit > 0 ? limit : 0; }
void WebRequest::SetCaFile(std::string path) { transfer_.caFile = std::move(path); }

void WebRequest::SetDefaultCaFile(std::string path) {
    std::lock_guard lock(DefaultsMutex());
    DefaultCaFile() = std::move(path);
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (disposed_) throw std::logic_error("WebRequest: sent after Dispose");
    if (sent_) throw std::logic_error("WebRequest: sent twice");
    // Throws before sent_ is set, so a bad URL does not use up the single send.
    CheckUrl(transfer_.url);
    sent_ = true;
    // Needs the request to be owned by a shared_ptr. The callback keeps this copy, so the request
    // outlives the caller's own pointer while the callback is held.
    auto self = shared_from_this();
    auto op = std::make_shared<WebRequestAsyncOperation>(self);
    // Raised before Start, so the callback cannot lower the count first.
    TransferCounter().fetch_add(1);
    handle_ = WebTransport::Start(transfer_, [self, op](TransferOutcome out) {
        // Complete runs before op->Complete, so whoever waits on the operation finds the outcome
        // filled in. The lambda is mutable because it moves the outcome out of its capture.
        rt::MainQueue().Post([self, op, out = std::move(out)]() mutable {
            self->Complete(std::move(out));
            op->Complete();
        });
        // Lowered after the post, so a transfer leaves the count once its result is in the queue.
        TransferCounter().fetch_sub(1);
    });
    return op;
}

// Zero does not mean that the outcomes were processed: they may still be waiting in the main
// queue.
int WebRequest::TransfersInFlight() { return TransferCounter().load(); }

rt::Task<std::shared_ptr<WebRequest>> WebRequest::SendAsync() {
    rt::TaskCompletionSource<std::shared_ptr<WebRequest>> tcs;
    // What SendWebRequest throws, such as for a bad URL or a second send, ends up in the task
    // instead of reaching the caller directly.
    try {
        auto op = SendWebRequest();
        // A transfer that fails also completes the task normally, with the request as its result;
        // callers must look at the request's outcome.
        op->OnCompleted([tcs, self = shared_from_this()] { tcs.TrySetResult(self); });
    } catch (...) {
        tcs.TrySetException(std::current_exception());
    }
    return tcs.GetTask();
}

void WebRequest::Complete(TransferOutcome outcome) {
    outcome_ = std::move(outcome);
    responseHeaders_.clear();
    for (const auto& [name, value] : outcome_.headers) {
        // try_emplace leaves an existing entry alone, so values join in order of arrival: "a" then
        // "b" gives "a, b".
        auto [it, inserted] = responseHeaders_.try_emplace(name, value);
        if (!inserted) it->second += ", " + value;  // repeated headers combine, as HTTP defines
    }
    // A redirect answer is handed back as it is (its follow-up carries the picture).
    const bool redirect = outcome_.responseCode >= 300 && outcome_.responseCode < 400;
    if (decodesTexture_ && outcome_.result == WebRequestResult::Success && !redirect) {
        auto picture = Texture2D::Make(2, 2);  // the loader takes the picture's own size
        std::string why;
        if (picture->LoadImage(std::vector<uint8_t>(outcome_.body.begin(), outcome_.body.end()), &why)) {
            texture_ = std::move(picture);
        } else {
            // A download that worked but cannot be decoded is turned into an error; the response
            // code and body stay as received.
            outcome_.result = WebRequestResult::DataProcessingError;
            outcome_.error = "Cannot decode the picture: " + why;
        }
    }
    // From here on Abort and the destructor leave the transport alone.
    done_ = true;
    handle_.reset();
}

void WebRequest::Abort() {
    // Does nothing before the send or after Complete. It does not set done_ itself; Complete does
    // that.
    if (handle_ && !done_) WebTransport::Abort(handle_);
}

void WebRequest::Dispose() {
    Abort();
    // Blocks a later SendWebRequest; an outcome already stored is kept.
    disposed_ = true;
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
    auto it = responseHeaders_.find(name);
    return it == responseHeaders_.end() ? std::string() : it->second;
}

// The two differ in the space alone: "a b" becomes "a+b" here and "a%20b" in FormEscape.
std::string WebRequest::EscapeURL(std::string_view text) { return Escape(text, "+"); }
std::string WebRequest::FormEscape(std::string_view text) { return Escape(text, "%20"); }

std::string WebRequest::UnEscapeURL(std::string_view text) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = Lower(c);
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape is decoded only when two hex digits follow: "%2F" gives 2 * 16 + 15 = 47, a
        // slash, while "%4" at the end or "%zz" is copied as it stands.
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skips the two digits; the loop's own step skips the percent sign.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string WebRequest::SerializeSimpleForm(const FormFields& form) {
    std::string out;
    for (const auto& [key, value] : form) {
        // A pair adds at least "=", so out is empty only before the first one. The pairs a: "1 2"
        // and b: "" give a=1%202&b=.
        if (!out.empty()) out += '&';
        out += FormEscape(key) + "=" + FormEscape(value);
    }
    return out;
}

}  // namespace engine
