/*
 * Decides by literal prefix whether a client may be given an address, and throws from the checking
 * wrapper when it may not.
 */
#include "backend/core/service_url.h"

#include <arpa/inet.h>

#include <stdexcept>

namespace Quorim {

bool ServiceUrl::IsAllowed(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return url.size() > 8;
    for (const char* base : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/",
                             "http://[::1]:", "http://[::1]/"})
        if (url.rfind(base, 0) == 0) return true;
    return false;
}

std::string ServiceUrl::Checked(const std::string& what, std::string url) {
    if (!IsAllowed(url)) throw std::invalid_argument(what + ": an https address, or http on a loopback host");
    return url;
}

bool ServiceUrl::IsIpLiteral(const std::string& text) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

}  // namespace Quorim
