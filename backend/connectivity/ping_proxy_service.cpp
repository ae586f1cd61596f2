#include "backend/connectivity/ping_proxy_service.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "foundation/cancellation_token_extensions.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/web_request.h"
#include "platform/engine/web_request_transport.h"
#include "platform/runtime/main_thread_queue.h"

namespace Quorim {
namespace {

std::string& UriSlot() {
    static std::string uri = PingProxyService::DefaultUriToPing;
    return uri;
}

// Disposes the request however the ping ends; a transfer still running is aborted by it.
struct RequestDisposer {
    std::shared_ptr<engine::WebRequest> request;
    ~RequestDisposer() {
        if (request) request->Dispose();
    }
};

}  // namespace

std::string PingProxyService::UriToPing() { return UriSlot(); }
void PingProxyService::SetUriToPing(std::string uri) { UriSlot() = std::move(uri); }

PingProxyService::PingProxyService() {
    // Its pings run on the main queue and read the service there, so one made (and freed) on
    // another thread would be read after it is gone: refused.
    if (!rt::MainQueue().IsMainThread())
        throw std::logic_error("PingProxyService must be made on the main thread (it was made on another thread)");
    // The registry is still creating services: the ping goes out once the main queue turns.
    EarlyPing(alive_);
}

PingProxyService::~PingProxyService() {
    *alive_ = false;
    CancellationTokenExtensions::SafeDispose(_cancellationTokenSource);
}

rt::Task<void> PingProxyService::EarlyPing(std::shared_ptr<bool> alive) {
    co_await rt::Yield();
    if (!*alive) co_return;
    try {
        co_await PingAsync(true);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
}

rt::Task<ServiceInitializationResponse::Ptr> PingProxyService::AsyncInit() {
    co_await PingAsync(true);
    co_return ServiceInitializationResponse::Success();
}

void PingProxyService::ResetService() {
    CancellationTokenExtensions::SafeDispose(_cancellationTokenSource);
    _cancellationTokenSource.reset();
    _lastResponse.reset();
}

std::optional<PingResponse::Ptr> PingProxyService::TryGetLastResponse() const {
    if (!_lastResponse) return std::nullopt;
    return _lastResponse;
}

bool PingProxyService::IsRequestInFlight() const {
    const std::shared_ptr<engine::WebRequest> request = _request.lock();
    return request && !request->isDone() && !request->isDisposed();
}

rt::Task<PingResponse::Ptr> PingProxyService::PingAsync(bool allowCache) {
    if (allowCache && _lastResponse) return rt::FromResult(_lastResponse);
    if (!_currentPingTask || _currentPingTask.IsCompleted()) {
        const bool warm = _lastResponse && _lastResponse->Result == PingResult::Success;
        _currentPingTask = PingAsyncInternal(warm ? ShortTimeout : ColdTimeout);
    }
    return PingAndKeep(_currentPingTask);
}

rt::Task<PingResponse::Ptr> PingProxyService::PingAndKeep(rt::Task<PingResponse::Ptr> ping) {
    const std::shared_ptr<bool> alive = alive_;
    PingResponse::Ptr response = co_await ping;
    if (*alive) _lastResponse = response;
    co_return response;
}

rt::Task<PingResponse::Ptr> PingProxyService::PingAsyncInternal(int timeLimitSeconds) {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        co_return PingResponse::Make(PingResult::Error, "Network not reachable.");
    }
    // The service went away during the wait (its later waits are cancelled by the destructor).
    if (!co_await CheckForDelayNeeded()) co_return PingResponse::Make(PingResult::Cancelled, std::nullopt);
    CancellationTokenExtensions::SafeDispose(_cancellationTokenSource);
    _cancellationTokenSource = std::make_shared<rt::CancellationTokenSource>();
    const rt::CancellationToken token = _cancellationTokenSource->Token();

    engine::WebRequest::ClearCookieCache();
    RequestDisposer guard;
    try {
        guard.request = engine::WebRequest::Head(UriToPing());
        // The same limit on the transfer (real time), for a host whose frame clock waits for it.
        guard.request->SetTimeout(timeLimitSeconds);
        guard.request->SendWebRequest();
    } catch (const std::exception& e) {  // a malformed address: an answer like any other failure
        co_return PingResponse::Make(PingResult::Error, std::string(e.what()));
    }
    const auto& request = guard.request;
    _request = request;

    // Polled rather than awaited so that the limit is counted on the clock the game runs on; the
    // completed request wins when both are due at the same poll.
    const int limitMs = timeLimitSeconds * 1000;
    const auto timedOut = [timeLimitSeconds] {
        return PingResponse::Make(PingResult::Timeout, "Request timed out after " + std::to_string(timeLimitSeconds) + "s.");
    };
    int waitedMs = 0;
    while (!request->isDone()) {
        if (token.IsCancellationRequested()) co_return PingResponse::Make(PingResult::Cancelled, std::nullopt);
        if (waitedMs >= limitMs) co_return timedOut();
        const int step = std::min(PollIntervalMs, limitMs - waitedMs);
        co_await rt::Delay(step, token);  // a cancellation here ends the ping cancelled
        waitedMs += step;
    }
    if (request->result() == engine::WebRequestResult::Success) {
        co_return PingResponse::Make(PingResult::Success, std::string(), request->GetResponseHeaders());
    }
    // The transfer's own limit (the same one, on real time) may end it first: still a time-out.
    if (request->result() == engine::WebRequestResult::ConnectionError && request->error() == engine::web_errors::kTimeout)
        co_return timedOut();
    co_return PingResponse::Make(PingResult::Error, request->error());
}

rt::Task<bool> PingProxyService::CheckForDelayNeeded() {
    if (!_firstPingDelay) co_return true;
    _firstPingDelay = false;
    const std::shared_ptr<bool> alive = alive_;
    co_await rt::Delay(FirstPingDelayMs);
    co_return *alive;
}

}  // namespace Quorim
