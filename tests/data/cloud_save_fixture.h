#pragma once
// The cloud-save bench: the login bench (the development backend in-process, the real login over
// the registry) with the cloud-save service on top. Launch() is one start of the game on the
// current data folder; Reinstall() moves to a fresh data folder on the same device.
#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/login/player_session.h"
#include "data/online/cloud/data_cache.h"
#include "data/online/cloud/data_cache_api_client.h"
#include "data/online/online_data_types.h"
#include "data/progression/game_progression_service.h"
#include "support/login_fixture.h"

namespace cloud_test {

using Quorim::DataCache;
using Quorim::DataCacheOnlineConfig;

class CloudSaveFixture : public backend_test::LoginFixture {
protected:
    CloudSaveFixture() {
        Quorim::RegisterOnlineDataTypes();
        config = std::make_shared<DataCacheOnlineConfig>();
        config->ProdUrl = Server().Url();
        config->GameKeyComparers.push_back(Quorim::ServerPatchKeyAuthority().GetReadOnlyKey());
        DataCacheOnlineConfig::SetInstance(config);
    }
    ~CloudSaveFixture() override {
        EndRun();
        DataCacheOnlineConfig::SetInstance(nullptr);
        Quorim::Data::GameProgressionService::SetStoreService(nullptr);
    }

    // One start: the login's services, then the cloud save's start.
    Quorim::ServiceInitializationResponse::Ptr Launch(bool reachable = true) {
        EndRun();
        StartLogin(reachable);
        cache = std::make_shared<DataCache>();
        return Settle(testsupport::RegisterService(cache, false)->InitializeService(-1));
    }
    // The run ends without a quit: what was not uploaded stays pending (a kill).
    void EndRun() {
        StopServices();
        cache.reset();
        ReleaseServices();
    }
    void Reinstall() {
        EndRun();
        fresh.emplace();
    }

    std::string Account() { return login->GetAuthID(); }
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

    std::shared_ptr<DataCacheOnlineConfig> config;
    std::shared_ptr<DataCache> cache;
    std::optional<test_support::TempDataFolder> fresh;
};

}  // namespace cloud_test
