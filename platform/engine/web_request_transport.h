#pragma once
// The HTTP transport under WebRequest: one worker thread that runs every transfer through a libcurl
// multi handle, so a slow or hanging server never holds up other requests. Start() may be called
// from any thread; the completion callback runs on the worker thread and must only hand the result
// on (WebRequest posts it to the main queue). Abort() is thread-safe and idempotent.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

struct TransferRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;  // sent as is; absent: no body
    std::string contentType;          // empty: no Content-Type header at all
    int timeoutSeconds = 0;           // whole request; 0: none
    int redirectLimit = 0;            // 0: redirects are not followed
    std::string caFile;               // empty: the system's certificate store
};

struct TransferOutcome {
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::vector<std::pair<std::string, std::string>> headers;  // of the final response, in order
    std::string body;
};

// Error texts of the transport (the backend client looks for "request timeout", any case).
namespace web_errors {
inline constexpr const char* kTimeout = "Request timeout";
inline constexpr const char* kCannotConnect = "Cannot connect to destination host";
inline constexpr const char* kCannotResolve = "Cannot resolve destination host";
inline constexpr const char* kTls = "Unable to complete SSL connection";
inline constexpr const char* kAborted = "Request aborted";
inline constexpr const char* kNoData = "Received no data in response";
}  // namespace web_errors

class WebTransport {
public:
    class Handle;
    using Completion = std::function<void(TransferOutcome)>;

    // Starts the transfer; `done` is called once, on the worker thread (also for an abort). Transfers
    // still running when the process exits are dropped without a call.
    static std::shared_ptr<Handle> Start(TransferRequest request, Completion done);
    static void Abort(const std::shared_ptr<Handle>& handle);

    // Transfers started whose completion call has not returned yet. Thread-safe.
    static int InFlight();
    // Blocks until no transfer is in flight or `maxSeconds` of real time have passed; whether none
    // is. A host stepping a frame clock calls it before each frame, so that every answer lands in
    // the frame after its request whatever the network's real delay (time-outs of the transfers
    // themselves count real time).
    static bool WaitUntilIdle(double maxSeconds);

    // Runs on the starting thread before each transfer is handed on: a host that keeps something a
    // server reads (the game's date in a file) brings it up to date there, not on every frame.
    // Process-wide; an empty function removes it.
    static void SetBeforeStartHook(std::function<void()> hook);
};

}  // namespace engine
