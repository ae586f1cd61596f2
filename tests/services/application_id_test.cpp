/*
 * Checks how the application's identity is derived from settings, loaded from resources, and
 * published to analytics when its service initializes. The settings, the bridge, the startup
 * analytics and the services manager are process-wide, so each test puts in place what it needs
 * before registering the service and the fixture clears it all afterwards. Registration runs the
 * service's init, which reads the settings, sends user properties to the bridge and leaves a
 * setter there. Calling that setter later adds the identity to an event's attributes under the
 * keep-or-replace rules tested last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/type_registry.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "services/application_id/application_id_service.h"
#include "services/application_id/application_id_settings.h"
#include "services/application_id/application_id_static.h"
#include "services/core/services_manager.h"
#include "services/initializer/services_init_analytics.h"
#include "services/main_thread/main_thread_types.h"
#include "support/engine_world.h"
#include "support/fake_analytics_hub.h"
#include "support/service_registration.h"
#include "temp_resources.h"

namespace {

using Quorim::AnalyticsAttributeList;
using Quorim::ApplicationIdService;
using Quorim::ApplicationIdSettings;
using Quorim::DottedVersion;

// Fills the raw fields and then calls OnAfterDeserialize, as loading would. That call has to come
// last, because EntityId and VersionAsObject are worked out from the fields in it and would not
// reflect values assigned afterwards.
std::shared_ptr<ApplicationIdSettings> MakeSettings(std::string org, std::string app, std::string version, int build = 0) {
    auto s = std::make_shared<ApplicationIdSettings>();
    s->_orgSlug = std::move(org);
    s->_appSlug = std::move(app);
    s->_version = std::move(version);
    s->_buildNumber = build;
    s->OnAfterDeserialize();
    return s;
}

using testsupport::FakeHub;
using testsupport::FakeStartupAnalytics;

// Records what a service sends instead of passing it on, in order of arrival, so tests can compare
// the full sequence.
class FakeBridge : public Quorim::IAnalyticsBridge {
public:
    void SetUserProperty(Quorim::IService& hub, const std::string& name, const rt::Value& value) override {
        // The service must hand over the registered hub itself, not some other service.
        EXPECT_NE(dynamic_cast<FakeHub*>(&hub), nullptr);
        properties.emplace_back(name, rt::ValueCast<std::string>(value));
    }
    void AddEventContextSetter(Quorim::IService&, const std::string& key, Quorim::EventContextSetter setter) override {
        // The setter is kept, not run, so a test can apply it later to an event of its own.
        setters.emplace_back(key, std::move(setter));
    }
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<std::pair<std::string, Quorim::EventContextSetter>> setters;
};

class ApplicationIdTest : public testing::Test {
protected:
    void SetUp() override { Quorim::RegisterMainThreadTypes(); }
    // These instances outlive the fixture object; left in place, they would decide the outcome of
    // the next test.
    void TearDown() override {
        ApplicationIdSettings::SetInstance(nullptr);
        Quorim::IAnalyticsBridge::SetInstance(nullptr);
        Quorim::IServicesInitAnalytics::SetInstance(nullptr);
        Quorim::ServicesManager::Instance().ResetForTests();
    }
    // A hub service that initialized with success, and a bridge to it.
    std::shared_ptr<FakeBridge> InstallHub() {
        Quorim::IServicesInitAnalytics::SetInstance(std::make_shared<FakeStartupAnalytics>());
        testsupport::RegisterService(std::make_shared<FakeHub>());
        auto bridge = std::make_shared<FakeBridge>();
        Quorim::IAnalyticsBridge::SetInstance(bridge);
        return bridge;
    }

    testsupport::EngineWorld env;
};

TEST_F(ApplicationIdTest, SettingsWorkOutTheEntityIdAndTheVersionObject) {
    struct Case {
        const char* version;
        DottedVersion expected;
    };
    // Two to four numeric parts are accepted and their count is kept, so 1.14 and 1.14.0 give
    // different lists. Anything else, such as a lone number, five parts, a sign, a missing part or
    // a trailing space, falls back to {0, 0} as a whole instead of being read in part.
    const Case cases[] = {
        {"1.14", {1, 14}},           {"1.14.0", {1, 14, 0}}, {"2.5.0.7", {2, 5, 0, 7}}, {"abc", {0, 0}},
        {"1", {0, 0}},               {"1.2.3.4.5", {0, 0}},  {"1.-2", {0, 0}},          {"", {0, 0}},
        {"1..2", {0, 0}},            {"1.2 ", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto s = MakeSettings("quorim", "vaultro-race", c.version);
        EXPECT_EQ(s->EntityId, "quorim.vaultro-race");
        EXPECT_EQ(s->VersionAsObject, c.expected);
    }
    EXPECT_EQ(DottedVersion({1, 14}).ToString(), "1.14");
    EXPECT_EQ(DottedVersion({2, 5, 0, 7}).ToString(), "2.5.0.7");
    // These values do not come from the settings made in the loop: those were never set as the
    // instance, and their build number is 0, not 8.
    EXPECT_STREQ(Quorim::ApplicationIdStatic::EntityId(), "quorim.vaultro-race");
    EXPECT_STREQ(Quorim::ApplicationIdStatic::Version(), "1.14.0");
    EXPECT_EQ(Quorim::ApplicationIdStatic::BuildNumber(), 8);
}

TEST_F(ApplicationIdTest, SettingsLoadFromTheResourcesAndAreLookedForAgainWhileMissing) {
    services_test::TempResources resources;
    // The failed lookup must not be remembered. The same call has to find the resource once it has
    // been written below.
    EXPECT_EQ(ApplicationIdSettings::Instance(), nullptr);
    EXPECT_TRUE(env.log().Contains("Config not found at QuorimServices/Core/ApplicationId. Please create one."));
    resources.Write("QuorimServices/Core/ApplicationId",
                    R"({"_appSlug": "vaultro-race", "_version": "1.14", "_buildNumber": 8, "_versionCode": 114})");
    auto loaded = ApplicationIdSettings::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->_orgSlug, "quorim");  // the default
    EXPECT_EQ(loaded->EntityId, "quorim.vaultro-race");
    EXPECT_EQ(loaded->VersionAsObject, (DottedVersion{1, 14}));

    // The service is given no settings; it finds the instance loaded above by itself.
    ApplicationIdService service;
    EXPECT_EQ(service.AppSlug(), "vaultro-race");
    EXPECT_EQ(service.Version(), "1.14");
    EXPECT_EQ(service.BuildNumber(), 8);
    EXPECT_EQ(service.VersionCode(), 114);
}

TEST_F(ApplicationIdTest, InitPublishesTheIdentityToAnalytics) {
    auto bridge = InstallHub();
    // Must be set before the registration below, because init reads the settings there and fails
    // without them.
    ApplicationIdSettings::SetInstance(MakeSettings("quorim", "vaultro-race", "1.14.0", 8));
    auto service = std::make_shared<ApplicationIdService>();
    // The dependency is named by the hub's concrete type, here the fake one, so it can only be
    // answered once a hub is installed.
    EXPECT_EQ(service->GetDependencyClasses(), std::vector<const rt::TypeInfo*>{&rt::TypeOf<FakeHub>()});

    auto wrapper = testsupport::RegisterService(service);
    EXPECT_EQ(wrapper->status(), Quorim::ServiceStatus::SUCCESS);
    EXPECT_EQ(bridge->properties, (std::vector<std::pair<std::string, std::string>>{
                                      {"app_slug", "vaultro-race"}, {"entity_id", "quorim.vaultro-race"}, {"app_version", "1.14.0"}}));
    ASSERT_EQ(bridge->setters.size(), 1u);
    EXPECT_EQ(bridge->setters[0].first, "ApplicationIdService");

    // Keep-new: a different value is replaced and moves to the end, an equal one stays in place.
    AnalyticsAttributeList event = {{"app_version", "0.9"}, {"level", "3"}, {"app_slug", "vaultro-race"}};
    // The old app_version 0.9 is taken out and 1.14.0 appended after entity_id, while app_slug
    // already holds the same value and keeps its place behind level. The build number is added as
    // text, and only to events: it is not among the user properties above.
    bridge->setters[0].second(event);
    const AnalyticsAttributeList expected = {{"level", "3"},
                                             {"app_slug", "vaultro-race"},
                                             {"entity_id", "quorim.vaultro-race"},
                                             {"app_version", "1.14.0"},
                                             {"app_build", "8"}};
    EXPECT_EQ(event, expected);
}

TEST_F(ApplicationIdTest, InitWithoutSettingsFailsWithTheMessageAndWithoutABridgeStillSucceeds) {
    // Makes the lookup of the settings come up empty, so init has none to work with.
    services_test::TempResources emptyResources;
    auto failed = testsupport::RegisterService(std::make_shared<ApplicationIdService>());
    EXPECT_EQ(failed->status(), Quorim::ServiceStatus::FAILURE);
    ASSERT_TRUE(failed->initResponse()->details.has_value());
    EXPECT_NE(failed->initResponse()->details->find("settings are missing"), std::string::npos);

    // Clears the failed registration, so the second service starts from an empty manager. No hub
    // or bridge is installed for it, and that alone must not make init fail.
    Quorim::ServicesManager::Instance().ResetForTests();
    ApplicationIdSettings::SetInstance(MakeSettings("quorim", "vaultro-race", "1.14.0"));
    auto quiet = testsupport::RegisterService(std::make_shared<ApplicationIdService>());
    EXPECT_EQ(quiet->status(), Quorim::ServiceStatus::SUCCESS);
}

TEST_F(ApplicationIdTest, AddParameterKeepsOrReplacesByMode) {
    using Quorim::MODE;
    struct Case {
        const char* name;
        AnalyticsAttributeList before;
        // No value means there is nothing to add: the list stays as it is and the call returns
        // false.
        std::optional<std::string> value;
        MODE mode;
        // The expected return value, true only when the list was altered.
        bool changed;
        AnalyticsAttributeList after;
    };
    // Replacing is a removal followed by an append: with k=1, a=x and the new value 2, KEEP_NEW
    // gives a=x, k=2. An equal value changes nothing, not even the order, and KEEP_EXISTING leaves
    // a held 1 alone.
    const Case cases[] = {
        {"new key", {{"a", "1"}}, "2", MODE::KEEP_NEW, true, {{"a", "1"}, {"k", "2"}}},
        {"no value", {{"k", "1"}}, std::nullopt, MODE::KEEP_NEW, false, {{"k", "1"}}},
        {"keep new, other value", {{"k", "1"}, {"a", "x"}}, "2", MODE::KEEP_NEW, true, {{"a", "x"}, {"k", "2"}}},
        {"keep new, same value", {{"k", "1"}, {"a", "x"}}, "1", MODE::KEEP_NEW, false, {{"k", "1"}, {"a", "x"}}},
        {"keep existing", {{"k", "1"}}, "2", MODE::KEEP_EXISTING, false, {{"k", "1"}}},
        {"keep existing, empty held", {{"k", ""}, {"a", "x"}}, "2", MODE::KEEP_EXISTING, true, {{"a", "x"}, {"k", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AddParameter edits the list in place and the cases are const, so each pass works on a
        // copy.
        AnalyticsAttributeList list = c.before;
        EXPECT_EQ(Quorim::ParametersListExtensions::AddParameter(list, "k", c.value, c.mode), c.changed);
        EXPECT_EQ(list, c.after);
    }
}

}  // namespace
