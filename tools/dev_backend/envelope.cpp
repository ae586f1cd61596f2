/*
 * Wraps answers in the status envelope and sends them through SendJson. The check answers the
 * request itself when it fails, so a caller must return on false without sending more.
 */
#include "tools/dev_backend/envelope.h"

#include "tools/dev_backend/backend_context.h"

namespace dev_backend::envelope {

void Send(httplib::Response& res, const nlohmann::json& data) { SendJson(res, 200, {{"status", kSuccess}, {"data", data}}); }

void SendError(httplib::Response& res, int httpStatus, int status, const std::string& message) {
    // "code" repeats the HTTP status.
    SendJson(res, httpStatus,
             {{"status", status}, {"errors", nlohmann::json::array({{{"code", httpStatus}, {"httpStatus", httpStatus},
                                                                     {"message", message}}})}});
}

bool CommonFieldsPresent(const httplib::Request& req, httplib::Response& res) {
    if (Field(req, "platform").empty()) {
        SendError(res, 400, kRetry, "MISSING_COMMON_FIELDS");
        return false;
    }
    // A route must capture the id as group 1. kEntity admits dots, so "a..b" gets this far.
    if (!req.matches[1].matched || req.matches[1].str().find("..") != std::string::npos) {
        SendError(res, 400, kRetry, "BAD_ENTITY_ID");
        return false;
    }
    return true;
}

}  // namespace dev_backend::envelope
