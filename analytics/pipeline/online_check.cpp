#include "analytics/pipeline/online_check.h"

#include <atomic>

#include "analytics/pipeline/in_flight_requests.h"
#include "backend/connectivity/online_checker_service.h"

namespace Quorim::Zurorororiz {

namespace {
std::atomic<int> inFlight{0};

rt::Task<bool> NeverOnline() { co_return false; }
}  // namespace

OnlineCheck OnlineCheckOf(OnlineCheckerService* checker) {
    if (!checker) return [] { return NeverOnline(); };
    return [checker] { return checker->IsOnline(); };
}

bool InFlightRequests::Any() { return inFlight.load() > 0; }
InFlightRequests::Scope::Scope() { ++inFlight; }
InFlightRequests::Scope::~Scope() { --inFlight; }

}  // namespace Quorim::Zurorororiz
