#pragma once
// The first generation's answer envelope {"status": N, "data": ..., "errors": [{"code",
// "httpStatus", "message"}]} and the checks every first-generation call passes.
#include <httplib.h>

#include <string>

#include <nlohmann/json.hpp>

namespace dev_backend::envelope {

// ResponseStatus values of the envelope.
constexpr int kSuccess = 1;
constexpr int kRetry = 2;
constexpr int kAuthRequired = 4;
constexpr int kIdRequired = 5;

// The entity id segment of a first-generation route.
constexpr const char* kEntity = "/([A-Za-z0-9._-]+)";

void Send(httplib::Response& res, const nlohmann::json& data);
void SendError(httplib::Response& res, int httpStatus, int status, const std::string& message);
// The common field "platform" and a sound entity id; false after answering 400.
bool CommonFieldsPresent(const httplib::Request& req, httplib::Response& res);

}  // namespace dev_backend::envelope
