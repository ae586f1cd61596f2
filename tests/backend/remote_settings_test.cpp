// The remote settings against the development backend: the start-up funnel, the time limit, ETag
// revalidation, the fallbacks, offline starts, the kept A/B pick and the URL overrides.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backend/remote_urls/overridable_remote_asset.h"
#include "tests/backend/remote_settings_fixture.h"

namespace remote_test {
namespace {

using RemoteSettings = RemoteFixture;

// A new player who stays out of both tests (roll 99: past the 50 + 30 of the two slices).
constexpr int kOutOfTests = 99;

// The first start finds an empty store and downloads both files; the second sends the stored
// ETags. The issue list names the outcome for the segmentation file first and for the
// configuration second, because the second address is read from the first file.
TEST_F(RemoteSettings, FreshDocumentAppliesAtOnceAndRevalidatesWithNotModified) {
    draws = {kOutOfTests};
    auto first = Start();
    EXPECT_EQ(first->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(Issues(), "SEGMENTATION_FILE_MODIFIED;CONFIG_FILE_MODIFIED");
    // An informational issue does not make the start fail: the status stays SUCCESS and the joined
    // issues travel in the details.
    EXPECT_EQ(first->details.value_or(""), Issues());
    EXPECT_EQ(controller->Source(), REMOTE_FILE_SOURCE::INTERNET);
    EXPECT_EQ(Control(), "baseline-ww");
    auto picked = PickedConfig::Get(&Store());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->ConfigId(), "ww");
    EXPECT_FALSE(picked->etag.empty());
    // The start that downloads a document does not write its URL overrides. The key appears below
    // after the second start, so a test that needs stored overrides has to start twice.
    EXPECT_FALSE(Store().HasDataKey(OverridableRemoteAsset::URL_CONFIG_DATA_KEY));

    // Nothing changed on the server: both files answer 304 and the stored copies serve.
    const std::int64_t before = Store().GetObject<CachedRemoteFile>("RemoteSettingsPickedData_baseline_ww").downloadedAt;
    // Moving the clock makes the strict comparison of downloadedAt below meaningful: a 304 renews
    // the time of the stored copy although its content stays.
    env.clock().Advance(5);
    auto second = Start();
    EXPECT_EQ(second, ServiceInitializationResponse::Success());
    EXPECT_EQ(Issues(), "SEGMENTATION_FILE_NOT_MODIFIED;CONFIG_FILE_NOT_MODIFIED");
    EXPECT_EQ(controller->Source(), REMOTE_FILE_SOURCE::DATA_CACHE_UNCHANGED);
    EXPECT_EQ(Control(), "baseline-ww");
    EXPECT_GT(Store().GetObject<CachedRemoteFile>("RemoteSettingsPickedData_baseline_ww").downloadedAt, before);
    EXPECT_TRUE(Store().HasDataKey(OverridableRemoteAsset::URL_CONFIG_DATA_KEY));
}

// Start() runs a start to its end, so this test builds the controller by hand and can move the
// clock while Init is still waiting. The old run has to end first, and the new cache is put over
// the same store, which keeps the first start's files.
TEST_F(RemoteSettings, LateDocumentIsStoredForTheNextStartAndLeavesTheRunningOneAlone) {
    draws = {kOutOfTests};
    Start();
    // The configuration changes on the server and its answer comes after the time limit.
    Serve("configs/baseline-ww.json", R"({"version":"ww-2","debug":{"controlString":"late"}})");
    // The fault holds back one answer and leaves its content intact, which is why the document
    // served above can still arrive and be stored.
    Server().Faults().Set("GET", Path("configs/baseline-ww.json"), {0, "", 1.5, false, 1});
    EndRun();
    cache = std::make_shared<DataCache>();
    cache->SetLocalForTests(&Store());
    RemoteSettingsServices services;
    services.dataCacheLocal = &Store();
    services.dataCache = cache.get();
    controller = std::make_unique<RemoteSettingsController>(services);
    auto init = controller->Init();
    // Once the configuration request is out, the time limit passes on the game's clock.
    SettleUntil([&] { return !controller->InitIssues().empty() && engine::WebRequest::TransfersInFlight() > 0; });
    // Here the limit runs out while the transfer is still in flight. Init then completes with the
    // segmentation issue alone, since the configuration has no outcome yet.
    env.clock().Advance(2.5);
    rt::MainQueue().RunUntilIdle();
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_EQ(init.Result()->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(Issues(), "SEGMENTATION_FILE_NOT_MODIFIED");
    // NONE does not mean that there is no document: the stored copy serves, but this start got no
    // configuration from the server in time. The offline start further down reports the same.
    EXPECT_EQ(controller->Source(), REMOTE_FILE_SOURCE::NONE);
    EXPECT_EQ(Control(), "baseline-ww");

    // Two waits are needed because the end of the transfer and the controller's handling of the
    // answer are separate steps. Checking the issues after the first wait alone could come too
    // early.
    SettleUntil([] { return engine::WebRequest::TransfersInFlight() == 0; });
    SettleUntil([&] { return controller->InitIssues().size() == 2; });
    EXPECT_EQ(Issues(), "SEGMENTATION_FILE_NOT_MODIFIED;CONFIG_FILE_MODIFIED");
    EXPECT_EQ(Control(), "baseline-ww") << "the running document never changes";

    // The late document was stored together with its ETag: this start gets a 304 for it and
    // applies the new text without another download.
    Start();
    EXPECT_EQ(Control(), "late");
    EXPECT_EQ(controller->Source(), REMOTE_FILE_SOURCE::DATA_CACHE_UNCHANGED);
}

TEST_F(RemoteSettings, RefusedProductionFileFallsBackOnTheDevelopmentOneWithoutStoringOverrides) {
    // The refusal stays in force for both starts, so the second one also goes through the fallback
    // and then revalidates the development files.
    Server().Faults().Set("GET", Path("segmentation-prod.json"), {403, R"({"error":{"message":"no"}})", 0, false, -1});
    for (int start = 0; start < 2; ++start) {
        auto response = Start();
        EXPECT_EQ(response->status, ServiceStatus::SUCCESS);
        EXPECT_EQ(Control(), "baseline-dev");
        EXPECT_EQ(controller->InitIssues().front(), "FALLBACK_TO_DEV_URL");
    }
    EXPECT_EQ(Issues(), "FALLBACK_TO_DEV_URL;SEGMENTATION_FILE_NOT_MODIFIED;CONFIG_FILE_NOT_MODIFIED");
    // After two starts with unchanged files the overrides would normally be stored, as in the
    // first test. A document reached through the fallback leaves the key unwritten.
    EXPECT_FALSE(Store().HasDataKey(OverridableRemoteAsset::URL_CONFIG_DATA_KEY));
}

TEST_F(RemoteSettings, ServerErrorsAndOfflineStartsUseTheStoredCopies) {
    draws = {kOutOfTests};
    Start();
    // Unlike the 403 above, a 503 does not lead to the development file: the stored production
    // copies serve, so the control string stays baseline-ww.
    Server().Faults().Set("GET", Path("segmentation-prod.json"), {503, "", 0, false, 1});
    Start();
    // Comparing rfind at position 0 with 0 tests for a prefix; what follows the prefix is left
    // open.
    EXPECT_EQ(Issues().rfind("FAILED_DOWNLOADING_SEGMENTATION_FILE_", 0), 0u) << Issues();
    EXPECT_EQ(Control(), "baseline-ww");

    // Offline, each of the two files adds its own NO_CONNECTION, and both are served from the
    // store.
    Start(false);
    EXPECT_EQ(Issues(), "NO_CONNECTION;NO_CONNECTION");
    EXPECT_EQ(controller->Source(), REMOTE_FILE_SOURCE::NONE);
    EXPECT_EQ(Control(), "baseline-ww");
}

// Each issue follows from the one before: without connection or cache there is no segmentation
// file, without that no configuration address, and so the document built into the settings asset
// is used.
TEST_F(RemoteSettings, FirstStartOfflineWithoutCachePlaysTheDefaultDocument) {
    auto response = Start(false);
    EXPECT_EQ(Issues(), "NO_CONNECTION_AND_NO_CACHE;MISSING_SEGMENTATION_FILE;REMOTE_OR_CACHED_IS_EMPTY");
    EXPECT_EQ(controller->Source(), REMOTE_FILE_SOURCE::SETTINGS_ASSET);
    EXPECT_EQ(Control(), "default");
    EXPECT_FALSE(Store().HasDataKey(OverridableRemoteAsset::URL_CONFIG_DATA_KEY));
}

// Three starts follow one pick through its life: it is drawn, kept, and given up when its test
// leaves the segmentation file.
TEST_F(RemoteSettings, AbPickIsKeptAcrossStarts) {
    draws = {10, 70};  // into the first test's slice; the second of its two equal groups
    Start();
    EXPECT_EQ(Control(), "ab-ads/fast");
    auto history = AbGroupPickHistory::Get(cache.get());
    // The test that was not picked is recorded too. Without its entry the next start would have to
    // draw for it again.
    ASSERT_EQ(history.abGroupPicks.size(), 2u) << "both eligible tests are settled";
    EXPECT_TRUE(history.Contains("ab-coins"));
    EXPECT_EQ(PickedConfig::Get(&Store())->ConfigId(), "ab-ads/fast");

    // Reset so that the count covers the second start alone.
    drawCount = 0;
    Start();
    EXPECT_EQ(drawCount, 0) << "a kept pick draws nothing";
    EXPECT_EQ(Control(), "ab-ads/fast");
    EXPECT_EQ(Issues(), "SEGMENTATION_FILE_NOT_MODIFIED;CONFIG_FILE_NOT_MODIFIED");

    // The test ends on the server: the pick is marked past and the baseline applies.
    Serve("segmentation-prod.json", R"({"baselines":[{"baselineId":"ww","segmentFilter":{"environments":["prod"],
        "platforms":["android"]},"url":"${BACKEND_URL}/remote/quorim.vaultro-race/configs/baseline-ww.json"}],"abTests":[]})");
    Start();
    EXPECT_EQ(Control(), "baseline-ww");
    EXPECT_NE(Issues().find("PICKED_AB_TEST_NOT_FOUND"), std::string::npos) << Issues();
    // The entry no longer counts as the picked group, so later starts are not held to a test that
    // has ended.
    EXPECT_FALSE(AbGroupPickHistory::Get(cache.get()).GetPickedAbGroup());
}

