#pragma once
// OverridableRemoteAsset: the base of settings objects whose backend base URL the remote settings
// may replace. The overrides ("module_urls" of the remote document) are kept in the local store
// under "remote_urls"; OnAssetLoaded reads them in the background once the local store has
// started, so an override stored in one run applies from the next. BaseUrl is the subclass's
// override when it is not empty, else ProdUrl.
//
// Main thread only.
#include <string>

#include "platform/engine/scriptable_object.h"

namespace Quorim {

struct ModuleUrls {
    std::string player_inventory;
    std::string drav_login;
    std::string data_cache;
};

struct ModuleUrlsDto {
    ModuleUrls module_urls;
};

class OverridableRemoteAsset : public engine::ScriptableObject {
public:
    static constexpr const char* URL_CONFIG_DATA_KEY = "remote_urls";

    std::string ProdUrl;
    std::string DevUrl;  // kept for the editor; not read
    ModuleUrls ModuleUrlsInUse;

    std::string BaseUrl() const;
    // Starts loading the stored overrides (faults are logged).
    virtual void OnAssetLoaded();

protected:
    // The subclass's member of ModuleUrlsInUse.
    virtual std::string OverridableUrl() const = 0;
};

}  // namespace Quorim
