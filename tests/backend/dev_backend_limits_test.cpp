// The development backend against hostile or careless clients: bodies nested too deeply, text
// that is not UTF-8, chunked bodies past the size limit, slow clients that would hold every
// worker, an address other than loopback; and the bulk write's counts, which follow from one
// statement per item.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <dirent.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/dev_backend/auth.h"
#include "tools/dev_backend/dev_backend.h"

namespace {

using nlohmann::json;

// A plain TCP client, for what an HTTP client library would not send.
class RawClient {
public:
    // Connects to the loopback address at once, so a constructed client is ready to send. Port and
    // address go into the structure in network byte order.
    explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed socket() ends here too, because connect refuses a descriptor of -1.
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect");
        // A backend that never answers fails the test instead of hanging it.
        timeval limit{30, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~RawClient() { ::close(fd_); }
    // MSG_NOSIGNAL turns a write to a closed connection into a false result; otherwise SIGPIPE
    // would end the whole test process. A partial send counts as failure.
    bool Send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Everything until the server closes (or the receive limit passes).
    std::string ReadAll() {
        std::string all;
        char chunk[4096];
        // recv gives 0 when the server closes and -1 when the receive limit passes, and both end
        // the loop. A connection the server keeps open therefore holds the caller for up to 30
        // seconds.
        for (ssize_t n; (n = ::recv(fd_, chunk, sizeof chunk, 0)) > 0;) all.append(chunk, static_cast<std::size_t>(n));
        return all;
    }
    // True once the server has closed the connection; waits at most `ms` for it.
    bool ClosedWithin(int ms) {
        pollfd p{fd_, POLLIN, 0};
        char byte;
        // poll reports a socket as readable for data as well as for a close, and only a recv of 0
        // means closed. If data is waiting, one byte of it is consumed and the connection counts
        // as open.
        return ::poll(&p, 1, ms) > 0 && ::recv(fd_, &byte, 1, MSG_DONTWAIT) == 0;
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

class DevBackendLimitsTest : public testing::Test {
protected:
    // The clock is fixed, so what the backend takes from it does not vary between runs. Two
    // workers are few enough for a handful of stuck clients to occupy them all.
    DevBackendLimitsTest() {
        options.nowMs = [] { return 1'767'225'600'000; };
        options.threads = 2;
    }
    // Separate from the constructor so that a test can change options first; changes to the
    // time-outs belong before this call. It also creates the account that the token is issued for.
    void Start() {
        backend = std::make_unique<dev_backend::DevBackend>(options);
        backend->Db().Run("INSERT INTO accounts (id, created_ms) VALUES ('acc-1', 0)");
        token = backend->Tokens().Issue("acc-1");
    }
    // Each call makes a new client with its own connection. The read limit turns a backend that
    // never answers into a failed request.
    httplib::Client Http() {
        httplib::Client http("127.0.0.1", backend->port());
        http.set_read_timeout(30, 0);
        return http;
    }
    // Needs Start to have run, as the token is empty before that.
    httplib::Headers Bearer() const { return {{"Authorization", "Bearer " + token}}; }

    dev_backend::BackendOptions options;
    std::unique_ptr<dev_backend::DevBackend> backend;
    std::string token;
};

// Nested(2) gives "[[]]": valid JSON whose length is twice its depth.
std::string Nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

TEST_F(DevBackendLimitsTest, BodiesNestedTooDeeplyAreRefusedOnEveryRouteThatParsesOne) {
    Start();
    const std::string deep = Nested(400'000);  // about 800 kB, under the size limit
    struct Case {
        const char* method;
        const char* path;
        std::string body;
    };
    // The deep text is the whole body in the first case and sits under a key in the others, so the
    // depth check must hold wherever the nesting begins.
    const std::vector<Case> cases = {
        {"POST", "/echo", deep},
        {"PUT", "/echo", R"({"a":)" + deep + "}"},
        {"POST", "/players-data/patches", R"({"entityId":"e","patch":{"patchId":"p","deep":)" + deep + "}}"},
        {"POST", "/players-data/bulk", R"({"entityId":"e","items":)" + deep + "}"},
        {"PATCH", "/players-data/inventory", R"({"entityId":"e","inventory":)" + deep + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // The request is built by hand because the method differs from case to case.
        httplib::Request req;
        req.method = c.method;
        req.path = c.path;
        req.headers = Bearer();
        req.body = c.body;
        req.set_header("Content-Type", "application/json");
        auto http = Http();
        auto r = http.send(req);
        // A backend brought down by the body would give no response at all, so this comes before
        // the status is read.
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        EXPECT_EQ(r->status, 400) << r->body;
    }
    // Nesting a client really sends is served, and the backend is still up.
    auto fine = Http().Post("/echo", Nested(100), "application/json");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 200);
    EXPECT_EQ(json::parse(fine->body)["json"], json::parse(Nested(100)));
}

TEST_F(DevBackendLimitsTest, TextThatIsNotUtf8IsBadInputNotAnInternalError) {
    Start();
    // The bytes FF and FE occur nowhere in valid UTF-8.
    auto query = Http().Get("/echo?name=%FF%FE");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->status, 400);
    EXPECT_NE(json::parse(query->body)["error"]["message"].get<std::string>().find("UTF-8"), std::string::npos);
    // C3 opens a two-byte sequence that is cut short here, and it stands in the key rather than
    // the value.
    auto key = Http().Get("/echo?%C3=1");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->status, 400);
    // 80 is a continuation byte with no lead byte before it, this time in a form body.
    auto form = Http().Post("/echo", "name=%80abc", "application/x-www-form-urlencoded");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 400);
    // C3 A9 is a complete two-byte sequence, so it passes and comes back unchanged.
    auto good = Http().Get("/echo?name=%C3%A9");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    EXPECT_EQ(json::parse(good->body)["query"]["name"], "\xC3\xA9");
}

TEST_F(DevBackendLimitsTest, AChunkedBodyPastTheLimitIsRefusedBeforeTheRestIsRead) {
    Start();
    // 64 * 1024 is 65536, or 10000 in hexadecimal, the notation chunk sizes use on the wire.
    const std::string chunk(64 * 1024, 'x');
    // The header's value is read without regard to case, by the limit as by the body's reader.
    for (const char* encoding : {"chunked", "Chunked", "CHUNKED"}) {
        // Each spelling needs its own connection, since the server closes it after refusing the
        // body.
        RawClient client(backend->port());
        ASSERT_TRUE(client.Send(std::string("POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n"
                                            "Transfer-Encoding: ") + encoding + "\r\n\r\n"));
        for (int i = 0; i < 16; ++i) ASSERT_TRUE(client.Send("10000\r\n" + chunk + "\r\n"));  // 1 MiB in all
        // One more chunk is announced; its data is never sent.
        ASSERT_TRUE(client.Send("1\r\n"));
        // The answer has to come from the announced size alone. A server waiting for the missing
        // byte would leave this text empty once the receive limit passes.
        const std::string answer = client.ReadAll();
        EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << encoding << ": " << answer.substr(0, 200);
    }

    // A chunked body within the limit is read as a whole.
    auto ok = Http().Post(
        "/echo?n=1",
        [&](size_t, httplib::DataSink& sink) {
            // Three chunks make 192 KiB, well below the 1 MiB sent above.
            for (int i = 0; i < 3; ++i) sink.write(chunk.data(), chunk.size());
            sink.done();
            return true;
        },
        "text/plain");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
}

TEST_F(DevBackendLimitsTest, SlowClientsHoldNoWorkerAndANormalRequestIsAnswered) {
    // Ten minutes each, so no slow client is dropped during the test and the normal request cannot
    // owe its answer to a time-out.
    options.idleTimeoutMs = options.headerTimeoutMs = options.readTimeoutMs = 600'000;
    Start();
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<RawClient>(backend->port()));
        // The blank line that ends the headers is missing, so the request stays incomplete and its
        // connection waits.
        ASSERT_TRUE(slow.back()->Send("GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    while (backend->WaitingConnections() < slow.size()) std::this_thread::yield();
    auto r = Http().Get("/echo?normal=1");
    ASSERT_TRUE(r) << "no answer with 16 slow clients connected to 2 workers";
    EXPECT_EQ(r->status, 200);
    // A slow client that finishes its headers is answered too.
    ASSERT_TRUE(slow[3]->Send("Connection: close\r\n\r\n"));
    // The "Connection: close" just sent is what lets ReadAll finish; with idle connections kept
    // for ten minutes it would otherwise run into its receive limit.
    EXPECT_EQ(slow[3]->ReadAll().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(DevBackendLimitsTest, TheServerClosesAClientWhoseHeadersTrickleOrWhoSaysNothing) {
    // Both time-outs are set before Start and are far shorter than the 100 ms pause between header
    // lines below.
    options.headerTimeoutMs = 1;
    options.idleTimeoutMs = 1;
    Start();
    {
        // A header line at a time, each well within any read time-out: the header deadline ends it.
        RawClient client(backend->port());
        ASSERT_TRUE(client.Send("GET /echo HTTP/1.1\r\n"));
        bool closed = false;
        // At most 300 rounds of 100 ms, so a server that never closes fails the test after about
        // 30 seconds.
        for (int line = 0; line < 300 && !closed; ++line) {
            // The result is ignored because the server may already have closed, which the next
            // line finds out.
            client.Send("X-Slow: " + std::to_string(line) + "\r\n");
            closed = client.ClosedWithin(100);
        }
        EXPECT_TRUE(closed);
    }
    {
        RawClient silent(backend->port());
        // A client that sent nothing gets no bytes back, not even an error status.
        EXPECT_EQ(silent.ReadAll(), "");
    }
    // Neither cost the backend its workers.
    auto r = Http().Get("/echo");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

// The socket of this process whose peer is `client` (the server's end of the connection).
int ServerEndOf(int client) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(client, reinterpret_cast<sockaddr*>(&local), &size);
    // The backend runs inside the test process, so its accepted sockets are listed among this
    // process's own descriptors.
    DIR* dir = opendir("/proc/self/fd");
    int found = -1;
    while (dirent* entry = readdir(dir)) {
        // The entries "." and ".." become 0 and are dropped by the fd > 2 test below.
        const int fd = std::atoi(entry->d_name);
        sockaddr_in peer{};
        socklen_t peerSize = sizeof peer;
        // Files and listening sockets have no peer, so getpeername fails for them. Of the rest,
        // the one whose peer port is the client's local port is the server's end; both ports are
        // in network order and compare directly. With no match the result stays -1.
        if (fd > 2 && fd != client && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 &&
            peer.sin_family == AF_INET && peer.sin_port == local.sin_port)
            found = fd;
    }
    closedir(dir);
    return found;
}

TEST_F(DevBackendLimitsTest, EveryAcceptedConnectionSendsWithoutDelay) {
    Start();
    RawClient client(backend->port());
    // The headers are left unfinished so that the connection is still open and waiting while its
    // socket is looked up.
    ASSERT_TRUE(client.Send("GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"));
    while (backend->WaitingConnections() < 1) std::this_thread::yield();
    const int server = ServerEndOf(client.fd());
    ASSERT_GE(server, 0);
    int on = 0;
    socklen_t size = sizeof on;
    ASSERT_EQ(::getsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, &size), 0);
    // TCP_NODELAY switches off Nagle's algorithm, which can hold back small writes; a value other
    // than zero means it is set.
    EXPECT_NE(on, 0);
}

TEST(DevBackendBindTest, OnlyLoopbackUnlessRemoteClientsAreAllowed) {
    for (const char* address : {"127.0.0.1", "127.4.5.6", "::1", "localhost"})
        EXPECT_TRUE(dev_backend::IsLoopbackAddress(address)) << address;
    for (const char* address : {"0.0.0.0", "192.168.1.20", "::", "10.0.0.1", "backend.local", ""})
        EXPECT_FALSE(dev_backend::IsLoopbackAddress(address)) << address;
    dev_backend::BackendOptions options;
    options.bindAddress = "0.0.0.0";
    // The constructor itself throws, so no backend comes up on such an address by default.
    EXPECT_THROW(dev_backend::DevBackend{options}, std::invalid_argument);
}

TEST_F(DevBackendLimitsTest, BulkWriteCountsInsertedModifiedUnchangedAndDeletedKeys) {
    Start();
    // Expected counts for one bulk write. An unchanged key has no count of its own and shows up
    // only as missing from the others.
    struct Step {
        const char* items;
        int inserted, modified, deleted;
    };
    // The steps share one entity, so each starts from what the last one left. In the third, c is
    // deleted, d was never there and counts nothing, and a goes from 1 to 5 to 6, which is two
    // modifications. In the fourth, e is inserted and then modified, while b is deleted and
    // inserted again. Items without a usable key are skipped in the last, and the request still
    // succeeds.
    const std::vector<Step> steps = {
        {R"([{"dataKey":"a","data":"1"},{"dataKey":"b","data":"2"}])", 2, 0, 0},
        {R"([{"dataKey":"a","data":"1"},{"dataKey":"b","data":"3"},{"dataKey":"c","data":"4"}])", 1, 1, 0},
        {R"([{"dataKey":"c","data":""},{"dataKey":"d","data":""},{"dataKey":"a","data":"5"},{"dataKey":"a","data":"6"}])", 0, 2, 1},
        {R"([{"dataKey":"e","data":"7"},{"dataKey":"e","data":"8"},{"dataKey":"b","data":""},{"dataKey":"b","data":"9"}])", 2, 1, 1},
        {R"([{"dataKey":""},7,{"data":"x"}])", 0, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.items);
        auto r = Http().Post("/players-data/bulk", Bearer(), std::string(R"({"entityId":"e","items":)") + step.items + "}",
                             "application/json");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
        // The whole object is compared, so an additional field in the answer would fail as well.
        EXPECT_EQ(json::parse(r->body), (json{{"inserted_count", step.inserted}, {"modified_count", step.modified},
                                              {"deleted_count", step.deleted}}));
    }
    auto all = Http().Get("/players-data?entityId=e&stringifyDataContent=True", Bearer());
    ASSERT_TRUE(all);
    const json items = json::parse(all->body)["items"];
    json data;
    // Keyed by data_key, so the order in which the items are returned does not matter.
    for (const auto& item : items) data[item["data_key"].get<std::string>()] = item["data"];
    // The last value written to each key remains; c was deleted and d never created.
    EXPECT_EQ(data, (json{{"a", "6"}, {"b", "9"}, {"e", "8"}}));
}

}  // namespace
