#include <gtest/gtest.h>

#include <string>

#include "request_core_fixture.h"

namespace request_core_test {
namespace {

using engine::WebRequestResult;
using Quorim::StringDictionaryPtr;
using test_support::ScriptedResponse;

class RequestCoreRedirectTest : public RequestCoreTest {
protected:
    RequestCoreRedirectTest() : cert_(ca_.Issue()), secure_(&cert_), ca_bundle_(folder_, ca_.pem()) {}

    void SetUp() override {
        RequestCoreTest::SetUp();
        server_.Route("GET", "/new", ScriptedResponse(200, "moved here"));
        server_.Route("GET", "/api/next", ScriptedResponse(200, "api next"));
        other_.Route("GET", "/x", ScriptedResponse(200, "other host"));
        secure_.Route("GET", "/s", ScriptedResponse(200, "secret"));
    }

    // Scripts GET /from to redirect to `location` with `status`.
    void RedirectTo(const std::string& location, int status = 302) {
        server_.Route("GET", "/from", ScriptedResponse(status).Header("Location", location).Header("Set-Cookie", "r=1"));
        server_.Route("POST", "/from", ScriptedResponse(status).Header("Location", location));
    }

    test_support::TempDataFolder folder_;
    test_support::TestCertificateAuthority ca_;
    test_support::TestCertificate cert_;
    test_support::HttpTestServer other_;
    test_support::HttpTestServer secure_;
    ScopedCaBundle ca_bundle_;
};

TEST_F(RequestCoreRedirectTest, FollowedOnlyToHttpsOrUnderTheLoopbackHttpBase) {
    const struct {
        const char* name;
        std::string base;      // the configured loopback http base ("" none)
        std::string location;
        long code;             // of the answer handed back
        const char* body;
    } cases[] = {
        {"https", "", secure_.Url("/s"), 200, "secret"},
        {"https on localhost", "", secure_.Url("/s", "localhost"), 200, "secret"},
        {"relative, under the base", server_.Url(""), "/new", 200, "moved here"},
        {"absolute, under the base path", server_.Url("/api"), server_.Url("/api/next"), 200, "api next"},
        {"http without a base", "", "/new", 302, ""},
        {"outside the base path", server_.Url("/api"), "/new", 302, ""},
        {"not at a path boundary", server_.Url("/api"), "/apix", 302, ""},
        {"another http server", server_.Url(""), other_.Url("/x"), 302, ""},
        {"another scheme", server_.Url(""), "ftp://127.0.0.1/x", 302, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client_.SetLoopbackHttpBase(c.base);
        RedirectTo(c.location);
        auto first = engine::WebRequest::Get(server_.Url("/from"));
        first->SetRedirectLimit(5);  // the transport's own following would ignore the policy
        auto answer = Await(client_.SendRequest(first));
        EXPECT_EQ(answer->result(), WebRequestResult::Success) << answer->error();
        EXPECT_EQ(answer->responseCode(), c.code);
        EXPECT_EQ(answer->downloadText(), c.body);
        EXPECT_FALSE(client_.IsDisposed(answer));
        if (c.code == 200) {
            EXPECT_NE(answer, first);  // the follow-up carries the answer; the first one is released
            EXPECT_TRUE(client_.IsDisposed(first));
        } else {
            EXPECT_EQ(answer, first);
            EXPECT_EQ(answer->GetResponseHeader("Location"), c.location);
        }
        client_.DisposeRequest(answer);
    }
    EXPECT_EQ(other_.RequestCount(), 0u);
    for (const auto& seen : server_.Requests()) EXPECT_FALSE(seen.HasHeader("Cookie"));
    for (const auto& seen : secure_.Requests()) EXPECT_FALSE(seen.HasHeader("Cookie"));
}

TEST_F(RequestCoreRedirectTest, MethodBodyAndHeadersOfTheFollowUp) {
    client_.SetLoopbackHttpBase(server_.Url(""));
    server_.Route("GET", "/to", ScriptedResponse(200, "get"));
    server_.Route("POST", "/to", ScriptedResponse(200, "post"));
    const struct {
        int status;
        const char* method;
        const char* body;
    } cases[] = {
        {301, "GET", ""}, {302, "GET", ""}, {303, "GET", ""}, {307, "POST", "{\"k\":1}"}, {308, "POST", "{\"k\":1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        RedirectTo("/to", c.status);
        auto headers = client_.GetRequestHeader();
        headers->Add("Authorization", "Bearer secret");
        auto answer = Await(client_.SendPostRequest(server_.Url("/from"), std::string("{\"k\":1}"), headers));
        EXPECT_EQ(answer->responseCode(), 200);
        auto seen = server_.LastRequest();
        EXPECT_EQ(seen.path, "/to");
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.body, c.body);
        EXPECT_FALSE(seen.HasHeader("Authorization"));  // headers stay with the first request
        EXPECT_EQ(answer->timeout(), client_.Timeout);
    }
}

TEST_F(RequestCoreRedirectTest, ARedirectLoopEndsAfterTenFollows) {
    client_.SetLoopbackHttpBase(server_.Url(""));
    RedirectTo("/from");
    auto answer = Await(client_.SendGetRequest(server_.Url("/from")));
    EXPECT_EQ(answer->responseCode(), 302);
    EXPECT_EQ(server_.RequestCount(), 1u + Quorim::RedirectPolicy::kMaxRedirects);
}

TEST_F(RequestCoreRedirectTest, OnlyALoopbackHttpBaseIsAccepted) {
    for (const char* base : {"https://127.0.0.1:8443", "http://example.com", "http://10.0.0.1/api", "not a url"}) {
        EXPECT_THROW(client_.SetLoopbackHttpBase(base), std::invalid_argument) << base;
    }
    for (const char* base : {"http://127.0.0.1:8080", "http://localhost/api", ""}) {
        EXPECT_NO_THROW(client_.SetLoopbackHttpBase(base)) << base;
    }
}

}  // namespace
}  // namespace request_core_test
