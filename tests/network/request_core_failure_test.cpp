#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "request_core_fixture.h"

namespace request_core_test {
namespace {

using engine::WebRequestResult;
using Quorim::StringDictionaryPtr;
using test_support::ScriptedResponse;
using test_support::ServerFault;

using RequestCoreFailureTest = RequestCoreTest;

TEST_F(RequestCoreFailureTest, SlowAndSilentServersEndAsATimeoutConnectionError) {
    server_.Route("GET", "/slow", ScriptedResponse(200, "late").Delay(30));
    server_.Route("GET", "/silent", ScriptedResponse().WithFault(ServerFault::Hang));
    client_.Timeout = 1;
    auto slow = client_.SendGetRequest(server_.Url("/slow"));
    auto silent = client_.SendGetRequest(server_.Url("/silent"));
    for (const auto& task : {slow, silent}) {
        auto request = Await(task);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_NE(Lower(request->error()).find("request timeout"), std::string::npos) << request->error();
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_FALSE(client_.IsDisposed(request));  // handed back still pending, for the caller to release
        client_.DisposeRequest(request);
        EXPECT_TRUE(client_.IsDisposed(request));
    }
    EXPECT_EQ(server_.RequestCount(), 2u);
    server_.Stop();  // releases the held answers: nothing is left hanging
}

TEST_F(RequestCoreFailureTest, ServerFaultsShowInTheOutcomeAndNeverFailTheSend) {
    const struct {
        const char* name;
        ScriptedResponse response;
        WebRequestResult result;
        const char* error;  // the transport's text, or a part of it
    } cases[] = {
        {"closed before answering", ScriptedResponse().WithFault(ServerFault::CloseBeforeAnswer),
         WebRequestResult::ConnectionError, "Received no data in response"},
        {"reset", ScriptedResponse().WithFault(ServerFault::Reset), WebRequestResult::ConnectionError, "reset by peer"},
        {"body cut short", ScriptedResponse(200, "{\"status\":1").WithFault(ServerFault::MalformedBody),
         WebRequestResult::ConnectionError, "16 bytes remaining"},
        {"error status", ScriptedResponse(503, "busy"), WebRequestResult::ProtocolError, "HTTP/1.1 503 Service Unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Route("GET", "/fault", c.response);
        auto request = Await(client_.SendGetRequest(server_.Url("/fault")));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        client_.DisposeRequest(request);
    }
    test_support::RefusingPort refusing;
    auto refused = Await(client_.SendGetRequest(refusing.Url("/x")));
    EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
}

TEST_F(RequestCoreFailureTest, ABodyThatIsNotJsonIsHandedBackAsText) {
    const std::string html = "<html><body>Service moved</body></html>";
    server_.Route("GET", "/html", ScriptedResponse(200, html, "text/html"));
    server_.Route("GET", "/html-error", ScriptedResponse(500, html, "text/html"));
    auto ok = Await(client_.SendGetRequest(server_.Url("/html")));
    auto failed = Await(client_.SendGetRequest(server_.Url("/html-error")));
    EXPECT_EQ(ok->result(), WebRequestResult::Success);
    EXPECT_EQ(failed->result(), WebRequestResult::ProtocolError);
    for (const auto& request : {ok, failed}) {
        EXPECT_EQ(request->downloadText(), html);
        EXPECT_FALSE(nlohmann::json::accept(request->downloadText()));  // the caller's parse fails, the send does not
    }
}

TEST_F(RequestCoreFailureTest, CancellingDisposesEveryPendingRequest) {
    server_.Route("GET", "/hang", ScriptedResponse().WithFault(ServerFault::Hang));
    server_.Route("POST", "/hang", ScriptedResponse().WithFault(ServerFault::Hang));
    server_.Route("GET", "/done", ScriptedResponse(200, "done"));
    auto finished = Await(client_.SendGetRequest(server_.Url("/done")));
    auto first = client_.SendGetRequest(server_.Url("/hang"));
    auto second = client_.SendPostRequest(server_.Url("/hang"), std::string("{}"), StringDictionaryPtr{});
    EXPECT_FALSE(first.IsCompleted());

    client_.CancelPendingRequests();
    for (const auto& task : {first, second}) {
        auto request = Await(task);  // the senders resume once the transport reports the abort
        EXPECT_TRUE(client_.IsDisposed(request));
        EXPECT_TRUE(request->isDisposed());
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->error(), "Request aborted");
        client_.DisposeRequest(request);  // twice is harmless
    }
    EXPECT_TRUE(client_.IsDisposed(finished));
    EXPECT_EQ(finished->downloadText(), "done");  // a finished request keeps its answer
}

TEST_F(RequestCoreFailureTest, ReleasingAndUnknownRequests) {
    server_.Route("GET", "/r", ScriptedResponse(200, "r"));
    client_.DisposeRequest(nullptr);
    EXPECT_TRUE(client_.IsDisposed(nullptr));
    EXPECT_TRUE(client_.IsDisposed(engine::WebRequest::Get(server_.Url("/r"))));  // never sent by this client

    auto prepared = engine::WebRequest::Get(server_.Url("/r"));
    auto request = Await(client_.SendRequest(prepared));
    EXPECT_EQ(request, prepared);  // the same object comes back
    EXPECT_FALSE(client_.IsDisposed(request));
    client_.DisposeRequest(request);
    EXPECT_TRUE(client_.IsDisposed(request));
    EXPECT_TRUE(request->isDisposed());
}

TEST_F(RequestCoreFailureTest, RequestsThatCannotBeBuiltFailTheSendAndStayOutOfTheList) {
    auto badHeaders = client_.GetRequestHeader();
    badHeaders->Add("Bad Name", "v");
    auto prepared = engine::WebRequest::Get("ftp://127.0.0.1/file");
    const struct {
        const char* name;
        rt::Task<Quorim::WebRequestPtr> task;
    } cases[] = {
        {"not http", client_.SendGetRequest("ftp://127.0.0.1/file")},
        {"not a URL", client_.SendPostRequest("no url", std::string("{}"), StringDictionaryPtr{})},
        {"bad header", client_.SendPostRequest(server_.Url("/r"), std::string("{}"), badHeaders)},
        {"prepared elsewhere", client_.SendRequest(prepared)},
        {"no request", client_.SendRequest(nullptr)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.task.IsFaulted());
        EXPECT_THROW(std::rethrow_exception(c.task.Exception()), std::invalid_argument);
    }
    EXPECT_TRUE(client_.IsDisposed(prepared));
    EXPECT_EQ(badHeaders->Count(), 0u);
    EXPECT_EQ(client_.GetRequestHeader(), badHeaders);  // handed back even so
    EXPECT_EQ(server_.RequestCount(), 0u);
}

}  // namespace
}  // namespace request_core_test
