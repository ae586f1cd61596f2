#pragma once
// A scripted HTTP/1.1 server for tests and for the development server (tools/dev_server): by default
// on 127.0.0.1 with a port the system picks, one scripted answer per (method, path), and a
// byte-exact record of every request it received. Unscripted paths answer 404. Started by the
// constructor, stopped by the destructor (or Stop()).
//
// Written on plain sockets so that tests see requests exactly as sent (no header trimming, no body
// parsing) and so that misbehaviour can be scripted: a ScriptedResponse carries a status, headers,
// a body, a delay and optionally a fault (the connection closed before answering, a hang until the
// server stops, a reset, a body cut short). One thread accepts, one thread serves each connection
// (joined by the acceptor once it is done, so a long run holds no more threads than connections
// open); every connection carries one exchange and is then closed. Routes and the record are guarded by a
// mutex; Route/Requests may be called from any thread.
//
// TLS: TestCertificateAuthority makes a throw-away CA at run time and issues server certificates
// for 127.0.0.1 and localhost; a client that trusts the CA's PEM can talk to the server.
#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace test_support {

struct HeaderNameLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};
using HeaderMap = std::multimap<std::string, std::string, HeaderNameLess>;

struct RecordedRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;
    std::multimap<std::string, std::string> query;  // decoded ("+" and "%xx")
    HeaderMap headers;                               // values exactly as sent, minus the leading space
    std::string body;

    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
};

// How a scripted answer misbehaves (after its delay, if any).
enum class ServerFault {
    None,
    CloseBeforeAnswer,  // the request is read, then the connection is closed with no answer
    Hang,               // the request is read and never answered; released when the server stops
    Reset,              // the request is read, then the connection is reset (TCP RST)
    MalformedBody,      // the headers announce more body bytes than are sent before the close
};

struct ScriptedResponse {
    ScriptedResponse(int status_ = 200, std::string body_ = "", std::string contentType_ = "text/plain")
        : status(status_), body(std::move(body_)), contentType(std::move(contentType_)) {}
    ScriptedResponse& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    ScriptedResponse& Delay(double seconds) {
        delaySeconds = seconds;
        return *this;
    }
    ScriptedResponse& WithFault(ServerFault f) {
        fault = f;
        return *this;
    }

    int status;
    std::string body;
    std::string contentType;  // empty: no Content-Type header
    std::vector<std::pair<std::string, std::string>> headers;
    // Real seconds the answer is held back (for time-out tests). Stop() cuts the wait short.
    double delaySeconds = 0;
    ServerFault fault = ServerFault::None;
    // When set, decides the answer from the request (the fields above are the starting point).
    std::function<void(const RecordedRequest&, ScriptedResponse&)> custom;
};

// A TCP socket bound to `address` (IPv4) and `port` (0: one the system picks); returns the socket
// and its port.
inline std::pair<int, int> BindSocket(const std::string& address, int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof addr;
    int reuse = 1;
    if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (fd < 0 || ::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("http server: cannot bind " + address + ":" + std::to_string(port));
    }
    return {fd, ntohs(addr.sin_port)};
}

inline std::pair<int, int> BindLoopbackSocket() { return BindSocket("127.0.0.1", 0); }

namespace detail {

using X509Ptr = std::unique_ptr<X509, decltype(&X509_free)>;
using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

inline std::string PemOf(X509* x) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(bio.get(), x);
    char* data = nullptr;
    long len = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(len));
}

// A certificate for `key` named `commonName`, signed by `issuer`/`issuerKey`, or self-signed when
// `issuer` is null. Extensions are (nid, OpenSSL config text) pairs.
inline X509Ptr MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
                               const std::vector<std::pair<int, std::string>>& extensions) {
    X509Ptr cert(X509_new(), &X509_free);
    X509* x = cert.get();
    if (!key || !x) throw std::runtime_error("test certificate: OpenSSL failed");
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 7 * 86400);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        if (!ext) throw std::runtime_error("test certificate: bad extension " + value);
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (X509_sign(x, issuer ? issuerKey : key, EVP_sha256()) <= 0) throw std::runtime_error("test certificate: cannot sign");
    return cert;
}

}  // namespace detail

