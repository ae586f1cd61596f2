// The publish client's token loop against answers it cannot read and clocks that jump: one loop per
// client, one exchange at a time for the process, and the readers of the publish and token answers.
#include <gtest/gtest.h>

#include "pipeline_fixture.h"

namespace Quorim::Analytics::Tests {
namespace {

using Answer = test_support::PubSubTestBackend::Answer;
constexpr const char* kUserEvents = "user_events";

class PipelineTokenLoopTest : public PipelineTest {
protected:
    bool NothingKept() {
        for (const char* suffix : {zr::ZurorororizUserEventsController::SUFFIX, zr::ZurorororizAdRevenueController::SUFFIX,
                                   zr::ZurorororizConversionEventsController::SUFFIX})
            if (!store_->GetObject<std::vector<std::string>>(std::string("BatchManager_batches_") + suffix).empty())
                return false;
        return true;
    }
    void Launch() {
        StartHub();
        StartProvider();
        EndStartup();
        SettleUntil([&] { return provider_->Client()->IsTokenValid() && NothingKept(); }, 60);
    }
    // Virtual time moves without waiting for the answers on their way, as a frame clock that skips
    // hours does: every timer due on the way fires before any answer can land.
    void AdvanceAheadOfTheNetwork(double seconds, double step, const std::function<void()>& eachStep = nullptr) {
        for (double moved = 0; moved < seconds; moved += step) {
            time_.Advance(step);
            if (eachStep) eachStep();
        }
    }
    void JumpDeviceUtc(double seconds) {
        time_.clock().SetUtcNowTicks(time_.clock().UtcNowTicks() + static_cast<std::int64_t>(seconds * rt::kTicksPerSecond));
        TasksExtensions::HandleBackgroundException(dates_.UpdateRealTime());
        time_.Pump();
    }
};

TEST_F(PipelineTokenLoopTest, ATokenAnswerThatIsNotJsonEndsOnlyItsAttempt) {
    // Cut short or not JSON at all: each attempt fails alone and the loop backs off to the next.
    backend_.ScriptToken({{200, false, false, "not json"}, {200, false, false, R"({"access_token": "tok)"}});
    Launch();
    EXPECT_EQ(backend_.TokenRequests(), 3u);
    EXPECT_EQ(provider_->Client()->CurrentToken().AccessToken, "token-1");
    EXPECT_FALSE(provider_->Client()->IsRetrievingToken());
    EXPECT_FALSE(backend_.Batches(kUserEvents).empty());

    // A loop that used up its tries lets the next need start another.
    zr::PubSubClient limited(&dates_, Online(), 2);
    zr::GoogleJsonWebToken::ResetForTests();
    zr::GoogleJsonWebToken::SetRequestTimeout(1);
    backend_.ScriptToken({{500}, {200, false, false, "[]"}});
    auto loop = limited.FetchToken();
    SettleUntil([&] { return loop.IsCompleted(); });
    EXPECT_FALSE(loop.Result());
    EXPECT_FALSE(limited.IsRetrievingToken());
    EXPECT_FALSE(limited.IsTokenValid());
    SettleUntil([&] { return limited.IsTokenValid(); }, 5);
    EXPECT_EQ(limited.CurrentToken().AccessToken, "token-2");
}

TEST_F(PipelineTokenLoopTest, AFetchWhileTheLoopRunsJoinsIt) {
    // An early event's batch starts the loop; the first flush then waits for that loop.
    StartHub();
    hub_->SendEvent("early_one");
    time_.Pump();
    backend_.HoldTokenAnswers();
    StartProvider();
    AdvanceAheadOfTheNetwork(1, 0.05);
    backend_.ReleaseTokenAnswers();
    SettleUntil([&] { return provider_->Client()->IsTokenValid() && !backend_.Messages(kUserEvents).empty(); });
    EXPECT_EQ(backend_.TokenRequests(), 1u);

    zr::PubSubClient client(&dates_, Online(), zr::PubSubClient::UNLIMITED_RETRIES);
    zr::GoogleJsonWebToken::ResetForTests();
    backend_.ScriptToken({{500}});
    auto first = client.FetchToken();
    auto second = client.FetchToken();
    SettleUntil([&] { return first.IsCompleted() && second.IsCompleted(); });
    EXPECT_TRUE(first.Result());
    EXPECT_TRUE(second.Result());
    EXPECT_EQ(backend_.TokenRequests(), 3u);
}

TEST_F(PipelineTokenLoopTest, OneExchangeAtATimeWhateverTheClockDoes) {
    zr::GoogleJsonWebToken::SetRequestTimeout(60);  // held answers end when the test releases them
    zr::PubSubClient client(&dates_, Online(), zr::PubSubClient::UNLIMITED_RETRIES);
    zr::PubSubClient other(&dates_, Online(), 3);
    auto fetched = client.FetchToken();
    SettleUntil([&] { return fetched.IsCompleted(); });
    ASSERT_EQ(client.CurrentToken().AccessToken, "token-1");
    auto joined = other.FetchToken();
    SettleUntil([&] { return joined.IsCompleted(); });
    EXPECT_EQ(backend_.TokenRequests(), 1u);
    const auto askBoth = [&] {
        client.IsTokenValid();
        other.IsTokenValid();
    };

    struct Case {
        const char* what;
        double deviceUtcJump;   // the device clock set ahead, real time standing still
        double realSeconds;     // then real time (and the dates read from it) moving on
        size_t newRequests;
    };
    const Case cases[] = {
        // The device's date hours ahead: the token counts as expired there, and one exchange replaces it.
        {"device date 3 h ahead", 3 * 3600, 60, 1},
        // Hours of real time with the device date set back each step: on the dates it was made
        // for, the token is still valid.
        {"real time 3 h on, date held back", 0, 0, 0},
        // Hours pass while the exchange is held: the token that finally lands is already old and
        // one more replaces it.
        {"3 h on while the answer is held", 0, 3 * 3600, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = backend_.TokenRequests();
        backend_.HoldTokenAnswers();
        if (c.deviceUtcJump > 0) JumpDeviceUtc(c.deviceUtcJump);
        if (c.realSeconds > 0) {
            AdvanceAheadOfTheNetwork(c.realSeconds, 0.5, askBoth);
        } else if (c.deviceUtcJump == 0) {
            AdvanceAheadOfTheNetwork(3 * 3600, 60, [&] {
                JumpDeviceUtc(-60);
                askBoth();
            });
        }
        backend_.ReleaseTokenAnswers();
        SettleUntil([&] { return client.IsTokenValid() && other.IsTokenValid() && !zr::InFlightRequests::Any(); });
        EXPECT_EQ(backend_.TokenRequests(), before + c.newRequests);
        EXPECT_EQ(client.CurrentToken().AccessToken, other.CurrentToken().AccessToken);
    }
    EXPECT_TRUE(backend_.Rejections().empty());
}

TEST(PublishAnswer, AcknowledgesOnlyTheIdsOfWholeJson) {
    struct Case {
        const char* answer;
        std::size_t acknowledged;
    };
    const Case cases[] = {
        {R"({"messageIds": ["1", "2", "3"]})", 3},
        {R"({"messageIds": ["1", "", "3"], "other": {"a": [1]}})", 2},
        {R"({"messageIds": ["1", "2", "3"])", 0},
        {R"({"messageIds": ["1", "2", "3")", 0},
        {R"({"messageIds": ["1", "2", "3"]}})", 0},
        {R"({"messageIds": "1"})", 0},
        {R"(["1", "2"])", 0},
        {"", 0},
        {"not json", 0},
        {"{}", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(zr::PubSubClient::AcknowledgedCount(c.answer), c.acknowledged) << c.answer;
}

TEST_F(PipelineTokenLoopTest, APublishAnswerCutShortIsSentAgain) {
    Launch();
    const size_t requests = backend_.PublishRequests(kUserEvents);
    backend_.ScriptPublish(kUserEvents, {{200, false, false, R"({"messageIds": ["1", "2"])"}});
    for (int i = 0; i < 2; ++i) hub_->SendEvent("level_end");
    time_.Pump();
    SettleUntil([&] { return NothingKept() && !zr::InFlightRequests::Any(); });
    EXPECT_EQ(backend_.PublishRequests(kUserEvents), requests + 2);
    EXPECT_TRUE(log_.Contains("acknowledged 0 of 2 messages"));
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
