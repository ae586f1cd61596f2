// The publish access token: the JWT-bearer exchange with a key file made for the test, the
// token's reuse and refresh, and the failures that yield the empty token.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "pipeline_fixture.h"
#include "platform/runtime/crypto.h"
#include "platform/runtime/crypto/base64url.h"
#include "platform/runtime/crypto/pkcs12_key.h"
#include "platform/runtime/crypto_error.h"
#include "platform/engine/load_faults.h"
#include "platform/engine/resources.h"
#include "services/config/config_getter.h"

#include <fstream>
#include <iterator>

namespace Quorim::Analytics::Tests {
namespace {

class PipelineTokenTest : public PipelineTest {
protected:
    // Runs the asynchronous fetch to its end and returns its result. The time is an argument, so a
    // test picks the moment of the request without moving a clock.
    zr::TokenMetaData Token(std::int64_t ts) {
        auto task = zr::GoogleJsonWebToken::GetAccessToken(ts, Online());
        SettleUntil([&] { return task.IsCompleted(); });
        return task.Result();
    }
    // An arbitrary base time in Unix seconds; expectations are written as offsets from it.
    static constexpr std::int64_t T = 1767000000;
};

TEST_F(PipelineTokenTest, TheSignedAssertionIsExchangedForATokenKeptFor3300Seconds) {
    const zr::TokenMetaData token = Token(T);
    EXPECT_EQ(token.AccessToken, "token-1");
    EXPECT_EQ(token.TokenExpiration, T + 3300);
    ASSERT_EQ(backend_.TokenRequests(), 1u);
    EXPECT_TRUE(backend_.Rejections().empty());

    // The form body: the grant type with its colons escaped, then the assertion.
    const auto request = backend_.server.Requests().front();
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    const std::string prefix = "grant_type=urn%3aietf%3aparams%3aoauth%3agrant-type%3ajwt-bearer&assertion=";
    ASSERT_EQ(request.body.rfind(prefix, 0), 0u) << request.body;
    const std::string jwt = request.body.substr(prefix.size());
    // Two dots separate the three parts of a signed JWT: header, claims and signature.
    EXPECT_EQ(std::count(jwt.begin(), jwt.end(), '.'), 2);
    EXPECT_EQ(jwt.find('='), std::string::npos);
    EXPECT_EQ(jwt.substr(0, jwt.find('.')), "eyJ0eXAiOiJKV1QiLCJhbGciOiJSUzI1NiJ9");  // {"typ":"JWT","alg":"RS256"}
    std::vector<std::uint8_t> claims;
    // The claims lie between the first and the last dot, so their length is the distance between
    // the two less one.
    const size_t dot = jwt.find('.');
    ASSERT_TRUE(rt::TryBase64UrlDecode(jwt.substr(dot + 1, jwt.rfind('.') - dot - 1), claims));
    // Compared as exact text, so the order of the claims and the lack of spaces count. "exp" is
    // the same T + 3300 that the returned token carries as its expiration.
    EXPECT_EQ(std::string(claims.begin(), claims.end()),
              std::string(R"({"iss":")") + kAccount + R"(","scope":")" + kScope + R"(","aud":")" + backend_.TokenUrl() +
                  R"(","iat":)" + std::to_string(T) + R"(,"exp":)" + std::to_string(T + 3300) + "}");
}

TEST_F(PipelineTokenTest, ATokenIsReusedWhileAMinuteIsLeftAndReplacedAfter) {
    struct Case {
        std::int64_t at;
        const char* token;
        size_t requests;
    };
    // The first token expires at T + 3300. At T + 3240 exactly 60 seconds are left and it is still
    // used; at T + 3241 only 59 are, so a second one is fetched, which then serves T + 3300.
    const Case cases[] = {{T, "token-1", 1}, {T + 1000, "token-1", 1}, {T + 3240, "token-1", 1},
                          {T + 3241, "token-2", 2}, {T + 3300, "token-2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at - T);
        EXPECT_EQ(Token(c.at).AccessToken, c.token);
        EXPECT_EQ(backend_.TokenRequests(), c.requests);
    }
    // The second token runs to T + 6541. This call at T + 6482 leaves it 59 seconds, so a third is
    // fetched and its lifetime counts from the call.
    EXPECT_EQ(Token(T + 3241 + 3241).TokenExpiration, T + 3241 + 3241 + 3300);
}

TEST_F(PipelineTokenTest, FailuresGiveTheEmptyTokenAndTheNextCallTriesAgain) {
    // Offline: nothing is read or sent.
    online_ = false;
    EXPECT_TRUE(Token(T).AccessToken.empty());
    // Counts requests to the whole test server, not just to the token endpoint.
    EXPECT_EQ(backend_.server.RequestCount(), 0u);
    online_ = true;

    // No key file, then one: each call reads it again; the host is told once why nothing goes out.
    key_.Remove();
    // Empties the list of faults first, so that the single one expected below stems from the two
    // calls that follow.
    engine::LoadFaults::Take();
    EXPECT_TRUE(Token(T).AccessToken.empty());
    EXPECT_TRUE(Token(T).AccessToken.empty());
    EXPECT_EQ(backend_.server.RequestCount(), 0u);
    const auto faults = engine::LoadFaults::Take();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_FALSE(faults[0].fatal);
    EXPECT_EQ(faults[0].message, "the analytics pipeline cannot publish: no key file at " + zr::GoogleJsonWebToken::KeyFilePath());
    key_.Write();

    // Endpoint errors and time-outs, then a success.
    backend_.ScriptToken({{500}, {401}, {200, true}});
    // An empty token is not kept as a result: each of the three failures is followed by a new
    // request, and the fourth call succeeds. The earlier offline and keyless calls sent nothing,
    // so the total is 4.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Token(T).AccessToken.empty()) << i;
    EXPECT_EQ(Token(T).AccessToken, "token-1");
    EXPECT_EQ(backend_.TokenRequests(), 4u);
    // These failures are expected in the field and must not be logged as errors.
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0u);
    ExpectNoSecretInLog();
}

// The password is restored without any reset, and the next call succeeds, so the settings are read
// again on each attempt and a failed one leaves nothing behind.
TEST_F(PipelineTokenTest, AWrongPasswordReadsNoKey) {
    settings_->keyFilePassword = "wrongpassw";
    EXPECT_TRUE(Token(T).AccessToken.empty());
    EXPECT_EQ(backend_.server.RequestCount(), 0u);
    settings_->keyFilePassword = kPassword;
    EXPECT_EQ(Token(T).AccessToken, "token-1");
    ExpectNoSecretInLog();
}

TEST_F(PipelineTokenTest, AKeyThatIsNotRsaOrAMalformedAnswerFaultsTheTask) {
    // Written under the same assets path, the EC key takes the place of the fixture's RSA key
    // until key_.Write() below puts that back. RS256 signing needs an RSA key.
    test_support::TestKeyFile ec(assets_.path(), kPassword, test_support::TestKeyFile::Kind::Ec);
    auto notRsa = zr::GoogleJsonWebToken::GetAccessToken(T, Online());
    SettleUntil([&] { return notRsa.IsCompleted(); });
    // Unlike being offline or an HTTP error, which give an empty token, these cases fault the
    // task. The test therefore holds the task itself instead of calling Token(), which would go on
    // to read its result.
    EXPECT_TRUE(notRsa.IsFaulted());

    zr::GoogleJsonWebToken::ResetForTests();
    key_.Write();
    backend_.server.Route("POST", "/oauth2/v4/token", test_support::ScriptedResponse(200, "not json"));
    auto malformed = zr::GoogleJsonWebToken::GetAccessToken(T, Online());
    SettleUntil([&] { return malformed.IsCompleted(); });
    EXPECT_TRUE(malformed.IsFaulted());
}

TEST(PackagedPubSubSettings, LoadAndEqualTheBuiltInDefaults) {
    RegisterAnalyticsTypes();
    // The resource root is shared by the process. It is put back right after the load, before the
    // ASSERT that may leave the test early, so later tests keep their own root.
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");
    zr::PubSubSettings::SetInstance(nullptr);
    const auto shipped = ConfigGetter::LoadResource<zr::PubSubSettings>(std::string(zr::PubSubSettings::kFolderPath) + "/" +
                                                                       zr::PubSubSettings::kFileName);
    engine::Resources::SetRoot(previousRoot);
    ASSERT_NE(shipped, nullptr) << "resources/QuorimServices/Analytics/PubSub.json";
    // Compares the packaged file with a default-constructed object, so a value changed in one
    // place has to be changed in the other as well.
    const zr::PubSubSettings defaults;
    EXPECT_EQ(shipped->serviceAccountEmail, defaults.serviceAccountEmail);
    EXPECT_EQ(shipped->scope, defaults.scope);
    EXPECT_EQ(shipped->tokenEndpoint, defaults.tokenEndpoint);
    EXPECT_EQ(shipped->publishEndpoint, defaults.publishEndpoint);
    EXPECT_EQ(shipped->keyFilePassword, defaults.keyFilePassword);
}

TEST(PackagedKeyFile, IsAnRsaKeyOpenedByTheDefaultPassword) {
    // A relative path: the test has to run from the directory that contains resources/.
    std::ifstream in("resources/StreamingAssets/PubSubGCP/quorim-api.p12", std::ios::binary);
    ASSERT_TRUE(in) << "the packaged development key";
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto key = rt::Pkcs12Key::Load(rt::ByteView(bytes), zr::PubSubSettings().keyFilePassword);
    ASSERT_TRUE(key->IsRsa());
    const std::string input = "header.claims";
    EXPECT_TRUE(key->VerifyRs256(rt::ByteView(input), key->SignRs256(rt::ByteView(input))));
    // One changed letter in the signed input must make the signature fail, which shows that the
    // check above does not accept just anything.
    EXPECT_FALSE(key->VerifyRs256(rt::ByteView(std::string("header.claimz")), key->SignRs256(rt::ByteView(input))));
    // A wrong password and bytes that are no key file at all raise the same exception type, so
    // callers can handle both in one place.
    EXPECT_THROW(rt::Pkcs12Key::Load(rt::ByteView(bytes), "wrongpassw"), rt::CryptoError);
    EXPECT_THROW(rt::Pkcs12Key::Load(rt::ByteView(std::string("not a key file")), "x"), rt::CryptoError);
}

TEST(Base64Url, IsUnpaddedAndUrlSafe) {
    const std::vector<std::uint8_t> bytes = {0xfb, 0xff, 0xfe, 0x01};
    // The bytes split into the six-bit values 62, 63, 63, 62, 0 and 16, giving "-__-AQ". Standard
    // Base64 would write "+//+AQ==".
    EXPECT_EQ(zr::GoogleJsonWebToken::Base64UrlEncode(bytes), "-__-AQ");
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(rt::TryBase64UrlDecode("-__-AQ", back));
    EXPECT_EQ(back, bytes);
    // Rejected for its alphabet alone, since the padding is already missing: the decoder does not
    // accept + and / in place of - and _.
    EXPECT_FALSE(rt::TryBase64UrlDecode("+//+AQ", back));
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