// A server certificate with its key. The default constructor makes a self-signed certificate (its
// own trust anchor) for the given IP address or DNS name; TestCertificateAuthority::Issue makes
// one signed by a test CA. `pem` is the certificate itself.
class TestCertificate {
public:
    explicit TestCertificate(const std::string& subjectAltName = "IP:127.0.0.1")
        : key_(EVP_EC_gen("P-256"), &EVP_PKEY_free),
          cert_(detail::MakeCertificate(key_.get(), "test server", nullptr, nullptr, 1,
                                        {{NID_subject_alt_name, subjectAltName}, {NID_basic_constraints, "critical,CA:TRUE"}})),
          pem_(detail::PemOf(cert_.get())) {}
    const std::string& pem() const { return pem_; }
    X509* cert() const { return cert_.get(); }
    EVP_PKEY* key() const { return key_.get(); }

private:
    friend class TestCertificateAuthority;
    TestCertificate(detail::KeyPtr key, detail::X509Ptr cert)
        : key_(std::move(key)), cert_(std::move(cert)), pem_(detail::PemOf(cert_.get())) {}

    detail::KeyPtr key_;
    detail::X509Ptr cert_;
    std::string pem_;
};

// A certificate authority made at run time: clients configured with `pem()` (written to a file)
// trust the server certificates it issues, and nothing else trusts them.
class TestCertificateAuthority {
public:
    TestCertificateAuthority()
        : key_(EVP_EC_gen("P-256"), &EVP_PKEY_free),
          cert_(detail::MakeCertificate(key_.get(), "test CA", nullptr, nullptr, 1,
                                        {{NID_basic_constraints, "critical,CA:TRUE"},
                                         {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                         {NID_subject_key_identifier, "hash"}})),
          pem_(detail::PemOf(cert_.get())) {}

    const std::string& pem() const { return pem_; }

    TestCertificate Issue(const std::string& subjectAltName = "IP:127.0.0.1,DNS:localhost") {
        detail::KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        auto cert = detail::MakeCertificate(key.get(), "test server", cert_.get(), key_.get(), ++serial_,
                                            {{NID_basic_constraints, "critical,CA:FALSE"},
                                             {NID_key_usage, "critical,digitalSignature"},
                                             {NID_ext_key_usage, "serverAuth"},
                                             {NID_subject_alt_name, subjectAltName},
                                             {NID_authority_key_identifier, "keyid"}});
        return TestCertificate(std::move(key), std::move(cert));
    }

private:
    detail::KeyPtr key_;
    detail::X509Ptr cert_;
    std::string pem_;
    long serial_ = 1;
};

// One accepted connection, plain or TLS.
struct TestConnection {
    int fd = -1;
    SSL* ssl = nullptr;
    long Read(char* buf, size_t size) {
        return ssl ? SSL_read(ssl, buf, static_cast<int>(size)) : ::recv(fd, buf, size, 0);
    }
    long Write(const char* buf, size_t size) {
        return ssl ? SSL_write(ssl, buf, static_cast<int>(size)) : ::send(fd, buf, size, MSG_NOSIGNAL);
    }
};

struct HttpServerOptions {
    const TestCertificate* tls = nullptr;  // HTTPS with this certificate (which must outlive the server)
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0: one the system picks
};

class HttpTestServer {
public:
    // Called on a serving thread after each answer, with the request and the status sent (0 for
    // an answer replaced by a fault).
    using Observer = std::function<void(const RecordedRequest&, int status)>;

