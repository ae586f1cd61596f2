// The selection rules of the segmentation file and the A/B pick history, on plain values.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/preferences.h"
#include "remote/ab_group_pick_history.h"
#include "remote/document_sections.h"
#include "data/progression/game_progression_service.h"
#include "services/core/services_manager.h"
#include "support/service_registration.h"
#include "remote/remote_settings_commands.h"
#include <nlohmann/json.hpp>
#include "remote/remote_settings_service.h"
#include "remote/remote_settings_config.h"
#include "remote/remote_types.h"
#include "remote/segmentation.h"
#include "support/temp_data_folder.h"
#include "support/virtual_time.h"

namespace {

using namespace Quorim;

// Environment and platform match those of Filter(), so in each case only the country, the version
// or the changed field decides.
Segment Player(const std::string& country, const std::string& version = "1.14.0", bool isNew = true) {
    Segment s;
    s.environment = "prod";
    s.platform = "android";
    s.appVersion = version;
    s.countryCode = country;
    s._isNewUser = isNew;
    return s;
}

// The defaults admit every Player(): an empty country list read as a blacklist excludes nobody,
// and an empty version text sets no bound.
SegmentFilter Filter(std::vector<std::string> countries = {}, bool white = false, std::string min = "", std::string max = "") {
    SegmentFilter f;
    f.environments = {"prod"};
    f.platforms = {"android"};
    f.countries = std::move(countries);
    f.isCountriesWhitelist = white;
    f.minVersion = std::move(min);
    f.maxVersion = std::move(max);
    return f;
}

class RulesTest : public testing::Test {
protected:
    // The segmentation and settings types have to be registered before a test parses them from
    // JSON.
    RulesTest() { RegisterRemoteSettingsTypes(); }
    // The draw function is static. Tests install lambdas that capture their locals, so it must not
    // stay in place after the test.
    ~RulesTest() override { SegmentationFile::SetDrawForTests(nullptr); }
    test_support::TempDataFolder folder;
    testsupport::VirtualTime time;
    // Picks append to this list and do not clear it, so a test that compares it sees the issues of
    // all its picks so far.
    std::vector<std::string> issues;
};

TEST_F(RulesTest, FilterMatchesByEnvironmentVersionAndCountry) {
    // Both bounds are compared part by part. A minimum of 1.2 admits 1.2 itself, while a maximum
    // of 1.2 shuts out 1.2.0, whose third part ranks above a missing one. 1.14.9 is below 1.15
    // already at the second part.
    struct Case {
        SegmentFilter filter;
        Segment segment;
        bool matches;
    } cases[] = {
        {Filter(), Player("FR"), true},
        {Filter({}, true), Player("FR"), false},             // a whitelist without countries
        {Filter({"FR"}, false), Player("FR"), false},        // blacklisted
        {Filter({"FR", "DE"}, true), Player("DE"), true},
        {Filter({}, false, "1.2"), Player("FR", "1.2"), true},
        {Filter({}, false, "", "1.2"), Player("FR", "1.2.0"), false},  // a missing part ranks below 0
        {Filter({}, false, "1.15"), Player("FR", "1.14.9"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.filter.Matches(c.segment), c.matches) << c.segment.countryCode;
    SegmentFilter wrongPlatform = Filter();
    wrongPlatform.platforms = {"ios"};
    EXPECT_FALSE(wrongPlatform.Matches(Player("FR")));
    // A bound that is no version throws instead of counting as no match.
    EXPECT_THROW(Filter({}, false, "one").Matches(Player("FR")), InvalidVersionText);
}

TEST_F(RulesTest, ShippedSegmentationChoosesTheBaselineByCountry) {
    // Read from the source tree, so this test also guards the shipped file: renaming its us or ww
    // baseline breaks it.
    std::ifstream in(std::string(QR_SOURCE_DIR) + "/resources/RemoteFiles/quorim.vaultro-race/segmentation-prod.json");
    std::stringstream text;
    text << in.rdbuf();
    SegmentationFile file = SegmentationFile::Parse(text.str());
    EXPECT_EQ(file.PickBaseline(Player("US"), issues)->baselineId, "us");
    EXPECT_EQ(file.PickBaseline(Player("DE"), issues)->baselineId, "ww");
    EXPECT_EQ(file.PickBaseline(Player("US", "0.9"), issues)->baselineId, "ww") << "below the US baseline's version";
    // Three ordinary picks leave no issue, including the one that fell through to ww.
    EXPECT_TRUE(issues.empty());
}

TEST_F(RulesTest, BaselinePriorityAndForcedChoice) {
    SegmentationFile file;
    // Set by hand because the file is not parsed here. The empty file at the end of the test,
    // without the flag, reports its baselines as null.
    file.hasBaselines = true;
    auto add = [&](std::string id, int priority, SegmentFilter f) {
        Baseline b;
        b.baselineId = std::move(id);
        b.priority = priority;
        b.segmentFilter = std::move(f);
        file.baselines.push_back(b);
    };
    // The higher number wins, so low-after loses although its filter matches. Between the two
    // entries at 5 the later one is taken, which makes the order in the file matter.
    add("high", 5, Filter());
    add("low-after", 1, Filter());
    add("equal-later", 5, Filter());
    EXPECT_EQ(file.PickBaseline(Player("FR"), issues)->baselineId, "equal-later");
    // A forced id beats priority: low-after is chosen with 1 against 5.
    engine::Preferences::SetString(RemoteSettingsKeys::FORCED_BASELINE, "low-after");
    EXPECT_EQ(file.PickBaseline(Player("FR"), issues)->baselineId, "low-after");
    // An id no baseline has falls back to the normal choice, so the player still gets a baseline.
    engine::Preferences::SetString(RemoteSettingsKeys::FORCED_BASELINE, "gone");
    EXPECT_EQ(file.PickBaseline(Player("FR"), issues)->baselineId, "equal-later");
    engine::Preferences::DeleteKey(RemoteSettingsKeys::FORCED_BASELINE);
    // The first pick adds nothing, the forced one adds FORCING_BASELINE, and the one with the
    // unknown id adds FORCING_BASELINE and then FORCED_BASELINE_NOT_FOUND.
    EXPECT_EQ(issues, (std::vector<std::string>{"FORCING_BASELINE", "FORCING_BASELINE", "FORCED_BASELINE_NOT_FOUND"}));
    SegmentationFile none;
    issues.clear();
    EXPECT_EQ(none.PickBaseline(Player("FR"), issues), nullptr);
    EXPECT_EQ(issues, std::vector<std::string>{"BASELINE_NOT_FOUND_NULL_BASELINES"});
}

TEST_F(RulesTest, EligibleTestsShareOneRollAsConsecutiveSlices) {
    SegmentationFile file;
    file.hasAbTests = true;
    // One roll from 0 to 99 serves both tests. Rates of 30 and 50 give t1 the rolls 0 to 29 and t2
    // the rolls 30 to 79, and from 80 on no test is entered. The table below checks both sides of
    // each border.
    for (auto [id, rate] : {std::pair{"t1", 30}, std::pair{"t2", 50}}) {
        AbTest t;
        t.abTestId = id;
        t.affectedPopulationRate = rate;
        t.segmentFilter = Filter();
        AbGroup g;
        g.groupId = "g";
        g.weight = 1;
        t.groups = {g};
        file.abTests.push_back(t);
    }
    struct Case {
        int roll;
        const char* entered;
    } cases[] = {{0, "t1"}, {29, "t1"}, {30, "t2"}, {79, "t2"}, {80, ""}, {99, ""}};
    for (const Case& c : cases) {
        // The first value is the percentile roll and the second the draw among the groups. A pick
        // that draws more often needs a longer script, since the lambda takes the front without
        // checking for an empty list.
        std::vector<int> draws = {c.roll, 0};
        // Captures this round's list by reference, so every round installs its own function before
        // it picks.
        SegmentationFile::SetDrawForTests([&](int) {
            int v = draws.front();
            draws.erase(draws.begin());
            return v;
        });
        // Starts empty for each roll, because a test already in the history would not be drawn.
        AbGroupPickHistory history;
        auto pick = file.PickAbGroup(nullptr, nullptr, history, Player("FR"), issues);
        EXPECT_EQ(pick ? pick->abTestId : "", std::string(c.entered)) << c.roll;
        // Two entries even for roll 80, which enters nothing: a test the player missed is recorded
        // too, so the miss is final.
        EXPECT_EQ(history.abGroupPicks.size(), 2u) << "both tests are settled";
    }
    // Settled tests are never drawn again; a non-live test is skipped.
    AbGroupPickHistory settled;
    // An empty group id records that the player was drawn for t1 and did not get in.
    settled.Add(AbGroupPick("t1", "", 1));
    file.abTests[1].status = "paused";
    // A roll of 0 would enter t1 if it were drawn again, so the missing pick shows that the
    // history kept it out.
    SegmentationFile::SetDrawForTests([](int) { return 0; });
    EXPECT_FALSE(file.PickAbGroup(nullptr, nullptr, settled, Player("FR"), issues));
    // The paused t2 was not added, so it stays undecided, unlike a test that was drawn and missed.
    EXPECT_EQ(settled.abGroupPicks.size(), 1u);
    const AbTest* test = nullptr;
    const AbGroup* group = nullptr;
    // The fourth argument decides whether a test that is not live may be returned: the paused t2
    // is refused with false and found with true.
    EXPECT_FALSE(file.TryGetAbGroup("t2", "g", Player("FR"), false, &test, &group));
    EXPECT_TRUE(file.TryGetAbGroup("t2", "g", Player("FR"), true, &test, &group));
    // Pausing a test stops new entries but does not take the group from a player who already has
    // it.
    EXPECT_TRUE(file.IsAbStillValid(AbGroupPick("t2", "g", 1), Player("FR"), issues));
}

TEST_F(RulesTest, HistoryTakesTheNewestAndMarksPicksPast) {
    AbGroupPickHistory history;
    history.Add(AbGroupPick("a", "g1", 100));
    history.Add(AbGroupPick("b", "g2", 300));
    history.Add(AbGroupPick("c", "", 400));
    // The entry at 400 is newer but has no group, so the pick made at 300 is the answer.
    EXPECT_EQ(history.GetPickedAbGroup()->abTestId, "b");
    // The time given is 0 while the stored entry has 300, so entries are matched by test and group
    // and not by time.
    history.CleanByMarkingAsPast(nullptr, AbGroupPick("b", "g2", 0));
    EXPECT_EQ(history.GetPickedAbGroup()->abTestId, "a");
    EXPECT_EQ(history.GetLastAbGroup()->abTestId, "b") << "past picks still count as the last group";
    history.CleanByMarkingAsPast(nullptr, AbGroupPick("x", "y", 0));  // no equal entry: nothing changes
    EXPECT_EQ(history.GetPickedAbGroup()->abTestId, "a");

    PickedConfig ab;
    ab.configType = CONFIG_TYPE::AB_TEST;
    ab.abTestId = "t1";
    ab.abGroupId = "g2";
    EXPECT_EQ(ab.ConfigId(), "t1/g2");
    EXPECT_EQ(ab.ConfigTypeString(), "AB_TEST");
}

TEST_F(RulesTest, BaselineDisplayNames) {
    Baseline b;
    b.segmentFilter = Filter({"FR", "DE"}, true, "1.0", "2.0");
    b.segmentFilter.platforms = {"ios"};
    // The parts come in a fixed order: platform, environment, version range, countries.
    // Whitelisted countries are joined by their codes.
    EXPECT_EQ(b.Name(), "iOS | Prod | From 1.0 to 2.0 | FR & DE");
    b.segmentFilter = Filter({"A", "B", "C", "D"}, false);
    b.segmentFilter.platforms = {};
    // A blacklist reads as worldwide minus the excluded, given here as a count for four countries.
    // The empty platform list drops its part from the name.
    EXPECT_EQ(b.Name(), "Prod | WW \\ 4 Countries");
    b.segmentFilter.environments = {"qa"};
    b.baselineTag = "QA";
    // With a tag set, the name is the tag alone.
    EXPECT_EQ(b.Name(), "QA");
}

TEST_F(RulesTest, RemoteAddressPolicy) {
    RemoteSettingsConfig config;
    // The host of the base address is allowed without being listed; the first row passes through
    // it alone.
    config.baseUrl = "https://remote-settings.quorim.com";
    config.allowedHosts = {"api.quorim.com"};
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://remote-settings.quorim.com/x.json", true},
        {"https://API.quorim.com/v2", true},
        {"https://api.quorim.com.evil.example/v2", false},
        {"https://api.quorim.com@evil.example/v2", false},
        {"http://api.quorim.com/v2", false},
        {"ftp://api.quorim.com/v2", false},
        {"http://127.0.0.1:8080/x", false},
    };
    // The host must equal an allowed one as a whole, ignoring case. A longer name that merely
    // begins with it fails, and so does one with the allowed host before an @, which is user
    // information and not the host. Loopback over http is refused while the base is https.
    for (const Case& c : cases) EXPECT_EQ(RemoteUrlPolicy::IsAllowed(c.url, &config), c.allowed) << c.url;
    // A base on loopback over http opens http for that address only; a listed host still needs
    // https.
    config.baseUrl = "http://127.0.0.1:8080/remote";
    EXPECT_TRUE(RemoteUrlPolicy::IsAllowed("http://127.0.0.1:8080/remote/a.json", &config));
    EXPECT_FALSE(RemoteUrlPolicy::IsAllowed("http://api.quorim.com/v2", &config));
}

TEST_F(RulesTest, TypedReadsSeeOnlyTheirOwnSectionsWithTheSameValues) {
    // Built to mislead a splitter that only counts brackets: a quote and a brace inside one
    // string, a bracket inside another, and the debug key given twice.
    const std::string document = R"( {"debug": {"controlString": "a \"}\" b"}, "list": [1, {"x": "]"}],
        "n": -1.5e3, "t": true, "debug": {"controlString": "last"}} )";
    DocumentSections sections(document);
    ASSERT_TRUE(sections.IsSplit());
    // The section comes back as the exact source text, spacing included.
    EXPECT_EQ(std::string(*sections.Find("list")), R"([1, {"x": "]"}])");
    EXPECT_EQ(std::string(*sections.Find("n")), "-1.5e3");
    EXPECT_FALSE(sections.Find("missing"));
    const std::string typed = sections.For(rt::TypeOf<RemoteSettingsDebugDto>());
    // Compared with a read of the whole document, so the doubled debug key must resolve the same
    // way in both.
    EXPECT_EQ(rt::JsonUtility::FromJson<RemoteSettingsDebugDto>(typed).debug.controlString,
              rt::JsonUtility::FromJson<RemoteSettingsDebugDto>(document).debug.controlString);
    // One reason each for not splitting: a root that is no object, a missing value, an escape in a
    // key, text after the end, and a string left open. For() then returns the text unchanged.
    for (const char* unsplit : {"[1]", "{\"a\": }", "{\"a\\u0062\": 1}", "{\"a\": 1} trailing", "{\"a\": \"open"}) {
        DocumentSections other(unsplit);
        EXPECT_FALSE(other.IsSplit()) << unsplit;
        EXPECT_EQ(other.For(rt::TypeOf<RemoteSettingsDebugDto>()), unsplit) << "the reader gets the whole text";
    }
}

