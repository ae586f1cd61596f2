/*
 * Starts the development backend's HTTP server on its own thread and supplies the helpers its
 * routes share for JSON, input checks and time. Construction checks the options, opens the
 * database, installs the handlers and route groups, binds the port, and only then starts
 * listening. A request first meets the scripted faults, which may delay, answer or cut it, and
 * otherwise goes on to its route. Exceptions and empty error answers are then turned into JSON
 * errors, and a last handler sets the date, counts and logs.
 */
#include "tools/dev_backend/dev_backend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "backend/api_v1/drav_api_salt.h"
#include "platform/runtime/bcrypt.h"
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {
namespace {

// Drops the part below a second: 1500 ms becomes "Thu, 01 Jan 1970 00:00:01 GMT". gmtime_r fills a
// local struct, so workers can format dates at the same time.
std::string HttpDate(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

// Separate bits, so NowMs can remember in one value which of the two problems it has already
// reported.
enum ClockFileProblem : unsigned { kClockFileUnreadable = 1, kClockFileGarbled = 2 };

// The clock file's ms since 1970 UTC (whitespace around the digits allowed); nullopt and the
// problem when there is none (an empty file is no problem: a writer may be between truncation and
// text).
std::optional<std::int64_t> ReadClockFile(const std::string& path, unsigned& problem) {
    problem = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        problem = kClockFileUnreadable;
        return std::nullopt;
    }
    char text[64];
    const std::size_t size = std::fread(text, 1, sizeof text, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        problem = kClockFileUnreadable;
        return std::nullopt;
    }
    // A full buffer means the file may go on past what was read, so 63 bytes, whitespace included,
    // is the longest accepted content.
    if (size == sizeof text) {  // far longer than any count of ms
        problem = kClockFileGarbled;
        return std::nullopt;
    }
    std::string_view digits(text, size);
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!digits.empty() && isSpace(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && isSpace(digits.back())) digits.remove_suffix(1);
    // The problem stays 0 here, so NowMs falls back to the system clock without a warning.
    if (digits.empty()) return std::nullopt;
    std::int64_t ms = 0;
    if (!ParseWholeMs(digits, ms)) {
        problem = kClockFileGarbled;
        return std::nullopt;
    }
    return ms;
}

std::int64_t SystemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Marks a scripted answer for the later handlers: "1" for a scripted status, "close" for a cut
// connection.
constexpr const char* kScriptedHeader = "X-Scripted-Fault";

// Runs in the constructor's initializer list on the options that are then kept, so an unusable
// salt or a refused address throws before a port is bound. An empty salt is replaced by the
// default before the check, and a thread count below 1 becomes 1.
BackendOptions Checked(BackendOptions options) {
    if (options.signatureSalt.empty()) options.signatureSalt = Quorim::kDefaultSignatureSalt;
    if (std::string problem = rt::BcryptSaltProblem(options.signatureSalt); !problem.empty())
        throw std::runtime_error("the signature salt is not usable: " + problem);
    if (options.threads < 1) options.threads = 1;
    if (!options.allowRemote && !IsLoopbackAddress(options.bindAddress))
        throw std::invalid_argument("refusing to listen on " + options.bindAddress +
                                    ": the development backend trusts its clients; only loopback unless remote "
                                    "clients are allowed explicitly");
    return options;
}

}  // namespace

// A path whose macro is not defined at build time keeps the default from BackendOptions.
BackendOptions BackendOptions::Packaged() {
    BackendOptions options;
#ifdef QR_DEV_PUBSUB_KEY
    options.pubSubKeyFile = QR_DEV_PUBSUB_KEY;
#endif
#ifdef QR_DEV_REMOTE_DIR
    options.remoteFilesDir = QR_DEV_REMOTE_DIR;
#endif
    return options;
}

// The injected clock wins, then the clock file, then the system clock. The file is read again on
// each call, so a new time in it takes effect at the next call.
std::int64_t BackendContext::NowMs() const {
    if (options.nowMs) return options.nowMs();
    if (options.clockFile.empty()) return SystemNowMs();
    unsigned problem = 0;
    if (auto ms = ReadClockFile(options.clockFile, problem)) return *ms;
    // fetch_or returns the bits set before, so each problem is printed once. A first unreadable
    // file sees 0 and prints; the next sees 1 and stays quiet; a garbled file after that finds bit
    // 2 unset and prints once more.
    if (problem != 0 && (clockWarnings.fetch_or(problem) & problem) == 0)
        std::fprintf(stderr, "quorim_dev_backend: the clock file %s %s; using the system clock\n",
                     options.clockFile.c_str(),
                     problem == kClockFileUnreadable ? "cannot be read" : "does not hold ms since 1970");
    return SystemNowMs();
}

void SendJson(httplib::Response& res, int status, const nlohmann::json& body) {
    std::string text;
    try {
        // Serialised before the response is touched, so a failure leaves no status or body from
        // the intended answer.
        text = body.dump();
    } catch (const nlohmann::json::type_error&) {
        // The only text that cannot be written is invalid UTF-8, and it came with the request.
        res.status = 400;
        res.set_content(R"({"error":{"message":"the request holds text that is not valid UTF-8"}})", "application/json");
        return;
    }
    res.status = status;
    res.set_content(std::move(text), "application/json");
}

// Measures nesting in a plain scan, so text that is too deep is refused before the parser builds
// anything. Brackets inside strings do not count: {"a":"[["} has depth 1. Surplus closing brackets
// can push the depth below zero, but the parser rejects such text anyway.
nlohmann::json ParseClientJson(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxClientJsonDepth) return nlohmann::json(nlohmann::json::value_t::discarded);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // With exceptions off, malformed text yields a discarded value, the same result as too much
    // depth, so callers need one check for both.
    return nlohmann::json::parse(text, nullptr, false);
}