    // Plain HTTP, or HTTPS with the given certificate (which must outlive the server).
    explicit HttpTestServer(const TestCertificate* tls = nullptr) : HttpTestServer(HttpServerOptions{tls}) {}
    explicit HttpTestServer(const HttpServerOptions& options, Observer observer = nullptr)
        : host_(options.bindAddress), observer_(std::move(observer)) {
        if (options.tls) {
            tls_.reset(SSL_CTX_new(TLS_server_method()));
            if (!tls_ || SSL_CTX_use_certificate(tls_.get(), options.tls->cert()) != 1 ||
                SSL_CTX_use_PrivateKey(tls_.get(), options.tls->key()) != 1)
                throw std::runtime_error("http server: cannot set up TLS");
        }
        std::tie(listen_, port_) = BindSocket(options.bindAddress, options.port);
        if (::listen(listen_, 64) != 0 || ::pipe2(wakePipe_, O_CLOEXEC) != 0) {
            ::close(listen_);
            throw std::runtime_error("http server: cannot listen on " + options.bindAddress);
        }
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~HttpTestServer() {
        Stop();
        ::close(listen_);
        ::close(wakePipe_[0]);
        ::close(wakePipe_[1]);
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Stops accepting, releases held and hanging answers, closes open connections and joins every
    // thread.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        wake_.notify_all();
        char c = 0;
        [[maybe_unused]] auto n = ::write(wakePipe_[1], &c, 1);
        acceptor_.join();
        std::map<std::uint64_t, std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
            finished_.clear();
        }
        for (auto& [id, t] : workers) t.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& pathAndQuery, const std::string& host = "") const {
        return std::string(tls_ ? "https://" : "http://") + (host.empty() ? host_ : host) + ":" + std::to_string(port_) +
               pathAndQuery;
    }

    // Replaces the answer for (method, path). A HEAD without its own route uses the GET route.
    void Route(const std::string& method, const std::string& path, ScriptedResponse response) {
        std::lock_guard lock(mutex_);
        routes_.insert_or_assign(method + " " + path, std::move(response));
    }

    std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    RecordedRequest LastRequest() const {
        std::lock_guard lock(mutex_);
        if (requests_.empty()) throw std::logic_error("http server: no request received");
        return requests_.back();
    }
    size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

