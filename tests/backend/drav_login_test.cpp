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

}  // namespace
}  // namespace backend_test
