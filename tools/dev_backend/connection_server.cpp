/*
 * Serves HTTP connections so that idle ones, or ones slow to send their headers, hold no worker.
 * Accepted sockets go to Room, whose single thread polls them until a request's headers are whole
 * and then queues Serve on the Pool. Serve lets httplib process the request through a
 * RequestStream, which begins with the bytes Room already read, and gives a reusable connection
 * back to Room with any bytes left over. A descriptor belongs to either Room or Serve at a time,
 * and whoever holds it closes it. On shutdown Room stops before the workers do.
 */
#include "tools/dev_backend/connection_server.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

namespace dev_backend {
namespace {

using Clock = std::chrono::steady_clock;

// Headers larger than this never complete (httplib refuses far shorter ones anyway).
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

void CloseConnection(int fd) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// Answers are written as headers and body apart: neither may wait for the client's delayed ACK.
void NoDelay(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Copies the next bytes of `bytes` from `pos` on, at most `size`, and moves `pos` past them.
std::size_t TakeBuffered(const std::string& bytes, std::size_t& pos, char* ptr, std::size_t size) {
    // Needs pos <= bytes.size(), or the unsigned subtraction would wrap. Callers keep this by
    // moving pos only through this function.
    const std::size_t n = std::min(size, bytes.size() - pos);
    std::memcpy(ptr, bytes.data() + pos, n);
    pos += n;
    return n;
}

// Bare line feeds also count as the blank line that ends the headers.
bool HeadersComplete(const std::string& bytes) {
    return bytes.find("\r\n\r\n") != std::string::npos || bytes.find("\n\n") != std::string::npos;
}

// True also when only an error or hang-up is reported; the recv or send that follows then finds
// out which.
bool Poll(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int rc;
    do rc = ::poll(&p, 1, timeoutMs);
    while (rc < 0 && errno == EINTR);
    return rc > 0;
}

int MsUntil(Clock::time_point deadline) {
    // Rounded up, so 0.4 ms left gives a wait of 1 ms. Rounding down would give 0 and make the
    // polling loop spin until the deadline passed.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// The numeric flags avoid a name lookup. On failure the text is empty and `port` keeps its old
// value.
std::string NumericHost(int fd, bool peer, int& port) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size)
                        : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (rc != 0 || getnameinfo(reinterpret_cast<const sockaddr*>(&address), size, host, sizeof host, service,
                               sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return {};
    port = std::atoi(service);
    return host;
}

// Follows a chunked body's framing as it is read and says when its chunks add up to more than
// the limit: at the size line, before the chunk's data.
class ChunkLimit {
public:
    explicit ChunkLimit(std::size_t limit) : limit_(limit) {}

    // False once the body is over the limit.
    bool Feed(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size && state_ != State::kDone;) {
            if (state_ == State::kData) {
                // Chunk data is skipped in one step, up to the end of the chunk or of this piece,
                // whichever comes first.
                const std::size_t take = std::min<std::size_t>(remaining_, size - i);
                remaining_ -= take;
                i += take;
                if (remaining_ == 0) state_ = State::kDataEnd;
                continue;
            }
            const char c = data[i++];
            switch (state_) {
                case State::kSize: {
                    const int digit = HexDigit(c);
                    if (digit >= 0) {
                        chunk_ = chunk_ * 16 + static_cast<std::size_t>(digit);
                        // Tested after each digit, so an endless size is refused as soon as it
                        // passes the limit instead of growing on.
                        if (chunk_ > limit_) return false;
                    } else if (c == '\n') {
                        if (!EndOfSizeLine()) return false;
                    } else {
                        // The carriage return or a chunk extension ends the number; the rest of
                        // the line is ignored up to the line feed.
                        state_ = State::kSizeRest;
                    }
                    break;
                }
                case State::kSizeRest:
                    if (c == '\n' && !EndOfSizeLine()) return false;
                    break;
                case State::kDataEnd:
                    // The line break after the data is not part of the chunk's size, so it is
                    // passed over before the next size line.
                    if (c == '\n') state_ = State::kSize;
                    break;
                default: break;
            }
        }
        return true;
    }

private:
    enum class State { kSize, kSizeRest, kData, kDataEnd, kDone };

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    bool EndOfSizeLine() {
        if (chunk_ == 0) {
            state_ = State::kDone;  // trailers follow; they count as headers
            return true;
        }
        total_ += chunk_;
        if (total_ > limit_) return false;
        remaining_ = chunk_;
        // Cleared for the next size line, whose digits are added onto this value.
        chunk_ = 0;
        state_ = State::kData;
        return true;
    }

    std::size_t limit_;
    std::size_t total_ = 0;
    std::size_t chunk_ = 0;
    std::size_t remaining_ = 0;
    State state_ = State::kSize;
};

// One request's reading and writing on a connection: the bytes the waiting room read first, then
// the socket, each read within the read time-out and all of them within the body time-out.
class RequestStream : public httplib::Stream {
public:
    RequestStream(int fd, std::string buffered, const ConnectionLimits& limits)
        : fd_(fd),
          buffered_(std::move(buffered)),
          limits_(limits),
          deadline_(Clock::now() + std::chrono::milliseconds(limits.bodyTimeoutMs)) {}

    bool is_readable() const override { return pos_ < buffered_.size() || Poll(fd_, POLLIN, 0); }
    bool is_writable() const override { return Poll(fd_, POLLOUT, limits_.writeTimeoutMs); }

    ssize_t read(char* ptr, size_t size) override {
        // A failure is final: later reads fail at once, and Serve closes the connection because
        // its position in the request is unknown.
        if (failed_) return -1;
        std::size_t n = 0;
        if (pos_ < buffered_.size()) {
            n = TakeBuffered(buffered_, pos_, ptr, size);
        } else {
            // The shorter of the two limits applies. With a read time-out of 5000 ms and 1200 ms
            // left for the whole body, this read waits at most 1200 ms.
            const int wait = std::min(limits_.readTimeoutMs, MsUntil(deadline_));
            if (wait <= 0 || !Poll(fd_, POLLIN, wait)) return Fail();
            const ssize_t got = ::recv(fd_, ptr, size, MSG_DONTWAIT);
            // Zero means the client closed its side, which ends the request just as an error does.
            if (got <= 0) return Fail();
            n = static_cast<std::size_t>(got);
        }
        // chunks_ is empty until BodyStarts, so header bytes are not taken for chunk framing.
        if (chunks_ && !chunks_->Feed(ptr, n)) {
            tooLarge_ = true;
            return Fail();
        }
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        std::size_t sent = 0;
        // The socket may take only part of the data, so sending goes on from where it stopped. The
        // time-out applies to each wait, not to the whole answer.
        while (sent < size) {
            if (!Poll(fd_, POLLOUT, limits_.writeTimeoutMs)) return Fail();
            // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise
            // SIGPIPE and by default end the process.
            const ssize_t n = ::send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return Fail();
            sent += static_cast<std::size_t>(n);
        }
        return static_cast<ssize_t>(sent);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = NumericHost(fd_, true, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = NumericHost(fd_, false, port); }
    socket_t socket() const override { return fd_; }

    // The headers are read: what follows is the body, limited as it is read when it is chunked.
    void BodyStarts(bool chunked) {
        if (chunked) chunks_.emplace(limits_.payloadMaxLength);
    }
    bool Failed() const { return failed_; }
    bool TooLarge() const { return tooLarge_; }
    // Bytes read already that belong to the connection's next request.
    std::string Leftover() const { return buffered_.substr(pos_); }

private:
    ssize_t Fail() {
        failed_ = true;
        return -1;
    }

    int fd_;
    std::string buffered_;
    std::size_t pos_ = 0;
    // A reference, so the server's limits must outlive the stream.
    const ConnectionLimits& limits_;
    Clock::time_point deadline_;
    std::optional<ChunkLimit> chunks_;
    bool failed_ = false;
    bool tooLarge_ = false;
};

// A request held in memory and the answer written to memory.
class MemoryStream : public httplib::Stream {
public:
    explicit MemoryStream(const std::string& request) : request_(request) {}
    bool is_readable() const override { return pos_ < request_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = TakeBuffered(request_, pos_, ptr, size);
        // The end of the request is reported as a failed read, as no more bytes can ever come.
        return n == 0 ? -1 : static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        answer_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 1;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 2;
    }
    socket_t socket() const override { return INVALID_SOCKET; }
    std::string& Answer() { return answer_; }

private:
    // Not a copy: the caller's text must live as long as the stream.
    const std::string& request_;
    std::size_t pos_ = 0;
    std::string answer_;
};

// The stream of the request the calling worker handles (handlers get no stream).
thread_local RequestStream* currentStream = nullptr;

}  // namespace

// The workers; the room stops before them, so it never hands a connection to a stopped pool.
class ConnectionServer::Pool : public httplib::ThreadPool {
public:
    Pool(ConnectionServer& server, int workers) : httplib::ThreadPool(static_cast<size_t>(workers)), server_(server) {}
    void shutdown() override;

private:
    ConnectionServer& server_;
};

// Connections between requests: one thread polls them all, reads what arrives and hands a
// connection to the pool once its headers are whole.
class ConnectionServer::Room {
public:
    explicit Room(ConnectionServer& server) : server_(server), wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Room() {
        Stop();
        ::close(wake_);
    }

    void Start() {
        std::lock_guard lock(mutex_);
        // A joinable thread is still in use; after Stop has joined it, Start can run a new one.
        if (thread_.joinable()) return;
        stopped_ = false;
        thread_ = std::thread([this] { Loop(); });
    }

    // May be called repeatedly: the pool's shutdown, the server's destructor and the room's own
    // destructor all do.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        Wake();
        // Joined without holding the mutex, which Loop needs in order to see stopped_. Loop closes
        // the connections it has taken over itself.
        if (thread_.joinable()) thread_.join();
        std::lock_guard lock(mutex_);
        // These were added after Loop last emptied the list, so nobody else would close them.
        for (Connection& c : incoming_) CloseConnection(c.fd);
        incoming_.clear();
    }

    // Takes over the descriptor in every case: it is queued, or closed here when the room is
    // stopped. Workers that finish a request during shutdown rely on this.
    void Add(Connection connection) {
        {
            std::lock_guard lock(mutex_);
            if (!stopped_) {
                incoming_.push_back(std::move(connection));
                ++count_;
                // Marks the descriptor as handed over, so that the check below does not close it.
                connection.fd = -1;
            }
        }
        if (connection.fd >= 0) return CloseConnection(connection.fd);
        Wake();
    }

    std::size_t Count() const { return count_.load(); }

private:
    struct Entry {
        Connection connection;
        Clock::time_point deadline;
    };

    // Adds to the eventfd's counter, which makes the poll in Loop return. A wake sent before the
    // poll starts is not lost, because the counter stays set until it is read.
    void Wake() {
        const std::uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
    }

    void Loop() {
        // Used by the loop's thread alone, so no lock is needed; other threads only touch
        // incoming_.
        std::vector<Entry> entries;
        std::vector<pollfd> polled;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopped_) break;
                const auto now = Clock::now();
                for (Connection& c : incoming_) {
                    // Leftover bytes mean the next request has already begun, so it gets the
                    // header time-out rather than the idle one.
                    const int wait = c.buffered.empty() ? server_.limits_.idleTimeoutMs : server_.limits_.headerTimeoutMs;
                    entries.push_back({std::move(c), now + std::chrono::milliseconds(wait)});
                }
                incoming_.clear();
            }
            // A connection handed back with a whole next request already read goes on at once.
            for (std::size_t i = 0; i < entries.size();)
                HeadersComplete(entries[i].connection.buffered) ? Dispatch(entries, i) : void(++i);
            // The wake descriptor takes slot 0, so entry i is found at polled[i + 1].
            polled.assign(1, pollfd{wake_, POLLIN, 0});
            Clock::time_point earliest = Clock::time_point::max();
            for (const Entry& e : entries) {
                polled.push_back(pollfd{e.connection.fd, POLLIN, 0});
                earliest = std::min(earliest, e.deadline);
            }
            // With no connections there is no deadline, and -1 waits until Wake.
            const int timeout = entries.empty() ? -1 : MsUntil(earliest);
            if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) break;
            std::uint64_t drained;
            // The first read resets the counter; the next fails because the descriptor is
            // non-blocking, which ends the loop. Left unread, it would make each later poll return
            // at once.
            while (::read(wake_, &drained, sizeof drained) > 0) {
            }
            const auto now = Clock::now();
            // Entries and polled[1..] line up; walk backwards so removal keeps them aligned.
            for (std::size_t i = entries.size(); i-- > 0;) {
                Entry& e = entries[i];
                if (polled[i + 1].revents != 0 && !ReadWhatArrived(e, now)) {
                    Drop(entries, i, true);
                } else if (HeadersComplete(e.connection.buffered)) {
                    Dispatch(entries, i);
                } else if (now >= e.deadline) {
                    Drop(entries, i, true);
                }
            }
        }
        for (Entry& e : entries) CloseConnection(e.connection.fd);
        count_ -= entries.size();
    }

    // False when the connection is over (closed by the client, failed, or headers too long).
    bool ReadWhatArrived(Entry& e, Clock::time_point now) {
        char chunk[4096];
        // Noted before reading, to tell the first bytes of a request from later ones.
        const bool first = e.connection.buffered.empty();
        // Until the headers are whole; what follows them (a body) is the worker's to read.
        while (!HeadersComplete(e.connection.buffered)) {
            const ssize_t n = ::recv(e.connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                e.connection.buffered.append(chunk, static_cast<std::size_t>(n));
                // Only unfinished headers are refused for size; a last piece that completes them
                // may go past the limit.
                if (e.connection.buffered.size() > kMaxHeaderBytes && !HeadersComplete(e.connection.buffered))
                    return false;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Nothing more for now; the connection stays and is polled again.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            return false;
        }
        // The first byte replaces the idle deadline with the header one. Later bytes do not move
        // it, so a client sending one byte at a time gains no extra time.
        if (first && !e.connection.buffered.empty())
            e.deadline = now + std::chrono::milliseconds(server_.limits_.headerTimeoutMs);
        return true;
    }

    void Dispatch(std::vector<Entry>& entries, std::size_t i) {
        // Moved out first, since Drop erases the entry. The descriptor stays open because it now
        // belongs to the queued job.
        Connection c = std::move(entries[i].connection);
        Drop(entries, i, false);
        server_.pool_->enqueue([server = &server_, c = std::move(c)]() mutable { server->Serve(std::move(c)); });
    }

    void Drop(std::vector<Entry>& entries, std::size_t i, bool close) {
        if (close) CloseConnection(entries[i].connection.fd);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        --count_;
    }

    ConnectionServer& server_;
    const int wake_;
    std::mutex mutex_;
    // True until Start, so a connection added before then is closed, not left waiting without a
    // thread.
    bool stopped_ = true;
    std::vector<Connection> incoming_;
    // Covers both incoming_ and the loop's entries; atomic because Count reads it without the
    // mutex.
    std::atomic<std::size_t> count_{0};
    std::thread thread_;
};

