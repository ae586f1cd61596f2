#pragma once
// PingProxyService: probes connectivity with an HTTP HEAD request to a well-known web site and keeps
// the last answer, response headers included (the online date reads its "Date" header). One ping
// is in flight at a time; callers may accept the last answer instead of a new ping.
//
// Threading: main thread only (made elsewhere, the constructor throws std::logic_error); the
// request's transfer runs on the transport's thread and is seen
// through its completion on the main queue. The service must outlive the pings it started (services
// live for the whole process; tests reset it and let its pings end before dropping it).
#include <memory>
#include <optional>
#include <string>

#include "backend/connectivity/ping_response.h"
#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "services/core/service_contracts.h"

namespace Quorim {

struct PingProxyVersion {
    static constexpr const char* Version = "1.2.0-preview-develop.2";
};

class PingProxyService : public rt::Object, public IServiceTimeoutOverride {
public:
    // Time limits of one ping, in seconds: with no successful answer yet, and after a success.
    static constexpr int ColdTimeout = 5;
    static constexpr int ShortTimeout = 2;
    static constexpr int FirstPingDelayMs = 200;
    static constexpr int PollIntervalMs = 250;
    static constexpr const char* DefaultUriToPing = "https://www.google.com/";

    // The address pinged: an https site root that answers HEAD quickly with a "Date" header.
    // Process-wide setting (tests point it at 127.0.0.1). Main thread only.
    static std::string UriToPing();
    static void SetUriToPing(std::string uri);

    // Starts the early ping: after one turn of the main queue, a ping that accepts a cached answer.
    PingProxyService();
    ~PingProxyService() override;

    // Joins the early ping (or takes its answer); succeeds whatever the ping's result.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Cancels a ping in flight and forgets the last answer.
    void ResetService() override;
    int InitTimeoutDelay() override { return -1; }

    // With `allowCache` and a last answer: that answer at once. Otherwise joins the ping in flight or
    // starts one (5 s limit, or 2 s after a successful last answer) and keeps its answer as the last.
    // Network failures become answers; only a services reset during a ping ends it cancelled.
    rt::Task<PingResponse::Ptr> PingAsync(bool allowCache);
    // The last answer, when there is one.
    std::optional<PingResponse::Ptr> TryGetLastResponse() const;
    // A request has been sent and its answer has not reached the main thread yet.
    bool IsRequestInFlight() const;

private:
    rt::Task<PingResponse::Ptr> PingAndKeep(rt::Task<PingResponse::Ptr> ping);
    rt::Task<PingResponse::Ptr> PingAsyncInternal(int timeLimitSeconds);
    // The first ping of this instance waits FirstPingDelayMs first; false when the service went
    // away during that wait.
    rt::Task<bool> CheckForDelayNeeded();
    rt::Task<void> EarlyPing(std::shared_ptr<bool> alive);

    bool _firstPingDelay = true;
    rt::Task<PingResponse::Ptr> _currentPingTask;
    std::shared_ptr<rt::CancellationTokenSource> _cancellationTokenSource;
    PingResponse::Ptr _lastResponse;
    std::weak_ptr<engine::WebRequest> _request;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quorim
