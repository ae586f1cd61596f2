// The ad records, the settings with their remote overlay and the low-tier switch.
#include <filesystem>
#include <fstream>
#include <regex>

#include "ads_fixture.h"
#include "platform/engine/resources.h"
#include "services/config/config_getter.h"
#include "support/temp_data_folder.h"

namespace Quorim::Ads::Tests {
namespace {

// Checks the ad records by themselves, then the settings from their three sources: fields set in
// code, a JSON file loaded through ConfigGetter, and the remote section laid over them when the
// service starts. A remote section therefore has to be in place before StartService. The file
// tests point the global resource root at a temporary folder and put it back before they assert.
// The last tests cover the low-tier decision, first as a plain function and then through a started
// service.
TEST(AdRecordsTest, ResponsesTellSuccessByTheLowestBitAndKeepTheirNamedFields) {
    EXPECT_TRUE(AdResponse::SuccessReward()->IsSuccessOrReward());
    EXPECT_FALSE(AdResponse::FailureRetryable()->IsSuccessOrReward());
    AdResponse r(AD_STATUS::SUCCESS);
    r.revenue = 0.5;
    // This custom entry clashes with a named field on purpose: the dictionary must hold the real
    // status, 1, not 99, while "extra" has no rival and is kept.
    r.customFields.insert_or_assign("status", 99);
    r.customFields.insert_or_assign("extra", "x");
    const AdContext plain = r.ToDictionary(false);
    EXPECT_FALSE(plain.contains("usd_revenue"));
    EXPECT_FALSE(plain.contains("currency"));
    EXPECT_EQ(plain.at("status").ToInt64(), 1);
    EXPECT_TRUE(plain.contains("extra"));
    EXPECT_DOUBLE_EQ(r.ToDictionary(true).at("usd_revenue").ToDouble(), 0.5);
}

TEST(AdRecordsTest, RecordsGetTheirOwnFunnelIdAndCopyTheCallersContext) {
    AdContext callers{{"a", 1}};
    AdData first("FreeSkin", AD_TYPE::REWARDED, ACTION::DISPLAY, "", &callers, false);
    // Built from the same arguments as the first record, so nothing in the input can account for
    // the different funnel ids.
    AdData second("FreeSkin", AD_TYPE::REWARDED, ACTION::DISPLAY, "", &callers, false);
    EXPECT_TRUE(std::regex_match(first.funnelId, std::regex("[0-9]+_[0-9a-f]{32}"))) << first.funnelId;
    EXPECT_NE(first.funnelId, second.funnelId);
    // The context is handed over by pointer, so this insertion would show up in the caller's map
    // if the record did not keep its own copy.
    first.context.insert_or_assign("b", 2);
    EXPECT_FALSE(callers.contains("b"));
    EXPECT_FLOAT_EQ(first.value, 1);
}

TEST_F(AdsTest, TheRemoteSectionReplacesThePacingAndAnOmittedMemberTakesItsDefault) {
    FakeRemoteSections remote;
    remote.sections["ads"] = R"({"timeBetweenAds": 60})";
    Neighbour<Analytics::IRemoteSettingsSections> withRemote(&remote);
    // Each value set here differs from the default the overlay brings, so a field it failed to
    // replace would show. For example, timeBeforeFirstAd goes from 5 to 30 although the section
    // names only timeBetweenAds.
    config_->timeBeforeFirstAd = 5;
    config_->gamesCountBetweenAds = 3;
    config_->enableFallingToInterstitial = false;
    config_->printWhenTimersAndGamesConditionsAreFulfilled = false;
    config_->disableAdsForLowTierDevices = true;
    StartService();
    EXPECT_EQ(config_->timeBeforeFirstAd, 30);
    EXPECT_EQ(config_->timeBetweenAds, 60);
    EXPECT_EQ(config_->gamesCountBetweenAds, 0);
    EXPECT_TRUE(config_->enableFallingToInterstitial);
    EXPECT_TRUE(config_->printWhenTimersAndGamesConditionsAreFulfilled);
    EXPECT_FALSE(config_->disableAdsForLowTierDevices);

    remote.sections["ads"] = R"({"timeBetweenAds": -5})";
    // Applies the overlay again to the same settings object, with no restart of the service.
    config_->InitializeFromRemoteSettings();
    EXPECT_EQ(config_->timeBetweenAds, -5);  // the overlay has no lower bound
    config_->SetTimeBetweenAds(-5);
    EXPECT_EQ(config_->timeBetweenAds, 0);  // the setter has
}

TEST_F(AdsTest, NoRemoteSectionKeepsTheSettingsAndMissingTemplatesFailTheStart) {
    config_->timeBeforeFirstAd = 7;
    StartService();
    EXPECT_EQ(config_->timeBeforeFirstAd, 7);

    // The reward waiting template stays set, so one missing prefab is enough to fail the start.
    config_->loadingScreenTemplate = nullptr;
    log_.Clear();
    // Built by hand because StartService keeps only the details text of the start, and the status
    // is checked here too.
    adsService_ = std::make_shared<AdsService>();
    adsService_->UseDependencies(hub_.get(), store_.get(), &timer_, nullptr, nullptr);
    auto init = adsService_->AsyncInit();
    EXPECT_EQ(init.Result()->status, ServiceStatus::FAILURE);
    EXPECT_EQ(init.Result()->GetLogFriendlyDetails(), "AdsService is not correctly configured");
    EXPECT_TRUE(log_.Contains("Missing prefabs for Loading Screen or Reward Waiting Screen on the AdsConfig"));
}

// Settings written before the fall-back switch got its name store it under the earlier one.
TEST_F(AdsTest, TheFallBackSwitchIsReadUnderItsEarlierNameToo) {
    test_support::TempDataFolder folder;
    const std::string previousRoot = engine::Resources::Root();
    std::filesystem::create_directories(std::filesystem::path(folder.path()) / "QuorimServices/Ads");
    for (const char* name : {"enableFallingToInterstitial", "rewardedToInterstitialFailThreshold"}) {
        SCOPED_TRACE(name);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before it is loaded. The second pass overwrites the first pass's file.
        std::ofstream(std::filesystem::path(folder.path()) / "QuorimServices/Ads/AdsService.json", std::ios::trunc)
            << "{\"hasBanner\": true, \"" << name << "\": false}";
        // Both passes load the same path with different contents, so whatever is already loaded is
        // dropped first.
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot(folder.path());
        auto loaded = ConfigGetter::LoadResource<AdsConfig>("QuorimServices/Ads/AdsService");
        // Put back before the assertion, because a failed ASSERT leaves the test at once and later
        // tests would go on reading from the temporary folder.
        engine::Resources::SetRoot(previousRoot);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->hasBanner);
        EXPECT_FALSE(loaded->enableFallingToInterstitial);
    }
    engine::Resources::UnloadAll();
}

// A settings file read back through the accessors the rest of the module uses.
TEST_F(AdsTest, LoadedSettingsReadThroughTheirAccessors) {
    test_support::TempDataFolder folder;
    const std::string previousRoot = engine::Resources::Root();
    std::filesystem::create_directories(std::filesystem::path(folder.path()) / "QuorimServices/Ads");
    std::ofstream(std::filesystem::path(folder.path()) / "QuorimServices/Ads/AdsService.json", std::ios::trunc) << R"({
        "delayToRewardUser": 4.5, "disableAdsForLowTierDevices": true, "enableFallingToInterstitial": false,
        "gamesCountBetweenAds": 2, "wonGamesCountBetweenAds": 3, "lostGamesCountBetweenAds": 4,
        "onlyPrintAfterLoseWhenMaxLoseReached": true, "printWhenTimersAndGamesConditionsAreFulfilled": false,
        "loadingScreenMaxTime": 1.5, "splashScreenAdsLoadingTimeout": -1,
        "bannerLoadingConfig": {"initialTimeToWaitInSeconds": 0.25},
        "interstitialLoadingConfig": {"maximumTimeToWaitInSeconds": 30, "multiplier": 3},
        "rewardedLoadingConfig": {"maximumRepetition": 5}})";
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(folder.path());
    auto loaded = ConfigGetter::LoadResource<AdsConfig>("QuorimServices/Ads/AdsService");
    engine::Resources::SetRoot(previousRoot);
    engine::Resources::UnloadAll();
    ASSERT_TRUE(loaded);
    EXPECT_FLOAT_EQ(loaded->DelayToRewardUser(), 4.5f);
    EXPECT_TRUE(loaded->DisableAdsForLowTierDevices());
    EXPECT_FALSE(loaded->EnableFallingToInterstitial());
    EXPECT_EQ(loaded->GamesCountBetweenAds(), 2);
    EXPECT_EQ(loaded->WonGamesCountBetweenAds(), 3);
    EXPECT_EQ(loaded->LostGamesCountBetweenAds(), 4);
    EXPECT_TRUE(loaded->OnlyPrintAfterLoseWhenMaxLoseReached());
    EXPECT_FALSE(loaded->PrintWhenTimersAndGamesConditionsAreFulfilled());
    EXPECT_FLOAT_EQ(loaded->LoadingScreenMaxTime(), 1.5f);
    EXPECT_FLOAT_EQ(loaded->SplashScreenAdsLoadingTimeout(), -1.0f);
    // The file names no templates, so both are empty. A service started on settings without a
    // loading screen template reports a failure, as the missing-template test shows.
    EXPECT_FALSE(loaded->LoadingScreenTemplate());
    EXPECT_FALSE(loaded->RewardWaitingScreenTemplate());
    // The loading blocks are filled independently, and a member left out takes its default. The
    // banner block gives only the initial wait, so its maximum stays at 60 while the
    // interstitial's is 30; likewise the interstitial's repetition stays at -1 while the rewarded
    // one is 5.
    EXPECT_FLOAT_EQ(loaded->BannerLoadConfig().InitialTimeToWaitInSeconds(), 0.25f);
    EXPECT_FLOAT_EQ(loaded->BannerLoadConfig().MaximumTimeToWaitInSeconds(), 60.0f);
    EXPECT_FLOAT_EQ(loaded->InterstitialLoadConfig().MaximumTimeToWaitInSeconds(), 30.0f);
    EXPECT_FLOAT_EQ(loaded->InterstitialLoadConfig().Multiplier(), 3.0f);
    EXPECT_EQ(loaded->InterstitialLoadConfig().MaximumRepetition(), -1);
    EXPECT_EQ(loaded->RewardedLoadConfig().MaximumRepetition(), 5);
    EXPECT_FLOAT_EQ(loaded->RewardedLoadConfig().TimeoutDelayInSeconds(), 10.0f);
}

