#pragma once
// The remote settings bench: the development backend serving a copy of the packaged remote files
// (tests may change the copy), the settings object pointed at it, and Start(), one start-up of the
// remote settings as a new process would run it (same data folder, fresh memory).
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "backend/connectivity/online_checker_config.h"
#include "backend/connectivity/online_checker_service.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "data/online/cloud/data_cache.h"
#include "platform/engine/preferences.h"
#include "platform/runtime/date_time.h"
#include "remote/remote_settings_config.h"
#include "remote/remote_settings_service.h"
#include "remote/remote_types.h"
#include "services/application_id/application_id_settings.h"
#include "services/core/services_manager_events.h"
#include "support/service_registration.h"
#include "support/backend_fixture.h"

namespace remote_test {

using namespace Quorim;

inline const std::string kApp = "quorim.vaultro-race";

class RemoteFixture : public backend_test::BackendFixture {
protected:
    RemoteFixture() {
        RegisterRemoteSettingsTypes();
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
        auto checker = std::make_shared<OnlineCheckerConfig>();
        checker->refreshStrategy = false;
        checker->focusStrategy = false;
        OnlineCheckerConfig::SetInstance(checker);
        remoteDir = folder.File("served");
        std::filesystem::copy(std::string(QR_SOURCE_DIR) + "/resources/RemoteFiles", remoteDir,
                              std::filesystem::copy_options::recursive);
        options.remoteFilesDir = remoteDir;
        identity = std::make_shared<ApplicationIdSettings>();
        identity->_appSlug = "vaultro-race";
        identity->_version = "1.14.0";
        identity->OnAfterDeserialize();
        ApplicationIdSettings::SetInstance(identity);
        config = std::make_shared<RemoteSettingsConfig>();
        config->allowedHosts = {"api.quorim.com"};
        config->defaultBaselineData = R"({"version":"packaged","debug":{"controlString":"default"}})";
        RemoteSettingsConfig::SetInstance(config);
        SegmentationFile::SetDrawForTests([this](int upper) { return NextDraw(upper); });
        env.clock().SetUtcNowTicks(rt::DateTime(2026, 3, 1, rt::DateTimeKind::Utc).Ticks());
    }
    ~RemoteFixture() override {
        EndRun();
        SegmentationFile::SetDrawForTests(nullptr);
        RemoteSettingsConfig::SetInstance(nullptr);
        ApplicationIdSettings::SetInstance(nullptr);
        OnlineCheckerConfig::SetInstance(nullptr);
        ServicesManagerEvents::ClearForTests();
        PingProxyService::SetUriToPing(PingProxyService::DefaultUriToPing);
        Segment::ResetForTests();
        PickedConfig::ResetForTests();
    }

    // One start-up: connectivity (reachable or not), the cloud-save store over the local store, and
    // the controller's Init settled.
    ServiceInitializationResponse::Ptr Start(bool reachable = true) {
        EndRun();
        config->baseUrl = Server().Url("/remote");
        PingProxyService::SetUriToPing(reachable ? Server().Url("/") : "http://127.0.0.1:9/");
        for (auto record : {testsupport::RegisterService(std::make_shared<PingProxyService>(), false),
                            testsupport::RegisterService(std::make_shared<OnlineCheckerService>(), false)})
            Settle(record->InitializeService(-1));
        cache = std::make_shared<DataCache>();
        cache->SetLocalForTests(&Store());
        RemoteSettingsServices services;
        services.onlineChecker = ServicesManager::Instance().GetService<OnlineCheckerService>();
        services.dataCacheLocal = &Store();
        services.dataCache = cache.get();
        services.analytics = analytics;
        controller = std::make_unique<RemoteSettingsController>(services);
        return Settle(controller->Init());
    }
    // The process ends: the store is saved and dropped, what a process keeps in memory forgotten.
    void EndRun() {
        if (controller) controller->CancelPendingDownloads();
        SettleUntil([] { return true; });
        ServicesManager::Instance().ResetForTests();
        controller.reset();
        cache.reset();
        if (store) {
            store->Save();
            store.reset();
        }
        rt::Pool().WaitIdle();
        Segment::ResetForTests();
        PickedConfig::ResetForTests();
    }

    std::string Issues() const {
        std::string text;
        for (const std::string& issue : controller->InitIssues()) text += (text.empty() ? "" : ";") + issue;
        return text;
    }
    // A section's member as the document holds it (the debug section's control string).
    std::string Control() {
        auto dto = rt::JsonUtility::FromJson<RemoteSettingsDebugDto>(controller->Document().value_or(""));
        return dto.debug.controlString;
    }
    void Serve(const std::string& path, const std::string& text) {
        std::ofstream(remoteDir + "/" + kApp + "/" + path, std::ios::trunc) << text;
    }
    std::string Path(const std::string& file) const { return "/remote/" + kApp + "/" + file; }

    // Scripted draws: the percentile roll, then the group draw; past the script the highest value
    // (a roll that enters no test). Every draw is counted.
    int NextDraw(int upper) {
        ++drawCount;
        if (draws.empty()) return upper - 1;
        int value = draws.front();
        draws.erase(draws.begin());
        return value;
    }

    std::vector<int> draws;
    Analytics::AnalyticsService* analytics = nullptr;  // the hub a start reports to, when a test gives one
    int drawCount = 0;
    std::string remoteDir;
    std::shared_ptr<ApplicationIdSettings> identity;
    std::shared_ptr<RemoteSettingsConfig> config;
    std::shared_ptr<DataCache> cache;
    std::unique_ptr<RemoteSettingsController> controller;
};

}  // namespace remote_test
