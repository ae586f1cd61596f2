// The own pipeline against the development backend's publish services: the token from a checked
// assertion, the events stored per topic and read back, and an assertion signed by another key
// refused.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "pipeline_fixture.h"
#include "platform/runtime/base64.h"
#include "tools/dev_backend/dev_backend.h"

namespace Quorim::Analytics::Tests {
namespace {

// Runs the pipeline over real HTTP against a development backend started inside each test, instead
// of the fixture's scripted server. StartBackend redirects the shared settings first, so it has to
// run before the provider or a client sends anything. The tests then drive virtual time with
// SettleUntil and read the stored messages back through the backend's own topic routes.
class PipelineDevBackendTest : public PipelineTest {
protected:
    std::unique_ptr<dev_backend::DevBackend> StartBackend(const std::string& keyFile) {
        dev_backend::BackendOptions options;
        options.keepAlive = false;
        options.pubSubKeyFile = keyFile;
        options.pubSubKeyPassword = kPassword;
        auto backend = std::make_unique<dev_backend::DevBackend>(options);
        // settings_ is the same object the fixture installed as the PubSubSettings instance, so
        // changing it here redirects the pipeline without a new SetInstance.
        settings_->tokenEndpoint = backend->Url("/oauth2/v4/token");
        settings_->publishEndpoint = backend->Url();
        return backend;
    }
    static std::string Country(const nlohmann::json& message) {
        const auto bytes = rt::Base64Decode(message["data"].get<std::string>());
        return nlohmann::json::parse(std::string(bytes.begin(), bytes.end())).value("country", "");
    }
    static nlohmann::json Received(dev_backend::DevBackend& backend, const std::string& topic) {
        httplib::Client client("127.0.0.1", backend.port());
        const auto res = client.Get("/v1/projects/quorim-api/topics/" + topic + "/messages");
        // A failed read gives an empty array, so a polling caller simply sees nothing yet and
        // tries again.
        if (!res || res->status != 200) return nlohmann::json::array();
        return nlohmann::json::parse(res->body)["messages"];
    }
    // The count the backend answers alone; -1 when it answers none.
    static long long Count(dev_backend::DevBackend& backend, const std::string& topic) {
        httplib::Client client("127.0.0.1", backend.port());
        const auto res = client.Get("/v1/projects/quorim-api/topics/" + topic + "/messages?view=count");
        if (!res || res->status != 200) return -1;
        // Parsing without exceptions turns a malformed body into a discarded value, which is no
        // object and so ends as -1.
        const auto answer = nlohmann::json::parse(res->body, nullptr, false);
        return answer.is_object() && answer.contains("count") && !answer.contains("messages") ? answer["count"].get<long long>()
                                                                                             : -1;
    }
};

TEST_F(PipelineDevBackendTest, EventsAndPropertiesAreStoredPerTopicAndReadBack) {
    auto backend = StartBackend(key_.path());
    StartHub();
    StartProvider();
    EndStartup();
    hub_->SetUserProperty("country", "DE");
    for (int i = 0; i < 3; ++i) hub_->SendEvent("level_end", 1, Params({{"n", i}}).get());
    // The set is published whole at start and again once the property arrives.
    auto levelEnds = [&] {
        int n = 0;
        for (const auto& m : Received(*backend, "user_events")) n += m["attributes"]["name"] == "level_end";
        return n;
    };
    // The first published set may lack the country, so every stored message is searched, not just
    // the first.
    auto countryArrived = [&] {
        for (const auto& m : Received(*backend, "user_properties"))
            if (Country(m) == "DE") return true;
        return false;
    };
    // The count must be exactly 3: a batch stored twice would raise it past 3 and the wait would
    // run out. The properties are fetched only once the events match.
    SettleUntil([&] { return levelEnds() == 3 && countryArrived(); }, 30);

    std::vector<std::string> names;
    for (const auto& m : Received(*backend, "user_events")) {
        EXPECT_EQ(m["attributes"]["app_slug"], "vaultro-race");
        const auto bytes = rt::Base64Decode(m["data"].get<std::string>());
        const auto data = nlohmann::json::parse(std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(data["id"], m["attributes"]["id"]);
        names.push_back(data["name"]);
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_end"), 3);
    EXPECT_TRUE(Received(*backend, "user_events_quorimers").empty());
    // A failed count is -1, which no size can equal, so it cannot pass as an empty topic.
    for (const char* topic : {"user_events", "user_events_quorimers", "user_properties"})
        EXPECT_EQ(Count(*backend, topic), static_cast<long long>(Received(*backend, topic).size())) << topic;
    // Stops while the local backend still lives, and waits for requests under way, so their log
    // entries are checked too.
    StopProvider();
    ExpectNoSecretInLog();
}

TEST_F(PipelineDevBackendTest, AnAssertionSignedByAnotherKeyGetsNoToken) {
    ScratchFolder other;
    // Both key files share the password, so only the key pair differs from the one the client
    // signs with.
    test_support::TestKeyFile otherKey(other.path(), kPassword);
    auto backend = StartBackend(otherKey.path());
    // The finite limit lets the fetch complete with false; with unlimited retries the wait below
    // would run out.
    zr::PubSubClient client(&dates_, Online(), 3);
    auto fetched = client.FetchToken();
    SettleUntil([&] { return fetched.IsCompleted(); }, 30);
    EXPECT_FALSE(fetched.Result());
    EXPECT_TRUE(client.CurrentToken().AccessToken.empty());
    EXPECT_GE(backend->RequestCount(), 3);
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
