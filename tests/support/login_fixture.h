#pragma once
// The login bench, shared by the login and cloud-save tests: the backend bench plus the services a
// login stands on, started over the registry as the program starts them (the local store over the
// data folder, the ping, the online checker, the device id, then the login). Each StartLogin is
// one launch of the program on the current data folder; EndRun ends it without a quit.
#include <memory>
#include <string>

#include "backend/connectivity/connectivity_types.h"
#include "backend/connectivity/online_checker_config.h"
#include "backend/connectivity/online_checker_service.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "backend/device_id/device_id_service.h"
#include "backend/login/drav_login.h"
#include "backend/login/drav_login_settings.h"
#include "services/core/services_manager_events.h"
#include "support/backend_fixture.h"
#include "support/service_registration.h"

namespace backend_test {

class LoginFixture : public BackendFixture {
protected:
    LoginFixture() {
        Quorim::RegisterConnectivityTypes();
        Quorim::ServicesManager::Instance().ResetForTests();
        Quorim::ServicesManagerEvents::ClearForTests();
        auto checker = std::make_shared<Quorim::OnlineCheckerConfig>();
        checker->refreshStrategy = false;
        checker->focusStrategy = false;
        Quorim::OnlineCheckerConfig::SetInstance(checker);
        loginSettings = std::make_shared<Quorim::DravLoginSettings>();
        loginSettings->ProdUrl = Server().Url();
        Quorim::DravLoginSettings::SetInstance(loginSettings);
    }
    ~LoginFixture() override {
        EndRun();
        Quorim::ServicesManagerEvents::ClearForTests();
        Quorim::OnlineCheckerConfig::SetInstance(nullptr);
        Quorim::DravLoginSettings::SetInstance(nullptr);
        Quorim::PingProxyService::SetUriToPing(Quorim::PingProxyService::DefaultUriToPing);
    }

    // One launch up to the login's start, whose response it yields. `reachable`: whether the ping
    // reaches the backend.
    Quorim::ServiceInitializationResponse::Ptr StartLogin(bool reachable = true) {
        EndRun();
        Quorim::PingProxyService::SetUriToPing(reachable ? Server().Url("/") : "http://127.0.0.1:9/");
        local = std::make_shared<DataCacheLocal>();
        testsupport::RegisterService(local);
        for (auto record : {testsupport::RegisterService(std::make_shared<Quorim::PingProxyService>(), false),
                            testsupport::RegisterService(std::make_shared<Quorim::OnlineCheckerService>(), false),
                            testsupport::RegisterService(std::make_shared<Quorim::DeviceIdService>(), false)})
            Settle(record->InitializeService(-1));
        login = std::make_shared<Quorim::DravLogin>();
        return Settle(testsupport::RegisterService(login, false)->InitializeService(-1));
    }
    // The run ends without a quit: every service resets, the store saves what it holds (nothing
    // uploaded meanwhile), the registry empties.
    void EndRun() {
        StopServices();
        ReleaseServices();
    }
    // EndRun's two halves, for a bench that holds services of its own in between.
    void StopServices() {
        for (const auto& record : Quorim::ServicesManager::Instance().Services) record->instance()->ResetService();
        if (local) local->Save();
        Quorim::ServicesManager::Instance().ResetForTests();
    }
    void ReleaseServices() {
        login.reset();
        local.reset();
        rt::Pool().WaitIdle();
    }

    std::shared_ptr<Quorim::DravLoginSettings> loginSettings;
    std::shared_ptr<DataCacheLocal> local;
    std::shared_ptr<Quorim::DravLogin> login;
};

}  // namespace backend_test
