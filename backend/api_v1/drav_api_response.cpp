/*
 * Converts the pieces of a first-generation answer envelope to and from text: URL words, status
 * names, error lists for logs and error objects read from JSON. The envelope's ToString joins the
 * status name, the subclass's data text and the error texts in that order. Reading an error is
 * lenient and falls back to defaults, whereas an unknown authorisation value throws.
 */
#include "backend/api_v1/drav_api_response.h"

#include <stdexcept>

namespace Quorim {

const AuthTypeComparer AuthTypeComparer::Default{};

std::string AuthTypeExtensions::ToStringForUrl(AuthType authType) {
    switch (authType) {
        case AuthType::PUBLIC: return "public";
        case AuthType::PLAYER: return "player";
        case AuthType::SIGNED: return "signed";
        case AuthType::ADMIN: return "admin";
        case AuthType::APP_ADMIN: return "app-admin";
        case AuthType::ORG_ADMIN: return "org-admin";
    }
    // Reached only by a value cast from outside the enum; throwing keeps a URL from being built
    // without its authorisation word.
    throw std::out_of_range("authType");
}

std::string ResponseStatusName(int status) {
    switch (static_cast<ResponseStatus>(status)) {
        case ResponseStatus::UNDEFINED: return "UNDEFINED";
        case ResponseStatus::RELOAD: return "RELOAD";
        case ResponseStatus::SUCCESS: return "SUCCESS";
        case ResponseStatus::RETRY: return "RETRY";
        case ResponseStatus::CANCELLED: return "CANCELLED";
        case ResponseStatus::AUTH_REQUIRED: return "AUTH_REQUIRED";
        case ResponseStatus::ID_REQUIRED: return "ID_REQUIRED";
    }
    // The status is a plain number from the answer's JSON and may match no enumerator; it is then
    // printed as digits, so 42 gives "42".
    return std::to_string(status);
}

std::string DravApiError::ToString() const {
    std::string out = "[DravApiError] code: " + std::to_string(code) + ", httpStatus: " + std::to_string(httpStatus) +
                      ", message: " + message;
    if (!_route.empty()) out += " | " + _route;
    return out;
}

DravApiError DravApiError::FromJson(const nlohmann::json& node) {
    DravApiError e;
    if (!node.is_object()) return e;
    auto text = [&](const char* name) {
        return node.contains(name) && node[name].is_string() ? node[name].get<std::string>() : std::string();
    };
    // A missing or non-integer member reads as 0, so a quoted "404" gives 0 too.
    // DravApiClient::TryParseResponse fills a zero httpStatus with the real response code when the
    // answer was an HTTP error.
    auto number = [&](const char* name) {
        return node.contains(name) && node[name].is_number_integer() ? node[name].get<int>() : 0;
    };
    e.code = number("code");
    e.httpStatus = number("httpStatus");
    e.message = text("message");
    e.text = text("text");
    e.type = text("type");
    return e;
}

void DravApiResponseBase::SetErrors(DravApiErrors more, bool overwrite) {
    // With {A} present and overwrite false, adding {B} gives {A, B}; with no list yet, the new one
    // is simply stored.
    if (!overwrite && errors) {
        DravApiErrors joined = *errors;
        joined.insert(joined.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        errors = std::move(joined);
    } else {
        errors = std::move(more);
    }
}

std::string DravApiResponseBase::GetErrorsString() const {
    if (!errors || errors->empty()) return {};
    std::string out = ", errors:\n";
    for (const auto& e : *errors) out += e.ToString() + "\n";
    return out;
}

std::optional<std::string> DravApiResponseBase::GetJsonErrorString() const {
    if (!errors || errors->empty()) return std::nullopt;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& e : *errors) {
        // An error with neither message nor route still adds {}, so the array keeps one entry per
        // error.
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        if (!e.message.empty()) item["message"] = e.message;
        if (!e.Route().empty()) item["route"] = e.Route();
        list.push_back(std::move(item));
    }
    return list.dump();
}

std::string DravApiResponseBase::ToString() const {
    std::string out = "[" + TypeName() + "] status: " + ResponseStatusName(status) + " (" + std::to_string(status) + ")";
    const std::string dataText = DataText();
    if (!dataText.empty()) out += ", data: " + dataText;
    return out + GetErrorsString();
}

}  // namespace Quorim
