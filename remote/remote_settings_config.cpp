/*
 * Loads and keeps the settings object, and decides whether an address may be followed by comparing
 * its host with the configured ones. HostOf lowercases what it extracts, so the comparisons in
 * IsAllowed are plain string equality; the scheme is tested separately, also without regard to
 * case. Instance and SetInstance share one function-local static.
 */
#include "remote/remote_settings_config.h"

#include <algorithm>
#include <cctype>

#include "services/config/config_getter.h"

namespace Quorim {
namespace {

std::shared_ptr<RemoteSettingsConfig>& Slot() {
    static std::shared_ptr<RemoteSettingsConfig> slot;
    return slot;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return Lower(text).rfind(prefix, 0) == 0; }

}  // namespace

std::shared_ptr<RemoteSettingsConfig> RemoteSettingsConfig::Instance() {
    // A null result is not remembered: the next call asks the loader again.
    auto& slot = Slot();
    if (!slot) {
        slot = ConfigGetter::GetConfigOrCreateInEditor<RemoteSettingsConfig>(kFolderPath, kFileName);
        if (slot)
            while (!slot->baseUrl.empty() && slot->baseUrl.back() == '/') slot->baseUrl.pop_back();
    }
    return slot;
}

// The object is stored as given, without the slash trimming done on load.
void RemoteSettingsConfig::SetInstance(std::shared_ptr<RemoteSettingsConfig> config) { Slot() = std::move(config); }

std::string RemoteUrlPolicy::HostOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    std::size_t start = scheme + 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Credentials in the address are not a host.
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    // An IPv6 literal contains colons itself, so it is cut at its bracket before the port is split
    // off below: "[::1]:8080" gives "[::1]".
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string::npos ? "" : Lower(authority.substr(0, close + 1));
    }
    // Without the port, "User@Host:8443" ends up as "host".
    return Lower(authority.substr(0, authority.find(':')));
}

bool RemoteUrlPolicy::IsLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool RemoteUrlPolicy::IsAllowed(const std::string& url, const RemoteSettingsConfig* config) {
    if (!config) return false;
    const std::string host = HostOf(url);
    if (host.empty()) return false;
    const std::string baseHost = HostOf(config->baseUrl);
    if (StartsWith(url, "http://")) {
        // All three conditions must hold, so with an https baseUrl an http address is refused even
        // if allowedHosts names its host.
        if (!StartsWith(config->baseUrl, "http://") || !IsLoopbackHost(baseHost) || !IsLoopbackHost(host)) return false;
    } else if (!StartsWith(url, "https://")) {
        return false;
    }
    if (host == baseHost) return true;
    return std::any_of(config->allowedHosts.begin(), config->allowedHosts.end(),
                       [&](const std::string& allowed) { return Lower(allowed) == host; });
}

}  // namespace Quorim
