#include "backend/remote_urls/overridable_remote_asset.h"

#include <memory>

#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/task_delay.h"
#include "services/core/services_manager.h"

namespace Quorim {
namespace {

using DataCacheLocalNS::DataCacheLocal;

rt::Task<void> LoadOverrides(std::weak_ptr<engine::Object> owner, OverridableRemoteAsset* asset) {
    ServicesManager& services = ServicesManager::Instance();
    while (!services.GetService<DataCacheLocal>(true)) {
        co_await rt::Delay(25);
        if (owner.expired()) co_return;
    }
    co_await services.WaitForService<DataCacheLocal>();
    if (owner.expired()) co_return;
    DataCacheLocal* store = services.GetService<DataCacheLocal>();
    if (!store) throw std::runtime_error("OverridableRemoteAsset: the local store did not start");
    if (store->HasDataKey(OverridableRemoteAsset::URL_CONFIG_DATA_KEY))
        asset->ModuleUrlsInUse = store->GetObject<ModuleUrls>(OverridableRemoteAsset::URL_CONFIG_DATA_KEY);
}

}  // namespace

std::string OverridableRemoteAsset::BaseUrl() const {
    std::string overridden = OverridableUrl();
    return overridden.empty() ? ProdUrl : overridden;
}

void OverridableRemoteAsset::OnAssetLoaded() {
    TasksExtensions::HandleBackgroundException(LoadOverrides(weak_from_this(), this));
}

}  // namespace Quorim
