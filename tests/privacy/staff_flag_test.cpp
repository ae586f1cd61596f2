// The staff flag: the shipped list split at ";" (nothing trimmed, empty entries kept) and matched
// exactly against the device's identities, written to the flag store and to analytics.
#include <gtest/gtest.h>

#include "backend/device_id/device_id_service.h"
#include "backend/staff/is_quorim_user_static.h"
#include "platform/engine/text_asset.h"
#include "privacy/staff/quorimer_checker_service.h"
#include <filesystem>
#include <fstream>

#include "platform/engine/preferences.h"
#include "privacy_fixture.h"

namespace privacy_test {
namespace {

// Checks the staff list first as pure text handling, then as a service started over a scripted
// advertising id. The static part covers splitting and matching with no services running. The
// fixture part writes a list into a temporary resources folder, starts consent, privacy,
// advertising id and checker in that order, and sends a probe event. The outcome is read from the
// static flag, the stored preference, the user property and the probe's parameters.
TEST(StaffListTest, SplitsAtEverySemicolonAndMatchesExactly) {
    using S = QuorimerCheckerService;
    // Empty text gives no entries at all, while a trailing separator gives an empty last entry, as
    // in the four parts of "a;;b;".
    EXPECT_TRUE(S::SplitAccounts("").empty());
    EXPECT_EQ(S::SplitAccounts("a;b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(S::SplitAccounts("a;;b;"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(S::SplitAccounts(" a ;b"), (std::vector<std::string>{" a ", "b"}));
    struct Case {
        // An absent identity differs from an empty one: nullopt matches nothing, but an empty
        // string equals the empty entry that "x;" produces. One identity equal to one entry is
        // enough, as acc-1 shows in the first case.
        std::vector<std::optional<std::string>> ids;
        const char* list;
        bool staff;
    } cases[] = {
        {{"idfa-1", "dev-1", "acc-1", std::nullopt}, "acc-9;acc-1", true},
        {{"00000000-0000-0000-0000-000000000000", "dev-1", "acc-1", std::nullopt}, "acc-1", true},
        {{"idfa-1", "dev-1", "ACC-1", std::nullopt}, "acc-1", false},         // case matters
        {{"idfa-1", "dev-1", "acc-1", std::nullopt}, " acc-1", false},        // nothing trimmed
        {{"idfa-1", "dev-1", "acc-1", std::nullopt}, "x;", false},            // no empty identity
        {{"idfa-1", "dev-1", "acc-1", std::string("")}, "x;", true},          // an empty one matches
        {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, ";", false},  // absent ones match nothing
        {{"idfa-1", "dev-1", "acc-1", "gp-1"}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(S::Matches(c.ids, S::SplitAccounts(c.list)), c.staff);
    }
}

class StaffFlagTest : public PrivacyFixture {
protected:
    // The staff check over the advertising id of an authorised device.
    void StartCheck(const std::optional<std::string>& list) {
        std::filesystem::create_directories(folder.path() + "/resources");
        if (list) {
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the service reads it.
            std::ofstream(folder.path() + "/resources/QuorimerGameAccounts.json") << nlohmann::json{{"text", *list}}.dump();
        } else {
            // No list means no file, which is a different case from a file with empty text.
            // Removing a file that does not exist is not an error here.
            std::filesystem::remove(folder.path() + "/resources/QuorimerGameAccounts.json");
        }
        engine::Resources::SetRoot(folder.path() + "/resources");
        // Drops assets loaded earlier, so a list from a previous StartCheck cannot stand in for
        // the one just written.
        engine::Resources::UnloadAll();
        IsQuorimUserStatic::ResetForTests();
        remote.sections["gdpr"] = R"({"consentTestFlow":2})";
        // Has to be in place before the advertising id service starts; the checker compares this
        // id with the list.
        sdk::IdfaRetrieverStandIn::Install({"idfa-staff", std::nullopt});
        Settle(StartConsent());
        auto privacy = std::make_shared<Privacy::PrivacyService>();
        Settle(testsupport::RegisterService(privacy, false)->InitializeService(-1));
        Settle(testsupport::RegisterService(std::make_shared<Idfa::IdfaManager>(), false)->InitializeService(-1));
        checker = std::make_shared<QuorimerCheckerService>();
        EXPECT_EQ(Settle(testsupport::RegisterService(checker, false)->InitializeService(-1))->status, ServiceStatus::SUCCESS);
        // Sent only after the checker has started, so the event can carry the is_quorimer
        // parameter.
        hub->SendEvent("probe", 1);
        rt::MainQueue().RunUntilIdle();
    }
    std::shared_ptr<QuorimerCheckerService> checker;
};

TEST_F(StaffFlagTest, TheAdvertisingIdOnTheListMarksTheDevice) {
    StartCheck("someone;idfa-staff");
    EXPECT_TRUE(IsQuorimUserStatic::IsQuorimUser());
    EXPECT_TRUE(IsQuorimUserStatic::GetCachedIsQuorimer());
    EXPECT_EQ(properties["is_quorimer"], "True");
    EXPECT_EQ(EventsNamed("probe").at(0).Param("is_quorimer"), "True");
    EXPECT_EQ(engine::GameObject::Find("QuorimChecker ConsoleCommands"), nullptr);
}

TEST_F(StaffFlagTest, NoListOrAnEmptyOneClearsTheFlag) {
    for (const std::optional<std::string>& list : {std::optional<std::string>(), std::optional<std::string>("")}) {
        // Starts from a set flag, so the 0 read below proves that the check wrote it. The default
        // of -1 there tells a written 0 from a missing key.
        engine::Preferences::SetInt(IsQuorimUserStatic::PLAYER_PREF_KEY, 1);
        StartCheck(list);
        EXPECT_FALSE(IsQuorimUserStatic::IsQuorimUser());
        EXPECT_EQ(engine::Preferences::GetInt(IsQuorimUserStatic::PLAYER_PREF_KEY, -1), 0);
        // A negative result is sent as "False" rather than left out, so the parameter is present
        // for other devices too.
        EXPECT_EQ(EventsNamed("probe").at(0).Param("is_quorimer"), "False");
        EndRun();
        // The test reads the first probe in the list, so events of one pass must not remain for
        // the next.
        events.clear();
    }
}

}  // namespace
}  // namespace privacy_test
