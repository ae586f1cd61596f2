// Public IP, geolocation and the device identifier: lookups against the development backend with
// back-off while it fails, the IP literal check and the escaped query, the geolocation merge rules,
// and the App Set ID outcomes.
#include <gtest/gtest.h>

#include "backend/connectivity/connectivity_types.h"
#include "backend/connectivity/public_services_settings.h"
#include "backend/device_id/device_id_service.h"
#include "backend/geo_location/geo_location_service.h"
#include "backend/ip_address/ip_address_service.h"
#include "support/backend_fixture.h"
#include "platform/engine/native_bridge.h"
#include "platform/engine/resources.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "support/fake_analytics_hub.h"
#include "support/service_registration.h"
#include "services/initializer/services_init_analytics.h"

namespace backend_test {
namespace {

using Quorim::GeoLocationData;

// Both addresses are static members of the API classes. The constructor points them at this test's
// backend and the destructor puts the defaults back, so that a later test does not inherit the
// address of a server that is gone.
class LookupsTest : public BackendFixture {
protected:
    LookupsTest() {
        Quorim::IpAddressApi::SetUrl(Server().Url("/ip"));
        // The address ends in an open query parameter, which the looked-up IP completes.
        Quorim::GeoLocationApi::SetUrl(Server().Url("/json.gp?ip="));
    }
    ~LookupsTest() override {
        Quorim::IpAddressApi::SetUrl(Quorim::IpAddressApi::DefaultUrl);
        Quorim::GeoLocationApi::SetUrl(Quorim::GeoLocationApi::GET_GEO_LOCATION_URL);
    }
};

TEST_F(LookupsTest, TheIpBacksOffWhileTheEchoFailsThenStoresTheAddress) {
    // The last number is how many requests the fault answers: three get 503 and the fourth reaches
    // the backend's own answer, which makes the four requests counted below.
    Server().Faults().Set("GET", "/ip", {503, "", 0, false, 3});
    Quorim::IpAddressApi api;
    Quorim::IpAddressController controller(&Store(), &api, nullptr);
    // A tick is 100 ns, so dividing by 1e7 gives seconds.
    const double start = env.clock().UtcNowTicks() / 1e7;
    Settle(controller.GetIpAddress());  // offline: the back-off starts in the background
    // Settling the first call is not enough, as the retries run on after it. SYNCED marks the
    // moment a fetched address has replaced whatever was there.
    SettleUntil([&] { return controller.Source == Quorim::IpAddressSource::SYNCED; });
    EXPECT_EQ(controller.IpAddress, "127.0.0.1");
    EXPECT_EQ(Store().GetStringFromFile("IpAddress"), "127.0.0.1");
    EXPECT_EQ(Server().RequestCount(), 4);
    // Waits of 1, 2 and 4 s between the four attempts.
    EXPECT_GE(env.clock().UtcNowTicks() / 1e7 - start, 7.0);

    // A later run takes the stored address at once, then a fresh one in the background (which
    // ends before the client goes: a client outlives its sends).
    Quorim::IpAddressController later(&Store(), &api, nullptr);
    // Only the stored address is waited for here, which is why the source still reads CACHE on the
    // next line.
    Settle(later.GetIpAddress());
    EXPECT_EQ(later.Source, Quorim::IpAddressSource::CACHE);
    EXPECT_EQ(later.IpAddress, "127.0.0.1");
    SettleUntil([&] { return later.Source == Quorim::IpAddressSource::SYNCED; });
}

// The whole body has to be one address once the line end is dropped. A valid address followed by
// more text is refused, and so is one with a part above 255, as 999 is.
TEST_F(LookupsTest, OnlyAnIpLiteralIsTakenFromTheEcho) {
    Quorim::IpAddressApi api;
    struct Case {
        std::string body;
        std::optional<std::string> taken;
    } cases[] = {
        {"203.0.113.9\n", "203.0.113.9"}, {"2001:db8::7", "2001:db8::7"}, {"", std::nullopt},
        {"<html>hi</html>", std::nullopt}, {"1.2.3.4&ip=5.6.7.8", std::nullopt}, {"999.1.1.1", std::nullopt},
    };
    for (const auto& c : cases) {
        // A fault with status 200 replaces the body for one request, so each row sets its own.
        Server().Faults().Set("GET", "/ip", {200, c.body, 0, false, 1});
        EXPECT_EQ(Settle(api.GetIpAddress()), c.taken) << c.body;
    }
    // Plain http to a named host is refused, and so is ftp even on loopback. Both throw at the
    // call that sets the address, before any request is made.
    EXPECT_THROW(Quorim::IpAddressApi::SetUrl("http://example.com/"), std::invalid_argument);
    EXPECT_THROW(Quorim::GeoLocationApi::SetUrl("ftp://127.0.0.1/"), std::invalid_argument);
}

TEST_F(LookupsTest, GeolocationRetriesUntilACountryCodeAndEscapesTheAddress) {
    // Two failures and then the backend's own answer: three requests in all.
    Server().Faults().Set("GET", "/json.gp", {500, "", 0, false, 2});
    Quorim::GeoLocationApi api;
    // Only the store and the API are given; the controller has to work with null for its other
    // services.
    Quorim::GeoLocationController controller(nullptr, &Store(), nullptr, nullptr, &api);
    EXPECT_TRUE(Settle(controller.FetchFromInternet(0)));
    EXPECT_EQ(Server().RequestCount(), 3);
    EXPECT_EQ(controller.LocationSource, Quorim::GeoLocationDataSource::SYNCED);
    EXPECT_EQ(controller.Location.geoplugin_countryCode, "DE");
    EXPECT_EQ(controller.Location.geoplugin_request, "0.0.0.0");
    // The same key that the start-up test below fills beforehand, so what a fetch writes is what a
    // later start reads.
    EXPECT_EQ(Store().GetObject<GeoLocationData>("cached_geo_location_data").geoplugin_city, "Berlin");

    // An address that is no literal reaches the server as one escaped value, which it refuses.
    EXPECT_FALSE(Settle(api.GetGeoLocation("1.2.3.4&ip=5.6.7.8")).has_value());
    // Four answers without a country code: four requests, the last judged by the merge rules.
    Server().Faults().Set("GET", "/json.gp", {200, R"({"geoplugin_city":"Nowhere"})", 0, false, -1});
    // The server's count runs on through the whole test, so only the difference belongs to the
    // next fetch.
    const int before = Server().RequestCount();
    // A new controller, so the answers are not judged against the DE record the first one holds.
    Quorim::GeoLocationController fresh(nullptr, &Store(), nullptr, nullptr, &api);
    // True although no answer had a country code: with the retries used up, the last record is
    // still taken. The fault count of -1 does not run out, unlike the 2 above.
    EXPECT_TRUE(Settle(fresh.FetchFromInternet(0)));
    EXPECT_EQ(Server().RequestCount() - before, 4);
    EXPECT_EQ(fresh.Location.geoplugin_city, "Nowhere");
}

TEST(GeoLocationMerge, RulesPreferRecordsWithACountryCode) {
    GeoLocationData unknown;
    GeoLocationData de;
    de.geoplugin_countryCode = "DE";
    de.geoplugin_countryName = "Germany";
    de.geoplugin_continentCode = "EU";
    // Differs from the unknown record only in having an empty country code instead of the unknown
    // mark. The empty text counts as set, which is what the next check shows.
    GeoLocationData emptyCode;
    emptyCode.geoplugin_countryCode = "";
    EXPECT_TRUE(emptyCode.AreCriticalPropertiesSet());
    EXPECT_FALSE(unknown.ShouldChangeFor(nullptr));
    // An unknown record gives way even to one that knows no more, here itself.
    EXPECT_TRUE(unknown.ShouldChangeFor(&unknown));
    // The empty code is enough to replace the fuller German record; the unknown record, identical
    // but for that code, is turned down on the next line.
    EXPECT_TRUE(de.ShouldChangeFor(&emptyCode));
    EXPECT_FALSE(de.ShouldChangeFor(&unknown));  // -2 (country) -2 (continent) -1 (name)
    GeoLocationData cityOnly;
    cityOnly.geoplugin_city = "Berlin";
    GeoLocationData bare;
    bare.geoplugin_countryCode = "UNSET";
    bare.geoplugin_countryCode = GeoLocationData::UNKNOWN;
    // Neither record has a country code, so the one known city makes the other more complete.
    EXPECT_TRUE(bare.IsOtherMoreComplete(&cityOnly));
    // The first argument is the value held and the second the one offered. Two empty texts count
    // as the same, an unknown value gives way to a known one, and an empty offer leaves the old
    // value in place.
    EXPECT_EQ(GeoLocationData::PropToKeep("", ""), GeoLocationData::SAME);
    EXPECT_EQ(GeoLocationData::PropToKeep("unknown", "x"), GeoLocationData::NEW);
    EXPECT_EQ(GeoLocationData::PropToKeep("x", ""), GeoLocationData::OLD);
    EXPECT_EQ(GeoLocationData::PropToKeep(1.0, -1.0), GeoLocationData::OLD);
    // A difference of 0.0005 is within the tolerance, so a slightly shifted number is no change.
    EXPECT_EQ(GeoLocationData::PropToKeep(1.0, 1.0005), GeoLocationData::SAME);
    // rfind with position 0 can match only at the start, so this tests the prefix and ignores the
    // rest of the text.
    EXPECT_EQ(unknown.ToString().rfind("GeoLocationdata =\ngeoplugin_request: unknown", 0), 0u);
}

// Records what the device-id start reports.
class RecordingBridge : public Quorim::IAnalyticsBridge {
public:
    // Kept as name=value in the order of the calls, so a test can compare the whole list.
    void SetUserProperty(Quorim::IService&, const std::string& name, const rt::Value& value) override {
        properties.emplace_back(name + "=" + value.ToString());
    }
    void AddEventContextSetter(Quorim::IService&, const std::string&, Quorim::EventContextSetter) override {}
    // The float value is ignored; parameter values are part of the text because these tests know
    // them in advance.
    void SendEvent(Quorim::IService&, const std::string& name, float,
                   const std::vector<std::pair<std::string, rt::Value>>& parameters) override {
        std::string text = name;
        for (const auto& [k, v] : parameters)
            text += " " + k + "=" + v.ToString();
        events.push_back(text);
    }
    std::vector<std::string> properties;
    std::vector<std::string> events;
};

TEST_F(LookupsTest, GeolocationStartTakesTheStoredRecordAndReportsItOnce) {
    auto bridge = std::make_shared<RecordingBridge>();
    Quorim::IAnalyticsBridge::SetInstance(bridge);
    Quorim::IServicesInitAnalytics::SetInstance(std::make_shared<testsupport::FakeStartupAnalytics>());
    // Empties the registry before the hub and the store are registered, so the service finds these
    // two and nothing from an earlier test.
    Quorim::ServicesManager::Instance().ResetForTests();
    testsupport::RegisterService(std::make_shared<testsupport::FakeHub>());
    auto store = std::make_shared<DataCacheLocal>();
    testsupport::RegisterService(store);
    GeoLocationData stored;
    stored.geoplugin_countryCode = "FR";
    stored.geoplugin_countryName = "France";
    // Written before the service starts, since the start reads it; this is what makes the source
    // CACHE.
    store->SetObject("cached_geo_location_data", stored);

    Quorim::GeoLocationService service;
    auto start = Settle(service.AsyncInit());
    EXPECT_EQ(start->status, Quorim::ServiceStatus::SUCCESS);
    EXPECT_EQ(service.GetGeoLocationDataSource(), Quorim::GeoLocationDataSource::CACHE);
    // Fields the stored record lacks are reported as unknown, not left out, so the list has five
    // entries although only two fields were set.
    EXPECT_EQ(bridge->properties, (std::vector<std::string>{"country=France", "country_code=FR", "continent=unknown",
                                                             "region=unknown", "city=unknown"}));
    EXPECT_EQ(bridge->events, std::vector<std::string>{"fetched_location_data"});
    EXPECT_EQ(Server().RequestCount(), 0);  // no online checker: the background fetch stays offline

    // The service is reset while its hub and store are still registered; the registry is emptied
    // after that, and the two static instances go last.
    service.ResetService();
    store->Save();
    Quorim::ServicesManager::Instance().ResetForTests();
    Quorim::IServicesInitAnalytics::SetInstance(nullptr);
    Quorim::IAnalyticsBridge::SetInstance(nullptr);
}

TEST(AppSetId, EachNativeOutcomeIsReported) {
    testsupport::VirtualTime time;
    auto bridge = std::make_shared<RecordingBridge>();
    Quorim::IAnalyticsBridge::SetInstance(bridge);
    testsupport::FakeHub hub;
    struct Case {
        // An empty string is an answer and differs from no value: the first gives EMPTY_ID_ERROR,
        // the second LOCAL_CALL_ERROR.
        std::optional<std::string> answer;  // none: no plugin class
        std::string event;
        bool property;
    } cases[] = {
        {"NATIVE_ERROR", "ggl_app_set_id success=False error=NATIVE_ERROR", false},
        {"", "ggl_app_set_id success=False error=EMPTY_ID_ERROR", false},
        {"app-set-1", "ggl_app_set_id success=True", true},
        {std::nullopt, "ggl_app_set_id success=False error=LOCAL_CALL_ERROR", false},
    };
    for (const auto& c : cases) {
        // Drops the class registered for the row before. The last row depends on it, because it
        // must find no class after app-set-1 had one.
        engine::NativeBridge::Reset();
        bridge->events.clear();
        bridge->properties.clear();
        if (c.answer) {
            engine::NativeClass cls;
            cls.name = Quorim::AndroidAppSetID::BridgeClassName;
            // Stands in for the native method: its second argument is the callback proxy, which is
            // invoked with the row's answer before the method returns. The answer is captured by
            // value, so the lambda does not depend on the row.
            cls.staticMethods["getAppSetId"] = [answer = *c.answer](engine::NativeObject*, const engine::NativeArgs& args) {
                engine::NativeCast<std::shared_ptr<engine::NativeProxy>>(args.at(1))->Invoke("onFinished", {answer});
                return engine::NativeValue();
            };
            engine::NativeBridge::RegisterClass(cls);
        }
        auto done = Quorim::AndroidAppSetID::SetUserPropertyAsync(&hub);
        // Queued work gets its turn here, before the task is required to be complete.
        time.Pump();
        ASSERT_TRUE(done.IsCompletedSuccessfully());
        EXPECT_EQ(bridge->events, std::vector<std::string>{c.event});
        // Only the successful row sets a user property; the three failures send their event and
        // set none.
        EXPECT_EQ(bridge->properties.size(), c.property ? 1u : 0u);
    }
    engine::NativeBridge::Reset();
    Quorim::IAnalyticsBridge::SetInstance(nullptr);
}

// The public services' addresses ship as a settings object holding the clients' defaults; applied,
// they point the clients there, and a bad address in it changes nothing and names its field.
TEST_F(LookupsTest, ThePublicServicesAddressesAreSettings) {
    Quorim::RegisterConnectivityTypes();
    // The root is switched and the cached instance dropped, so that Instance() loads the shipped
    // object. Root and cache are put back before the first ASSERT, which could leave the test
    // early and pass the changed root on to others.
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");
    Quorim::PublicServicesSettings::SetInstance(nullptr);
    const auto shipped = Quorim::PublicServicesSettings::Instance();
    engine::Resources::SetRoot(previousRoot);
    Quorim::PublicServicesSettings::SetInstance(nullptr);
    ASSERT_NE(shipped, nullptr);
    // A default-constructed object holds the clients' own defaults, so the shipped file has to
    // change together with them.
    const Quorim::PublicServicesSettings defaults;
    EXPECT_EQ(shipped->timePageUrl, defaults.timePageUrl);
    EXPECT_EQ(shipped->ipEchoUrl, Quorim::IpAddressApi::DefaultUrl);
    EXPECT_EQ(shipped->geoLocationUrl, Quorim::GeoLocationApi::GET_GEO_LOCATION_URL);

    Quorim::PublicServicesSettings deployment;
    deployment.ipEchoUrl = "https://ip.example.org/";
    deployment.geoLocationUrl = "https://geo.example.org/json.gp?ip=";
    // This changes the static addresses of both clients; the fixture's destructor restores them.
    deployment.ApplyToClients();
    EXPECT_EQ(Quorim::IpAddressApi::GetUrl(), "https://ip.example.org/");
    EXPECT_EQ(Quorim::GeoLocationApi::GetUrl(), "https://geo.example.org/json.gp?ip=");

    // The first address is good and the second is bad. That the IP address is unchanged at the end
    // proves both are checked before either is applied.
    Quorim::PublicServicesSettings bad;
    bad.ipEchoUrl = "https://elsewhere.example.org/";
    bad.geoLocationUrl = "http://geo.example.org/json.gp?ip=";  // plain http off loopback
    try {
        bad.ApplyToClients();
        // Reached only when nothing was thrown.
        ADD_FAILURE() << "a plain-http address was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("PublicServices.geoLocationUrl"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Quorim::IpAddressApi::GetUrl(), "https://ip.example.org/");
}

}  // namespace
}  // namespace backend_test
