#pragma once
// The login's settings: settings object "DravLogin" in "QuorimServices/AccountProgression". Its
// base URL is ProdUrl or the stored "drav_login" override. The bcrypt salt of signed calls is a
// setting too ("signatureSalt"); it is never logged, and DravLogin refuses to start with one that
// libcrypt would not use exactly as written.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "backend/api_v1/drav_api_salt.h"
#include "backend/remote_urls/overridable_remote_asset.h"

namespace Quorim {

class DravLoginSettings : public OverridableRemoteAsset {
public:
    static constexpr const char* kFolderPath = "QuorimServices/AccountProgression";
    static constexpr const char* kFileName = "DravLogin";

    // Loaded once (its overrides then load in the background) and kept; null when absent.
    static std::shared_ptr<DravLoginSettings> Instance();
    static void SetInstance(std::shared_ptr<DravLoginSettings> settings);

    bool _offlineMode = false;
    bool _quorimAuthAtInit = true;
    int _authTimeoutSeconds = 10;
    bool _overrideAuthentication = false;
    std::string _authId;
    std::string _authToken;
    std::vector<std::string> Providers;
    std::string signatureSalt = kDefaultSignatureSalt;

    bool OfflineMode() const { return _offlineMode; }
    bool QuorimAuthAtInit() const { return _quorimAuthAtInit && !_offlineMode; }
    int AuthTimeoutSeconds() const { return _authTimeoutSeconds; }
    bool TryOverrideAuth(std::string& id, std::string& token) const {
        id.clear();
        token.clear();
        return false;
    }
    // Editor tools: write _authId (or _authToken) into the stored account record "QuorimAuthUser"
    // once the local store has started (a record is made when none is stored); nothing before.
    // True when written.
    bool SaveAuthID();
    bool SaveAuthToken();
    // A development or production address loses its trailing "/" characters, as the editor trims
    // them when the asset is edited.
    void TrimUrl();

protected:
    std::string OverridableUrl() const override { return ModuleUrlsInUse.drav_login; }
};

}  // namespace Quorim
