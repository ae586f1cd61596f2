#pragma once
// The result of one service initialization: immutable, shared by reference.
// Thread-safe (immutable; the shared instances are made once).
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "services/core/service_status.h"

namespace Quorim {

class ServiceInitializationResponse {
public:
    using Ptr = std::shared_ptr<const ServiceInitializationResponse>;

    ServiceInitializationResponse(ServiceStatus status, std::optional<std::string> details = std::nullopt)
        : status(status), details(std::move(details)) {}

    const ServiceStatus status;
    const std::optional<std::string> details;

    // The details, or "(none)" when there are none or they are empty.
    std::string GetLogFriendlyDetails() const { return details && !details->empty() ? *details : "(none)"; }

    static const Ptr& NotStarted();
    static const Ptr& Success();
    static const Ptr& Failure();
    static const Ptr& Timeout();         // FAILURE, "Timeout"
    static const Ptr& SuccessTimeout();  // SUCCESS, "Timeout"
};

}  // namespace Quorim