TEST_F(RemoteSettings, UnreadableFilesAreDroppedSoTheNextStartIsNotStuck) {
    struct Case {
        const char* name;
        std::string file;
    };
    // The first text fails as JSON; the second is valid JSON whose minVersion cannot be read as a
    // version. Both have to end the same way.
    const Case cases[] = {
        {"not JSON", "{ \"baselines\": [ "},
        {"bad version text", R"({"baselines":[{"baselineId":"ww","segmentFilter":{"environments":["prod"],
            "platforms":["android"],"minVersion":"one.two"},"url":"${BACKEND_URL}/x.json"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve("segmentation-prod.json", c.file);
        auto response = Start();
        EXPECT_EQ(response->status, ServiceStatus::SUCCESS);
        EXPECT_EQ(Issues(), "SEGMENTATION_FILE_MODIFIED;SEGMENTATION_FILE_UNREADABLE;REMOTE_OR_CACHED_IS_EMPTY");
        EXPECT_EQ(Control(), "default");
        // Keeping the file would also keep its ETag: the server could answer 304 and the same
        // unreadable text would come back at each start.
        EXPECT_FALSE(Store().HasDataKey(RemoteSettingsController::SEGMENTATION_FILE_CACHE_KEY));
        // The offline start confirms the removal from outside, since it reports that no cached
        // copy exists.
        Start(false);
        EXPECT_EQ(Issues(), "NO_CONNECTION_AND_NO_CACHE;MISSING_SEGMENTATION_FILE;REMOTE_OR_CACHED_IS_EMPTY");
    }
}

