// The device's country in the own pipeline's messages: the location's context setters, through the
// hub, give every event and every user-property set the attribute "country_code".
#include <gtest/gtest.h>

#include <optional>

#include "analytics/center/analytics_init_reports.h"
#include "backend/geo_location/geo_location_service.h"
#include "pipeline_fixture.h"

namespace Quorim::Analytics::Tests {
namespace {

class PipelineGeolocationTest : public PipelineTest {
protected:
    PipelineGeolocationTest() { AnalyticsInitReports::Install(); }
    ~PipelineGeolocationTest() override {
        IServicesInitAnalytics::SetInstance(nullptr);
        IAnalyticsBridge::SetInstance(nullptr);
    }
};

TEST_F(PipelineGeolocationTest, EveryEventAndUserPropertySetCarriesTheCountryCodeAsAnAttribute) {
    StartHub();
    GeoLocationApi api;
    GeoLocationController location(hub_.get(), store_.get(), nullptr, nullptr, &api);
    location.Location.geoplugin_countryCode = "DE";
    location.Location.geoplugin_countryName = "Germany";
    location.LocationSource = GeoLocationDataSource::CACHE;
    GeoLocationAnalytics analytics(hub_.get(), &location);
    analytics.Initialize();
    StartProvider();
    EndStartup();

    hub_->SendEvent("level_end", 1, Params({{"n", 1}}).get());
    // The setters read the record as it stands when each record is made.
    location.Location.geoplugin_countryCode = "FR";
    location.LocationSource = GeoLocationDataSource::SYNCED;
    hub_->SendEvent("level_end", 1, Params({{"n", 2}}).get());
    hub_->SetUserProperty("Favourite Track", "Paris");
    time_.Pump();
    const auto sent = [&](const char* name, const char* n) {
        for (const auto& m : backend_.Messages("user_events"))
            if (m.data.value("name", "") == name && (!n || m.data.value("n", "") == n)) return true;
        return false;
    };
    // The property set made last: the start's set may still be on its way when it goes, so the two
    // can arrive in either order.
    const auto lastSet = [&]() -> std::optional<test_support::PubSubTestBackend::Message> {
        for (const auto& m : backend_.Messages("user_properties"))
            if (m.data.value("favourite_track", "") == "Paris") return m;
        return std::nullopt;
    };
    SettleUntil([&] { return sent("level_end", "2") && sent("fetched_location_data", nullptr) && lastSet(); });

    // Every event made once the location's setters exist (the hub's own start events come before).
    size_t withCountry = 0;
    for (const auto& m : backend_.Messages("user_events")) {
        if (m.data.value("is_early_event", "") == "true") continue;
        SCOPED_TRACE(m.dataText);
        ++withCountry;
        ASSERT_TRUE(m.attributes.contains("country_code"));
        EXPECT_TRUE(m.data.contains("country_source"));
        EXPECT_EQ(m.attributes["country_code"], m.data["country_code"]);
        const std::string n = m.data.value("n", "");
        if (n == "1") {
            EXPECT_EQ(m.attributes["country_code"], "DE");
            EXPECT_EQ(m.data["country_source"], "CACHE");
        } else if (n == "2") {
            EXPECT_EQ(m.attributes["country_code"], "FR");
            EXPECT_EQ(m.data["country_source"], "SYNCED");
        }
    }
    EXPECT_GE(withCountry, 3u);
    const auto properties = backend_.Messages("user_properties");
    for (const auto& m : properties) {
        SCOPED_TRACE(m.dataText);
        ASSERT_TRUE(m.attributes.contains("country_code"));
        // The user property of the start beside it in the data, with the value of its time.
        EXPECT_EQ(m.data["country_code"], "DE");
    }
    const auto last = lastSet();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->attributes["country_code"], "FR");
    EXPECT_EQ(last->data["country"], "Germany");
}

TEST(GeoLocationRecord, ReadOnlyPropertiesAndTheDefaultRecord) {
    const auto& defaults = GeoLocationController::DefaultGeoLocationData();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults.get(), GeoLocationController::DefaultGeoLocationData().get());
    const GeoLocationData& d = *defaults;
    for (const std::string* text : {&d.Request(), &d.Delay(), &d.Credit(), &d.City(), &d.Region(), &d.RegionCode(),
                                    &d.RegionName(), &d.AreaCode(), &d.DmaCode(), &d.CountryCode(), &d.CountryName(),
                                    &d.ContinentCode(), &d.ContinentName(), &d.Latitude(), &d.Longitude(),
                                    &d.LocationAccuracyRadius(), &d.Timezone(), &d.CurrencyCode(), &d.CurrencySymbol(),
                                    &d.CurrencySymbol_UTF8()})
        EXPECT_EQ(*text, GeoLocationData::UNKNOWN);
    EXPECT_EQ(d.Status(), -1);
    EXPECT_EQ(d.InEU(), -1);
    EXPECT_EQ(d.EuVATrate(), -1);
    EXPECT_EQ(d.CurrencyConverter(), -1.0f);
    const std::string text = d.ToString();
    EXPECT_EQ(text.substr(text.rfind('\n')), "\ngeoplugin_currencyConverter: -1");

    GeoLocationApi api;
    GeoLocationController controller(nullptr, nullptr, nullptr, nullptr, &api);
    EXPECT_EQ(controller.Location.ToString(), text);
    EXPECT_EQ(controller.LocationSource, GeoLocationDataSource::DEFAULT);
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
