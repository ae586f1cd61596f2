// The development backend on its own, spoken to with a plain HTTP client: each route, tokens and
// their expiry, persistence across a restart, scripted faults, and bad requests answered 400 with
// a JSON error.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "backend/api_v1/drav_api_salt.h"
#include "platform/runtime/bcrypt.h"
#include "support/temp_data_folder.h"
#include "tools/dev_backend/dev_backend.h"

namespace {

using nlohmann::json;

class DevBackendTest : public testing::Test {
protected:
    DevBackendTest() {
        options.nowMs = [this] { return nowMs; };
        options.threads = 4;
    }
    void Start() { backend = std::make_unique<dev_backend::DevBackend>(options); }
    httplib::Client Http() { return httplib::Client("127.0.0.1", backend->port()); }

    httplib::Params Common(httplib::Params more = {}) {
        more.emplace("platform", "android");
        more.emplace("app_version", "1.0");
        return more;
    }
    static json Body(const httplib::Result& r) { return json::parse(r->body); }
    // A signed login as the client makes it.
    httplib::Result Login(const std::string& id, const std::string& salt = Quorim::kDefaultSignatureSalt) {
        const std::string stamp = std::to_string(nowMs);
        return Http().Post("/api/signed/player/login",
                           Common({{"id", id}, {"timestamp", stamp}, {"signature", rt::BcryptHash(id + stamp, salt)}}));
    }

    std::int64_t nowMs = 1'767'225'600'000;
    dev_backend::BackendOptions options;
    std::unique_ptr<dev_backend::DevBackend> backend;
};

TEST_F(DevBackendTest, TimestampIsTheServersClockInAnEnvelope) {
    Start();
    auto r = Http().Post("/quorim.app/public/timestamp", Common());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(Body(r), json::parse(R"({"status":1,"data":{"timestamp":1767225600000}})"));
    EXPECT_EQ(r->get_header_value("Date"), "Thu, 01 Jan 2026 00:00:00 GMT");
}

TEST_F(DevBackendTest, SignedLoginChecksTheSignatureAndKeepsTheAccount) {
    Start();
    auto first = Login("device-1");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200) << first->body;
    const json a = Body(first)["data"];
    EXPECT_FALSE(a["userExists"].get<bool>());
    EXPECT_EQ(a["token"].get<std::string>().size(), 64u);

    const json again = Body(Login("device-1"))["data"];
    EXPECT_EQ(again["id"], a["id"]);
    EXPECT_TRUE(again["userExists"].get<bool>());
    EXPECT_NE(again["token"], a["token"]);
    // The backend's own id logs in to the same account too.
    EXPECT_EQ(Body(Login(a["id"]))["data"]["id"], a["id"]);

