/*
 * Runs HTTP transfers on one worker thread that drives a libcurl multi handle. Start counts a
 * transfer and queues its Handle, the worker configures and performs it, and libcurl's callbacks
 * gather headers and body in the Handle. Finish then turns the libcurl code into an outcome, calls
 * the completion and lowers the count. Callers share with the worker only the mutex-guarded queue,
 * the stop flag, the in-flight count and each Handle's atomic abort flag; the rest of a Handle
 * belongs to the worker once it is queued.
 */
#include "platform/engine/web_request_transport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <condition_variable>
#include <curl/curl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <thread>

namespace engine {

// State of one transfer, shared by the caller and the worker. libcurl keeps raw pointers into it
// (body, error buffer, callback argument), so it must stay alive and in place while its easy
// handle is in use.
class WebTransport::Handle {
public:
    TransferRequest request;
    Completion done;
    TransferOutcome out;
    std::string statusLine;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::atomic<bool> abortRequested{false};
    bool finished = false;  // worker thread only

    // The easy handle goes first because it still refers to the header list, which libcurl does
    // not copy. Both are null when the transfer was aborted before Configure.
    ~Handle() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

namespace {

using Handle = WebTransport::Handle;

std::string Trim(std::string s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* h = static_cast<Handle*>(user);
    std::string line(data, size * n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins (after a redirect or an interim 100): forget the previous headers.
        h->statusLine = Trim(line);
        h->out.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        h->out.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * n;
}

size_t OnData(char* data, size_t size, size_t n, void* user) {
    auto* h = static_cast<Handle*>(user);
    // Taking 0 bytes of a chunk makes libcurl stop with a write error; Classify checks the abort
    // flag first, so the outcome still reads as an abort.
    if (h->abortRequested.load(std::memory_order_relaxed)) return 0;
    h->out.body.append(data, size * n);
    return size * n;
}

void Configure(Handle& h) {
    const auto& s = h.request;
    CURL* e = h.easy = curl_easy_init();
    curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs, which is unsafe in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, h.errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &h);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &h);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(s.timeoutSeconds > 0 ? s.timeoutSeconds : 0));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, s.redirectLimit > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(s.redirectLimit));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
    // No cookie engine is ever switched on, so nothing is stored between requests.

    if (s.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (s.method == "GET" && !s.body) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (s.method != "POST") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, s.method.c_str());  // a body below would otherwise make it a POST
    }
    bool sendsBody = s.body.has_value() || s.method == "POST" || s.method == "PUT" || s.method == "PATCH";
    if (sendsBody && s.method != "HEAD") {
        // The size is given explicitly so a body may hold NUL bytes. A POST, PUT or PATCH without
        // a body sends an empty one. libcurl does not copy the data, so the request must not
        // change during the transfer.
        const size_t size = s.body ? s.body->size() : 0;
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.body ? s.body->data() : "");
    }

    // Only the headers asked for: no automatic Content-Type or Expect.
    bool hasContentType = false;
    for (const auto& [name, value] : s.headers) {
        std::string lower;
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "content-type") hasContentType = true;
        // libcurl reads "Name:" as an order to drop that header; "Name;" is its form for sending
        // one with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        h.headerList = curl_slist_append(h.headerList, line.c_str());
    }
    // A Content-Type among the request's headers, in any case, wins over the contentType field.
    // With neither, the bare "Content-Type:" suppresses the one libcurl would add to a body.
    if (!hasContentType) {
        std::string line = s.contentType.empty() ? "Content-Type:" : "Content-Type: " + s.contentType;
        h.headerList = curl_slist_append(h.headerList, line.c_str());
    }
    h.headerList = curl_slist_append(h.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, h.headerList);
}

void Classify(Handle& h, CURLcode rc) {
    auto& out = h.out;
    // Tested before anything else: a transfer aborted while still queued has no easy handle to
    // query. An abort also overrides a transfer that has just succeeded, and leaves the response
    // code at 0.
    if (h.abortRequested.load()) {
        out.result = WebRequestResult::ConnectionError;
        out.error = web_errors::kAborted;
        return;
    }
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &out.responseCode);
    switch (rc) {
        case CURLE_OK:
            // A 404 becomes a protocol error whose text is the status line, such as "HTTP/1.1 404
            // Not Found". Anything below 400 is a success, including a 302 when redirects are not
            // followed.
            if (out.responseCode >= 400) {
                out.result = WebRequestResult::ProtocolError;
                out.error = h.statusLine.empty() ? "HTTP/1.1 " + std::to_string(out.responseCode) : h.statusLine;
            } else {
                out.result = WebRequestResult::Success;
            }
            return;
        case CURLE_OPERATION_TIMEDOUT: out.error = web_errors::kTimeout; break;
        case CURLE_COULDNT_CONNECT: out.error = web_errors::kCannotConnect; break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: out.error = web_errors::kCannotResolve; break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM: out.error = web_errors::kTls; break;
        case CURLE_GOT_NOTHING: out.error = web_errors::kNoData; break;
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            out.result = WebRequestResult::DataProcessingError;
            out.error = h.errorBuffer[0] ? h.errorBuffer : curl_easy_strerror(rc);
            return;
        default: out.error = h.errorBuffer[0] ? h.errorBuffer : curl_easy_strerror(rc); break;
    }
    out.result = WebRequestResult::ConnectionError;
}

