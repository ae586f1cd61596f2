// The persisted user-property set and its once-per-wait notification; the staff flag store.
#include <gtest/gtest.h>

#include <stdexcept>

#include "analytics_fixture.h"

namespace Quorim::Analytics::Tests {
namespace {

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class UserPropertiesTest : public AnalyticsTest {};

TEST_F(UserPropertiesTest, ChangesDuringStartupGiveOneNotification) {
    auto& hub = StartHub();
    hub.SetUserProperty("Is Online", true);
    hub.SetUserProperty("Country", "FR");
    hub.SetUserProperty("is_online", false);  // the same property as "Is Online"
    // An empty value adds no property, so this key is missing from the set below.
    hub.SetUserProperty("Nothing", rt::Value());
    EXPECT_TRUE(properties_.empty());
    EndStartup();
    ASSERT_EQ(properties_.size(), 1u);
    // Setting a property again moves it to the end: is_online was set first but follows country
    // after its second value.
    EXPECT_EQ(Keys(properties_[0]->Parameters), (std::vector<std::string>{"occurence", "country", "is_online"}));
    EXPECT_EQ(Param(*properties_[0], "is_online"), "False");
    EXPECT_EQ(properties_[0]->Key, "user_properties");

    // Open gate: one notification per change, inside the call; an unchanged value gives none.
    hub.SetUserProperty("Country", "FR");
    EXPECT_EQ(properties_.size(), 1u);
    hub.SetUserProperty("Country", "DE");
    ASSERT_EQ(properties_.size(), 2u);
    EXPECT_EQ(Param(*properties_[0], "country"), "FR");  // a delivered set is a snapshot
    EXPECT_EQ(Param(*properties_[1], "country"), "DE");
}

TEST_F(UserPropertiesTest, StoredSetIsReportedOncePerRun) {
    auto& hub = StartOpenHub();
    // The setter's attribute is stored along with the properties, as the text below shows.
    hub.AddUserPropertyContextSetter("Ctx", [](AnalyticsObject& r) {
        ParametersListExtensions::AddParameter(r.Attributes, "source", "ctx", MODE::KEEP_NEW);
    });
    hub.SetUserProperty("Level", 7);
    // rfind with position 0 matches only at the start, so this compares the beginning of the
    // stored text and leaves out what follows the attributes.
    EXPECT_EQ(StoredText(AnalyticsService::USER_PROPERTIES_KEY).rfind(
                  "{\"value\":{\"_key\":\"user_properties\",\"_parameters\":[{\"_key\":\"occurence\",\"_value\":\"1\"},"
                  "{\"_key\":\"level\",\"_value\":\"7\"}],\"_attributes\":[{\"_key\":\"source\",\"_value\":\"ctx\"}],",
                  0),
              0u);
    Restart();
    // Nothing is set in this run, so the one notification comes from the stored set alone.
    StartHub();
    EndStartup();
    ASSERT_EQ(properties_.size(), 1u);
    EXPECT_EQ(Param(*properties_[0], "level"), "7");
    EXPECT_EQ(Param(*properties_[0], "occurence"), "1");  // counted once, when the set was made
}

TEST_F(UserPropertiesTest, ThrowingSubscriberDoesNotHoldBackLaterNotifications) {
    auto& hub = StartHub();
    int calls = 0;
    hub.OnUserProperty.Add([&](const auto&) {
        // Only the first call throws. The error must not leave EndStartup, and the failed
        // notification is not repeated, hence the count of 1.
        if (++calls == 1) throw std::runtime_error("subscriber down");
    });
    hub.SetUserProperty("a", 1);
    EndStartup();
    EXPECT_EQ(calls, 1);
    hub.SetUserProperty("a", 2);
    // The gate is open by now, so this change is delivered inside the call, even though the
    // previous delivery failed.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Param(hub_ ? *properties_.back() : UserProperties(), "a"), "2");
}

TEST_F(UserPropertiesTest, StaffFlagIsKeptInThePreferences) {
    EXPECT_FALSE(IsQuorimUserStatic::IsQuorimUser());  // fresh install
    // Writes behind the flag's back: IsQuorimUser keeps answering from its first read, while
    // GetCachedIsQuorimer sees the new preference.
    engine::Preferences::SetInt(IsQuorimUserStatic::PLAYER_PREF_KEY, 1);
    EXPECT_FALSE(IsQuorimUserStatic::IsQuorimUser());  // the first read is kept
    EXPECT_TRUE(IsQuorimUserStatic::GetCachedIsQuorimer());
    IsQuorimUserStatic::SetIsQuorimUser(false);
    EXPECT_EQ(engine::Preferences::GetInt(IsQuorimUserStatic::PLAYER_PREF_KEY), 0);
    EXPECT_FALSE(IsQuorimUserStatic::GetCachedIsQuorimer());
    IsQuorimUserStatic::SetIsQuorimUser(true);
    // Forgets the value held in memory, so the next read has to come from the preference just
    // written.
    IsQuorimUserStatic::ResetForTests();
    EXPECT_TRUE(IsQuorimUserStatic::IsQuorimUser());
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
