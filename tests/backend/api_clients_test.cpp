// The backend clients against the development backend: signed login checked by the server, alias,
// failure statuses and envelopes, second-generation calls with bearer tokens, and a log capture
// across a whole login that holds no token, signature or salt.
#include <gtest/gtest.h>

#include <fstream>

#include "backend/api_v1/drav_api_salt.h"
#include "backend/api_v2/drav_api_v2_client.h"
#include "backend/login/drav_login_api_client.h"
#include "backend/login/player_session.h"
#include "support/backend_fixture.h"
#include "platform/runtime/bcrypt.h"
#include "platform/runtime/type_registry.h"

namespace backend_test {
namespace {

using Quorim::AuthResponse;
using Quorim::AuthType;
using Quorim::ResponseStatus;

// Holds a player record as read from the answer of /players/me. The tests compare id alone.
struct Me {
    std::string id;
    std::int64_t createdAt = 0;
};
// Carries back what the /echo route saw of a request, so a test compares what arrived and not what
// the client meant to send. The pairs are decoded "key=value" texts, such as "entityId=a b&c=d".
struct Echo {
    std::string method;
    std::vector<std::string> queryPairs;
    std::vector<std::string> formPairs;
    bool authorized = false;
};

// The clients fill Me and Echo from JSON by the fields registered here, so a field added to either
// struct needs its RT_FIELD as well. The fixture's constructor calls this for each test, so the
// same module name is defined repeatedly in one process.
void RegisterTestTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Backend.Tests");
    RT_RECORD(m, Me, "Quorim.Tests.Me") RT_FIELD(id) RT_FIELD(createdAt) RT_END();
    RT_RECORD(m, Echo, "Quorim.Tests.Echo") RT_FIELD(method) RT_FIELD(queryPairs) RT_FIELD(formPairs) RT_FIELD(authorized) RT_END();
}

// "<status> <message>" of a failed call.
rt::Task<std::string> FailureOf(rt::Task<Me> call) {
    // Awaiting a faulted task throws its error here, which becomes a text holding both status and
    // message, such as "401 missing, invalid or expired token". Exceptions of other types pass on
    // through the returned task.
    try {
        co_await call;
    } catch (const Quorim::DravApiV2Error& e) {
        co_return std::to_string(e.httpStatus) + " " + e.what();
    }
    // A call that succeeds gives a text without a status, so a comparison with an expected failure
    // does not match.
    co_return "no failure";
}

class ApiClientsTest : public BackendFixture {
protected:
    ApiClientsTest() { RegisterTestTypes(); }

