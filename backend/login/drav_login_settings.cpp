#include "backend/login/drav_login_settings.h"

#include <functional>

#include "backend/login/auth_records.h"
#include "backend/login/drav_login.h"
#include "data/local/data_cache_local.h"
#include "services/config/config_getter.h"
#include "services/core/services_manager.h"

namespace Quorim {
namespace {

std::shared_ptr<DravLoginSettings>& Slot() {
    static std::shared_ptr<DravLoginSettings> slot;
    return slot;
}

}  // namespace

std::shared_ptr<DravLoginSettings> DravLoginSettings::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = ConfigGetter::GetConfigOrCreateInEditor<DravLoginSettings>(kFolderPath, kFileName);
        if (slot) {
            slot->TrimUrl();
            slot->OnAssetLoaded();
        }
    }
    return slot;
}

void DravLoginSettings::TrimUrl() {
    for (std::string* url : {&ProdUrl, &DevUrl})
        while (!url->empty() && url->back() == '/') url->pop_back();
}

namespace {

// Replaces one field of the stored account record, when the local store has started.
bool UpdateStoredUser(const std::function<void(DravUser&)>& change) {
    auto* local = ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>();
    if (!local) return false;
    DravUser user = local->GetObject<DravUser>(DataCacheKeys_DravLogin::AUTH_USER, DravUser{});
    change(user);
    local->SetObject(DataCacheKeys_DravLogin::AUTH_USER, user);
    return true;
}

}  // namespace

bool DravLoginSettings::SaveAuthID() {
    return UpdateStoredUser([this](DravUser& user) { user.authId = _authId; });
}

bool DravLoginSettings::SaveAuthToken() {
    return UpdateStoredUser([this](DravUser& user) { user.authToken = _authToken; });
}

void DravLoginSettings::SetInstance(std::shared_ptr<DravLoginSettings> settings) { Slot() = std::move(settings); }

}  // namespace Quorim