// Transfers in flight, kept apart from the worker so that asking never starts it.
struct InFlightCount {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
};

// Start reaches this before it first creates the worker, so the counter is destroyed after the
// worker, whose thread uses it until joined.
InFlightCount& Counted() {
    static InFlightCount c;
    return c;
}

struct StartHook {
    std::mutex mutex;
    std::function<void()> hook;
};
StartHook& BeforeStart() {
    static StartHook h;
    return h;
}

class Worker {
public:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Loop(); });
    }

    // Once the thread is joined, active_ can be touched here. Easy handles leave the multi handle
    // before they are released, and the multi handle is cleaned up last.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& [easy, h] : active_) curl_multi_remove_handle(multi_, easy);
        active_.clear();
        curl_multi_cleanup(multi_);
    }

    void Add(std::shared_ptr<Handle> h) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(h));
        }
        curl_multi_wakeup(multi_);
    }

    void Wake() { curl_multi_wakeup(multi_); }

private:
    // The count drops only after the completion returns, so a waiter that sees zero knows every
    // outcome has been handed on. Moving the callback out of the Handle lets go of its captures
    // even if a caller keeps the Handle.
    void Finish(const std::shared_ptr<Handle>& h, CURLcode rc) {
        if (h->finished) return;
        h->finished = true;
        Classify(*h, rc);
        auto done = std::move(h->done);
        if (done) done(std::move(h->out));
        InFlightCount& c = Counted();
        {
            std::lock_guard lock(c.mutex);
            --c.count;
        }
        c.idle.notify_all();
    }

    void Loop() {
        // TLS writes to a peer that has gone raise SIGPIPE, which would end the program; on this
        // thread the signal is blocked and the write just fails.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        for (;;) {
            std::vector<std::shared_ptr<Handle>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                fresh.swap(incoming_);
            }
            for (auto& h : fresh) {
                if (h->abortRequested.load()) {
                    Finish(h, CURLE_ABORTED_BY_CALLBACK);
                    continue;
                }
                Configure(*h);
                curl_multi_add_handle(multi_, h->easy);
                active_[h->easy] = h;
            }
            // Aborted transfers leave at once rather than at their next read.
            for (auto it = active_.begin(); it != active_.end();) {
                if (it->second->abortRequested.load()) {
                    // This copy keeps the Handle alive once the map entry is erased.
                    auto h = it->second;
                    curl_multi_remove_handle(multi_, it->first);
                    it = active_.erase(it);
                    Finish(h, CURLE_ABORTED_BY_CALLBACK);
                } else {
                    ++it;
                }
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active_.find(msg->easy_handle);
                if (it == active_.end()) continue;
                auto h = it->second;
                // Read before the removal below, which invalidates the message.
                CURLcode rc = msg->data.result;
                curl_multi_remove_handle(multi_, msg->easy_handle);
                active_.erase(it);
                Finish(h, rc);
            }
            // Sleeps until there is socket activity, a wake-up or one second has passed. A wake-up
            // sent before this call makes it return at once, so a transfer queued since the swap
            // above is not left waiting.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<Handle>> incoming_;  // guarded by mutex_
    bool stop_ = false;                              // guarded by mutex_
    CURLM* multi_ = nullptr;
    std::map<CURL*, std::shared_ptr<Handle>> active_;  // worker thread only
    std::thread thread_;
};

Worker& TheWorker() {
    static Worker w;
    return w;
}

}  // namespace

void WebTransport::SetBeforeStartHook(std::function<void()> hook) {
    StartHook& s = BeforeStart();
    std::lock_guard lock(s.mutex);
    s.hook = std::move(hook);
}

std::shared_ptr<WebTransport::Handle> WebTransport::Start(TransferRequest request, Completion done) {
    {
        StartHook& s = BeforeStart();
        std::lock_guard lock(s.mutex);  // held while it runs: a removal waits for a running hook
        // The hook must not call Start or SetBeforeStartHook, since the mutex held here is not
        // recursive.
        if (s.hook) s.hook();
    }
    auto h = std::make_shared<Handle>();
    h->request = std::move(request);
    h->done = std::move(done);
    {
        // Counted before queuing; otherwise a quick finish could lower the count first and a
        // waiter could see idle too early.
        InFlightCount& c = Counted();
        std::lock_guard lock(c.mutex);
        ++c.count;
    }
    TheWorker().Add(h);
    return h;
}

int WebTransport::InFlight() {
    InFlightCount& c = Counted();
    std::lock_guard lock(c.mutex);
    return c.count;
}

bool WebTransport::WaitUntilIdle(double maxSeconds) {
    InFlightCount& c = Counted();
    std::unique_lock lock(c.mutex);
    // A negative wait becomes 0 and just tests the count; a huge one is cut to a day (86400 s),
    // which keeps the time arithmetic in range.
    return c.idle.wait_for(lock, std::chrono::duration<double>(std::clamp(maxSeconds, 0.0, 86400.0)), [&] { return c.count == 0; });
}

void WebTransport::Abort(const std::shared_ptr<Handle>& handle) {
    if (!handle) return;
    // The flag is set before the wake-up, so the woken loop finds it.
    handle->abortRequested.store(true);
    TheWorker().Wake();
}

}  // namespace engine
