#pragma once
// The privacy bench: the development backend in-process (tests/backend's fixture), a local store
// that restarts the way the program does, the analytics hub (its deliveries recorded, past the
// registry's start-up), connectivity against the backend or an unreachable port, a scripted
// remote "gdpr" section, and the consent services over the registry. Launch() is one start of the
// game on the current data folder.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/bridges/neighbours/remote_sections.h"
#include "analytics/center/analytics_service.h"
#include "backend/connectivity/online_checker_config.h"
#include "backend/connectivity/online_checker_service.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "platform/engine/native_bridge.h"
#include "platform/engine/screen.h"
#include "platform/sdk/privacynative/privacy_native.h"
#include "platform/sdk/usercentrics/usercentrics.h"
#include "privacy/consent/consent_storage.h"
#include "privacy/consent/gdpr_manager.h"
#include "privacy/consent/gdpr_remote_config.h"
#include "privacy/consent/user_centrics_provider.h"
#include "privacy/idfa/idfa_manager.h"
#include "privacy/popup/gdpr_config.h"
#include "privacy/popup/gdpr_popup_pages.h"
#include "privacy/popup/quorim_gdpr_provider.h"
#include "platform/engine/resources.h"
#include "platform/engine/game_object.h"
#include "privacy/privacy_service/privacy_service.h"
#include "privacy/privacy_types.h"
#include "services/application_id/application_id_service.h"
#include "services/application_id/application_id_settings.h"
#include "services/core/services_manager_events.h"
#include "support/service_registration.h"
#include "support/backend_fixture.h"

namespace privacy_test {

using namespace Quorim;
using namespace Quorim::GDPR;

// The remote settings as the consent manager reads them: one JSON text per section.
class FakeRemoteSections : public Analytics::IRemoteSettingsSections {
public:
    std::map<std::string, std::string> sections;
    std::optional<std::string> GetSectionJson(const std::string& name) override {
        auto it = sections.find(name);
        if (it == sections.end()) return std::nullopt;
        return it->second;
    }
};

struct Delivered {
    std::string name;
    std::map<std::string, std::string> parameters;
    std::string Param(const std::string& key) const {
        auto it = parameters.find(key);
        return it == parameters.end() ? "<absent>" : it->second;
    }
};

class PrivacyFixture : public backend_test::BackendFixture {
protected:
    static constexpr const char* kEntity = "quorim.racer";

    PrivacyFixture() {
        RegisterPrivacyTypes();
        ServicesManager::Instance().ResetForTests();
        ServicesManagerEvents::ClearForTests();
        Analytics::AnalyticsService::ResetProcessStateForTests();
        RemoteSettingsHandler::ResetForTests();
        UserCentricsProvider::LastResponse().reset();
        sdk::Usercentrics::ResetForTests();
        Idfa::IdfaAndroidBridge::ResetCacheForTests();
        engine::NativeBridge::Reset();
        engine::Screen::Reset();
        sdk::PrivacyNativeStandIn::Install();
        sdk::IdfaRetrieverStandIn::Install();
        auto checker = std::make_shared<OnlineCheckerConfig>();
        checker->refreshStrategy = false;
        checker->focusStrategy = false;
        OnlineCheckerConfig::SetInstance(checker);
        auto app = std::make_shared<ApplicationIdSettings>();
        app->_orgSlug = "quorim";
        app->_appSlug = "racer";
        app->EntityId = "quorim.racer";
        ApplicationIdSettings::SetInstance(app);
        GDPRManager::InternalToolsAvailable() = false;
        NeighbourSlot<Analytics::IRemoteSettingsSections>::Set(&remote);
        GdprConsentClient::SetBaseUrlOverride(Server().Url());
        engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");
    }
    ~PrivacyFixture() override {
        EndRun();
        NeighbourSlot<Analytics::IRemoteSettingsSections>::Set(nullptr);
        GdprConsentClient::SetBaseUrlOverride("");
        OnlineCheckerConfig::SetInstance(nullptr);
        ApplicationIdSettings::SetInstance(nullptr);
        GdprConfig::SetInstance(nullptr);
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot("resources");
        GDPRManager::InternalToolsAvailable() = false;
        engine::NativeBridge::Reset();
        sdk::Usercentrics::ResetForTests();
        PingProxyService::SetUriToPing(PingProxyService::DefaultUriToPing);
        ServicesManagerEvents::ClearForTests();
    }

