#pragma once
// The backend's HTTP server: cpp-httplib's request handling, with connections that hold no worker
// while they are slow or idle. A connection waits in a waiting room (one poll thread) until its
// request line and headers have all arrived; only then does a worker take it, for that one
// request, and hand it back to the waiting room for the next one (keep-alive). So any number of
// slow clients, or more connections than workers, are queued rather than held, and a normal
// request is answered as soon as a worker is free. The room closes a connection that stays silent
// longer than the idle time-out or whose headers do not arrive within the header time-out; a
// worker gives up on a body read that waits longer than the read time-out or a body that takes
// longer than the body time-out. A chunked body is refused (413) as soon as its chunks add up to
// more than the payload limit, before the rest is read. Every accepted socket has TCP_NODELAY.
//
// Threading: configure, bind and listen as with httplib::Server; the room's thread runs while the
// server listens.
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dev_backend {

struct ConnectionLimits {
    int idleTimeoutMs = 5000;
    int headerTimeoutMs = 5000;
    int readTimeoutMs = 5000;
    int bodyTimeoutMs = 30000;
    int writeTimeoutMs = 5000;
    std::size_t payloadMaxLength = 1 << 20;
    std::size_t keepAliveMaxCount = 100;  // requests on one connection
};

class ConnectionServer : public httplib::Server {
public:
    ConnectionServer();
    ~ConnectionServer() override;

    void SetLimits(const ConnectionLimits& limits);
    void SetWorkers(int workers);

    // Connections waiting in the room now (tests wait for it).
    std::size_t WaitingCount() const;

    // The socket of the request the calling handler serves; -1 outside one or without a socket.
    static int CurrentSocket();

    // Answers one request given as its raw bytes, without a socket: the answer's raw bytes. For
    // fuzzing the handlers in-process; the request is read as from a connection that then ends.
    std::string Exchange(const std::string& request);

    // As httplib::Server's, with what the connections need first: the pre-routing handler is
    // where a request's body starts (its limit is armed there), and the error handler answers 413
    // for a chunked body over the limit.
    ConnectionServer& set_pre_routing_handler(HandlerWithResponse handler);
    ConnectionServer& set_error_handler(Handler handler);

    struct Connection {
        int fd = -1;
        std::string buffered;  // bytes read already, not yet handled
        std::size_t requestsLeft = 0;
    };

private:
    class Pool;
    class Room;

    bool process_and_close_socket(socket_t sock) override;
    void Serve(Connection connection);

    ConnectionLimits limits_;
    int workers_ = 16;
    std::unique_ptr<Room> room_;
    Pool* pool_ = nullptr;  // owned by the listener while it runs
};

}  // namespace dev_backend