TEST_F(RemoteSettings, AddressesFromRemoteDataOffTheAllowListAreRefused) {
    draws = {kOutOfTests, kOutOfTests};
    Serve("configs/baseline-ww.json", R"({"version":"x","module_urls":{"drav_login":"https://evil.example.com",
        "data_cache":"https://api.quorim.com/v2","player_inventory":"http://api.quorim.com"}})");
    // The first start stores the document and the second, finding it unchanged, writes its
    // overrides.
    Start();
    Start();
    ASSERT_TRUE(Store().HasDataKey(OverridableRemoteAsset::URL_CONFIG_DATA_KEY));
    auto urls = Store().GetObject<ModuleUrls>(OverridableRemoteAsset::URL_CONFIG_DATA_KEY);
    // Addresses are judged one by one: a refused one becomes empty while the accepted one beside
    // it keeps its full text, path included.
    EXPECT_EQ(urls.drav_login, "");
    EXPECT_EQ(urls.data_cache, "https://api.quorim.com/v2");
    EXPECT_EQ(urls.player_inventory, "") << "plain http only where the base itself is loopback http";

    // A configuration address on another host is never fetched.
    Serve("segmentation-prod.json", R"({"baselines":[{"baselineId":"ww","segmentFilter":{"environments":["prod"],
        "platforms":["android"]},"url":"https://evil.example.com/config.json"}]})");
    Start();
    // The refusal comes before any request, and the stored copy of baseline ww from the earlier
    // starts is not used in its place: the default document applies.
    EXPECT_EQ(Issues(), "SEGMENTATION_FILE_MODIFIED;INCORRECT_CONFIG_FILE_URL;REMOTE_OR_CACHED_IS_EMPTY");
    EXPECT_EQ(Control(), "default");
}

