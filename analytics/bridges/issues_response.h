#pragma once
// The start-up answer of a bridge that carries on despite issues: the shared Success without any,
// otherwise SUCCESS with the issues joined by ",".
#include <memory>
#include <string>
#include <vector>

#include "services/core/service_initialization_response.h"

namespace Quorim::Analytics {

inline ServiceInitializationResponse::Ptr SuccessWithIssues(const std::vector<std::string>& issues) {
    if (issues.empty()) return ServiceInitializationResponse::Success();
    std::string details;
    for (const auto& issue : issues) details += (details.empty() ? "" : ",") + issue;
    return std::make_shared<const ServiceInitializationResponse>(ServiceStatus::SUCCESS, details);
}

}  // namespace Quorim::Analytics