// Jobs still queued are run by the base class after the room has stopped; their connections come
// back to Add, which closes them.
void ConnectionServer::Pool::shutdown() {
    server_.room_->Stop();
    httplib::ThreadPool::shutdown();
}

ConnectionServer::ConnectionServer() : room_(std::make_unique<Room>(*this)) {
    new_task_queue = [this] {
        // httplib owns the returned queue and deletes it when listening ends; pool_ only points to
        // it. It is set before the room starts, because Dispatch uses it.
        pool_ = new Pool(*this, workers_);
        room_->Start();
        return pool_;
    };
    // Set on the listener (accepted sockets inherit it) and again on each accepted socket.
    set_socket_options([](socket_t sock) {
        httplib::default_socket_options(sock);
        NoDelay(sock);
    });
}

// Ends the polling thread while the members it uses still exist.
ConnectionServer::~ConnectionServer() { room_->Stop(); }

void ConnectionServer::SetLimits(const ConnectionLimits& limits) {
    limits_ = limits;
    // httplib applies this limit itself; for chunked bodies ChunkLimit also enforces it, while the
    // body is being read.
    set_payload_max_length(limits.payloadMaxLength);
}

// Read when the pool is created, so a later change has no effect on a running one. Zero or less
// gives one worker.
void ConnectionServer::SetWorkers(int workers) { workers_ = std::max(1, workers); }

