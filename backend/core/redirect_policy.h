#pragma once
// Which redirect answers an API client follows: at most kMaxRedirects in a row, and only to https
// URLs, or to http URLs under the one http base URL configured for a loopback test or development
// server. Anything else (a downgrade to http, another http host) is handed back as the redirect
// answer itself. A followed redirect is a fresh request that carries the method and body the status
// code calls for, but none of the first request's headers, so credentials never travel to a place
// they were not meant for. Not thread-safe: configured and used on the main thread.
#include <optional>
#include <string>

#include "platform/engine/web_request.h"

namespace Quorim {

class RedirectPolicy {
public:
    static constexpr int kMaxRedirects = 10;

    // "" (none) or an http URL whose host is 127.0.0.1, localhost or [::1]; anything else throws
    // std::invalid_argument.
    void SetLoopbackHttpBase(std::string base);
    const std::string& LoopbackHttpBase() const { return httpBase_; }

    // The absolute URL that the finished request's redirect answer leads to, when it may be
    // followed; nullopt for any other answer.
    std::optional<std::string> Target(const engine::WebRequest& answered) const;
    // A new, unsent request for `target` that continues `answered`: 303 (and 301/302 after a POST)
    // turn into a GET without a body; the other codes keep the method, body and content type.
    static std::shared_ptr<engine::WebRequest> FollowUp(const engine::WebRequest& answered, const std::string& target);

private:
    bool Allows(const std::string& url) const;

    std::string httpBase_;
};

}  // namespace Quorim
