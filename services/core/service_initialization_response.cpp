#include "services/core/service_initialization_response.h"

namespace Quorim {
namespace {

using Ptr = ServiceInitializationResponse::Ptr;

Ptr Make(ServiceStatus status, std::optional<std::string> details = std::nullopt) {
    return std::make_shared<const ServiceInitializationResponse>(status, std::move(details));
}

}  // namespace

const Ptr& ServiceInitializationResponse::NotStarted() {
    static const Ptr r = Make(ServiceStatus::NOT_STARTED);
    return r;
}
const Ptr& ServiceInitializationResponse::Success() {
    static const Ptr r = Make(ServiceStatus::SUCCESS);
    return r;
}
const Ptr& ServiceInitializationResponse::Failure() {
    static const Ptr r = Make(ServiceStatus::FAILURE);
    return r;
}
const Ptr& ServiceInitializationResponse::Timeout() {
    static const Ptr r = Make(ServiceStatus::FAILURE, "Timeout");
    return r;
}
const Ptr& ServiceInitializationResponse::SuccessTimeout() {
    static const Ptr r = Make(ServiceStatus::SUCCESS, "Timeout");
    return r;
}

}  // namespace Quorim
