/*
 * Sends the same GET to local HTTPS servers whose certificates are issued during the test, and
 * checks which ones the client accepts. Each row picks the names in the certificate, the host
 * addressed and the CA configured, then uses a fresh server and client. A request must succeed
 * only if the configured CA signed the certificate and the certificate covers the host.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/core/basic_api_client.h"
#include "request_core_fixture.h"

namespace request_core_test {
namespace {

using engine::WebRequestResult;
using test_support::ScriptedResponse;

using TlsRequestCoreTest = RequestCoreTest;

// The CA is made at run time, so no certificate here is trusted by the system store.
TEST_F(TlsRequestCoreTest, AnHttpsServerIsReachedOnlyWithItsCaConfigured) {
    test_support::TempDataFolder folder;
    test_support::TestCertificateAuthority ca;
    // Signs nothing; it shows that configuring some CA isn't enough, it has to be the issuer.
    test_support::TestCertificateAuthority stranger;
    // The last two rows configure the right CA, so the signature is good and only the name check
    // can refuse them.
    const struct {
        const char* name;
        const char* certificateNames;  // names the server certificate is issued for
        const char* host;              // the host the request is sent to
        const test_support::TestCertificateAuthority* trusted;  // null: the system store only
        bool succeeds;
    } cases[] = {
        {"CA configured", "IP:127.0.0.1,DNS:localhost", "127.0.0.1", &ca, true},
        {"CA configured, by name", "IP:127.0.0.1,DNS:localhost", "localhost", &ca, true},
        {"no CA configured", "IP:127.0.0.1,DNS:localhost", "127.0.0.1", nullptr, false},
        {"another CA configured", "IP:127.0.0.1,DNS:localhost", "127.0.0.1", &stranger, false},
        {"certificate for another host", "DNS:elsewhere.test", "127.0.0.1", &ca, false},
        {"certificate for another address", "IP:127.0.0.2", "127.0.0.1", &ca, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto certificate = ca.Issue(c.certificateNames);
        test_support::HttpTestServer secure(&certificate);
        secure.Route("GET", "/secret", ScriptedResponse(200, "secret"));
        // Declared outside the condition so that a configured bundle stays alive through the
        // request. Rows without a CA leave it empty.
        std::optional<ScopedCaBundle> bundle;
        if (c.trusted) bundle.emplace(folder, c.trusted->pem());

        Quorim::BasicApiClient client;
        auto request = Await(client.SendGetRequest(secure.Url("/secret", c.host)));
        if (c.succeeds) {
            EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
            EXPECT_EQ(request->downloadText(), "secret");
            EXPECT_EQ(secure.RequestCount(), 1u);
        } else {
            EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
            EXPECT_EQ(request->error(), "Unable to complete SSL connection");
            EXPECT_EQ(secure.RequestCount(), 0u);  // the handshake ends before any request
        }
        // Disposed last, because the checks above still read the result, error and text from the
        // request.
        client.DisposeRequest(request);
    }
}

}  // namespace
}  // namespace request_core_test
