#pragma once
// The cloud-save bench: the development backend in-process (tests/backend's fixture), the real
// login over the registry, and the cloud-save service on top. Launch() is one start of the game on
// the current data folder; Reinstall() moves to a fresh data folder on the same device.
#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/connectivity/connectivity_types.h"
#include "backend/connectivity/online_checker_config.h"
#include "backend/connectivity/online_checker_service.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "backend/device_id/device_id_service.h"
#include "backend/login/drav_login.h"
#include "backend/login/drav_login_settings.h"
#include "backend/login/player_session.h"
#include "data/online/cloud/data_cache.h"
#include "data/online/cloud/data_cache_api_client.h"
#include "data/online/online_data_types.h"
#include "data/progression/game_progression_service.h"
#include "services/core/services_manager_events.h"
#include "support/service_registration.h"
#include "tests/backend/backend_fixture.h"

namespace cloud_test {

using Quorim::DataCache;
using Quorim::DataCacheOnlineConfig;

class CloudSaveFixture : public backend_test::BackendFixture {
protected:
    CloudSaveFixture() {
        Quorim::RegisterOnlineDataTypes();
        Quorim::ServicesManager::Instance().ResetForTests();
        Quorim::ServicesManagerEvents::ClearForTests();
        auto checker = std::make_shared<Quorim::OnlineCheckerConfig>();
        checker->refreshStrategy = false;
        checker->focusStrategy = false;
        Quorim::OnlineCheckerConfig::SetInstance(checker);
        loginSettings = std::make_shared<Quorim::DravLoginSettings>();
        loginSettings->ProdUrl = Server().Url();
        Quorim::DravLoginSettings::SetInstance(loginSettings);
        config = std::make_shared<DataCacheOnlineConfig>();
        config->ProdUrl = Server().Url();
        config->GameKeyComparers.push_back(Quorim::ServerPatchKeyAuthority().GetReadOnlyKey());
        DataCacheOnlineConfig::SetInstance(config);
    }
    ~CloudSaveFixture() override {
        EndRun();
        Quorim::ServicesManagerEvents::ClearForTests();
        Quorim::OnlineCheckerConfig::SetInstance(nullptr);
        Quorim::DravLoginSettings::SetInstance(nullptr);
        DataCacheOnlineConfig::SetInstance(nullptr);
        Quorim::Data::GameProgressionService::SetStoreService(nullptr);
        Quorim::PingProxyService::SetUriToPing(Quorim::PingProxyService::DefaultUriToPing);
    }

    // One start: the store, connectivity, device id and login, then the cloud save's start.
    Quorim::ServiceInitializationResponse::Ptr Launch(bool reachable = true) {
        EndRun();
        Quorim::PingProxyService::SetUriToPing(reachable ? Server().Url("/") : "http://127.0.0.1:9/");
        local = std::make_shared<backend_test::DataCacheLocal>();
        testsupport::RegisterService(local);
        for (auto record : {testsupport::RegisterService(std::make_shared<Quorim::PingProxyService>(), false),
                            testsupport::RegisterService(std::make_shared<Quorim::OnlineCheckerService>(), false),
                            testsupport::RegisterService(std::make_shared<Quorim::DeviceIdService>(), false),
                            testsupport::RegisterService(std::make_shared<Quorim::DravLogin>(), false)})
            Settle(record->InitializeService(-1));
        cache = std::make_shared<DataCache>();
        auto record = testsupport::RegisterService(cache, false);
        return Settle(record->InitializeService(-1));
    }
    // The run ends without a quit: what was not uploaded stays pending (a kill).
    void EndRun() {
        for (const auto& record : Quorim::ServicesManager::Instance().Services) record->instance()->ResetService();
        if (local) local->Save();
        SettleUntil([] { return true; });
        Quorim::ServicesManager::Instance().ResetForTests();
        cache.reset();
        local.reset();
        rt::Pool().WaitIdle();
    }
    void Reinstall() {
        EndRun();
        fresh.emplace();
    }

    std::string Account() { return Quorim::ServicesManager::Instance().GetService<Quorim::DravLogin>(true)->GetAuthID(); }
    // The backend's text for a key of this account; nullopt when it holds none.
    std::optional<std::string> Remote(const std::string& key, const std::string& account = "") {
        return Server().Db().QueryText("SELECT data FROM players_data WHERE account_id = ? AND data_key = ?",
                                       {account.empty() ? Account() : account, key});
    }
    void PutRemote(const std::string& key, const std::string& data) {
        Server().Db().Run("INSERT INTO players_data (account_id, entity_id, data_key, data) VALUES (?, ?, ?, ?) "
                          "ON CONFLICT (account_id, entity_id, data_key) DO UPDATE SET data = excluded.data",
                          {Account(), EntityId(), key, data});
    }
    std::string EntityId() { return cache->Api() ? cache->Api()->EntityId() : std::string(); }
    // Runs the main queue and virtual time until the upload debouncer has sent everything.
    void SettleUploads() {
        SettleUntil([&] { return cache->Controller()->DirtyKeys().empty(); });
    }
    // POST with the player's token, from a plain client (as a tool or another device would).
    httplib::Result PostAsPlayer(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", Server().port());
        httplib::Headers headers = {{"Authorization", "Bearer " + Quorim::PlayerSession::GetToken()}};
        return client.Post(path, headers, body, "application/json");
    }

    std::shared_ptr<Quorim::DravLoginSettings> loginSettings;
    std::shared_ptr<DataCacheOnlineConfig> config;
    std::shared_ptr<backend_test::DataCacheLocal> local;
    std::shared_ptr<DataCache> cache;
    std::optional<test_support::TempDataFolder> fresh;
};

}  // namespace cloud_test