TEST_F(RemoteSettings, EtagWithALineBreakIsNeverSent) {
    draws = {kOutOfTests};
    Start();
    CachedRemoteFile tampered = Store().GetObject<CachedRemoteFile>(RemoteSettingsController::SEGMENTATION_FILE_CACHE_KEY);
    // The ETag goes back to the server as a header value, where a line break would end the header
    // and begin another one.
    tampered.etag += "\r\nX-Injected: 1";
    Store().SetObject(RemoteSettingsController::SEGMENTATION_FILE_CACHE_KEY, tampered, true);
    Start();
    // With the ETag held back the request is unconditional, so the server sends the whole file and
    // it counts as modified. The configuration's own ETag is intact and still gets its 304.
    EXPECT_EQ(Issues(), "SEGMENTATION_FILE_MODIFIED;CONFIG_FILE_NOT_MODIFIED");
    EXPECT_TRUE(CachedRemoteFileGetter::IsSafeEtag(
        Store().GetObject<CachedRemoteFile>(RemoteSettingsController::SEGMENTATION_FILE_CACHE_KEY).etag));
}

TEST_F(RemoteSettings, EveryEventCarriesThePickedConfiguration) {
    using Analytics::ParametersListExtensions;
    auto hub = std::make_shared<Analytics::AnalyticsService>();
    // The fixture holds a plain pointer while this test owns the hub, so it is set before Start()
    // and cleared before the hub goes out of scope.
    analytics = hub.get();
    draws = {10, 70};
    Start();
    Analytics::UserEvent event;
    event.Key = "race_end";
    hub->NormalizeEvent(event);
    // A missing key gets its own text, so that it can be told apart from a parameter present with
    // an empty value.
    auto value = [](const Analytics::AnalyticsParameters& list, const char* key) {
        const std::string* found = ParametersListExtensions::FindValue(list, key);
        return found ? *found : std::string("(absent)");
    };
    EXPECT_EQ(value(event.Parameters, "picked_config_type"), "AB_TEST");
    EXPECT_EQ(value(event.Parameters, "picked_config_id"), "ab-ads/fast");
    EXPECT_NE(value(event.Parameters, "picked_config_etag"), "(absent)");
    EXPECT_EQ(value(event.Attributes, "ab_group_name"), "fast");
    EXPECT_EQ(value(event.Parameters, "last_ab_test_name"), "ab-ads");

    // The hub outlives the controller (a reset): its setter then adds nothing.
    controller.reset();
    // A new event is needed because the first one already carries the parameters added while the
    // controller was alive.
    Analytics::UserEvent later;
    later.Key = "race_end";
    hub->NormalizeEvent(later);
    EXPECT_EQ(value(later.Parameters, "picked_config_type"), "(absent)");
    analytics = nullptr;
}

TEST_F(RemoteSettings, ServiceAnswersSectionsThroughTheNarrowInterface) {
    draws = {kOutOfTests};
    Start();
    // The service over this start's controller, as the registry would hold it.
    auto record = testsupport::RegisterService(std::make_shared<RemoteSettingsService>(), false);
    auto* registered = dynamic_cast<RemoteSettingsService*>(record->instance());
    Settle(record->InitializeService(-1));
    // Looking up the narrow interface has to lead to the very object registered above, so callers
    // need not know the concrete service type.
    ASSERT_EQ(FindNeighbourService<Analytics::IRemoteSettingsSections>(), registered);
    auto ads = registered->GetSectionJson("ads");
    ASSERT_TRUE(ads);
    // The default of 0 makes a missing field fail the comparison with 30 instead of throwing.
    EXPECT_EQ(nlohmann::json::parse(*ads).value("timeBetweenAds", 0), 30) << *ads;
    EXPECT_FALSE(registered->GetSectionJson("no_such_section"));
    auto a = registered->GetConfig<RemoteSettingsDebugDto>();
    auto b = registered->GetConfig<RemoteSettingsDebugDto>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->debug.controlString, b->debug.controlString);
    EXPECT_EQ(a->debug.controlString, "baseline-ww");
}

}  // namespace
}  // namespace remote_test
