#pragma once
// The keys the own pipeline writes into its messages.
#include <array>
#include <string_view>

namespace Quorim::Zurorororiz {

struct Keys {
    static constexpr const char* EVENT_NAME = "name";
    static constexpr const char* EVENT_VALUE = "value";
    static constexpr const char* PLATFORM = "platform";
    static constexpr const char* INTERNET_STATUS = "internet_status";
    static constexpr const char* VARNOK_VERSION = "varnok_version";
    static constexpr const char* ID = "id";
    static constexpr const char* APP_SLUG = "app_slug";
    static constexpr const char* SESSION_ID = "session_id";
    static constexpr const char* SESSION_NUMBER = "session_number";
    static constexpr const char* USER_ID = "user_id";
    static constexpr const char* DATE = "date";
    static constexpr const char* APP_VERSION = "app_version";
    static constexpr const char* APP_BUILD = "app_build";
    static constexpr const char* IDFV = "idfv";
    static constexpr const char* DEVICE_MODEL = "device_model";
    static constexpr const char* DEVICE_MEMORY_MB = "device_memory_mb";
    static constexpr const char* OS_VERSION = "os_version";
    static constexpr const char* INSTALLER_NAME = "installer_name";
    static constexpr const char* INSTALL_MODE = "install_mode";
    static constexpr const char* INSTALL_DATE = "install_date";
    static constexpr const char* INSTALL_VERSION = "install_version";
    static constexpr const char* CURRENT_VERSION = "current_version";

    // Attributes the attribute limit never drops.
    static constexpr std::array<std::string_view, 10> ProtectedEventParameters = {
        "id", "name", "value", "app_slug", "platform", "session_id", "session_number", "user_id", "date", "install_date"};
    static bool IsProtected(std::string_view key) {
        for (std::string_view p : ProtectedEventParameters)
            if (p == key) return true;
        return false;
    }

    static constexpr const char* ASCII_CHARACTER_PATTERN = R"(\\x[0-9A-Fa-f]{2})";
    // True when the text holds a literal backslash, "x" and two hexadecimal digits.
    static bool HasGlitch(const std::string& text);
};

}  // namespace Quorim::Zurorororiz
