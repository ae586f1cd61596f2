// The login service over the registry, against the development backend: the first run logs in with
// a signed call, a later run keeps the account without a call, offline runs, offline mode, and a
// salt setting that cannot be used.
#include <gtest/gtest.h>

#include "backend/login/player_session.h"
#include "platform/engine/device_info.h"
#include "support/login_fixture.h"

namespace backend_test {
namespace {

using Quorim::DravLogin;
using Quorim::ServiceStatus;

class DravLoginTest : public LoginFixture {
protected:
    // One launch, yielding the login's own start (run once more after the registry's).
    Quorim::ServiceInitializationResponse::Ptr Run(bool reachable = true) {
        StartLogin(reachable);
        return Settle(login->AsyncInit());
    }
};

TEST_F(DravLoginTest, FirstRunLogsInAndALaterRunKeepsTheAccountWithoutACall) {
    auto first = Run();
    ASSERT_EQ(first->status, ServiceStatus::SUCCESS) << first->GetLogFriendlyDetails();
    EXPECT_EQ(first->details.value_or("?"), "");
    ASSERT_TRUE(login->IsAuthenticated());
    const std::string account = login->GetAuthID();
    EXPECT_EQ(account.rfind("acc-", 0), 0u);
    EXPECT_EQ(Quorim::PlayerSession::GetToken(), login->GetAuthToken());
    const std::string token = login->GetAuthToken();

    const int before = Server().RequestCount();
    auto second = Run();
    EXPECT_EQ(second->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(login->GetAuthID(), account);
    EXPECT_EQ(login->GetAuthToken(), token);
    // Only connectivity pings reached the server: no time stamp, no login.
    const int afterPings = Server().RequestCount();
    EXPECT_LE(afterPings - before, 2);

    // A later run offline still starts, with the offline issue.
    auto offline = Run(false);
    EXPECT_EQ(offline->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(offline->details.value_or(""), "Client is offline. The service will fail if no auth token found cached.");
    for (const auto& entry : env.log().Entries()) EXPECT_EQ(entry.message.find(token), std::string::npos) << entry.message;
}

TEST_F(DravLoginTest, AFirstRunOfflineFailsWithTheDeviceIdAsAccount) {
    auto run = Run(false);
    EXPECT_EQ(run->status, ServiceStatus::FAILURE);
    EXPECT_EQ(run->details.value_or(""), "Client is offline. The service will fail if no auth token found cached.");
    EXPECT_FALSE(login->IsAuthenticated());
    EXPECT_EQ(login->GetAuthID(), engine::DeviceInfo::deviceUniqueIdentifier());
    EXPECT_EQ(local->GetString("QuorimAuthToken", "(absent)"), "");

    loginSettings->_offlineMode = true;
    const int before = Server().RequestCount();
    auto offlineMode = Run(false);
    EXPECT_EQ(offlineMode->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(offlineMode->details.value_or("?"), "");
    EXPECT_EQ(Server().RequestCount(), before);
}

TEST_F(DravLoginTest, ARefusedLoginFailsTheStartWithTheBackendsErrors) {
    Server().Faults().Set("POST", "/api/signed/player/login",
                          {401, R"({"status":4,"errors":[{"message":"INVALID_SIGNATURE"}]})", 0, false, -1});
    auto run = Run();
    EXPECT_EQ(run->status, ServiceStatus::FAILURE);
    EXPECT_EQ(run->details.value_or(""), R"([{"message":"INVALID_SIGNATURE"}])");
    EXPECT_FALSE(login->IsAuthenticated());
}

TEST_F(DravLoginTest, ASaltLibcryptWouldRewriteStopsTheStartWithoutQuotingIt) {
    loginSettings->signatureSalt = "$2a$10$Qu0r1mRacerDevSalt.Kjf";
    EndRun();
    local = std::make_shared<DataCacheLocal>();
    testsupport::RegisterService(local);
    login = std::make_shared<DravLogin>();
    auto start = login->AsyncInit();
    SettleUntil([&] { return start.IsCompleted(); });
    ASSERT_TRUE(start.IsFaulted());
    try {
        start.Result();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("signatureSalt"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find("Qu0r1m"), std::string::npos);
    }
}

// The editor's two writes of the settings' id and token into the stored account record; before
// the local store has started they write nothing.
TEST_F(DravLoginTest, TheSettingsWriteTheirIdAndTokenIntoTheStoredRecord) {
    loginSettings->_authId = "editor-id";
    loginSettings->_authToken = "editor-token";
    EXPECT_FALSE(loginSettings->SaveAuthID());
    EXPECT_FALSE(loginSettings->SaveAuthToken());

    ASSERT_EQ(Run()->status, ServiceStatus::SUCCESS);
    const Quorim::DravUser before = local->GetObject<Quorim::DravUser>("QuorimAuthUser");
    EXPECT_TRUE(loginSettings->SaveAuthID());
    Quorim::DravUser stored = local->GetObject<Quorim::DravUser>("QuorimAuthUser");
    EXPECT_EQ(stored.authId, "editor-id");
    EXPECT_EQ(stored.authToken, before.authToken);
    EXPECT_TRUE(loginSettings->SaveAuthToken());
    stored = local->GetObject<Quorim::DravUser>("QuorimAuthUser");
    EXPECT_EQ(stored.authId, "editor-id");
    EXPECT_EQ(stored.authToken, "editor-token");
    EXPECT_EQ(local->GetStringFromFile("QuorimAuthUser").rfind("{\"value\":", 0), 0u);  // still the wrapped form

    // The next start reads the record the editor wrote.
    ASSERT_EQ(Run(false)->status, ServiceStatus::SUCCESS);
    EXPECT_EQ(login->GetAuthID(), "editor-id");
}

TEST(DravLoginSettingsTest, BothAddressesLoseTheirTrailingSeparators) {
    Quorim::DravLoginSettings settings;
    settings.ProdUrl = "https://prod.example//";
    settings.DevUrl = "https://dev.example/api/";
    settings.TrimUrl();
    EXPECT_EQ(settings.ProdUrl, "https://prod.example");
    EXPECT_EQ(settings.DevUrl, "https://dev.example/api");
    settings.DevUrl = "/";
    settings.TrimUrl();
    EXPECT_EQ(settings.DevUrl, "");
}

// A platform account over the platform's local user, and without one.
TEST(SocialUserTest, NativeMembersGoToThePlatformUserOrAnswerNone) {
    Quorim::SocialUser bare{true, "gp:1", "Ana", nullptr};
    EXPECT_FALSE(bare.userProfile());
    EXPECT_FALSE(bare.friends());
    EXPECT_FALSE(bare.underage());
    bool called = false;
    bare.LoadFriends([&](bool) { called = true; });
    EXPECT_FALSE(called);

    sdk::SocialLocalUser::Script script;
    script.underage = true;
    script.friends = {{"gp:2", "Bo"}, {"gp:3", "Cy"}};
    script.load = sdk::SocialLocalUser::LoadMode::Late;
    auto native = std::make_shared<sdk::SocialLocalUser>("gp:1", "Ana", script);
    Quorim::SocialUser user{true, "gp:1", "Ana", native};
    EXPECT_EQ(user.userProfile()->userName, "Ana");
    EXPECT_TRUE(user.underage());
    std::vector<bool> answers;
    user.LoadFriends([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(user.friends()->empty());  // not loaded yet
    native->CompleteLoad();
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_EQ(user.friends()->size(), 2u);
    EXPECT_EQ(user.friends()->at(1).id, "gp:3");
    EXPECT_TRUE(user.friends()->at(1).isFriend);

    script.load = sdk::SocialLocalUser::LoadMode::Fails;
    native->SetScript(script);
    user.LoadFriends([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(native->Record().Count("LoadFriends"), 2u);
}

}  // namespace
}  // namespace backend_test
