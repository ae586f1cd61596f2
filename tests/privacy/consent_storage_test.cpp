// Consent storage: the two maps by mode, what counts as consent, the test-flow override, the
// migration of mixed stores, merging and the JSON form.
#include <gtest/gtest.h>

#include "privacy_fixture.h"

namespace privacy_test {
namespace {

// Exercises consent storage through its public calls and compares what is read back, across
// restarts where persistence matters. Start rebuilds the services below the consent flow on the
// same data folder and puts a fresh object in storage, so a second call within one test acts as a
// restart of the program. The reference it returns belongs to that object, which the next Start
// releases, so later reads need the new reference or storage itself. FromDictionary and GetConsent
// both follow the current mode, so the order of mode changes and writes matters.
class ConsentStorageTest : public PrivacyFixture {
protected:
    ConsentStorage& Start() {
        // Must come before storage is made: it ends the previous run, which saves the local store
        // and drops the old storage object.
        StartBase();
        storage = std::make_shared<ConsentStorage>();
        Settle(testsupport::RegisterService(storage, false)->InitializeService(-1));
        return *storage;
    }
};

TEST_F(ConsentStorageTest, FirstRunHasNothingAndNeedsThePopup) {
    ConsentStorage& s = Start();
    EXPECT_EQ(s.ConsentMode(), ConsentModeType::Boolean);
    EXPECT_FALSE(s.TcfV2Consent().has_value());
    EXPECT_TRUE(s.NeedsStartPopup());
    EXPECT_FALSE(s.HasAnyConsent());
    for (int p = 0; p < 8; ++p) EXPECT_FALSE(s.GetConsent(static_cast<ConsentKeys>(p)));
    EXPECT_EQ(s.GetJson(), R"({"keys":[],"values":[]})");
}

TEST_F(ConsentStorageTest, OnlyPositiveValuesOfTheCurrentModeCount) {
    ConsentStorage& s = Start();
    // Only values above zero count: 2 and 1 give consent, 0 and -1 do not, and a purpose with no
    // entry reads like a refusal.
    s.FromDictionary({{"debug_maintain", 2}, {"third_party_analytics", 1}, {"in_app_monetisation", 0},
                      {"install_attribution", -1}});
    EXPECT_TRUE(s.GetConsent("debug_maintain"));
    EXPECT_TRUE(s.GetConsent(ConsentKeys::ThirdPartyAnalytics));
    EXPECT_FALSE(s.GetConsent(ConsentKeys::InAppMonetisation));
    EXPECT_FALSE(s.GetConsent(ConsentKeys::InstallAttribution));
    EXPECT_FALSE(s.GetConsent(ConsentKeys::ProductFunctionality));
    EXPECT_TRUE(s.HasAnyConsent());

    // The TcfV2 map is another map: nothing of the Boolean answers shows there, and back.
    s.SetConsentMode(ConsentModeType::TcfV2);
    EXPECT_FALSE(s.GetConsent("debug_maintain"));
    s.FromDictionary({{"tmpl-A", 1}});
    EXPECT_TRUE(s.GetConsent("tmpl-A"));
    s.SetConsentMode(ConsentModeType::Boolean);
    EXPECT_FALSE(s.GetConsent("tmpl-A"));
    EXPECT_TRUE(s.GetConsent("debug_maintain"));
}

TEST_F(ConsentStorageTest, AnswersModeAndTcStringSurviveARestart) {
    {
        ConsentStorage& s = Start();
        s.FromDictionary({{"first_party_analytics", 2}, {"third_party_analytics", 0}});
        s.SetConsentMode(ConsentModeType::TcfV2);
        s.SetTcfV2Consent("CPtc.AAA");
        // Lands in the TcfV2 map because the mode was switched first; the Boolean answers stay as
        // they were, including the stored 0.
        s.FromDictionary({{"tmpl-A", 1}});
        s.SetFirstDisplay();
    }
    ConsentStorage& s = Start();
    EXPECT_EQ(s.ConsentMode(), ConsentModeType::TcfV2);
    EXPECT_EQ(s.TcfV2Consent().value_or(""), "CPtc.AAA");
    EXPECT_TRUE(s.GetConsent("tmpl-A"));
    EXPECT_FALSE(s.NeedsStartPopup());
    s.SetConsentMode(ConsentModeType::Boolean);
    EXPECT_EQ(s.GetJson(), R"({"keys":["first_party_analytics","third_party_analytics"],"values":[2,0]})");
}

TEST_F(ConsentStorageTest, TheOverrideAnswersEveryReadingUntilReset) {
    ConsentStorage& s = Start();
    s.testFlowHasConsent = true;
    EXPECT_TRUE(s.GetConsent("anything"));
    EXPECT_TRUE(s.GetConsent(static_cast<ConsentKeys>(42)));  // even outside the eight purposes
    // The override hides the map without blocking writes: this 1 is stored, reads as false under
    // the override below, and shows again after ResetService.
    s.FromDictionary({{"third_party_analytics", 1}});
    s.testFlowHasConsent = false;
    EXPECT_FALSE(s.GetConsent(ConsentKeys::ThirdPartyAnalytics));
    s.ResetService();
    EXPECT_TRUE(s.GetConsent(ConsentKeys::ThirdPartyAnalytics));
    // Without the override the purpose has to be turned into a key; 42 has none, so the call
    // throws instead of answering false.
    EXPECT_THROW(s.GetConsent(static_cast<ConsentKeys>(42)), rt::ArgumentNullException);
}

TEST_F(ConsentStorageTest, AMixedStoreSplitsAtStartAndTheOldTcfMapIsGone) {
    StartBase();
    // debug_maintain is a known purpose name and stays in the Boolean map. tmpl-X is not, so it
    // moves to the TcfV2 map and replaces the content there, which drops tmpl-old.
    local->SetDictionary(ConsentStorage::CONSENT_CACHE_KEY, ConsentMap{{"debug_maintain", 2}, {"tmpl-X", 1}});
    local->SetDictionary(ConsentStorage::CONSENT_CACHE_KEY_TCFV2, ConsentMap{{"tmpl-old", 1}});
    local->Save();
    ConsentStorage& s = Start();
    EXPECT_EQ(s.GetJson(), R"({"keys":["debug_maintain"],"values":[2]})");
    s.SetConsentMode(ConsentModeType::TcfV2);
    EXPECT_EQ(s.GetJson(), R"({"keys":["tmpl-X"],"values":[1]})");
    // Stored too: a new start reads the split maps.
    Start();
    storage->SetConsentModeInMemory(ConsentModeType::TcfV2);
    EXPECT_EQ(storage->GetJson(), R"({"keys":["tmpl-X"],"values":[1]})");
}

TEST_F(ConsentStorageTest, MergingKeepsFirstInsertionOrderAndAlwaysNotifies) {
    ConsentStorage& s = Start();
    int changes = 0;
    const auto id = s.AddOnUserConsentChanged([&] { ++changes; });
    s.FromDictionary({{"debug_maintain", 2}, {"third_party_analytics", 1}});
    // A known key is overwritten in place: debug_maintain goes from 2 to 0 yet stays first, while
    // the new key is appended.
    s.FromDictionary({{"in_app_monetisation", 0}, {"debug_maintain", 0}});
    s.FromDictionary({});
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(s.GetJson(),
              R"({"keys":["debug_maintain","third_party_analytics","in_app_monetisation"],"values":[0,1,0]})");
    s.RemoveOnUserConsentChanged(id);
    s.FromDictionary({});
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(ConsentStorage::IsConsentKeys("user_acquisition_performance_opti"));
    EXPECT_FALSE(ConsentStorage::IsConsentKeys("Debug_maintain"));
    EXPECT_EQ(ConsentStorage::ConvertConsentKeys(ConsentKeys::UserAcquisition).value_or(""),
              "user_acquisition_performance_opti");
}

TEST_F(ConsentStorageTest, TheSdkBridgesReadItAsTheirConsentNeighbour) {
    ConsentStorage& s = Start();
    s.FromDictionary({{"third_party_analytics", 1}});
    // In Boolean mode the template id does not matter and the analytics purpose decides; in TcfV2
    // mode tmpl-GA itself needs an entry, and there is none.
    EXPECT_TRUE(Analytics::SdkConsent(&s, "tmpl-GA"));
    s.SetConsentMode(ConsentModeType::TcfV2);
    EXPECT_FALSE(Analytics::SdkConsent(&s, "tmpl-GA"));
}

}  // namespace
}  // namespace privacy_test
