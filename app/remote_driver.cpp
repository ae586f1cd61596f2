/*
 * Points the remote settings and the inventory at a chosen backend before use, and afterwards
 * reports which segment, test group and document version the run got.
 */
#include "app/remote_driver.h"

#include <nlohmann/json.hpp>

#include "data/local/data_cache_local.h"
#include "inventory/player_inventory_model.h"
#include "remote/remote_settings_config.h"
#include "remote/remote_settings_service.h"
#include "services/core/services_manager.h"

namespace app {

void ConfigureRemote(bool useBackend, const std::string& backend, std::optional<unsigned> seed) {
    if (useBackend) {
        if (auto remote = Quorim::RemoteSettingsConfig::Instance()) remote->baseUrl = backend + "/remote";
        if (auto inventory = Quorim::PlayerInventorySettings::Instance()) inventory->ProdUrl = backend;
    }
    // Applies with or without a backend. The optional itself is tested, so a seed of 0 counts too.
    if (seed) Quorim::SegmentationFile::SeedRandom(*seed);
}

std::optional<std::string> RemoteLine() {
    auto& services = Quorim::ServicesManager::Instance();
    auto* remote = services.GetService<Quorim::RemoteSettingsService>(true);
    if (!remote || !remote->Document()) return std::nullopt;
    auto* local = services.GetService<Quorim::DataCacheLocalNS::DataCacheLocal>(true);
    const Quorim::Segment& segment = Quorim::Segment::GetCurrent(local, nullptr);
    std::string group = "none";
    // Settings that came from the asset report "none" even if a picked config is stored, as does a
    // pick that is not an AB test.
    if (remote->RemoteSettingsSource() != Quorim::REMOTE_FILE_SOURCE::SETTINGS_ASSET)
        if (auto picked = Quorim::PickedConfig::Get(local); picked && picked->configType == Quorim::CONFIG_TYPE::AB_TEST)
            group = picked->ConfigId();
    std::string version = "none";
    // Exceptions are off, so text that does not parse gives a discarded value, which is not an
    // object, and the version stays "none". A version that is a number does too.
    const auto document = nlohmann::json::parse(*remote->Document(), nullptr, false);
    if (document.is_object() && document.contains("version") && document["version"].is_string())
        version = document["version"].get<std::string>();
    return "remote: segment " + segment.countryCode + " group " + group + " version " + version;
}

}  // namespace app