    static const char* Reason(int status) {
        static const std::map<int, const char*> reasons = {
            {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {204, "No Content"}, {301, "Moved Permanently"},
            {302, "Found"}, {303, "See Other"}, {304, "Not Modified"}, {307, "Temporary Redirect"},
            {308, "Permanent Redirect"}, {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"},
            {404, "Not Found"}, {405, "Method Not Allowed"}, {409, "Conflict"}, {429, "Too Many Requests"},
            {500, "Internal Server Error"}, {502, "Bad Gateway"}, {503, "Service Unavailable"},
            {504, "Gateway Timeout"}};
        auto it = reasons.find(status);
        return it == reasons.end() ? "Unknown" : it->second;
    }

private:
    void AcceptLoop() {
        for (;;) {
            pollfd fds[2] = {{listen_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return;
            JoinFinished();
            int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            if (stopping_) {
                ::close(fd);
                return;
            }
            open_.insert(fd);
            const std::uint64_t id = nextWorker_++;
            workers_.emplace(id, std::thread([this, fd, id] { Serve(fd, id); }));
        }
    }

    // Joins the serving threads that have ended their exchange (they only return after saying so).
    void JoinFinished() {
        std::vector<std::thread> done;
        {
            std::lock_guard lock(mutex_);
            for (std::uint64_t id : finished_) {
                auto it = workers_.find(id);
                if (it == workers_.end()) continue;
                done.push_back(std::move(it->second));
                workers_.erase(it);
            }
            finished_.clear();
        }
        for (auto& t : done) t.join();
    }

    static std::string Decode(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                out += ' ';
            } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                       std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    }

    // Reads one request; false when the connection ended first or the request is not HTTP.
    static bool ReadRequest(TestConnection& c, RecordedRequest& req) {
        std::string data;
        char buf[16384];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            long n = c.Read(buf, sizeof buf);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
        }
        size_t lineEnd = data.find("\r\n");
        std::string requestLine = data.substr(0, lineEnd);
        size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
        if (sp1 == std::string::npos || sp2 == sp1) return false;
        req.method = requestLine.substr(0, sp1);
        req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t q = req.target.find('?');
        req.path = req.target.substr(0, q);
        if (q != std::string::npos) {
            std::string query = req.target.substr(q + 1);
            for (size_t start = 0; start <= query.size();) {
                size_t amp = std::min(query.find('&', start), query.size());
                std::string pair = query.substr(start, amp - start);
                if (!pair.empty()) {
                    size_t eq = pair.find('=');
                    req.query.emplace(Decode(pair.substr(0, eq)), eq == std::string::npos ? "" : Decode(pair.substr(eq + 1)));
                }
                start = amp + 1;
            }
        }
        for (size_t pos = lineEnd + 2; pos < headerEnd;) {
            size_t end = data.find("\r\n", pos);
            std::string line = data.substr(pos, end - pos);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                size_t v = colon + 1;
                while (v < line.size() && line[v] == ' ') ++v;
                req.headers.emplace(line.substr(0, colon), line.substr(v));
            }
            pos = end + 2;
        }
        size_t length = 0;
        if (req.HasHeader("Content-Length")) {
            try {
                length = std::stoul(req.Header("Content-Length"));
            } catch (const std::exception&) {
                return false;
            }
        }
        req.body = data.substr(headerEnd + 4);
        while (req.body.size() < length) {
            long n = c.Read(buf, sizeof buf);
            if (n <= 0) return false;
            req.body.append(buf, static_cast<size_t>(n));
        }
        req.body.resize(length);
        return true;
    }

    static void SendAll(TestConnection& c, const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            long n = c.Write(bytes.data() + done, bytes.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    // Waits until the server stops or `seconds` pass (forever when negative or beyond what a timed
    // wait can hold); true when stopping.
    bool WaitForStop(double seconds) {
        std::unique_lock lock(mutex_);
        if (!(seconds >= 0 && seconds <= 1e6)) {
            wake_.wait(lock, [this] { return stopping_; });
        } else {
            wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
        }
        return stopping_;
    }

    // Sends the answer (or plays its fault); returns the status sent, 0 when none was.
    int Respond(TestConnection& c, const RecordedRequest& req, ScriptedResponse r) {
        if (r.delaySeconds > 0 && WaitForStop(r.delaySeconds)) return 0;
        if (r.custom) r.custom(req, r);
        switch (r.fault) {
            case ServerFault::None:
            case ServerFault::MalformedBody: break;
            case ServerFault::Hang: WaitForStop(-1); return 0;
            case ServerFault::CloseBeforeAnswer: return 0;
            case ServerFault::Reset: {
                linger abortive{1, 0};  // close() then sends RST instead of FIN
                ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
                return 0;
            }
        }
        size_t announced = r.body.size() + (r.fault == ServerFault::MalformedBody ? 16 : 0);
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
        if (!r.contentType.empty()) out += "Content-Type: " + r.contentType + "\r\n";
        for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
        out += "Content-Length: " + std::to_string(announced) + "\r\nConnection: close\r\n\r\n";
        if (req.method != "HEAD") out += r.body;
        SendAll(c, out);
        return r.status;
    }

    void Serve(int fd, std::uint64_t id) {
        // A TLS write to a client that has gone raises SIGPIPE; here it should just fail.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        TestConnection c{fd, nullptr};
        if (tls_) {
            c.ssl = SSL_new(tls_.get());
            SSL_set_fd(c.ssl, fd);
        }
        RecordedRequest req;
        // A client that rejects the certificate ends the handshake: nothing is recorded then.
        if ((!c.ssl || SSL_accept(c.ssl) == 1) && ReadRequest(c, req)) {
            ScriptedResponse script(404, "Not Found");
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(req);
                auto it = routes_.find(req.method + " " + req.path);
                if (it == routes_.end() && req.method == "HEAD") it = routes_.find("GET " + req.path);
                if (it != routes_.end()) script = it->second;
            }
            bool graceful = script.fault != ServerFault::Reset;
            int status = Respond(c, req, std::move(script));
            if (c.ssl && graceful) SSL_shutdown(c.ssl);
            if (observer_) observer_(req, status);
        }
        if (c.ssl) SSL_free(c.ssl);
        ERR_clear_error();
        std::lock_guard lock(mutex_);
        open_.erase(fd);
        ::close(fd);
        finished_.push_back(id);
    }

    std::string host_;
    Observer observer_;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls_{nullptr, &SSL_CTX_free};
    int listen_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::set<int> open_;
    std::map<std::uint64_t, std::thread> workers_;  // serving threads by id
    std::vector<std::uint64_t> finished_;           // ids of those done with their exchange
    std::uint64_t nextWorker_ = 0;
    std::map<std::string, ScriptedResponse> routes_;
    std::vector<RecordedRequest> requests_;
};

// A port on 127.0.0.1 that refuses connections: bound (so nobody else takes it) but not listening.
class RefusingPort {
public:
    RefusingPort() { std::tie(fd_, port_) = BindLoopbackSocket(); }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace test_support
