#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/core/basic_api_client.h"
#include "backend/core/dravapiclient_version.h"
#include "backend/core/url.h"
#include "platform/engine/texture/texture2d.h"
#include "request_core_fixture.h"

namespace request_core_test {
namespace {

using engine::WebRequestResult;
using Quorim::StringDictionary;
using Quorim::StringDictionaryPtr;
using test_support::ScriptedResponse;

constexpr const char* kForm = "application/x-www-form-urlencoded";
using Pairs = std::vector<std::pair<std::string, std::string>>;

class RequestCoreBodyTest : public RequestCoreTest {
protected:
    void SetUp() override {
        RequestCoreTest::SetUp();
        server_.Route("POST", "/post", ScriptedResponse(200, "ok"));
    }

    // Checks what the server received for the last request.
    void ExpectReceived(const std::string& body, const std::string& contentType) {
        auto seen = server_.LastRequest();
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.body, body);
        EXPECT_EQ(seen.HasHeader("Content-Type"), !contentType.empty());
        if (!contentType.empty()) {
            EXPECT_EQ(seen.Header("Content-Type"), contentType);
        }
    }
};

TEST_F(RequestCoreBodyTest, FormBodiesGoOutByteForByte) {
    const struct {
        const char* name;
        std::optional<Pairs> pairs;  // nullopt: no body dictionary at all
        std::string body;            // empty: the POST carries no body and no content type
    } cases[] = {
        {"pairs in insertion order", Pairs{{"z", "1"}, {"a", "2"}, {"m", "3"}}, "z=1&a=2&m=3"},
        {"empty values are dropped", Pairs{{"first", "1"}, {"empty", ""}, {"last", "2"}}, "first=1&last=2"},
        {"all values empty", Pairs{{"a", ""}, {"b", ""}}, ""},
        {"no pairs", Pairs{}, ""},
        {"no dictionary", std::nullopt, ""},
        {"space, ampersand, accent", Pairs{{"name", "a &\xc3\xa9"}}, "name=a%20%26%c3%a9"},
        {"reserved characters, lower-case hex", Pairs{{"k=?", "@&;:<>=?\"'/\\!#%+$,{}|^[]`"}},
         "k%3d%3f=%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"unreserved pass", Pairs{{"u", "AZaz09-_.~*()"}}, "u=AZaz09-_.~*()"},
        {"control and high bytes", Pairs{{"c", "\n\t\x7f\x01"}}, "c=%0a%09%7f%01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringDictionaryPtr body;
        if (c.pairs) {
            body = client_.GetRequestBody();
            for (const auto& [k, v] : *c.pairs) body->Add(k, v);
        }
        auto send = client_.SendPostRequest(server_.Url("/post"), body, StringDictionaryPtr{});
        if (body) {
            // Consumed before the send: back in the pool, empty, and the next one lent out.
            EXPECT_EQ(body->Count(), 0u);
            auto again = client_.GetRequestBody();
            EXPECT_EQ(again, body);
            client_.ReturnRequestBody(again);
        }
        auto request = Await(send);
        EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
        ExpectReceived(c.body, c.body.empty() ? "" : kForm);
        client_.DisposeRequest(request);
    }
}

TEST_F(RequestCoreBodyTest, JsonAndRawBodies) {
    const std::string json = "{\"name\":\"Zo\xc3\xab\",\"n\":[1,2.5,null]}";
    const std::string bytes("\x00\x01\xfe\xff raw", 8);
    const struct {
        const char* name;
        rt::Task<Quorim::WebRequestPtr> (*send)(OpenClient&, const std::string& url, const std::string& json,
                                                 const std::string& bytes);
        std::string body;
        std::string contentType;
    } cases[] = {
        {"json", [](OpenClient& c, const std::string& u, const std::string& j, const std::string&) {
             return c.SendPostRequest(u, j, StringDictionaryPtr{});
         }, json, "application/json"},
        {"empty json sends nothing", [](OpenClient& c, const std::string& u, const std::string&, const std::string&) {
             return c.SendPostRequest(u, std::string(), StringDictionaryPtr{});
         }, "", ""},
        {"raw with its type", [](OpenClient& c, const std::string& u, const std::string&, const std::string& b) {
             return c.SendPostRequest(u, b, StringDictionaryPtr{}, std::string("application/octet-stream"));
         }, bytes, "application/octet-stream"},
        {"raw without a type is a form", [](OpenClient& c, const std::string& u, const std::string&, const std::string&) {
             return c.SendPostRequest(u, std::string("a=1"), StringDictionaryPtr{}, std::nullopt);
         }, "a=1", kForm},
        {"empty raw sends nothing", [](OpenClient& c, const std::string& u, const std::string&, const std::string&) {
             return c.SendPostRequest(u, std::string(), StringDictionaryPtr{}, std::string("application/octet-stream"));
         }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = Await(c.send(client_, server_.Url("/post"), json, bytes));
        EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
        ExpectReceived(c.body, c.contentType);
    }
}

TEST_F(RequestCoreBodyTest, HeadersAreSentInOrderThenHandedBackToTheHeaderPool) {
    server_.Route("GET", "/get", ScriptedResponse(200, "got"));
    auto fromPool = client_.GetRequestHeader();
    fromPool->Add("X-First", "1");
    fromPool->Add("x-second", "two words");
    auto send = client_.SendPostRequest(server_.Url("/post"), std::string("{}"), fromPool);
    EXPECT_EQ(fromPool->Count(), 0u);  // cleared once the request is prepared
    Await(send);
    auto seen = server_.LastRequest();
    EXPECT_EQ(seen.Header("x-first"), "1");
    EXPECT_EQ(seen.Header("X-Second"), "two words");

    // A dictionary the caller made itself also ends in the header pool.
    auto own = std::make_shared<StringDictionary>();
    own->Add("Authorization", "Bearer t");
    auto body = client_.GetRequestBody();
    body->Add("k", "v");
    Await(client_.SendPostRequest(server_.Url("/post"), body, own));
    EXPECT_EQ(server_.LastRequest().Header("Authorization"), "Bearer t");
    EXPECT_EQ(server_.LastRequest().body, "k=v");
    EXPECT_EQ(client_.GetRequestHeader(), fromPool);  // oldest idle first
    EXPECT_EQ(client_.GetRequestHeader(), own);
    EXPECT_EQ(own->Count(), 0u);

    auto get = Await(client_.SendGetRequest(server_.Url("/get")));
    EXPECT_EQ(server_.LastRequest().method, "GET");
    EXPECT_EQ(get->downloadText(), "got");
}

// A texture GET hands the answer's body to the engine's PNG loader; what is no picture ends as a
// data-processing error, an error status is not decoded, and a redirect keeps the decoding.
TEST_F(RequestCoreBodyTest, TextureGetDecodesThePicture) {
    auto picture = engine::Texture2D::Make(2, 3);
    std::vector<engine::Color32> pixels;
    for (uint8_t i = 0; i < 6; ++i) pixels.push_back({static_cast<uint8_t>(30 * i), 200, static_cast<uint8_t>(i), 255});
    picture->SetPixels32(pixels);
    const std::vector<uint8_t> png = picture->EncodeToPNG();
    const std::string body(png.begin(), png.end());
    server_.Route("GET", "/pic", ScriptedResponse(200, body, "image/png").Header("ETag", "\"v1\""));
    server_.Route("GET", "/text", ScriptedResponse(200, "not a picture"));
    server_.Route("GET", "/missing", ScriptedResponse(404, body, "image/png"));
    server_.Route("GET", "/moved", ScriptedResponse(302).Header("Location", "/pic"));
    client_.SetLoopbackHttpBase(server_.Url(""));

    const struct {
        const char* path;
        WebRequestResult result;
        bool decoded;
    } cases[] = {
        {"/pic", WebRequestResult::Success, true},
        {"/moved", WebRequestResult::Success, true},
        {"/text", WebRequestResult::DataProcessingError, false},
        {"/missing", WebRequestResult::ProtocolError, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = Await(client_.SendGetTextureRequest(server_.Url(c.path)));
        EXPECT_EQ(server_.LastRequest().method, "GET");
        EXPECT_EQ(request->result(), c.result);
        EXPECT_FALSE(client_.IsDisposed(request)) << "the caller releases it";
        ASSERT_EQ(request->texture() != nullptr, c.decoded);
        if (c.decoded) {
            EXPECT_EQ(request->texture()->width, 2);
            EXPECT_EQ(request->texture()->height, 3);
            EXPECT_EQ(request->texture()->GetPixels32(), pixels);
            EXPECT_EQ(request->GetResponseHeader("ETag"), "\"v1\"");
        }
        EXPECT_EQ(request->error().empty(), c.result != WebRequestResult::DataProcessingError &&
                                                c.result != WebRequestResult::ProtocolError);
        client_.DisposeRequest(request);
    }
    // A plain GET of the same picture decodes nothing.
    auto plain = Await(client_.SendGetRequest(server_.Url("/pic")));
    EXPECT_EQ(plain->texture(), nullptr);
    EXPECT_EQ(plain->downloadData(), body);
}

TEST_F(RequestCoreBodyTest, TimeoutAppliesToRequestsSentAfterwards) {
    EXPECT_EQ(client_.Timeout, 5);
    auto first = Await(client_.SendPostRequest(server_.Url("/post"), std::string("{}"), StringDictionaryPtr{}));
    client_.Timeout = 2;
    auto second = Await(client_.SendPostRequest(server_.Url("/post"), std::string("{}"), StringDictionaryPtr{}));
    EXPECT_EQ(first->timeout(), 5);
    EXPECT_EQ(second->timeout(), 2);
}

TEST_F(RequestCoreBodyTest, NoCookieTravelsFromOneCallToTheNext) {
    server_.Route("GET", "/login", ScriptedResponse(200, "in").Header("Set-Cookie", "session=abc; Path=/"));
    Await(client_.SendGetRequest(server_.Url("/login")));
    Await(client_.SendPostRequest(server_.Url("/post"), std::string("{}"), StringDictionaryPtr{}));
    Quorim::BasicApiClient other;
    Await(other.SendGetRequest(server_.Url("/login")));
    for (const auto& seen : server_.Requests()) EXPECT_FALSE(seen.HasHeader("Cookie")) << seen.path;
}

TEST(RequestCorePoolTest, DictionariesAreReusedOldestFirstWithCaseInsensitiveKeys) {
    Quorim::DictionaryProvider pool(nullptr);
    auto a = pool.GetDictionary();
    auto b = pool.GetDictionary();
    EXPECT_NE(a, b);
    EXPECT_GE(a->Capacity(), 16u);
    a->Add("Key", "1");
    EXPECT_THROW(a->Add("KEY", "2"), std::invalid_argument);
    EXPECT_EQ(*a->Find("kEy"), "1");
    a->Set("key", "3");
    a->Add("other", "4");
    EXPECT_TRUE(a->Remove("KEY"));
    EXPECT_EQ((Pairs(a->begin(), a->end())), (Pairs{{"other", "4"}}));
    pool.ReturnDictionary(a);
    pool.ReturnDictionary(b);
    pool.ReturnDictionary(nullptr);
    EXPECT_EQ(a->Count(), 0u);
    EXPECT_EQ(pool.GetDictionary(), a);
    EXPECT_EQ(pool.GetDictionary(), b);
    EXPECT_NE(pool.GetDictionary(), nullptr);  // empty pool: a new one
}

TEST(RequestCoreNamesTest, ClassNameVersionAndSeparator) {
    Quorim::BasicApiClient basic;
    OpenClient open;
    EXPECT_EQ(basic.Name(), "BasicApiClient");
    EXPECT_EQ(open.Name(), "OpenClient");
    EXPECT_EQ(&basic.Name(), &basic.Name());  // computed once
    EXPECT_STREQ(Quorim::DravapiclientVersion::Version, "3.3.0-preview-send-request-refactoring.3");
    EXPECT_EQ(Quorim::Url::PathSeparator, '/');
}

}  // namespace
}  // namespace request_core_test
