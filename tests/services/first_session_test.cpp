/*
 * Checks how the first-session service decides whether a run is the first one and when it records
 * that the first one is over. The decision rests on a stored flag or, when the settings name
 * custom keys, on whether those keys are present. With automatic marking the service listens for
 * the end of the start-up and writes the flag if that succeeds. The settings are read as the
 * service starts, so UseConfig has to come before LaunchService, and repeated launches over the
 * same stored data play the part of later sessions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/resources.h"
#include "services/stored/is_first_session_service.h"
#include "stored_services_fixture.h"

namespace {

using Quorim::IsFirstSessionService;
using Quorim::ServicesManagerEvents;
using Quorim::ServiceStatus;

constexpr const char* kFlag = "IsFirstSession.Flag";
constexpr const char* kConfigPath = "QuorimServices/Core/IsFirstSession";

class FirstSessionTest : public services_test::StoredServicesTest {
protected:
    // The settings file the next service finds.
    void UseConfig(bool markAutomatically, const std::vector<std::string>& customKeys = {}) {
        std::string keys;
        // Turns the keys into a quoted, comma-separated JSON list. They go in as they are, so they
        // must contain no quotes or backslashes.
        for (const auto& key : customKeys) keys += (keys.empty() ? "\"" : ",\"") + key + "\"";
        resources_.Write(kConfigPath, std::string(R"({"markFirstSessionPassAutomatically": )") +
                                          (markAutomatically ? "true" : "false") + R"(, "customDetectionKeys": [)" + keys + "]}");
        // Drops what was loaded earlier, so that the next service reads the file written just now.
        engine::Resources::UnloadAll();
    }
    // A launch that starts the first-session service over the store.
    std::shared_ptr<IsFirstSessionService> LaunchService() {
        // The store has to be up first, because registering the service starts it and it looks at
        // the stored keys then.
        Launch();
        auto service = std::make_shared<IsFirstSessionService>();
        wrapper_ = testsupport::RegisterService(service);
        return service;
    }

    std::shared_ptr<Quorim::ServiceWrapper> wrapper_;
};

TEST_F(FirstSessionTest, FlagIsWrittenOnlyWhenAStartupSucceeds) {
    UseConfig(true);
    auto service = LaunchService();
    EXPECT_EQ(service->GetDependencyClasses(), std::vector<const rt::TypeInfo*>{&rt::TypeOf<Store>()});
    EXPECT_EQ(wrapper_->status(), ServiceStatus::SUCCESS);
    EXPECT_TRUE(service->Detected());
    EXPECT_FALSE(store().HasDataKey(kFlag));  // not during the start-up

    FinishStartup(false);  // a failed start-up leaves the run a first one
    EXPECT_FALSE(store().HasDataKey(kFlag));

    // A new service over the same data. The failed start-up wrote nothing, so this run still
    // counts as the first.
    service = LaunchService();
    EXPECT_TRUE(service->Detected());
    FinishStartup(true);
    EXPECT_TRUE(store().HasDataKey(kFlag));
    EXPECT_TRUE(store().GetBool(kFlag));

    service = LaunchService();
    EXPECT_FALSE(service->Detected());
    EXPECT_EQ(ServicesManagerEvents::OnServicesInitialized().Count(), 0u);  // nothing left to mark
}

TEST_F(FirstSessionTest, ResetStopsWaitingForTheStartup) {
    UseConfig(true);
    auto service = LaunchService();
    ASSERT_TRUE(service->Detected());
    // The one listener is the service itself, waiting to write the flag. Reset must remove it, or
    // the successful start-up below would still mark the session.
    EXPECT_EQ(ServicesManagerEvents::OnServicesInitialized().Count(), 1u);
    service->ResetService();
    EXPECT_EQ(ServicesManagerEvents::OnServicesInitialized().Count(), 0u);
    FinishStartup(true);
    EXPECT_FALSE(store().HasDataKey(kFlag));
}

TEST_F(FirstSessionTest, CustomKeysReplaceTheDefaultFlag) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<std::string> stored;
        bool flagStored;
        bool detected;
    };
    // One missing key is enough for a first session; all of them must be stored for a later one.
    // The default flag has no say here, as the last case shows.
    const Case cases[] = {
        {"only the first key stored", {"Tutorial.Done", "Profile.Name"}, {"Tutorial.Done"}, false, true},
        {"only the last key stored", {"Tutorial.Done", "Profile.Name"}, {"Profile.Name"}, false, true},
        {"every key stored", {"Tutorial.Done", "Profile.Name"}, {"Tutorial.Done", "Profile.Name"}, false, false},
        {"flag stored, key missing", {"Tutorial.Done"}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseConfig(true, c.keys);
        Store& local = Launch();
        // Data carries over between cases, so the keys of the previous case are removed first.
        for (const auto& key : local.GetSavedKeys()) local.DeleteKey(key);
        // The value is arbitrary, since the cases differ only in which keys are present.
        for (const auto& key : c.stored) local.SetString(key, "x");
        if (c.flagStored) local.SetBool(kFlag, true);

        auto service = std::make_shared<IsFirstSessionService>();
        ASSERT_EQ(testsupport::RegisterService(service)->status(), ServiceStatus::SUCCESS);
        EXPECT_EQ(service->Detected(), c.detected);
        FinishStartup(true);
        EXPECT_EQ(local.HasDataKey(kFlag), c.flagStored);  // never written in this mode
    }
}

TEST_F(FirstSessionTest, WithoutAutomaticMarkingTheCallerMarksThePass) {
    UseConfig(false);
    auto service = LaunchService();
    EXPECT_TRUE(service->Detected());
    FinishStartup(true);
    EXPECT_FALSE(store().HasDataKey(kFlag));

    // The call writes the same flag that automatic marking uses, so the next launch no longer
    // detects a first session.
    service->MarkFirstSessionPass();
    EXPECT_TRUE(store().GetBool(kFlag));
    EXPECT_FALSE(LaunchService()->Detected());
}

TEST_F(FirstSessionTest, SettingsComeFromTheResourcesAndTheirAbsenceFailsTheStart) {
    // No settings were written, so the service starts and fails. It then reports no first session,
    // although the flag is absent.
    auto missing = LaunchService();
    EXPECT_EQ(wrapper_->status(), ServiceStatus::FAILURE);
    ASSERT_TRUE(wrapper_->initResponse()->details.has_value());
    EXPECT_NE(wrapper_->initResponse()->details->find("first-session settings are missing"), std::string::npos);
    EXPECT_TRUE(log_.Contains("Config not found at QuorimServices/Core/IsFirstSession. Please create one."));
    EXPECT_FALSE(missing->Detected());

    // Looked for again at the next start of the same service.
    UseConfig(false, {"Tutorial.Done"});
    // Starts the same object again without a new registration, which shows that the earlier
    // failure to find settings is not remembered.
    auto retried = missing->AsyncInit();
    ASSERT_TRUE(retried.IsCompletedSuccessfully());
    EXPECT_EQ(retried.Result()->status, ServiceStatus::SUCCESS);
    EXPECT_TRUE(missing->Detected());  // the custom key is absent
    FinishStartup(true);
    EXPECT_FALSE(store().HasDataKey(kFlag));
}

}  // namespace