// On nullopt the 400 answer is already written, and the caller only has to return. Valid JSON that
// is an array or a plain value is refused as well.
std::optional<nlohmann::json> JsonBody(const httplib::Request& req, httplib::Response& res) {
    auto body = ParseClientJson(req.body);
    if (body.is_discarded() || !body.is_object()) {
        SendError(res, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

bool IsLoopbackAddress(const std::string& address) {
    if (address == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

void SendError(httplib::Response& res, int status, const std::string& message) {
    SendJson(res, status, {{"error", {{"message", message}}}});
}

// A missing parameter and an empty one look the same to the caller.
std::string Field(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// Accepts "a.b-1" and refuses "", "a/b" and "a..b".
bool IsSafeId(const std::string& text) {
    if (text.empty() || text.find("..") != std::string::npos) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

bool ParseWholeMs(std::string_view text, std::int64_t& out) {
    // Eighteen digits stay below the int64 limit of about 9.2e18, so the loop cannot overflow.
    // Signs and spaces are refused, and out is left unchanged on failure.
    if (text.empty() || text.size() > 18) return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

DevBackend::DevBackend(BackendOptions options)
    : options_(Checked(std::move(options))),
      db_(options_.databasePath),
      context_{options_, db_, tokens_, server_},
      tokens_(context_) {
    InstallHandlers();
    for (RouteGroup group : AllRouteGroups()) group(context_);
    // Port 0 lets the system choose, and port_ then holds the port it gave. Binding on this thread
    // lets a failure be thrown from the constructor before the listener thread exists.
    port_ = options_.port == 0 ? server_.bind_to_any_port(options_.bindAddress)
                               : (server_.bind_to_port(options_.bindAddress, options_.port) ? options_.port : -1);
    if (port_ <= 0) throw std::runtime_error("cannot listen on " + options_.bindAddress + ":" + std::to_string(options_.port));
    thread_ = std::thread([this] {
        server_.listen_after_bind();
        // Lets the wait below end even if listening fails at once and the server is never seen
        // running.
        listenEnded_ = true;
    });
    // A stop before the listener runs would be lost (and its join would never end): wait for it.
    while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
}

DevBackend::~DevBackend() { Stop(); }

std::string DevBackend::Url(const std::string& path) const {
    return "http://" + options_.bindAddress + ":" + std::to_string(port_) + path;
}

// Can be called again, as the destructor does after an explicit stop: once joined, the thread is
// no longer joinable.
void DevBackend::Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

// Blocks until the listener ends but does not ask it to.
void DevBackend::Wait() {
    if (thread_.joinable()) thread_.join();
}

void DevBackend::InstallHandlers() {
    server_.SetWorkers(options_.threads);
    ConnectionLimits limits;
    limits.idleTimeoutMs = options_.idleTimeoutMs;
    limits.headerTimeoutMs = options_.headerTimeoutMs;
    limits.readTimeoutMs = options_.readTimeoutMs;
    limits.bodyTimeoutMs = options_.bodyTimeoutMs;
    // One request per connection means the connection closes after its first answer.
    if (!options_.keepAlive) limits.keepAliveMaxCount = 1;
    server_.SetLimits(limits);
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Uses the backend's own clock, so a clock file or injected time applies to the faults
        // too.
        auto fault = faults_.Take(req.method, req.path, context_.NowMs());
        if (!fault) return httplib::Server::HandlerResponse::Unhandled;
        // The sleep occupies this worker, so enough delayed requests at once hold up the others.
        if (fault->delaySeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(fault->delaySeconds));
        if (fault->close) {
            // No answer at all: the connection is shut before anything is written (a HEAD answer,
            // which never asks a body provider for its body, too). Without a socket (a request
            // exchanged in memory) the headers go out and the body provider gives up instead.
            if (const int fd = ConnectionServer::CurrentSocket(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
            res.status = 200;
            res.set_header(kScriptedHeader, "close");
            // Promises one byte and then fails to deliver it, so the client cannot take the answer
            // as complete.
            res.set_content_provider(
                1, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
            return httplib::Server::HandlerResponse::Handled;
        }
        // A fault with status 0 only delays: the request then goes on to its route as usual.
        if (fault->status == 0) return httplib::Server::HandlerResponse::Unhandled;
        res.status = fault->status;
        res.set_header(kScriptedHeader, "1");
        if (!fault->body.empty())
            res.set_content(fault->body, fault->body[0] == '{' || fault->body[0] == '[' ? "application/json" : "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Rethrowing is the way to reach the message inside an exception_ptr. Something thrown that is
    // not a std::exception keeps the plain "internal error".
    server_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        std::string message = "internal error";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            message = std::string("internal error: ") + e.what();
        } catch (...) {
        }
        SendError(res, 500, message);
    });
    // Fills in only empty bodies, so an error a route wrote with SendError keeps its own message.
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A scripted answer is sent exactly as scripted, an empty body included.
        if (res.body.empty() && !res.has_header(kScriptedHeader))
            SendError(res, res.status,
                      res.status == 404 ? "no such route" : res.status == 413 ? "the body is too large" : "bad request");
    });
    server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Clients see the same time as the routes, even when the clock is set by file or injected.
        res.set_header("Date", HttpDate(context_.NowMs()));
        requests_.fetch_add(1);
        if (options_.logRequests) {
            // The 200 set for a cut connection was never really answered, so the log says closed
            // instead.
            if (res.get_header_value(kScriptedHeader) == "close")
                std::printf("%s %s -> closed\n", req.method.c_str(), req.path.c_str());
            else
                std::printf("%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
            // Output to a pipe or file is buffered in blocks; the flush makes each line appear at
            // once.
            std::fflush(stdout);
        }
    });
}

}  // namespace dev_backend