// The remote document's view: no "ads" section, no record; a present one with its members.
TEST_F(AdsTest, TheRemoteFileHoldsTheAdsSectionOnlyWhenTheDocumentHasOne) {
    FakeRemoteSections remote;
    Neighbour<Analytics::IRemoteSettingsSections> withRemote(&remote);
    EXPECT_FALSE(RemoteAdsFileDTO::Read().Ads());
    remote.sections["ads"] = R"({"iosBannerId": "ios-banner", "gamesCountBetweenAds": 2})";
    // Read again, not reused: the section was added after the first read and must be seen by this
    // one.
    const auto ads = RemoteAdsFileDTO::Read().Ads();
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->IosBannerId(), "ios-banner");
    EXPECT_EQ(ads->GamesCountBetweenAds(), 2);
    // Absent from the section, so it reads as its default of 30, just as the missing Android id
    // reads as an empty string.
    EXPECT_EQ(ads->TimeBetweenAds(), 30);
    EXPECT_TRUE(ads->AndroidBannerId().empty());
}

struct LowTierCase {
    int memory;
    const char* os;
    bool low;
};

TEST(AdsLowTierTest, TheLowTierTestReadsMemoryAndTheApiLevel) {
    // The memory limit itself does not count as low: 1499 is low and 1500 is not. On API 29 the
    // limit rises to 2000, so 1999 is low there, while the same 1999 passes at level 30. On API 23
    // even 8000 is low, provided the text after the '-' is a bare number.
    const LowTierCase cases[] = {
        {1499, "Linux 6.1", true},
        {1500, "Linux 6.1", false},
        {1999, "Android OS 10 / API-29", true},
        {2000, "Android OS 10 / API-29", false},
        {8000, "Android OS 7 / API-23", true},
        {1500, "Android OS 7 / API-23 (N2G47)", false},  // the level does not parse alone
        {1500, "Android OS 11", false},                  // no '-': level 30
        {1999, "Android OS 11", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdsService::IsLowTierDevice(c.memory, c.os), c.low) << c.memory << " " << c.os;
}

TEST_F(AdsTest, AdsAreOffOnLowTierDevicesWhenTheSettingsSaySo) {
    engine::DeviceSnapshot weak;
    weak.operatingSystem = "Android OS 6 / API-23";
    weak.systemMemorySize = 1024;
    // Replaces the fixture's 4096 device before the start, since the service settles the question
    // while starting. Level 23 is low whatever the memory.
    engine::DeviceInfo::SetForTests(weak);
    config_->disableAdsForLowTierDevices = true;
    StartAds();
    EXPECT_EQ(startDetails_, "Disabled on this low tier device");
    EXPECT_TRUE(adsService_->AreAdsDisabled());
    EXPECT_FALSE(adsService_->IsAdReady(AD_TYPE::INTERSTITIAL));
    // With ads on, this format makes IsAdReady throw; with ads off it must answer false instead.
    EXPECT_FALSE(adsService_->IsAdReady(AD_TYPE::CROSS_PROMOTION));
    auto shown = adsService_->ShowInterstitial("endgame", "");
    // No frame is stepped after the call: a disabled service answers at once and sends no
    // interstitial event.
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AD_STATUS::FAILURE_DEFINITE);
    EXPECT_TRUE(Events("interstitial").empty());
    ASSERT_FALSE(properties_.empty());
    EXPECT_EQ(Param(*properties_.back(), "is_low_tier_device"), "True");
}

}  // namespace
}  // namespace Quorim::Ads::Tests
