#pragma once
// The initialization state of one service, and the answer of status queries.
#include <string>

namespace Quorim {

enum class ServiceStatus : int { SUCCESS = 0, FAILURE = 1, IN_PROGRESS = 2, NOT_STARTED = 3, UNKNOWN = 4 };

// "SUCCESS", "FAILURE", ... (the value's name; its number for a value outside the list).
inline std::string ServiceStatusName(ServiceStatus status) {
    switch (status) {
        case ServiceStatus::SUCCESS: return "SUCCESS";
        case ServiceStatus::FAILURE: return "FAILURE";
        case ServiceStatus::IN_PROGRESS: return "IN_PROGRESS";
        case ServiceStatus::NOT_STARTED: return "NOT_STARTED";
        case ServiceStatus::UNKNOWN: return "UNKNOWN";
    }
    return std::to_string(static_cast<int>(status));
}

}  // namespace Quorim
