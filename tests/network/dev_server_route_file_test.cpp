/*
 * JSON text is turned into routes for the development server and checked from both sides. Good
 * text is parsed, handed to the scripted server and fetched back through the request client, so
 * status, headers, body and faults are seen as a client sees them. Bad text goes to the parser
 * alone, which must throw a std::runtime_error whose message points at the mistake.
 */
#include <gtest/gtest.h>

#include <string>

#include "request_core_fixture.h"
#include "tools/dev_server/route_file.h"

namespace request_core_test {
namespace {

using engine::WebRequestResult;

using DevServerRouteFileTest = RequestCoreTest;

TEST_F(DevServerRouteFileTest, RoutesAreServedAsWritten) {
    auto routes = dev_server::ParseRoutes(R"({"routes": [
        {"method": "POST", "path": "/api/public/timestamp", "body": {"status": 1, "data": {"timestamp": 5}},
         "headers": {"X-Trace": "t1"}},
        {"path": "/page", "status": 404, "body": "<p>gone</p>", "headers": {"Content-Type": "text/html"}},
        {"path": "/closed", "fault": "close"}
    ]})");
    ASSERT_EQ(routes.size(), 3u);
    // The response is moved out, so the parsed routes must not be used again after this loop.
    for (auto& r : routes) server_.Route(r.method, r.path, std::move(r.response));

    auto json = Await(client_.SendPostRequest(server_.Url("/api/public/timestamp"), Quorim::StringDictionaryPtr{},
                                              Quorim::StringDictionaryPtr{}));
    EXPECT_EQ(json->responseCode(), 200);
    // A JSON body is written out anew, compact and with sorted keys: "status" comes first in the
    // file but "data" in the answer. A text body, as for /page, is sent unquoted.
    EXPECT_EQ(json->downloadText(), R"({"data":{"timestamp":5},"status":1})");
    EXPECT_EQ(json->GetResponseHeader("Content-Type"), "application/json");
    EXPECT_EQ(json->GetResponseHeader("X-Trace"), "t1");

    auto page = Await(client_.SendGetRequest(server_.Url("/page")));
    // A 404 counts as a protocol error, yet its body and headers stay readable.
    EXPECT_EQ(page->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(page->downloadText(), "<p>gone</p>");
    EXPECT_EQ(page->GetResponseHeader("content-type"), "text/html");

    EXPECT_EQ(Await(client_.SendGetRequest(server_.Url("/closed")))->result(), WebRequestResult::ConnectionError);
}

TEST(DevServerRouteFileErrorsTest, BadRoutesAreNamed) {
    // Each message is only a part of the expected text. Routes count from 0, so the second is
    // "route 1", and one without a method is reported as GET.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"routes": 3})", "expected an array"},
        {R"([{"method": "GET"}])", "route 0: \"path\""},
        {R"([{"path": "/a"}, {"path": "b"}])", "route 1: \"path\""},
        {R"([{"path": "/a", "status": 99}])", "\"status\""},
        {R"([{"path": "/a", "delay": -1}])", "\"delay\""},
        {R"([{"path": "/a", "headers": {"Bad Name": "v"}}])", "bad header"},
        {R"([{"path": "/a", "headers": {"X": "a\r\nY: b"}}])", "bad header"},
        {R"([{"path": "/a", "headers": {"Content-Length": "9"}}])", "set by the server"},
        {R"([{"path": "/a", "fault": "explode"}])", "\"fault\""},
        // A wrong member type names the route and the field, not the JSON library.
        {R"([{"path": "/a"}, {"path": "/b", "method": 5}])", "route 1: \"method\" must be a text"},
        {R"([{"path": "/a", "status": "200"}])", "route 0 (GET /a): \"status\""},
        {R"([{"method": "POST", "path": "/a", "delay": "2"}])", "route 0 (POST /a): \"delay\""},
        // Out of range: a delay no wait can hold, a number beyond a double's.
        {R"([{"path": "/slow", "delay": 1e308}])", "route 0 (GET /slow): \"delay\" must be seconds from 0 to 3600"},
        {R"([{"path": "/slow", "delay": 1e400}])", "number overflow parsing '1e400'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            dev_server::ParseRoutes(c.text);
            // Reached only when nothing was thrown; the failure is recorded and the remaining rows
            // still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // The narrower type has to be caught first. Any other std::exception lands in the next
            // handler and fails the row.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not named: " << e.what();
        }
    }
    EXPECT_EQ(dev_server::ParseRoutes("[]").size(), 0u);
    EXPECT_THROW(dev_server::LoadRouteFile("/nonexistent/routes.json"), std::runtime_error);
}

}  // namespace
}  // namespace request_core_test