TEST_F(RulesTest, ShippedDocumentsHoldEverySectionTheModulesRead) {
    auto read = [](const std::string& path) {
        std::ifstream in(std::string(QR_SOURCE_DIR) + "/resources/" + path);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    };
    const auto settings = read("QuorimServices/LiveOps/RemoteSettings.json");
    // The packaged baseline is a JSON document stored as a string inside the settings, so it is
    // parsed a second time.
    const auto packaged = nlohmann::json::parse(settings["defaultBaselineData"].get<std::string>());
    const auto served = read("RemoteFiles/quorim.vaultro-race/configs/baseline-ww.json");
    // A module that reads a new section needs it in both documents, and its name added here.
    for (const char* section : {"ads", "gdpr", "shop", "performance", "conversion_value", "launch_heartbeat",
                                "local_notifications", "module_urls", "debug"}) {
        EXPECT_TRUE(packaged.contains(section)) << section;
        EXPECT_TRUE(served.contains(section)) << section;
    }
    EXPECT_EQ(packaged["ads"], served["ads"]) << "the packaged default plays as the served baseline";
}

TEST_F(RulesTest, ProgressionWaitsForRegisteredRemoteSettings) {
    ServicesManager::Instance().ResetForTests();
    Data::GameProgressionService progression;
    // Asks the service afresh on every call, so the list follows what is registered at that
    // moment.
    auto names = [&] {
        std::vector<std::string> list;
        for (const rt::TypeInfo* type : progression.GetDependencyClasses()) list.push_back(type->FullName());
        return list;
    };
    // Taken while nothing is registered, so it is the one dependency that does not depend on the
    // remote settings. It must stay first once they join the list.
    const std::string store = names().front();
    EXPECT_EQ(names().size(), 1u) << "no remote settings registered: not waited for";
    testsupport::RegisterService(std::make_shared<RemoteSettingsService>(), false);
    EXPECT_EQ(names(), (std::vector<std::string>{store, "Quorim.RemoteSettingsService"}));
    ServicesManager::Instance().ResetForTests();
}

TEST_F(RulesTest, DebugCommandsDescribeTheChoice) {
    RemoteSettingsCommands commands;
    EXPECT_EQ(commands.ControlString(), "\xC3\x98") << "no document: none";
    EXPECT_EQ(commands.PickedConfigId(), "\xC3\x98");
    EXPECT_FALSE(commands.IsConfigForced());
    engine::Preferences::SetString(RemoteSettingsKeys::FORCED_AB_TEST, "t1");
    EXPECT_TRUE(commands.IsConfigForced()) << "one forced key is enough";
    // Removes the forced test set above, so no forced choice is left in the preferences when the
    // test ends.
    RemoteSettingsController::ClearForced();
    EXPECT_FALSE(commands.IsConfigForced());
}

}  // namespace
