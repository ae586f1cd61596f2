#pragma once
// Which addresses the clients of outside services may be pointed at: https anywhere, or http on a
// loopback host (the development backend). Main thread only (a process-wide setting per client).
#include <string>

namespace Quorim {

struct ServiceUrl {
    // Throws std::invalid_argument naming `what` for any other address.
    static std::string Checked(const std::string& what, std::string url);
    static bool IsAllowed(const std::string& url);
    // True for an IPv4 or IPv6 literal.
    static bool IsIpLiteral(const std::string& text);
};

}  // namespace Quorim
