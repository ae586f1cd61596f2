#include "tools/dev_backend/dev_backend.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "backend/api_v1/drav_api_salt.h"
#include "platform/runtime/bcrypt.h"
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {
namespace {

std::string HttpDate(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

constexpr const char* kScriptedHeader = "X-Scripted-Fault";

BackendOptions Checked(BackendOptions options) {
    if (options.signatureSalt.empty()) options.signatureSalt = Quorim::kDefaultSignatureSalt;
    if (std::string problem = rt::BcryptSaltProblem(options.signatureSalt); !problem.empty())
        throw std::runtime_error("the signature salt is not usable: " + problem);
    if (options.threads < 1) options.threads = 1;
    return options;
}

}  // namespace

std::int64_t BackendContext::NowMs() const {
    if (options.nowMs) return options.nowMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SendJson(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void SendError(httplib::Response& res, int status, const std::string& message) {
    SendJson(res, status, {{"error", {{"message", message}}}});
}

std::string Field(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

bool IsSafeId(const std::string& text) {
    if (text.empty() || text.find("..") != std::string::npos) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

DevBackend::DevBackend(BackendOptions options)
    : options_(Checked(std::move(options))),
      db_(options_.databasePath),
      context_{options_, db_, tokens_, server_},
      tokens_(context_) {
    InstallHandlers();
    for (RouteGroup group : AllRouteGroups()) group(context_);
    port_ = options_.port == 0 ? server_.bind_to_any_port(options_.bindAddress)
                               : (server_.bind_to_port(options_.bindAddress, options_.port) ? options_.port : -1);
    if (port_ <= 0) throw std::runtime_error("cannot listen on " + options_.bindAddress + ":" + std::to_string(options_.port));
    thread_ = std::thread([this] {
        server_.listen_after_bind();
        listenEnded_ = true;
    });
    // A stop before the listener runs would be lost (and its join would never end): wait for it.
    while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
}

DevBackend::~DevBackend() { Stop(); }

std::string DevBackend::Url(const std::string& path) const {
    return "http://" + options_.bindAddress + ":" + std::to_string(port_) + path;
}

void DevBackend::Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void DevBackend::Wait() {
    if (thread_.joinable()) thread_.join();
}

void DevBackend::InstallHandlers() {
    const int threads = options_.threads;
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        auto fault = faults_.Take(req.method, req.path);
        if (!fault) return httplib::Server::HandlerResponse::Unhandled;
        if (fault->delaySeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(fault->delaySeconds));
        if (fault->close) {
            // The headers go out, then the body provider gives up: the answer never completes.
            res.status = 200;
            res.set_content_provider(
                1, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
            return httplib::Server::HandlerResponse::Handled;
        }
        if (fault->status == 0) return httplib::Server::HandlerResponse::Unhandled;
        res.status = fault->status;
        res.set_header(kScriptedHeader, "1");
        if (!fault->body.empty())
            res.set_content(fault->body, fault->body[0] == '{' || fault->body[0] == '[' ? "application/json" : "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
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
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A scripted answer is sent exactly as scripted, an empty body included.
        if (res.body.empty() && !res.has_header(kScriptedHeader))
            SendError(res, res.status, res.status == 404 ? "no such route" : "bad request");
    });
    server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Date", HttpDate(context_.NowMs()));
        requests_.fetch_add(1);
        if (options_.logRequests) {
            std::printf("%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
            std::fflush(stdout);
        }
    });
    server_.set_payload_max_length(1 << 20);
    if (!options_.keepAlive) server_.set_keep_alive_max_count(1);
}

}  // namespace dev_backend
