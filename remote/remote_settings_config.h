#pragma once
// RemoteSettingsConfig: the settings object "RemoteSettings" in "QuorimServices/LiveOps" (where the
// segmentation files live, the download time limit, the default document), loaded once and kept.
// RemoteUrlPolicy: which addresses taken from remote data (configuration files, URL overrides) are
// followed: https on a host of `allowedHosts` or of `baseUrl`; http only when `baseUrl` itself is
// http on a loopback host, and then only to a loopback host.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scriptable_object.h"

namespace Quorim {

struct RemotesettingsVersion {
    static constexpr const char* Version = "3.14.0-preview-develop.5";
};

struct RemoteSettingsKeys {
    static constexpr const char* FORCED_BASELINE = "RemoteSettingsForcedBaseline";
    static constexpr const char* FORCED_AB_TEST = "RemoteSettingsForcedAbTest";
    static constexpr const char* FORCED_AB_GROUP = "RemoteSettingsForcedAbGroup";
};

// The build's environment: "prod" (the other known values are "dev" and "test").
struct RemoteSettingsEnvironment {
    static std::string GetCurrent() { return "prod"; }
};

class RemoteSettingsConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/LiveOps";
    static constexpr const char* kFileName = "RemoteSettings";
    static constexpr int DEFAULT_WEB_REQUEST_TIMEOUT_SECONDS = 2;

    // Loaded once (trailing "/" of baseUrl removed); null, with the loader's error, when absent.
    static std::shared_ptr<RemoteSettingsConfig> Instance();
    static void SetInstance(std::shared_ptr<RemoteSettingsConfig> config);

    std::string baseUrl = "https://remote-settings.quorim.com";
    std::string segmentationFileNameDev = "segmentation.json";
    std::string segmentationFileNameProd = "segmentation-prod.json";
    int webRequestTimeoutSeconds = DEFAULT_WEB_REQUEST_TIMEOUT_SECONDS;
    std::string defaultBaselineData;
    std::string defaultBaselineName;
    std::string defaultBaselineId;
    // Hosts that addresses from remote data may name, besides the host of baseUrl.
    std::vector<std::string> allowedHosts;

    std::string DefaultBaselineData() const { return defaultBaselineData.empty() ? "{}" : defaultBaselineData; }
};

struct RemoteUrlPolicy {
    // The host of an http(s) address ("" when it has none); brackets of IPv6 literals kept.
    static std::string HostOf(const std::string& url);
    static bool IsLoopbackHost(const std::string& host);
    // Whether `url` may be followed under `config` (false without a config).
    static bool IsAllowed(const std::string& url, const RemoteSettingsConfig* config);
};

}  // namespace Quorim
