#pragma once
// The authorisation kinds of first-generation calls, their URL words and the error-words and token
// keys the client uses.
#include <cstddef>
#include <string>

namespace Quorim {

enum class AuthType : int { PUBLIC = 0, PLAYER = 1, SIGNED = 2, ADMIN = 3, APP_ADMIN = 4, ORG_ADMIN = 5 };

struct AuthTypeExtensions {
    // "public", "player", "signed", "admin", "app-admin", "org-admin"; std::out_of_range naming
    // "authType" for any other value.
    static std::string ToStringForUrl(AuthType authType);
    static int GetEnumCount() { return 6; }
};

struct AuthTypeComparer {
    bool operator()(AuthType a, AuthType b) const { return a == b; }
    std::size_t operator()(AuthType a) const { return static_cast<std::size_t>(a); }
    static const AuthTypeComparer Default;
};

enum class ResponseStatus : int {
    UNDEFINED = -1, RELOAD = 0, SUCCESS = 1, RETRY = 2, CANCELLED = 3, AUTH_REQUIRED = 4, ID_REQUIRED = 5
};
std::string ResponseStatusName(int status);

struct Constants {
    static constexpr const char* REQUEST_TIMEOUT_MESSAGE_KW = "request timeout";
    static constexpr const char* UNHANDLED_ERROR_MESSAGE = "API_CLIENT_UNHANDLED_ERROR";
    static constexpr const char* TOKEN_NOT_FOUND_ERROR_MESSAGE = "TOKEN_NOT_FOUND";
    static constexpr const char* AUTH_ID_NOT_FOUND_ERROR_MESSAGE = "AUTH_ID_NOT_FOUND";
    static constexpr const char* TIMESTAMP_REQUEST_ERROR_MESSAGE = "TIMESTAMP_REQUEST_FAILED";
    static constexpr const char* REQUEST_DISPOSED_ERROR_MESSAGE = "REQUEST_WAS_DISPOSED";
    static constexpr const char* REQUEST_TIMEOUT_ERROR_MESSAGE = "REQUEST_TIMEOUT";
    static constexpr const char* DEFAULT_CONNECTION_ERROR_MESSAGE = "DEFAULT_CONNECTION_ERROR";
    static constexpr const char* DEFAULT_DATA_PROCESSING_ERROR_MESSAGE = "DEFAULT_DATA_PROCESSING_ERROR";
    static constexpr const char* RESPONSE_PARSE_ERROR_MESSAGE = "RESPONSE_PARSE_ERROR";
    static constexpr const char* FAILURE_RESULT_BUT_NO_ERRORS_MESSAGE = "FAILURE_RESULT_BUT_NO_ERRORS";
    static constexpr const char* PLAYER_AUTH_TOKEN_DATA_CACHE_KEY = "QuorimAuthToken";
    static constexpr const char* MEMBER_AUTH_TOKEN_DATA_CACHE_KEY = "MemberAuthToken";
    // Refusals of this client that end a call before it is sent.
    static constexpr const char* AUTH_ID_TOO_LONG_ERROR_MESSAGE = "AUTH_ID_TOO_LONG";
    static constexpr const char* INVALID_ENTITY_ID_ERROR_MESSAGE = "INVALID_ENTITY_ID";
    static constexpr const char* SIGNATURE_FAILED_ERROR_MESSAGE = "SIGNATURE_FAILED";
};

}  // namespace Quorim