    // Signed with another salt, tampered, or an old time stamp: refused.
    auto wrongSalt = Login("device-1", "$2a$10$abcdefghijklmnopqrstuu");
    EXPECT_EQ(wrongSalt->status, 401);
    EXPECT_EQ(Body(wrongSalt)["errors"][0]["message"], "INVALID_SIGNATURE");
    EXPECT_EQ(Body(wrongSalt)["status"], 4);
    const std::string stamp = std::to_string(nowMs);
    auto tampered = Http().Post("/api/signed/player/login",
                                Common({{"id", "device-2"}, {"timestamp", stamp},
                                        {"signature", rt::BcryptHash("device-1" + stamp, Quorim::kDefaultSignatureSalt)}}));
    EXPECT_EQ(tampered->status, 401);
    const std::string old = std::to_string(nowMs - 301'000);
    auto stale = Http().Post("/api/signed/player/login",
                             Common({{"id", "device-1"}, {"timestamp", old},
                                     {"signature", rt::BcryptHash("device-1" + old, Quorim::kDefaultSignatureSalt)}}));
    EXPECT_EQ(stale->status, 401);
    EXPECT_EQ(Body(stale)["errors"][0]["message"], "TIMESTAMP_EXPIRED");
}

TEST_F(DevBackendTest, AliasBindsOnceAndMovesAnotherDeviceToItsAccount) {
    Start();
    const json one = Body(Login("device-1"))["data"];
    const json two = Body(Login("device-2"))["data"];
    auto bound = Http().Post("/api/player/alias/setup", Common({{"token", one["token"]}, {"alias", "gp:42"}}));
    ASSERT_EQ(bound->status, 200) << bound->body;
    EXPECT_EQ(Body(bound)["data"]["id"], one["id"]);
    EXPECT_FALSE(Body(bound)["data"]["userExists"].get<bool>());

    const json moved = Body(Http().Post("/api/player/alias/setup", Common({{"token", two["token"]}, {"alias", "gp:42"}})))["data"];
    EXPECT_EQ(moved["id"], one["id"]);
    EXPECT_TRUE(moved["userExists"].get<bool>());

    auto noToken = Http().Post("/api/player/alias/setup", Common({{"token", "nope"}, {"alias", "gp:43"}}));
    EXPECT_EQ(noToken->status, 401);
    EXPECT_EQ(Body(noToken)["status"], 4);
}

TEST_F(DevBackendTest, BearerRoutesRefuseMissingWrongAndExpiredTokens) {
    options.tokenLifetimeSeconds = 60;
    Start();
    const json login = Body(Login("device-1"))["data"];
    const std::string token = login["token"];
    auto me = Http().Get("/players/me", {{"Authorization", "Bearer " + token}});
    ASSERT_EQ(me->status, 200);
    EXPECT_EQ(Body(me)["id"], login["id"]);

    for (const std::string& header : std::vector<std::string>{"", "Bearer ", "Bearer wrong", "Basic " + token, token}) {
        httplib::Headers headers;
        if (!header.empty()) headers.emplace("Authorization", header);
        auto r = Http().Get("/players/me", headers);
        EXPECT_EQ(r->status, 401) << header;
        EXPECT_TRUE(Body(r)["error"]["message"].is_string());
    }
    nowMs += 61'000;
    EXPECT_EQ(Http().Get("/players/me", {{"Authorization", "Bearer " + token}})->status, 401);
}

TEST_F(DevBackendTest, LookupsEchoTheAddressAndLocateIpLiteralsOnly) {
    Start();
    auto ip = Http().Get("/ip");
    EXPECT_EQ(ip->body, "127.0.0.1");
    auto geo = Http().Get("/json.gp?ip=2001%3Adb8%3A%3A1");
    ASSERT_EQ(geo->status, 200);
    EXPECT_EQ(Body(geo)["geoplugin_countryCode"], "DE");
    EXPECT_EQ(Body(geo)["geoplugin_request"], "2001:db8::1");
    EXPECT_EQ(Http().Head("/")->get_header_value("Date"), "Thu, 01 Jan 2026 00:00:00 GMT");
}

TEST_F(DevBackendTest, BadRequestsGetA400JsonErrorAndTheServerGoesOn) {
    Start();
    const std::string stamp = std::to_string(nowMs);
    struct Case {
        const char* what;
        std::string path;
        httplib::Params form;
    } cases[] = {
        {"no common fields", "/api/public/timestamp", {}},
        {"no id", "/api/signed/player/login", Common({{"timestamp", stamp}, {"signature", "x"}})},
        {"time stamp not a number", "/api/signed/player/login", Common({{"id", "d"}, {"timestamp", "12ab"}, {"signature", "x"}})},
        {"id too long to sign", "/api/signed/player/login",
         Common({{"id", std::string(60, 'a')}, {"timestamp", stamp}, {"signature", "x"}})},
        {"no alias", "/api/player/alias/setup", Common({{"token", "t"}})},
    };
    for (const auto& c : cases) {
        auto r = Http().Post(c.path, c.form);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, 400) << c.what;
        EXPECT_FALSE(json::parse(r->body, nullptr, false).is_discarded()) << c.what;
    }
    for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{{"/echo", "{not json"}}) {
        auto r = Http().Post(path, body, "application/json");
        EXPECT_EQ(r->status, 400);
        EXPECT_TRUE(Body(r)["error"]["message"].is_string());
    }
    auto badIp = Http().Get("/json.gp?ip=1.2.3.4%26x%3D1");
    EXPECT_EQ(badIp->status, 400);
    auto unknown = Http().Get("/no/such/route");
    EXPECT_EQ(unknown->status, 404);
    EXPECT_TRUE(Body(unknown)["error"]["message"].is_string());
    EXPECT_EQ(Http().Post("/api/public/timestamp", Common())->status, 200);
}

TEST_F(DevBackendTest, AccountsAndTokensOutliveARestart) {
    test_support::TempDataFolder folder;
    options.databasePath = folder.File("backend.sqlite");
    Start();
    const json login = Body(Login("device-1"))["data"];
    backend.reset();
    Start();
    auto me = Http().Get("/players/me", {{"Authorization", "Bearer " + login["token"].get<std::string>()}});
    ASSERT_EQ(me->status, 200);
    EXPECT_EQ(Body(me)["id"], login["id"]);
    EXPECT_EQ(Body(Login("device-1"))["data"]["id"], login["id"]);
}

TEST_F(DevBackendTest, ScriptedFaultsApplyPerRouteForTheirCount) {
    Start();
    backend->Faults().Set("POST", "/api/public/timestamp", {503, R"({"status":2})", 0, false, 2});
    backend->Faults().Set("GET", "/ip", {0, "", 0, true, -1});
    EXPECT_EQ(Http().Post("/api/public/timestamp", Common())->status, 503);
    EXPECT_EQ(Http().Post("/api/public/timestamp", Common())->status, 503);
    EXPECT_EQ(Http().Post("/api/public/timestamp", Common())->status, 200);
    auto closed = Http().Get("/ip");
    EXPECT_FALSE(closed && closed->status == 200 && closed->body == "127.0.0.1");
    backend->Faults().Clear();
    EXPECT_EQ(Http().Get("/ip")->body, "127.0.0.1");

    auto [route, fault] = dev_backend::FaultTable::Parse("GET /ip status=500 delay=0.5 count=3 body={\"a\": 1}");
    EXPECT_EQ(route, std::make_pair(std::string("GET"), std::string("/ip")));
    EXPECT_EQ(fault.status, 500);
    EXPECT_EQ(fault.delaySeconds, 0.5);
    EXPECT_EQ(fault.count, 3);
    EXPECT_EQ(fault.body, "{\"a\": 1}");
    EXPECT_THROW(dev_backend::FaultTable::Parse("GET ip"), std::invalid_argument);
    EXPECT_THROW(dev_backend::FaultTable::Parse("GET /ip status=99"), std::invalid_argument);
}

TEST_F(DevBackendTest, ASaltLibcryptWouldRewriteStopsTheStart) {
    for (const char* salt : {"$2a$10$Qu0r1mRacerDevSalt.Kjf", "$2a$03$Qu0r1mRacerDevSalt.Kje", "$1$abc", "plain"}) {
        options.signatureSalt = salt;
        EXPECT_THROW(Start(), std::runtime_error) << salt;
    }
}

}  // namespace