std::size_t ConnectionServer::WaitingCount() const { return room_->Count(); }

// Wraps the handler because httplib calls it after the headers and before the body, which is the
// moment to start following chunks. Without a handler, routing goes on as usual.
ConnectionServer& ConnectionServer::set_pre_routing_handler(HandlerWithResponse handler) {
    httplib::Server::set_pre_routing_handler([handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        // The body's reader takes the encoding's name in any case, and so does the limit.
        if (currentStream)
            currentStream->BodyStarts(strcasecmp(req.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0);
        return handler ? handler(req, res) : HandlerResponse::Unhandled;
    });
    return *this;
}

ConnectionServer& ConnectionServer::set_error_handler(Handler handler) {
    httplib::Server::set_error_handler([handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        // The stream can only report a failed read, so the real cause is put in here, before the
        // caller's handler builds an answer from the status.
        if (currentStream && currentStream->TooLarge()) res.status = 413;
        if (handler) handler(req, res);
    });
    return *this;
}

// Despite its name it closes nothing while the room runs: the socket is handed over and the worker
// is free again at once.
bool ConnectionServer::process_and_close_socket(socket_t sock) {
    NoDelay(sock);
    room_->Add({sock, {}, limits_.keepAliveMaxCount});
    return true;
}

// Gives -1 outside a request served from a connection.
int ConnectionServer::CurrentSocket() { return currentStream ? currentStream->socket() : -1; }

// Runs one request on the calling thread with no socket, room or pool, and returns the raw answer,
// headers included.
std::string ConnectionServer::Exchange(const std::string& request) {
    MemoryStream stream(request);
    bool closed = false;
    process_request(stream, true, closed, nullptr);
    return std::move(stream.Answer());
}

void ConnectionServer::Serve(Connection connection) {
    RequestStream stream(connection.fd, std::move(connection.buffered), limits_);
    currentStream = &stream;
    // With requestsLeft starting at 5, the fifth request arrives with 1 left and is the last. It
    // is settled before processing because httplib needs it for the answer's Connection header.
    const bool closeAfter = connection.requestsLeft <= 1 || !is_running();
    bool closedByClient = false;
    const bool answered = process_request(stream, closeAfter, closedByClient, nullptr);
    // Cleared before the connection moves on, as the stream is a local object and the worker will
    // go on to other jobs.
    currentStream = nullptr;
    // Reused only if everything went well; after a failed read or write, leftover bytes could be
    // mistaken for a new request.
    if (answered && !closeAfter && !closedByClient && !stream.Failed())
        room_->Add({connection.fd, stream.Leftover(), connection.requestsLeft - 1});
    else
        CloseConnection(connection.fd);
}

}  // namespace dev_backend
