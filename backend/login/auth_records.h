#pragma once
// The login's records: the stored account (DravUser), the data of a login or alias answer
// (AuthResponse) and the result of one call of the login client (DravAuthResponse). No text form
// holds a token.
#include <optional>
#include <string>
#include <vector>

#include "backend/api_v1/drav_api_response.h"

namespace Quorim {

struct DravUser {
    std::string authToken;
    std::string authId;
    std::vector<std::string> savedAliases;
};

struct AuthResponse {
    std::string id;
    std::string token;
    bool userExists = false;
    const std::string& Id() const { return id; }
    const std::string& Token() const { return token; }
    bool UserExists() const { return userExists; }
    std::string ToString() const { return "id: " + id; }
};

class DravAuthResponse {
public:
    DravAuthResponse() = default;
    DravAuthResponse(bool success, std::optional<std::string> userId, std::optional<std::string> token, std::string error,
                     bool userExist)
        : _success(success), _userId(std::move(userId)), _token(std::move(token)), _error(std::move(error)),
          _userExist(userExist) {}
    explicit DravAuthResponse(const DravApiResponse<AuthResponse>& response)
        : _success(response.Status() == ResponseStatus::SUCCESS),
          _error(response.GetJsonErrorString().value_or("Unknown error")) {
        if (response.data) {
            _userId = response.data->id;
            _token = response.data->token;
            _userExist = response.data->userExists;
        }
    }

    bool success() const { return _success; }
    const std::optional<std::string>& userId() const { return _userId; }
    const std::optional<std::string>& token() const { return _token; }
    const std::string& error() const { return _error; }
    bool UserExists() const { return _userExist; }
    // For log lines: success, id and error; never the token.
    std::string ToString() const {
        return std::string("success: ") + (_success ? "true" : "false") + ", userId: " + _userId.value_or("") +
               ", error: " + _error;
    }

private:
    bool _success = false;
    std::optional<std::string> _userId;
    std::optional<std::string> _token;
    std::string _error;
    bool _userExist = false;
};

}  // namespace Quorim
