// Parameter lists, name normalisation and the records' own steps.
#include <gtest/gtest.h>

#include <regex>

#include "analytics/center/analytics_records.h"
#include "analytics/center/parameters_list_extensions.h"
#include "analytics/center/string_harmonization.h"
#include "analytics_fixture.h"

namespace Quorim::Analytics::Tests {
namespace {

using P = ParametersListExtensions;

// Checks how parameter lists take, replace and drop entries, how names are normalised, and how
// records use both when they are built, normalised and cloned. The insert and naming rules are
// tables of cases run in a loop; the record tests use the analytics fixture, because occurrence
// counts, the session id and the fresh-install answer live outside the record. List gives a braced
// list of entries a type, so it can stand inside a macro argument.
AnalyticsParameters List(std::initializer_list<AnalyticsAttribute> entries) { return entries; }

// "added" is the expected return value and "after" the whole expected list, so a case also checks
// the order of the entries.
struct AddCase {
    const char* name;
    AnalyticsParameters before;
    std::string key;
    rt::Value value;
    MODE mode;
    bool added;
    AnalyticsParameters after;
};

TEST(AddParameterTest, FollowsTheInsertRules) {
    const AnalyticsParameters ab = List({{"a", "1"}, {"b", "2"}});
    // A changed value is not written in place: with a=1, b=2, adding a=9 under KEEP_NEW removes
    // the old entry and appends the new one, giving b=2, a=9. Values are compared as text, so the
    // number 1 equals the stored "1" and nothing moves. A third field of true marks a null entry,
    // which is distinct from an empty text.
    const AddCase cases[] = {
        {"null value changes nothing", ab, "c", rt::Value(), MODE::KEEP_NEW, false, ab},
        {"null value on a present key", ab, "a", rt::Value(), MODE::KEEP_NEW, false, ab},
        {"new key appended", ab, "c", 3, MODE::KEEP_EXISTING, true, List({{"a", "1"}, {"b", "2"}, {"c", "3"}})},
        {"keep new moves a changed key to the end", ab, "a", "9", MODE::KEEP_NEW, true, List({{"b", "2"}, {"a", "9"}})},
        {"keep new, same text: nothing moves", ab, "a", 1, MODE::KEEP_NEW, false, ab},
        {"keep existing keeps a non-empty value", ab, "a", "9", MODE::KEEP_EXISTING, false, ab},
        {"keep existing replaces an empty value", List({{"a", ""}, {"b", "2"}}), "a", "9", MODE::KEEP_EXISTING, true,
         List({{"b", "2"}, {"a", "9"}})},
        {"empty over empty changes nothing", List({{"a", ""}}), "a", "", MODE::KEEP_EXISTING, false, List({{"a", ""}})},
        {"keep existing replaces a null value", List({{"a", "", true}}), "a", "x", MODE::KEEP_EXISTING, true,
         List({{"a", "x"}})},
        {"empty text over a null value", List({{"a", "", true}}), "a", "", MODE::KEEP_NEW, true, List({{"a", ""}})},
        {"keys compare ordinally", ab, "A", "x", MODE::KEEP_EXISTING, true,
         List({{"a", "1"}, {"b", "2"}, {"A", "x"}})},
        {"bool as True", {}, "f", true, MODE::KEEP_NEW, true, List({{"f", "True"}})},
        {"float in invariant text", {}, "f", 0.5f, MODE::KEEP_NEW, true, List({{"f", "0.5"}})},
    };
    for (const auto& c : cases) {
        // Works on a copy, since AddParameter changes the list it is given and the cases are
        // const.
        AnalyticsParameters list = c.before;
        EXPECT_EQ(P::AddParameter(list, c.key, c.value, c.mode), c.added) << c.name;
        EXPECT_EQ(list, c.after) << c.name;
    }
}

TEST(AddParameterTest, RemoveNullValuesKeepsEmptyTexts) {
    AnalyticsParameters list = List({{"a", "", true}, {"b", ""}, {"c", "3"}, {"d", "", true}});
    // Drops "a" and "d", whose null mark is set; "b" is just as empty but is a real text and
    // stays.
    P::RemoveNullValues(list);
    EXPECT_EQ(list, List({{"b", ""}, {"c", "3"}}));
    EXPECT_TRUE(P::ContainsParameter(list, "b"));
    EXPECT_FALSE(P::ContainsParameter(list, "a"));
}

TEST(StringHarmonizationTest, NormalisesNames) {
    struct Case {
        const char* in;
        const char* out;
        bool changed;
    };
    // The flag is not a comparison of the two texts: "pop-up!" comes out as it went in and still
    // reports true.
    const Case cases[] = {
        {"", "", false},
        {"open_menu_2", "open_menu_2", false},
        {"Game Over", "game_over", true},
        {"Open Menu", "open_menu", true},
        {"open menu", "open_menu", true},
        {"Open\tMenu", "open\tmenu", true},   // only spaces become underscores
        {"pop-up!", "pop-up!", true},         // nothing else is replaced
        {"ÉTÉ Été", "été_été", true},         // Unicode lower-casing
        {"ΣΟΦΊΑ", "σοφία", true},
        {"Ünïcode_ÅB", "ünïcode_åb", true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check passes only if the function
        // writes the flag in both outcomes.
        bool changed = !c.changed;
        EXPECT_EQ(StringHarmonization::ToLowerSnakeCase(c.in, changed), c.out) << c.in;
        EXPECT_EQ(changed, c.changed) << c.in;
    }
}

class RecordTest : public AnalyticsTest {};

TEST_F(RecordTest, InitialisesInOrderAndNormalises) {
    auto dict = Params({{"Level", 3}, {"nothing", rt::Value()}, {"Empty Text", ""}});
    auto e = UserEvent::GetOne("Level Up", 2.5f, dict.get());
    EXPECT_EQ(e->Key, "Level Up");
    EXPECT_EQ(e->EventValue, 2.5f);
    // Before normalisation the names are as given and the null entry is still listed; the record's
    // own three fields follow the caller's.
    EXPECT_EQ(Keys(e->Parameters), (std::vector<std::string>{"Level", "nothing", "Empty Text", "occurence",
                                                              "system_session_id", "is_fresh_install"}));
    EXPECT_EQ(Param(*e, "occurence"), "1");
    EXPECT_EQ(Param(*e, "is_fresh_install"), "True");
    EXPECT_EQ(Param(*e, "system_session_id"), AnalyticsService::SystemSessionId());
    // An id is a run of digits, an underscore and 32 lower-case hex digits; the session id has the
    // same form.
    EXPECT_TRUE(std::regex_match(e->Id, std::regex(R"(^\d+_[0-9a-f]{32}$)"))) << e->Id;
    EXPECT_TRUE(std::regex_match(AnalyticsService::SystemSessionId(), std::regex(R"(^\d+_[0-9a-f]{32}$)")));

    e->Attributes.push_back({"Attr Key", "v"});
    // Normalising drops the null "nothing", turns "Empty Text" into "empty_text" and appends the
    // id, so six entries stay six.
    e->Normalize(true);
    EXPECT_EQ(e->Key, "level_up");
    EXPECT_EQ(Keys(e->Parameters), (std::vector<std::string>{"level", "empty_text", "occurence", "system_session_id",
                                                              "is_fresh_install", "id"}));
    EXPECT_EQ(Param(*e, "id"), e->Id);
    EXPECT_EQ(e->Attributes, List({{"Attr Key", "v"}}));  // attributes are left alone
    EXPECT_TRUE(e->HasBeenNormalized);
}

// Counting uses the raw name, so "Open Menu" and "open menu" have separate counters although both
// normalise to open_menu. The count is kept in the preferences under a prefix plus that raw name.
TEST_F(RecordTest, CountsOccurrencesUnderTheNameAsSent) {
    EXPECT_EQ(Param(*UserEvent::GetOne("Open Menu", 1, nullptr), "occurence"), "1");
    EXPECT_EQ(Param(*UserEvent::GetOne("open menu", 1, nullptr), "occurence"), "1");
    EXPECT_EQ(Param(*UserEvent::GetOne("Open Menu", 1, nullptr), "occurence"), "2");
    EXPECT_EQ(engine::Preferences::GetInt("event_occurence_Open Menu"), 2);
    EXPECT_EQ(engine::Preferences::GetInt("event_occurence_open menu"), 1);
}

TEST_F(RecordTest, KindsKeepTheirFieldsAndTexts) {
    auto ad = AdRevenueEvent::GetOne("ad revenue", "max", 0.0125, "USD", "net", "unit", "home", nullptr);
    // The event value is a float, so it is compared with 0.0125f; Revenue keeps the full double.
    EXPECT_EQ(ad->EventValue, 0.0125f);
    EXPECT_EQ(ad->Revenue, 0.0125);
    auto conversion = ConversionEvent::GetOne("tok1", "level_5", nullptr);
    EXPECT_EQ(conversion->Key, "sent_conversion_event");
    EXPECT_EQ(conversion->EventValue, 1.0f);
    EXPECT_EQ(conversion->EventName, "level_5");
    // The occurrence is counted under the fixed key and not under "level_5", so conversions with
    // different event names share one counter.
    EXPECT_EQ(engine::Preferences::GetInt("event_occurence_sent_conversion_event"), 1);

    auto e = UserEvent::GetOne("x", 2, Params({{"k", "v"}}).get());
    const std::string text = e->ToString();
    // A start-of-text check: the session id that follows differs between runs, so the comparison
    // stops before it.
    EXPECT_EQ(text.rfind("UserEvent with eventName \"x\", value \"2\", real time since startup \"0\" and parameters [{k:v}, "
                         "{occurence:1}, ",
                         0),
              0u)
        << text;
    EXPECT_EQ(UserProperties::GetOne()->ToString(), "UserProperties with values : \"{occurence:1}\".");
    EXPECT_NE(ad->ToString().find("AdRevenueEvent with eventName \"ad revenue\", revenue \"0.0125\", currency \"USD\""),
              std::string::npos);
    EXPECT_NE(conversion->ToString().find("ConversionEvent with eventName \"sent_conversion_event\", adjustEventToken \"tok1\""),
              std::string::npos);
}

TEST_F(RecordTest, CloneCopiesEntriesAndKeepsTheId) {
    auto e = UserEvent::GetOne("x", 4, Params({{"k", "v"}}).get());
    // Normalised first, so the clone has something to lose: it takes over the changed entries,
    // "id" among them, but starts with the flag false.
    e->Normalize(true);
    auto copy = e->Clone();
    EXPECT_EQ(copy->Id, e->Id);
    EXPECT_EQ(copy->Parameters, e->Parameters);
    EXPECT_EQ(copy->EventValue, 4);
    EXPECT_FALSE(copy->HasBeenNormalized);
    // Changes the clone to show that it has its own entries; the original still holds "v".
    copy->Parameters.front().Value = "changed";
    EXPECT_EQ(Param(*e, "k"), "v");
}

TEST_F(RecordTest, FreshInstallIsDecidedOnceForTheRun) {
    // The bench reads it before the store starts, as the initializer does.
    const bool first = AnalyticsService::IsFreshInstall();
    EXPECT_TRUE(first);
    ASSERT_TRUE(std::filesystem::exists(folder_.File("DataCacheLocal")));
    // The data folder is there now, which would mean "not fresh", but the first answer is
    // remembered and stays true.
    std::filesystem::create_directories(folder_.File("DataCacheLocal"));
    EXPECT_EQ(AnalyticsService::IsFreshInstall(), first);
    // Forgetting the remembered answer forces a new look at the disk, as in a new process; the
    // existing data now makes it false.
    AnalyticsService::ResetProcessStateForTests();
    EXPECT_FALSE(AnalyticsService::IsFreshInstall());
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
