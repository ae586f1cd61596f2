#pragma once
// The development backend: a local stand-in for the servers the game speaks to, on cpp-httplib
// (a thread pool, keep-alive) with its state in SQLite. It listens on 127.0.0.1 (a free port by
// default) from construction until Stop() or destruction.
//
// Route groups (route_groups.cpp) add their tables and routes; scripted faults (faults.h) apply
// before any route (at the context's NowMs(): the clock hook, the clock file or the system clock).
// Slow and idle connections hold no worker (connection_server.h). Every answer carries a "Date" header. Bad input is answered 400 with a JSON
// error; an unexpected error in a handler is answered 500 with a JSON error, never a crash.
//
// Threading: construct and stop on one thread; handlers run on the server's pool; Faults() and
// Db() may be used from any thread.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "tools/dev_backend/auth.h"
#include "tools/dev_backend/backend_context.h"
#include "tools/dev_backend/connection_server.h"
#include "tools/dev_backend/database.h"
#include "tools/dev_backend/faults.h"

namespace dev_backend {

class DevBackend {
public:
    // Opens the database, registers every route group and starts listening. Throws
    // std::runtime_error (a bad salt, a database that does not open, a port that is taken).
    explicit DevBackend(BackendOptions options = {});
    ~DevBackend();
    DevBackend(const DevBackend&) = delete;
    DevBackend& operator=(const DevBackend&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path = "") const;
    void Stop();
    // Blocks until the server stops.
    void Wait();

    FaultTable& Faults() { return faults_; }
    // Requests answered so far (any route, faults included).
    int RequestCount() const { return requests_.load(); }
    Database& Db() { return db_; }
    TokenStore& Tokens() { return tokens_; }
    const BackendOptions& Options() const { return options_; }
    // One request as raw bytes in, the raw answer out, with no socket (fuzzing).
    std::string Exchange(const std::string& request) { return server_.Exchange(request); }
    // Connections waiting between requests, holding no worker.
    std::size_t WaitingConnections() const { return server_.WaitingCount(); }

private:
    void InstallHandlers();

    BackendOptions options_;
    Database db_;
    ConnectionServer server_;
    FaultTable faults_;
    BackendContext context_;
    TokenStore tokens_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> listenEnded_{false};
    std::thread thread_;
};

}  // namespace dev_backend
