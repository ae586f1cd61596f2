#pragma once
// The timings and outcome of one service in one initialization run. Times are seconds of real time
// since application start; -1 means not set. A plain value; main thread only.
#include <string>

#include "services/core/service_initialization_response.h"
#include "services/core/service_status.h"

namespace Quorim {

struct ServiceInitStats {
    int index = 0;  // not filled by the initializer
    std::string name;
    float startTime = -1;
    float endTime = -1;
    bool isInteractive = false;
    float interactionStartTime = -1;
    float interactionEndTime = -1;
    ServiceStatus status = ServiceStatus::NOT_STARTED;
    ServiceInitializationResponse::Ptr response = ServiceInitializationResponse::NotStarted();

    float Duration() const { return Span(startTime, endTime); }
    float InteractionDuration() const { return Span(interactionStartTime, interactionEndTime); }
    float NonInteractedDuration() const { return Duration() - InteractionDuration(); }

private:
    // end - start when both are set, never negative; 0 otherwise.
    static float Span(float start, float end) {
        if (start < 0 || end < 0) return 0;
        return end > start ? end - start : 0;
    }
};

}  // namespace Quorim
