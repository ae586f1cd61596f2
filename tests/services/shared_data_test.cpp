/*
 * Starts the shared-data service on top of the identity service and the local store, and checks
 * where its values go. On the device writes are dropped; in the editor they land in the local
 * store under a key prefix. The start itself writes a version and a build entry taken from the
 * identity settings, so these must be in place before the launch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "services/application_id/application_id_service.h"
#include "services/application_id/application_id_settings.h"
#include "services/stored/editor_controller.h"
#include "services/stored/shared_data_service.h"
#include "stored_services_fixture.h"

namespace {

using Quorim::ApplicationIdService;
using Quorim::ApplicationIdSettings;
using Quorim::EditorController;
using Quorim::ServiceStatus;
using Quorim::SharedDataService;

class SharedDataTest : public services_test::StoredServicesTest {
protected:
    static void UseIdentity(const std::string& appSlug) {
        auto s = std::make_shared<ApplicationIdSettings>();
        s->_appSlug = appSlug;
        s->_version = "1.14.0";
        s->_buildNumber = 8;
        // The settings are built in code and not loaded, so the step that follows loading has to
        // be called by hand.
        s->OnAfterDeserialize();
        ApplicationIdSettings::SetInstance(s);
    }
    // A launch with the identity service and the shared-data service started.
    std::shared_ptr<SharedDataService> LaunchService() {
        Launch();
        // The identity service goes first because the shared-data service lists it as a
        // dependency.
        EXPECT_EQ(testsupport::RegisterService(std::make_shared<ApplicationIdService>())->status(), ServiceStatus::SUCCESS);
        auto service = std::make_shared<SharedDataService>();
        // Holds the record of the latest launch, through which tests read the start's status.
        wrapper_ = testsupport::RegisterService(service);
        return service;
    }
    // The local-store keys the editor backend has written.
    std::vector<std::string> SharedKeys() {
        std::vector<std::string> keys;
        for (const auto& key : store().GetSavedKeys())
            if (key.starts_with(EditorController::KeyPrefix)) keys.push_back(key);
        return keys;
    }

    std::shared_ptr<Quorim::ServiceWrapper> wrapper_;
};

TEST_F(SharedDataTest, OnTheDeviceNothingIsStoredOrShared) {
    UseIdentity("vaultro-race");
    auto service = LaunchService();
    EXPECT_EQ(service->GetDependencyClasses(),
              (std::vector<const rt::TypeInfo*>{&rt::TypeOf<ApplicationIdService>(), &rt::TypeOf<Store>()}));
    EXPECT_EQ(wrapper_->status(), ServiceStatus::SUCCESS);

    service->SetString("coins", "12");
    service->SetInt("coins", 12);
    service->SetFloat("coins", 1.5f);
    // The device backend answers a string with an empty text but numbers with no value. After the
    // reset below strings have no value either, which tells a missing backend from one that stores
    // nothing.
    EXPECT_EQ(service->GetString("coins"), std::optional<std::string>(""));
    EXPECT_EQ(service->GetInt("coins"), std::nullopt);
    EXPECT_EQ(service->GetFloat("coins"), std::nullopt);
    EXPECT_FALSE(service->CanShareData());
    EXPECT_TRUE(SharedKeys().empty());  // the version entries included

    service->ResetService();  // no backend: no answers at all
    EXPECT_EQ(service->GetString("coins"), std::nullopt);
    EXPECT_EQ(service->GetInt("coins"), std::nullopt);
    EXPECT_FALSE(service->CanShareData());
}

TEST_F(SharedDataTest, VersionEntriesTakeTheOtaSuffixFromThePackageIdentifier) {
    // Set before the launch, since the service starts with the backend that fits this flag.
    engine::Application::SetIsEditor(true);  // the backend that keeps what it is given
    struct Case {
        const char* identifier;
        const char* slug;
        const char* prefix;
    };
    // The suffix is added only when the identifier ends in ".ota", lower case and as a part of its
    // own. With slug "racer-ota" that gives the key "SharedData_racer-ota.ota_version"; "ota" in
    // the middle, glued on or in capitals changes nothing.
    const Case cases[] = {
        {"com.quorim.racer", "racer", "racer"},
        {"com.quorim.racer.ota", "racer-ota", "racer-ota.ota"},
        {"com.quorim.ota.racer", "racer-mid", "racer-mid"},
        {"com.quorim.racerota", "racer-glued", "racer-glued"},
        {"com.quorim.racer.OTA", "racer-upper", "racer-upper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        engine::Application::SetIdentifier(c.identifier);
        UseIdentity(c.slug);
        auto service = LaunchService();
        ASSERT_EQ(wrapper_->status(), ServiceStatus::SUCCESS);
        const std::string key = std::string("SharedData_") + c.prefix;
        EXPECT_EQ(SharedKeys(), (std::vector<std::string>{key + "_version", key + "_build"}));
        EXPECT_EQ(store().GetString(key + "_version"), "1.14.0");
        // Read through the service the key has no "SharedData_" in front, and the build number 8
        // comes back as text.
        EXPECT_EQ(service->GetString(std::string(c.prefix) + "_build"), "8");
        // Clears this row's two entries so that the next row finds only its own. SharedKeys
        // returns a copy, so deleting does not disturb the loop.
        for (const auto& k : SharedKeys()) store().DeleteKey(k);
    }
}

TEST_F(SharedDataTest, EditorBackendKeepsValuesInTheLocalStore) {
    Store& local = Launch();
    EditorController editor;
    EXPECT_TRUE(editor.CanShareData());
    // Sharing is reported as possible even before Init, but without a store there is no value to
    // give.
    EXPECT_EQ(editor.GetInt("lives"), std::nullopt);  // no store yet

    editor.Init(&local);
    EXPECT_EQ(editor.GetString("name"), "");
    // With a store a missing number reads as 0, not as no value, so callers cannot tell it from a
    // stored 0.
    EXPECT_EQ(editor.GetInt("lives"), 0);  // always a value
    EXPECT_EQ(editor.GetFloat("speed"), 0.0f);
    editor.SetString("name", "Ada");
    editor.SetInt("lives", 3);
    editor.SetFloat("speed", 2.5f);
    EXPECT_EQ(editor.GetString("name"), "Ada");
    EXPECT_EQ(editor.GetInt("lives"), 3);
    EXPECT_EQ(editor.GetFloat("speed"), 2.5f);
    EXPECT_EQ(local.GetString("SharedData_name"), "Ada");
    EXPECT_EQ(local.GetInt("SharedData_lives"), 3);
    EXPECT_FALSE(local.HasDataKey("name"));

    editor.Reset();  // the store is forgotten, not cleared
    // Without a store the write is dropped: the 3 written before the reset stays in the local
    // store.
    editor.SetInt("lives", 9);
    EXPECT_EQ(editor.GetInt("lives"), std::nullopt);
    EXPECT_EQ(local.GetInt("SharedData_lives"), 3);
}

TEST_F(SharedDataTest, MissingIdentitySettingsFailTheStartAtTheVersionStep) {
    engine::Application::SetIsEditor(true);
    UseIdentity("vaultro-race");
    Launch();
    ASSERT_EQ(testsupport::RegisterService(std::make_shared<ApplicationIdService>())->status(), ServiceStatus::SUCCESS);
    // Removed only after the identity service has started well, so the failure falls on the
    // shared-data service and its version step.
    ApplicationIdSettings::SetInstance(nullptr);  // and none in the (empty) resources

    auto failed = testsupport::RegisterService(std::make_shared<SharedDataService>());
    EXPECT_EQ(failed->status(), ServiceStatus::FAILURE);
    ASSERT_TRUE(failed->initResponse()->details.has_value());
    EXPECT_NE(failed->initResponse()->details->find("settings are missing"), std::string::npos);
    // The start fails before either entry is written, so no half-finished pair is left.
    EXPECT_TRUE(SharedKeys().empty());
}

}  // namespace
