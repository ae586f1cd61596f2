#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "ping_fixture.h"

namespace network_test {
namespace {

using Quorim::PingResponse;
using Quorim::PingResult;

constexpr const char* kDate = "Tue, 15 Nov 1994 08:12:31 GMT";

class PingServiceTest : public PingFixture {
protected:
    PingResponse::Ptr Ping(bool allowCache) {
        auto task = ping->PingAsync(allowCache);
        Settle(task);
        return task.Result();
    }
};

TEST_F(PingServiceTest, FirstPingWaitsThenSendsHeadAndKeepsTheHeaders) {
    RouteDate(kDate);
    ping = std::make_shared<Quorim::PingProxyService>();
    auto task = ping->PingAsync(false);
    Advance(0.19);
    EXPECT_EQ(server.RequestCount(), 0u) << "the first ping waits 200 ms";
    Settle(task);
    const PingResponse::Ptr r = task.Result();
    EXPECT_EQ(r->Result, PingResult::Success);
    EXPECT_EQ(r->Details, std::string());
    EXPECT_EQ(r->Header("date"), kDate) << "header names compare without case";
    EXPECT_EQ(r->Header("DATE"), kDate);
    ASSERT_EQ(server.RequestCount(), 1u) << "the early ping joined the one in flight";
    EXPECT_EQ(server.LastRequest().method, "HEAD");
    EXPECT_EQ(ping->TryGetLastResponse().value(), r);
}

// Its pings read the service on the main thread: one made on another thread is refused outright
// rather than read after that thread has freed it.
TEST_F(PingServiceTest, MadeOffTheMainThreadIsRefused) {
    RouteDate(kDate);
    std::string error;
    std::thread([&] {
        try {
            Quorim::PingProxyService made;
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    }).join();
    EXPECT_NE(error.find("must be made on the main thread"), std::string::npos) << error;
    Advance(1);
    EXPECT_EQ(server.RequestCount(), 0u) << "nothing was started";
}

TEST_F(PingServiceTest, StartUpSucceedsWhateverThePingAnswers) {
    for (int status : {200, 503}) {
        SCOPED_TRACE(status);
        RouteDate(kDate, status);
        StartPing();
        EXPECT_EQ(Quorim::ServicesManager::Instance().GetServiceStatus<Quorim::PingProxyService>(),
                  Quorim::ServiceStatus::SUCCESS);
        EXPECT_EQ(ping->TryGetLastResponse().value()->Result, status == 200 ? PingResult::Success : PingResult::Error);
        ping->ResetService();
        Quorim::ServicesManager::Instance().ResetForTests();
    }
}

TEST_F(PingServiceTest, CachedAnswerAndSharedPing) {
    RouteDate(kDate);
    StartPing();
    const PingResponse::Ptr first = ping->TryGetLastResponse().value();
    const size_t sent = server.RequestCount();
    EXPECT_EQ(Ping(true), first) << "the cache answers without a request";
    EXPECT_EQ(server.RequestCount(), sent);

    auto a = ping->PingAsync(false);
    auto b = ping->PingAsync(false);
    Settle(a);
    Settle(b);
    EXPECT_EQ(a.Result(), b.Result()) << "callers during a ping share its answer";
    EXPECT_NE(a.Result(), first);
    EXPECT_EQ(server.RequestCount(), sent + 1);
}

TEST_F(PingServiceTest, FailuresBecomeAnswers) {
    const struct Case {
        const char* name;
        int status;  // 0: nobody listens on the port
        PingResult result;
    } cases[] = {
        {"server error", 500, PingResult::Error},
        {"not found", 404, PingResult::Error},
        {"redirect kept as an answer", 302, PingResult::Success},
        {"refused", 0, PingResult::Error},
    };
    test_support::RefusingPort refusing;
    StartPing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.status) {
            RouteDate(kDate, c.status);
            Quorim::PingProxyService::SetUriToPing(server.Url("/"));
        } else {
            Quorim::PingProxyService::SetUriToPing(refusing.Url("/"));
        }
        const PingResponse::Ptr r = Ping(false);
        EXPECT_EQ(r->Result, c.result);
        EXPECT_EQ(r->Headers.has_value(), c.result == PingResult::Success);
        if (c.result == PingResult::Error) {
            EXPECT_FALSE(r->Details.value_or("").empty());
        }
    }
}

TEST_F(PingServiceTest, NetworkNotReachableAnswersAtOnceWithoutRequest) {
    SetReachable(false);
    ping = std::make_shared<Quorim::PingProxyService>();
    auto task = ping->PingAsync(false);
    ASSERT_TRUE(task.IsCompleted()) << "no 200 ms wait, no request";
    EXPECT_EQ(task.Result()->Result, PingResult::Error);
    EXPECT_EQ(task.Result()->Details, "Network not reachable.");
    env.Pump();
    EXPECT_EQ(server.RequestCount(), 0u);
}

// A server that accepts and never answers: the limit is 5 s with no successful answer yet and 2 s
// after a success; the request is dropped at the limit and nothing is left waiting.
TEST_F(PingServiceTest, TimeLimitsDependOnTheLastAnswer) {
    const struct Case {
        bool warm;
        int limit;
    } cases[] = {{false, Quorim::PingProxyService::ColdTimeout}, {true, Quorim::PingProxyService::ShortTimeout}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        RouteDate(kDate, c.warm ? 200 : 500);
        StartPing();
        RouteHang();
        auto task = ping->PingAsync(false);
        Advance(c.limit - 0.3);
        EXPECT_FALSE(task.IsCompleted());
        Advance(0.3);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result()->Result, PingResult::Timeout);
        EXPECT_EQ(task.Result()->Details, "Request timed out after " + std::to_string(c.limit) + "s.");
        EXPECT_FALSE(task.Result()->Headers.has_value());
        EXPECT_FALSE(ping->IsRequestInFlight());
        ping->ResetService();
        Quorim::ServicesManager::Instance().ResetForTests();
    }
}

// The transfer carries the same limit on real time; when that clock ends it first (a host whose
// game clock stands still meanwhile), the answer is the same time-out.
TEST_F(PingServiceTest, ATransferEndedByItsOwnLimitIsATimeout) {
    RouteDate(kDate);
    StartPing();
    RouteHang();
    auto task = ping->PingAsync(false);
    Settle(task);  // virtual time stands still while the request is out
    EXPECT_EQ(task.Result()->Result, PingResult::Timeout);
    EXPECT_EQ(task.Result()->Details, "Request timed out after 2s.");
    EXPECT_FALSE(ping->IsRequestInFlight());
}

TEST_F(PingServiceTest, ResetCancelsThePingInFlightAndForgetsTheAnswer) {
    RouteDate(kDate);
    StartPing();
    RouteHang();
    auto task = ping->PingAsync(false);
    Advance(0.5);
    ping->ResetService();
    env.Pump();
    EXPECT_TRUE(task.IsCanceled()) << "callers see the cancellation";
    EXPECT_FALSE(ping->TryGetLastResponse().has_value());

    RouteDate(kDate);
    EXPECT_EQ(Ping(true)->Result, PingResult::Success) << "the next ping starts its own request";
}

}  // namespace
}  // namespace network_test
