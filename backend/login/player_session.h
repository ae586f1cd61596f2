#pragma once
// The player's and the staff member's tokens, readable without the login service (the
// second-generation client reads them). PlayerSession keeps the token in the preference
// "QuorimAuthToken" (the login writes it on every save of its record); QuorimAdminSession in the
// file "QuorimAdmin.MemberToken", which staff tooling outside the game writes.
//
// Main thread (as the local store's static entry points).
#include <string>

namespace Quorim {

struct PlayerSession {
    static constexpr const char* PLAYER_TOKEN = "QuorimAuthToken";
    static std::string GetToken();
    static void SetToken(const std::string& token);
    static void LogOut();
    static bool IsLoggedIn() { return !GetToken().empty(); }
};

struct QuorimAdminSession {
    static constexpr const char* MEMBER_TOKEN = "QuorimAdmin.MemberToken";
    static std::string GetToken();
    static void SetToken(const std::string& token);
    static void LogOut();
    static bool IsLoggedIn() { return !GetToken().empty(); }
};

}  // namespace Quorim
