/*
 * Drives real HTTP requests from engine::WebRequest against a scripted server in the same process
 * and checks both ends: what the server received and what the request reports afterwards. A test
 * adds routes to the server, sends a request, then pumps the main queue, because a finished
 * transfer changes the request's visible state only when its posted completion runs there. The
 * helpers of the fixture do that pumping, and the tests that care about timing do it by hand. The
 * tests share the process-wide transport and main queue, while each has a server of its own. The
 * last test needs neither server nor queue and checks the escaping functions alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/engine/web_request.h"
#include "platform/engine/web_request_transport.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/task.h"
#include "support/http_test_server.h"
#include "support/temp_data_folder.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using test_support::ScriptedResponse;

// Completions are run by the test's own thread: SetUp binds the main queue to it, and Finish then
// drains that queue. GoogleTest builds a new fixture for each test, so routes and recorded
// requests never carry over from one test to the next.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { rt::MainQueue().BindToCurrentThread(); }

    // Waits for the transport's completion to reach the main queue, then runs it. The deadline only
    // guards against a hung test; nothing is measured.
    static void WaitForCompletionPosted() {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (rt::MainQueue().PendingCount() == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no completion";
            std::this_thread::yield();
        }
    }
    // Loops rather than draining once, because the completion that arrives first may belong to
    // another request. With two transfers in flight, a round may finish the other one and leave
    // this operation still open. An operation that is already done returns at once.
    static void Finish(const std::shared_ptr<engine::WebRequestAsyncOperation>& op) {
        while (!op->isDone()) {
            WaitForCompletionPosted();
            rt::MainQueue().RunPending();
        }
    }
    // Holds its own reference until the operation is done, so a request built inside the call
    // expression stays alive, and hands the same object back for the checks.
    static std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
        Finish(request->SendWebRequest());
        return request;
    }

    test_support::HttpTestServer server_;
};

TEST_F(WebRequestTest, MethodsAndBodiesArriveByteForByte) {
    server_.Route("GET", "/r", ScriptedResponse(200, "got"));
    // HEAD has no route here although a case below sends it and expects 200: the server has to
    // answer it from the GET route.
    for (const char* m : {"POST", "PUT", "PATCH", "DELETE"}) server_.Route(m, "/r", ScriptedResponse(200, "ok"));
    const std::string json = "{\"name\":\"Zoë\",\"n\":[1,2.5,null],\"s\":\"a/b\\\\c\"}";
    // The explicit length is needed because the first byte is zero, which would end a C string at
    // once. Four escaped bytes plus the six of " bytes" make 10.
    const std::string raw("\x00\x01\xfe\xff bytes", 10);
    // Each row pairs a request, built here but not yet sent, with what the server must record for
    // it. In the form row "x&y=z" has to arrive as "x%26y%3dz", so that its & and = cannot be
    // taken for separators, and the field with an empty value still arrives as "e=".
    const struct Case {
        const char* name;
        std::shared_ptr<WebRequest> request;
        const char* method;
        std::string body;
        std::string contentType;  // empty: the request must carry none
    } cases[] = {
        {"get", WebRequest::Get(server_.Url("/r?q=a+b&n=%41")), "GET", "", ""},
        {"head", WebRequest::Head(server_.Url("/r")), "HEAD", "", ""},
        {"delete", WebRequest::Delete(server_.Url("/r")), "DELETE", "", ""},
        {"json post", WebRequest::Post(server_.Url("/r"), json, "application/json"), "POST", json, "application/json"},
        {"form post", WebRequest::Post(server_.Url("/r"), engine::FormFields{{"a b", "x&y=z"}, {"k", "é:/"}, {"e", ""}}),
         "POST", "a%20b=x%26y%3dz&k=%c3%a9%3a%2f&e=", "application/x-www-form-urlencoded"},
        {"raw put", WebRequest::Put(server_.Url("/r"), raw, "application/octet-stream"), "PUT", raw, "application/octet-stream"},
        {"patch", WebRequest::Patch(server_.Url("/r"), json, "application/json"), "PATCH", json, "application/json"},
        {"post without body", WebRequest::Create(server_.Url("/r"), "POST"), "POST", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name travels with the request, so the check of X-Trace below proves that the
        // last recorded request is this one and not one left from the previous row.
        c.request->SetRequestHeader("X-Trace", c.name);
        Run(c.request);
        EXPECT_EQ(c.request->result(), WebRequestResult::Success) << c.request->error();
        EXPECT_EQ(c.request->responseCode(), 200);
        auto seen = server_.LastRequest();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.path, "/r");
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.Header("X-Trace"), c.name);
        // Checks both directions: a row with a type must send the header, and a row without one
        // must not have a default filled in.
        EXPECT_EQ(seen.HasHeader("Content-Type"), !c.contentType.empty());
        if (!c.contentType.empty()) {
            EXPECT_EQ(seen.Header("Content-Type"), c.contentType);
        }
        // Some HTTP clients add "Expect: 100-continue" to uploads by themselves, which costs a
        // wait before the body is sent.
        EXPECT_FALSE(seen.HasHeader("Expect"));
        EXPECT_FALSE(seen.HasHeader("Cookie"));
    }
    EXPECT_EQ(cases[0].request->downloadText(), "got");
    auto first = server_.Requests().front();
    // The request target must go out as written: %41 is not turned into A, and the plus sign is
    // not encoded again. The server's decoded view on the next line reads the same text as n=A and
    // q="a b"; n comes first there because a multimap sorts by key.
    EXPECT_EQ(first.target, "/r?q=a+b&n=%41");
    EXPECT_EQ(first.query, (std::multimap<std::string, std::string>{{"n", "A"}, {"q", "a b"}}));
    EXPECT_EQ(cases[1].request->downloadText(), "");  // HEAD: headers only
}

TEST_F(WebRequestTest, MultipartSectionsArriveWhole) {
    server_.Route("POST", "/upload", ScriptedResponse(200, "ok"));
    // The first section has an empty file name and content type, so its part must carry neither a
    // filename attribute nor a Content-Type line. The second has both, and a line break inside its
    // data that must survive.
    auto r = WebRequest::Post(server_.Url("/upload"),
                              std::vector<engine::MultipartFormSection>{{"channels", "C123", "", ""},
                                                                        {"file", "line1\r\nline2", "logs.txt", "text/plain"}});
    Run(r);
    ASSERT_EQ(r->result(), WebRequestResult::Success) << r->error();
    auto seen = server_.LastRequest();
    std::string type = seen.Header("Content-Type");
    // rfind with position 0 can match only at the start, which makes this a prefix test. It is an
    // assertion because the boundary used below is cut out of this value.
    ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
    std::string b = type.substr(type.find('=') + 1);
    EXPECT_EQ(b.size(), 40u);
    // Every part opens with "--" and the boundary, and the closing one has a further "--" behind
    // it. The expected body is built from the boundary the request announced, so header and body
    // must agree.
    EXPECT_EQ(seen.body, "--" + b + "\r\nContent-Disposition: form-data; name=\"channels\"\r\n\r\nC123\r\n--" + b +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"logs.txt\"\r\n"
                             "Content-Type: text/plain\r\n\r\nline1\r\nline2\r\n--" + b + "--\r\n");
}

TEST_F(WebRequestTest, StatusHeadersAndBodyOfTheResponse) {
    // Eight bytes with a zero in the middle and a last byte that is not valid UTF-8, so a body cut
    // at the zero or converted as text would not compare equal.
    const std::string body("bin\0ary\xff", 8);
    server_.Route("GET", "/created", ScriptedResponse(201, body, "application/octet-stream")
                                         .Header("X-Custom", "v1")
                                         .Header("ETag", "\"abc\"")
                                         .Header("Set-Cookie", "s=1"));
    server_.Route("GET", "/missing", {404, "{\"error\":{\"message\":\"not found\"}}", "application/json"});
    server_.Route("GET", "/broken", ScriptedResponse(500, "oops"));

    auto r = Run(WebRequest::Get(server_.Url("/created")));
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->responseCode(), 201);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->downloadData(), body);
    // Header names are matched without regard to case: the server sends X-Custom and ETag, and the
    // lookups use lower case. The map of all headers behaves the same way on the next lines, and
    // an absent header reads as an empty string.
    EXPECT_EQ(r->GetResponseHeader("x-custom"), "v1");
    EXPECT_EQ(r->GetResponseHeader("etag"), "\"abc\"");
    EXPECT_EQ(r->GetResponseHeaders().count("CONTENT-LENGTH"), 1u);
    EXPECT_EQ(r->GetResponseHeader("absent"), "");

    // The error text of a failed status is the status line itself. The last path has no route, so
    // its 404 and its body come from the server's own default answer.
    const struct {
        const char* path;
        long code;
        const char* error;
        const char* body;
    } failures[] = {
        {"/missing", 404, "HTTP/1.1 404 Not Found", "{\"error\":{\"message\":\"not found\"}}"},
        {"/broken", 500, "HTTP/1.1 500 Internal Server Error", "oops"},
        {"/unscripted", 404, "HTTP/1.1 404 Not Found", "Not Found"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.path);
        auto e = Run(WebRequest::Get(server_.Url(f.path)));
        EXPECT_EQ(e->result(), WebRequestResult::ProtocolError);
        EXPECT_EQ(e->responseCode(), f.code);
        EXPECT_EQ(e->error(), f.error);
        EXPECT_EQ(e->downloadText(), f.body);  // the body of an error answer stays readable
    }
    EXPECT_FALSE(server_.LastRequest().HasHeader("Cookie"));  // the earlier Set-Cookie was not kept
}

TEST_F(WebRequestTest, ConnectionFailures) {
    server_.Route("GET", "/slow", ScriptedResponse(200, "late").Delay(5.0));
    test_support::RefusingPort refusing;

    auto slow = WebRequest::Get(server_.Url("/slow"));
    // The limit is shorter than the delay of the scripted answer, so the request must give up
    // first.
    slow->SetTimeout(1);
    auto refused = WebRequest::Get(refusing.Url("/x"));
    // Both requests are started before either is waited for, so they are in flight together and
    // the refused one must not be held up by the slow one.
    auto slowOp = slow->SendWebRequest();
    auto refusedOp = refused->SendWebRequest();
    Finish(refusedOp);
    Finish(slowOp);

    EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(refused->error(), "Cannot connect to destination host");
    // No status line ever arrived, so the code stays 0.
    EXPECT_EQ(refused->responseCode(), 0);

    EXPECT_EQ(slow->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(slow->error(), "Request timeout");
    EXPECT_EQ(slow->downloadText(), "");
    server_.Stop();  // releases the held answer
}

// A host stepping a frame clock waits for the transfers in flight: once idle, every completion is
// already on the main queue, so the next frame sees it whatever the network's delay.
TEST_F(WebRequestTest, WaitingUntilIdleLeavesEveryCompletionQueued) {
    server_.Route("GET", "/late", ScriptedResponse(200, "late").Delay(0.05));
    server_.Route("GET", "/hang", ScriptedResponse().WithFault(test_support::ServerFault::Hang));
    // The transport counts transfers for the whole process, so one left over from an earlier test
    // would spoil the exact InFlight values checked below.
    ASSERT_TRUE(engine::WebTransport::WaitUntilIdle(30)) << "an earlier test's transfer is still running";
    test_support::RefusingPort refusing;
    auto late = WebRequest::Get(server_.Url("/late"));
    late->SendWebRequest();
    auto refused = WebRequest::Get(refusing.Url("/x"));
    refused->SendWebRequest();
    EXPECT_TRUE(engine::WebTransport::WaitUntilIdle(30));
    EXPECT_EQ(engine::WebTransport::InFlight(), 0);
    EXPECT_FALSE(late->isDone()) << "delivered on the main queue only";
    rt::MainQueue().RunPending();
    EXPECT_TRUE(late->isDone());
    EXPECT_EQ(late->downloadText(), "late");
    EXPECT_TRUE(refused->isDone());

    auto hang = WebRequest::Get(server_.Url("/hang"));
    hang->SendWebRequest();
    EXPECT_EQ(engine::WebTransport::InFlight(), 1);
    // A limit of zero asks without waiting: the hanging transfer is still open, so the answer is
    // false.
    EXPECT_FALSE(engine::WebTransport::WaitUntilIdle(0));
    // An abort ends the transfer but still reports through the main queue, which is why the queue
    // is run once more before the error is read.
    hang->Abort();
    EXPECT_TRUE(engine::WebTransport::WaitUntilIdle(30));
    rt::MainQueue().RunPending();
    EXPECT_EQ(hang->error(), "Request aborted");
}

TEST_F(WebRequestTest, CompletionIsDeliveredOnlyWhenTheMainQueueRuns) {
    server_.Route("GET", "/r", ScriptedResponse(200, "x"));
    auto r = WebRequest::Get(server_.Url("/r"));
    auto op = r->SendWebRequest();
    int completions = 0;
    // The callback runs inside RunPending on this thread, so a plain int is enough for the count.
    op->OnCompleted([&] { ++completions; });

    // From here until RunPending the transfer is over but its completion is only queued, and the
    // request must still look unfinished in every respect.
    WaitForCompletionPosted();
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->result(), WebRequestResult::InProgress);
    EXPECT_EQ(completions, 0);

    rt::MainQueue().RunPending();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(op->webRequest(), r);
    op->OnCompleted([&] { ++completions; });  // late subscribers run at once
    EXPECT_EQ(completions, 2);
}

// Takes the address by value because a coroutine keeps its own copy of such a parameter across a
// suspension, whereas a reference could outlive the string it names.
rt::Task<std::string> FetchText(std::string url) {
    auto request = co_await WebRequest::Get(std::move(url))->SendAsync();
    co_return request->downloadText();
}

TEST_F(WebRequestTest, SendAsyncCanBeAwaited) {
    server_.Route("GET", "/t", ScriptedResponse(200, "from a task"));
    auto text = FetchText(server_.Url("/t"));
    // There is no operation to hand to Finish, so the loop pumps the queue until the awaiting
    // coroutine has been resumed and has returned.
    while (!text.IsCompleted()) {
        WaitForCompletionPosted();
        rt::MainQueue().RunPending();
    }
    EXPECT_EQ(text.Result(), "from a task");
    // An unsupported scheme shows up as a task that has already failed, without any pumping,
    // whereas SendWebRequest throws for the same kind of address.
    EXPECT_TRUE(WebRequest::Get("ftp://127.0.0.1/")->SendAsync().IsFaulted());
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyWhenAsked) {
    server_.Route("GET", "/old", ScriptedResponse(302).Header("Location", "/new"));
    server_.Route("GET", "/new", ScriptedResponse(200, "moved here"));

    // Without a redirect limit the 302 is itself the final answer, and it counts as a success.
    auto plain = Run(WebRequest::Get(server_.Url("/old")));
    EXPECT_EQ(plain->result(), WebRequestResult::Success);
    EXPECT_EQ(plain->responseCode(), 302);
    EXPECT_EQ(plain->GetResponseHeader("Location"), "/new");

    auto follow = WebRequest::Get(server_.Url("/old"));
    // One hop is needed here, from /old to /new, which is within the limit of 3. The Location
    // value is relative and has to be resolved against the server's address.
    follow->SetRedirectLimit(3);
    Run(follow);
    EXPECT_EQ(follow->responseCode(), 200);
    EXPECT_EQ(follow->downloadText(), "moved here");
    EXPECT_EQ(follow->GetResponseHeader("Location"), "");  // headers of the final answer only
}

TEST_F(WebRequestTest, DisposeAbortsATransferInFlight) {
    server_.Route("GET", "/hang", ScriptedResponse(200, "never").Delay(30.0));
    auto r = WebRequest::Get(server_.Url("/hang"));
    auto op = r->SendWebRequest();
    r->Dispose();
    // A second Dispose must change nothing. The operation still has to be finished through the
    // queue afterwards, and it reports the abort as a connection error.
    r->Dispose();
    Finish(op);
    EXPECT_TRUE(r->isDisposed());
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_THROW(r->SendWebRequest(), std::logic_error);
    server_.Stop();
}

TEST_F(WebRequestTest, BadInputIsRejectedBeforeAnythingIsSent) {
    // Covers foreign schemes, a space in the host, text without a scheme, a line break that would
    // start another header line, and the empty string. The exception may come from Get or from
    // SendWebRequest, since both stand inside the check.
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "http://exa mple.com/", "not a url",
                            "http://127.0.0.1/a\r\nX-Injected: 1", ""}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(WebRequest::Get(url)->SendWebRequest(), std::invalid_argument);
    }
    auto r = WebRequest::Get(server_.Url("/r"));
    EXPECT_THROW(r->SetRequestHeader("X-A", "v\r\nX-Injected: 1"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("Bad Name", "v"), std::invalid_argument);
    // The method is written into the request line, so a space in it would let the caller supply a
    // target of their own.
    EXPECT_THROW(WebRequest::Create(server_.Url("/r"), "GET /x"), std::invalid_argument);
    r->SetRequestHeader("authorization", "a");
    r->SetRequestHeader("Authorization", "Bearer t");  // same header, any case: replaced
    EXPECT_EQ(r->GetRequestHeader("AUTHORIZATION"), "Bearer t");
    // The request built with a valid address is never sent either, so the server must have seen
    // nothing at all.
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(WebRequestTest, TlsPeerAndHostAreVerified) {
    test_support::TestCertificate certificate("IP:127.0.0.1");
    test_support::HttpTestServer secure(&certificate);
    secure.Route("GET", "/s", ScriptedResponse(200, "secret"));
    test_support::TempDataFolder folder;
    const std::string caFile = folder.File("ca.pem");
    // The unnamed stream closes at the end of this statement, so the file is complete before any
    // request reads it.
    std::ofstream(caFile) << certificate.pem();

    // The rows change one condition at a time. Without the CA file the issuer is unknown; with it
    // the connection succeeds; with it but under the name localhost, which the certificate does
    // not list, it must fail again.
    const struct {
        const char* name;
        std::string url;
        std::string caFile;
        WebRequestResult result;
    } cases[] = {
        {"unknown issuer", secure.Url("/s"), "", WebRequestResult::ConnectionError},
        {"trusted", secure.Url("/s"), caFile, WebRequestResult::Success},
        {"other host name", secure.Url("/s", "localhost"), caFile, WebRequestResult::ConnectionError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = WebRequest::Get(c.url);
        r->SetCaFile(c.caFile);
        Run(r);
        EXPECT_EQ(r->result(), c.result) << r->error();
        if (c.result == WebRequestResult::Success) {
            EXPECT_EQ(r->downloadText(), "secret");
        } else {
            EXPECT_EQ(r->error(), "Unable to complete SSL connection");
        }
    }
    EXPECT_EQ(secure.RequestCount(), 1u);  // only the verified connection got as far as a request
}

TEST(WebEscapeTest, FormAndUrlEscaping) {
    // The two escapes differ only for a space, which becomes %20 in a form and + in a URL. Other
    // escaped characters are written byte by byte with lower-case hex digits, so é, two bytes in
    // UTF-8, becomes %c3%a9.
    const struct {
        const char* text;
        const char* form;
        const char* url;
    } cases[] = {
        {"plain-_.~*()09AZaz", "plain-_.~*()09AZaz", "plain-_.~*()09AZaz"},
        {"a b", "a%20b", "a+b"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60",
         "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"é\n\x7f", "%c3%a9%0a%7f", "%c3%a9%0a%7f"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebRequest::FormEscape(c.text), c.form) << c.text;
        EXPECT_EQ(WebRequest::EscapeURL(c.text), c.url) << c.text;
        EXPECT_EQ(WebRequest::UnEscapeURL(c.url), c.text);
    }
    // Malformed escapes are kept as they stand instead of failing: a lone percent sign and %zz
    // come back unchanged, while %4A and %4a both decode to J.
    EXPECT_EQ(WebRequest::UnEscapeURL("100%"), "100%");
    EXPECT_EQ(WebRequest::UnEscapeURL("%zz%4A%4a"), "%zzJJ");
    EXPECT_EQ(WebRequest::SerializeSimpleForm({{"k", "v w"}, {"x", ""}}), "k=v%20w&x=");
}

}  // namespace