    // The services below the consent flow: the store, the hub (open), the identity, connectivity.
    void StartBase(bool reachable = true) {
        EndRun();
        RemoteSettingsHandler::ResetForTests();
        Idfa::IdfaAndroidBridge::ResetCacheForTests();
        PingProxyService::SetUriToPing(reachable ? Server().Url("/") : "http://127.0.0.1:9/");
        local = std::make_shared<DataCacheLocalNS::DataCacheLocal>();
        testsupport::RegisterService(local);
        hub = std::make_shared<Analytics::AnalyticsService>();
        hub->UseDataCache(local.get());
        hub->OnEvent.Add([this](const auto& e) {
            Delivered d{e->Key, {}};
            for (const auto& a : e->Parameters) d.parameters[a.Key] = a.Value;
            events.push_back(std::move(d));
        });
        hub->OnUserProperty.Add([this](const auto& p) {
            for (const auto& a : p->Parameters) properties[a.Key] = a.Value;
        });
        testsupport::RegisterService(hub);
        ServicesManager::Instance().Status = ServicesLocatorStatus::INITIALIZED;
        ServicesManagerEvents::InvokeOnServicesInitialized();
        for (auto record : {testsupport::RegisterService(std::make_shared<ApplicationIdService>(), false),
                            testsupport::RegisterService(std::make_shared<PingProxyService>(), false),
                            testsupport::RegisterService(std::make_shared<OnlineCheckerService>(), false)})
            EXPECT_EQ(Settle(record->InitializeService(-1))->status, ServiceStatus::SUCCESS)
                << record->type().FullName() << ": " << Settle(record->InitializeService(-1))->GetLogFriendlyDetails();
        events.clear();
        properties.clear();
    }

    // The storage and the manager of one start; the manager's start is left running.
    rt::Task<ServiceInitializationResponse::Ptr> StartConsent(bool reachable = true) {
        StartBase(reachable);
        if (loggedIn) LogIn();
        storage = std::make_shared<ConsentStorage>();
        Settle(testsupport::RegisterService(storage, false)->InitializeService(-1));
        manager = std::make_shared<GDPRManager>();
        managerRecord = testsupport::RegisterService(manager, false);
        managerRecord->instance();
        auto task = managerRecord->InitializeService(-1);
        rt::MainQueue().RunUntilIdle();
        return task;
    }

    // The run ends (a kill after the store's save).
    void EndRun() {
        for (const auto& record : ServicesManager::Instance().Services) record->instance()->ResetService();
        if (local) local->Save();
        rt::MainQueue().RunUntilIdle();
        rt::Pool().WaitIdle();
        ServicesManager::Instance().ResetForTests();
        manager.reset();
        storage.reset();
        hub.reset();
        local.reset();
        managerRecord.reset();
    }

    // A player token for the backend, stored where the login keeps it.
    std::string LogIn(const std::string& account = "acc-test") {
        const std::string token = Server().Tokens().Issue(account);
        local->SetString("QuorimAuthToken", token);
        return token;
    }

    // Frames of the engine world (the popup's routines step there).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) env.Frame();
        rt::MainQueue().RunUntilIdle();
    }
    // The own popup on screen, or null.
    GdprPopupBehaviour* Popup() {
        auto* own = manager ? dynamic_cast<QuorimGdprProvider*>(manager->Provider()) : nullptr;
        return own ? own->Controller().Popup() : nullptr;
    }
    template <class Page> Page* PageOf(PageName name) {
        auto* popup = Popup();
        return popup ? dynamic_cast<Page*>(popup->Page(name)) : nullptr;
    }
    // The player answers the own popup: "accept" (all, first page), "refuse" (customise, confirm
    // with the optional purposes off) or "partial" (customise, the first optional purpose on).
    void AnswerPopup(const std::string& how) {
        ASSERT_NE(Popup(), nullptr) << engine::Resources::LastError();
        if (how == "accept") {
            PageOf<FirstPage>(PageName::FirstPage)->AcceptAll();
        } else {
            if (auto* first = PageOf<FirstPage>(PageName::FirstPage); first && first->gameObject()->activeSelf())
                first->CustomizeConsent();
            auto* main = PageOf<MainPage>(PageName::MainPage);
            ASSERT_NE(main, nullptr);
            if (how == "partial") main->PurposeLines().front()->ClickOnToggle();
            main->ValidateChoices();
        }
        Frames(3);
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
    std::vector<Delivered> EventsNamed(const std::string& name) const {
        std::vector<Delivered> out;
        for (const auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    int ConsentPosts() {
        auto n = Server().Db().QueryText("SELECT CAST(COUNT(*) AS TEXT) FROM consent_answers", {});
        return n ? std::stoi(*n) : 0;
    }

    // Whether each start has a player token before the consent flow (the login came first).
    bool loggedIn = false;
    FakeRemoteSections remote;
    std::shared_ptr<DataCacheLocalNS::DataCacheLocal> local;
    std::shared_ptr<Analytics::AnalyticsService> hub;
    std::shared_ptr<ConsentStorage> storage;
    std::shared_ptr<GDPRManager> manager;
    std::shared_ptr<ServiceWrapper> managerRecord;
    std::vector<Delivered> events;
    std::map<std::string, std::string> properties;
};

}  // namespace privacy_test
