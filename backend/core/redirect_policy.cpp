#include "backend/core/redirect_policy.h"

#include <curl/curl.h>
#include <stdexcept>

namespace Quorim {
namespace {

struct UrlParts {
    std::string url, scheme, host, port, path;
};

std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    std::string out;
    if (curl_url_get(u, part, &text, flags) == CURLUE_OK && text) out = text;
    curl_free(text);
    return out;
}

// Parses `url`, relative to `base` when given; nullopt when it is not a usable URL.
std::optional<UrlParts> Parse(const std::string& url, const std::string& base = "") {
    CURLU* u = curl_url();
    bool ok = base.empty() || curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK;
    ok = ok && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    std::optional<UrlParts> parts;
    if (ok) {
        parts = UrlParts{Part(u, CURLUPART_URL), Part(u, CURLUPART_SCHEME), Part(u, CURLUPART_HOST),
                         Part(u, CURLUPART_PORT, CURLU_DEFAULT_PORT), Part(u, CURLUPART_PATH)};
    }
    curl_url_cleanup(u);
    return parts;
}

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

bool IsRedirectStatus(long code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

}  // namespace

void RedirectPolicy::SetLoopbackHttpBase(std::string base) {
    if (!base.empty()) {
        auto parts = Parse(base);
        if (!parts || parts->scheme != "http" || !IsLoopback(parts->host))
            throw std::invalid_argument("An http base for redirects must be an http URL on a loopback host: " + base);
    }
    httpBase_ = std::move(base);
}

bool RedirectPolicy::Allows(const std::string& url) const {
    auto target = Parse(url);
    if (!target) return false;
    if (target->scheme == "https") return true;
    if (target->scheme != "http" || httpBase_.empty()) return false;
    auto base = Parse(httpBase_);
    if (!base || target->host != base->host || target->port != base->port) return false;
    // Under the base path: the same path, or below it at a segment boundary.
    const std::string& root = base->path;
    if (target->path.compare(0, root.size(), root) != 0) return false;
    return root.empty() || target->path.size() == root.size() || root.back() == '/' || target->path[root.size()] == '/';
}

std::optional<std::string> RedirectPolicy::Target(const engine::WebRequest& answered) const {
    if (answered.result() != engine::WebRequestResult::Success || !IsRedirectStatus(answered.responseCode()))
        return std::nullopt;
    std::string location = answered.GetResponseHeader("Location");
    if (location.empty()) return std::nullopt;
    auto target = Parse(location, answered.url());
    if (!target || !Allows(target->url)) return std::nullopt;
    return target->url;
}

std::shared_ptr<engine::WebRequest> RedirectPolicy::FollowUp(const engine::WebRequest& answered, const std::string& target) {
    long code = answered.responseCode();
    const std::string& method = answered.method();
    bool toGet = (code == 303 && method != "HEAD") || ((code == 301 || code == 302) && method == "POST");
    if (answered.decodesTexture()) return engine::WebRequest::GetTexture(target);  // a picture is always a GET
    if (toGet) return engine::WebRequest::Get(target);
    auto next = engine::WebRequest::Create(target, method);
    if (answered.uploadData()) next->SetUploadData(*answered.uploadData(), answered.uploadContentType());
    return next;
}

}  // namespace Quorim