    // Sends one signed login and waits for it. Failures come back as an envelope too, so callers
    // check Status() or errors before they touch data. A signed call fetches a time stamp first,
    // which is why a fault on that route also shows up here.
    Quorim::DravApiResponse<AuthResponse>::Ptr Login(TestApiClient& client, const std::string& id) {
        auto body = client.GetRequestBody();
        body->Add("id", id);
        return Settle(client.SendRequest<AuthResponse>(AuthType::SIGNED, "player/login", body));
    }
    // The error list may be null or empty; both give "(none)", so a mismatch is printed instead of
    // dereferencing nothing.
    static std::string FirstError(const Quorim::DravApiResponseBase& r) {
        return r.errors && !r.errors->empty() ? r.errors->front().message : "(none)";
    }
};

TEST_F(ApiClientsTest, SignedLoginIsVerifiedByTheServer) {
    auto client = Client();
    auto ok = Login(*client, "device-1");
    ASSERT_EQ(ok->Status(), ResponseStatus::SUCCESS) << ok->ToString();
    EXPECT_FALSE(ok->data->id.empty());
    EXPECT_FALSE(ok->data->userExists);
    // The same device id must lead to the same account, not to a second one.
    EXPECT_EQ(Login(*client, "device-1")->data->id, ok->data->id);

    // A client signing with another (valid) salt is refused by the server's check.
    auto other = Client("$2a$10$abcdefghijklmnopqrstuu");
    auto refused = Login(*other, "device-1");
    EXPECT_EQ(refused->Status(), ResponseStatus::AUTH_REQUIRED);
    ASSERT_TRUE(refused->errors);
    EXPECT_EQ(refused->errors->front().message, "INVALID_SIGNATURE");
    EXPECT_EQ(refused->errors->front().httpStatus, 401);
    // The JSON form carries the message but leaves out the HTTP status that the error object
    // holds.
    EXPECT_EQ(refused->GetJsonErrorString(), R"([{"message":"INVALID_SIGNATURE"}])");
}

TEST_F(ApiClientsTest, AliasUsesTheStoredPlayerToken) {
    Quorim::DravLoginAPIClient client(nullptr, nullptr, &Store(), Server().Url(), Quorim::kDefaultSignatureSalt);
    // Nothing is stored yet, so the call fails with an error that names the route it was meant
    // for.
    auto noToken = Settle(client.Alias("gp:1"));
    EXPECT_FALSE(noToken.success());
    EXPECT_EQ(noToken.error(), R"([{"message":"TOKEN_NOT_FOUND","route":"alias/setup"}])");
    // Counted after the refused alias call, so the difference below belongs to Auth alone.
    const int before = Server().RequestCount();

    auto login = Settle(client.Auth("device-1"));
    ASSERT_TRUE(login.success()) << login.error();
    EXPECT_EQ(before + 2, Server().RequestCount());  // time stamp, login
    // Alias takes its token from this key of the store, so the test puts the login's token there
    // before it calls again.
    Store().SetString("QuorimAuthToken", *login.token());
    auto alias = Settle(client.Alias("gp:1"));
    ASSERT_TRUE(alias.success()) << alias.error();
    EXPECT_EQ(alias.userId(), login.userId());
    // A successful result still gives this text from error(), so success() is what tells the
    // outcome.
    EXPECT_EQ(alias.error(), "Unknown error");
}

TEST_F(ApiClientsTest, RefusalsAreFreshEnvelopesAndNothingIsSent) {
    auto client = Client();
    Server();
    // Each case must be refused by the client itself. The long id is one of them because bcrypt
    // ignores input past 72 bytes, so a signature could not cover all of the text.
    struct Case {
        const char* what;
        AuthType auth;
        std::vector<std::pair<std::string, std::string>> fields;
        ResponseStatus status;
        const char* message;
    } cases[] = {
        {"no token", AuthType::PLAYER, {}, ResponseStatus::AUTH_REQUIRED, "TOKEN_NOT_FOUND"},
        {"no staff token", AuthType::ADMIN, {}, ResponseStatus::AUTH_REQUIRED, "TOKEN_NOT_FOUND"},
        {"no id", AuthType::SIGNED, {}, ResponseStatus::ID_REQUIRED, "AUTH_ID_NOT_FOUND"},
        {"id too long to sign whole", AuthType::SIGNED, {{"id", std::string(54, 'a')}}, ResponseStatus::ID_REQUIRED,
         "AUTH_ID_TOO_LONG"},
        {"entity id with ..", AuthType::PUBLIC, {{"entityId", ".."}}, ResponseStatus::CANCELLED, "INVALID_ENTITY_ID"},
        {"entity id with a slash", AuthType::PUBLIC, {{"entityId", "a/b"}}, ResponseStatus::CANCELLED, "INVALID_ENTITY_ID"},
    };
    // Keeps every envelope alive. If one were freed, a later one could get the same address and
    // look like a reused object.
    std::vector<std::shared_ptr<Quorim::DravApiResponse<Quorim::TimestampData>>> seen;
    for (const auto& c : cases) {
        auto body = client->GetRequestBody();
        for (const auto& [k, v] : c.fields) body->Add(k, v);
        auto r = Settle(client->SendRequest<Quorim::TimestampData>(c.auth, "timestamp", body));
        EXPECT_EQ(r->Status(), c.status) << c.what;
        EXPECT_EQ(FirstError(*r), c.message) << c.what;
        // Compares addresses, not contents: two refusals with the same message must still be
        // separate objects.
        for (const auto& earlier : seen) EXPECT_NE(earlier.get(), r.get()) << c.what;
        seen.push_back(r);
    }
    // Still zero after the signed cases too, so they are refused before the time stamp is fetched.
    EXPECT_EQ(Server().RequestCount(), 0);
    // The first envelope still has its single error after five more refusals; a shared one would
    // have gathered theirs.
    EXPECT_EQ(seen[0]->errors->size(), 1u);
}

TEST_F(ApiClientsTest, EveryFailureOfTheServerBecomesItsEnvelope) {
    auto client = Client();
    const std::string login = "/api/signed/player/login";
    const std::string stamp = "/api/public/timestamp";
    // The message is matched as a prefix. httpStatus is what the first error should carry: the
    // answer's status when the login route returns an error status, but 0 for an unreadable 200, a
    // dropped connection or a failed time stamp, even one that failed with 503.
    struct Case {
        const char* what;
        std::string path;
        dev_backend::Fault fault;
        ResponseStatus status;
        std::string message;
        int httpStatus;
    } cases[] = {
        {"error status with errors", login, {404, R"({"status":2,"errors":[{"message":"gone"}]})"}, ResponseStatus::RETRY,
         "gone", 404},
        {"error status claiming success", login, {500, R"({"status":1,"errors":[{"message":"boom"}]})"},
         ResponseStatus::RETRY, "boom", 500},
        {"error status, no errors", login, {500, R"({"status":2})"}, ResponseStatus::RETRY, "FAILURE_RESULT_BUT_NO_ERRORS",
         500},
        {"error status, HTML", login, {500, "<html>down</html>"}, ResponseStatus::RETRY, "RESPONSE_PARSE_ERROR: ", 500},
        {"error status, empty body", login, {503, ""}, ResponseStatus::RETRY, "RESPONSE_PARSE_ERROR: empty response", 503},
        {"success, empty body", login, {200, ""}, ResponseStatus::RETRY, "RESPONSE_PARSE_ERROR: empty response", 0},
        {"connection closed", login, {0, "", 0, true}, ResponseStatus::RETRY, "DEFAULT_", 0},
        {"time stamp fails", stamp, {503, R"({"status":2,"errors":[{"message":"busy"}]})"}, ResponseStatus::RETRY,
         "TIMESTAMP_REQUEST_FAILED", 0},
        {"time stamp without data", stamp, {200, R"({"status":1})"}, ResponseStatus::RETRY, "TIMESTAMP_REQUEST_FAILED", 0},
    };
    for (const auto& c : cases) {
        // A signed login uses both routes, so a fault left standing on one could answer for a case
        // about the other.
        Server().Faults().Clear();
        Server().Faults().Set("POST", c.path, c.fault);
        auto r = Login(*client, "device-1");
        EXPECT_EQ(r->Status(), c.status) << c.what << ": " << r->ToString();
        ASSERT_TRUE(r->errors && !r->errors->empty()) << c.what;
        // rfind with position 0 matches only at the start, which leaves the rest free, such as the
        // parser's own words after "RESPONSE_PARSE_ERROR: ".
        EXPECT_EQ(r->errors->front().message.rfind(c.message, 0), 0u) << c.what << ": " << r->ToString();
        EXPECT_EQ(r->errors->front().httpStatus, c.httpStatus) << c.what;
    }
    Server().Faults().Clear();
    // The same client logs in once the faults are gone, so no failure sticks to it.
    EXPECT_EQ(Login(*client, "device-1")->Status(), ResponseStatus::SUCCESS);
}

TEST_F(ApiClientsTest, SecondGenerationCallsCarryTheBearerToken) {
    Quorim::DravApiV2Client client;
    const std::string me = Server().Url("/players/me");
    auto noToken = client.SendGetRequest<Me>(Quorim::AuthenticationType::Player, me, nullptr);
    // With no token the task is already faulted when it is returned, so it needs no settling, and
    // the count below shows that no request went out.
    ASSERT_TRUE(noToken.IsFaulted());
    EXPECT_EQ(Server().RequestCount(), 0);

    // The temporary client lives to the end of this statement, which is enough because Login
    // settles the call before it returns.
    auto login = Login(*Client(), "device-1");
    Quorim::PlayerSession::SetToken(login->data->token);
    EXPECT_EQ(Settle(client.SendGetRequest<Me>(Quorim::AuthenticationType::Player, me, nullptr)).id, login->data->id);

    // Only a missing token is caught locally; a wrong one is sent, and the server refuses it.
    Quorim::PlayerSession::SetToken("not-a-token");
    EXPECT_EQ(Settle(FailureOf(client.SendGetRequest<Me>(Quorim::AuthenticationType::Player, me, nullptr))),
              "401 missing, invalid or expired token");

    // Query keys and values are escaped; a form body goes as it is given.
    auto query = client.GetRequestBody();
    // Without escaping, the & would split this into two pairs, "entityId=a b" and "c=d".
    query->Add("entityId", "a b&c=d");
    auto echoed = Settle(client.SendDeleteRequest<Echo>(Quorim::AuthenticationType::Public, Server().Url("/echo"), query));
    EXPECT_EQ(echoed.method, "DELETE");
    EXPECT_EQ(echoed.queryPairs, std::vector<std::string>{"entityId=a b&c=d"});
    // An empty dictionary still leaves the question mark on the URL.
    EXPECT_EQ(Quorim::DravApiV2Client::BuildQueryUrl("u", Quorim::StringDictionary()), "u?");
    auto form = client.GetRequestBody();
    form->Add("k", "v 1");
    auto posted = Settle(client.SendPatchRequest<Echo>(Quorim::AuthenticationType::Public, Server().Url("/echo"), form));
    EXPECT_EQ(posted.formPairs, std::vector<std::string>{"k=v 1"});
    // The session still holds a token at this point, yet a Public call arrives unauthorized.
    EXPECT_FALSE(posted.authorized);
}

// A success whose text is a top-level array is read through {"data": ...} into a list type.
TEST_F(ApiClientsTest, SecondGenerationArrayAnswersReadIntoListTypes) {
    Quorim::DravApiV2Client client;
    const std::string me = Server().Url("/players/me");
    auto login = Login(*Client(), "device-1");
    Quorim::PlayerSession::SetToken(login->data->token);
    // The final 1 limits the fault to one request, so the last call of this test gets the server's
    // real answer without a Clear.
    Server().Faults().Set("GET", "/players/me", {200, "[1,2,3]", 0, false, 1});
    EXPECT_EQ(Settle(client.SendGetRequest<std::vector<int>>(Quorim::AuthenticationType::Player, me, nullptr)),
              (std::vector<int>{1, 2, 3}));
    Server().Faults().Set("GET", "/players/me", {200, R"([{"id":"a"},{"id":"b"}])", 0, false, 1});
    auto records = Settle(client.SendGetRequest<std::vector<Me>>(Quorim::AuthenticationType::Player, me, nullptr));
    // Stops the test on a wrong size before records[1] is read.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].id, "b");
    // An object answer is still read as it is.
    EXPECT_EQ(Settle(client.SendGetRequest<Me>(Quorim::AuthenticationType::Player, me, nullptr)).id, login->data->id);
}

TEST_F(ApiClientsTest, AWholeLoginLogsNoTokenSignatureOrSalt) {
    Quorim::DravLoginAPIClient client(nullptr, nullptr, &Store(), Server().Url(), Quorim::kDefaultSignatureSalt);
    auto first = Settle(client.Auth("device-1"));
    // Must stop here on failure, since the token is dereferenced next.
    ASSERT_TRUE(first.success());
    const std::string token = *first.token();
    // Answers that get logged: a body the client cannot read, holding a token and a hash.
    const std::string hash = rt::BcryptHash("x", Quorim::kDefaultSignatureSalt);
    // The token stands both inside JSON-like text and after "token=", so hiding it in one form
    // only would not pass.
    Server().Faults().Set("POST", "/api/signed/player/login",
                          {502, R"(<p>{"token":")" + token + R"(","signature":")" + hash + R"("} token=)" + token, 0, false, 1});
    EXPECT_FALSE(Settle(client.Auth("device-1")).success());
    // Without a stored token Alias would fail before sending, and the damaged answer set below
    // would never be read.
    Store().SetString("QuorimAuthToken", token);
    Server().Faults().Set("POST", "/api/player/alias/setup", {500, "{\"token\": \"" + token + "\"", 0, false, 1});
    EXPECT_FALSE(Settle(client.Alias("gp:7")).success());
    // The local store's own parse-failure line, over a damaged record holding the token.
    std::ofstream(folder.File("QuorimAuthUser")) << R"({"value":{"authToken":")" << token << R"(",)";
    // The result is ignored; the call is made for the line the store logs when it cannot parse the
    // record.
    Store().GetObject<Quorim::DravUser>("QuorimAuthUser");
    EXPECT_TRUE(Settle(client.Auth("device-1")).success());

    // An empty log would let the loop below pass without checking a single line.
    ASSERT_GT(env.log().Entries().size(), 0u);
    for (const auto& entry : env.log().Entries()) {
        EXPECT_EQ(entry.message.find(token), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("$2a$"), std::string::npos) << entry.message;
        // The offset skips a bcrypt prefix of seven characters, like "$2a$10$", so salt text
        // logged without its prefix is found as well.
        EXPECT_EQ(entry.message.find(Quorim::kDefaultSignatureSalt + 7), std::string::npos) << entry.message;
    }
}

}  // namespace
}  // namespace backend_test
