#pragma once
// The outcome of one connectivity ping, kept by the ping service and shared with every caller that
// joined the same ping. Immutable once made; thread-compatible.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/web_request.h"

namespace Quorim {

// No ping produces OfflineMode; it is kept for callers that report a forced offline state.
enum class PingResult : int { Success = 0, Timeout = 1, Cancelled = 2, Error = 3, OfflineMode = 4 };

struct PingResponse {
    using Ptr = std::shared_ptr<const PingResponse>;

    PingResult Result = PingResult::Error;
    // Empty on success, the reason otherwise; absent for Cancelled.
    std::optional<std::string> Details;
    // The response headers (names compared without regard to case); present only on Success.
    std::optional<engine::WebHeaders> Headers;

    static Ptr Make(PingResult result, std::optional<std::string> details,
                    std::optional<engine::WebHeaders> headers = std::nullopt) {
        return std::make_shared<const PingResponse>(PingResponse{result, std::move(details), std::move(headers)});
    }
    // The value of a response header, or empty when there is none (or no headers).
    std::string Header(const std::string& name) const {
        if (!Headers) return {};
        auto it = Headers->find(name);
        return it == Headers->end() ? std::string() : it->second;
    }
};

}  // namespace Quorim
