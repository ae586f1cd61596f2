// Sprite downloads of the first-generation client from a scripted server on 127.0.0.1, and the
// request analytics they report at each level.
#include <gtest/gtest.h>

#include "support/backend_fixture.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/texture/texture2d.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "support/fake_analytics_hub.h"
#include "support/http_test_server.h"

namespace backend_test {
namespace {

using Quorim::AnalyticsLevels;
using Quorim::ResponseStatus;
using test_support::ScriptedResponse;

// The analytics test expects api_name to equal this class's name, so renaming the class means
// changing that string too.
class SpriteClient : public Quorim::DravApiClient {
public:
    SpriteClient(Quorim::IService* analytics, AnalyticsLevels level)
        : DravApiClient(analytics, nullptr, nullptr), level_(level) {}
    // The tests give GetTexture complete URLs made by the scripted server, so this base without a
    // port does not lead them there.
    std::string BaseUrl() override { return "http://127.0.0.1"; }
    AnalyticsLevels DefaultAnalyticsLevel() override { return level_; }

private:
    AnalyticsLevels level_;
};

// Records each event as its name and parameter names, and the parameter values apart.
class RecordingBridge : public Quorim::IAnalyticsBridge {
public:
    void SetUserProperty(Quorim::IService&, const std::string&, const rt::Value&) override {}
    void AddEventContextSetter(Quorim::IService&, const std::string&, Quorim::EventContextSetter) override {}
    void SendEvent(Quorim::IService&, const std::string& name, float value,
                   const std::vector<std::pair<std::string, rt::Value>>& parameters) override {
        // The name and the parameter names are joined in the order received, so comparing one
        // string checks presence and order together. Values go in a separate map because
        // request_id differs from one download to the next.
        std::string text = name;
        std::map<std::string, std::string> values;
        for (const auto& [k, v] : parameters) {
            text += " " + k;
            values[k] = v.ToString();
        }
        events.push_back(text);
        params.push_back(values);
        // Checked in the recorder itself, so an event with another value fails whichever test
        // caused it.
        EXPECT_EQ(value, 1.0f);
    }
    std::vector<std::string> events;
    std::vector<std::map<std::string, std::string>> params;
};

class DravSpriteTest : public BackendFixture {
protected:
    // Three of the four routes serve the same valid PNG. /plain differs from /pic only by lacking
    // an ETag, and /missing differs from /plain only by its 404, so that row shows the status
    // deciding even when the body is a picture.
    DravSpriteTest() {
        auto picture = engine::Texture2D::Make(2, 3);
        // One colour for each of the 2 x 3 = 6 pixels.
        std::vector<engine::Color32> pixels(6, engine::Color32{10, 20, 30, 255});
        picture->SetPixels32(pixels);
        const std::vector<uint8_t> png = picture->EncodeToPNG();
        const std::string body(png.begin(), png.end());
        // The header value includes its quotes, while the expected sprite name is v1 without them.
        http.Route("GET", "/pic", ScriptedResponse(200, body, "image/png").Header("ETag", "\"v1\""));
        http.Route("GET", "/plain", ScriptedResponse(200, body, "image/png"));
        http.Route("GET", "/missing", ScriptedResponse(404, body, "image/png"));
        http.Route("GET", "/text", ScriptedResponse(200, "not a picture"));
    }

    test_support::HttpTestServer http;
};

TEST_F(DravSpriteTest, EachAnswerGivesItsEnvelope) {
    SpriteClient client(nullptr, AnalyticsLevels::None);
    const struct {
        const char* path;
        ResponseStatus status;
        const char* spriteName;  // null: no sprite
        const char* log;         // the start of the error logged, null: none
    } cases[] = {
        {"/pic", ResponseStatus::SUCCESS, "v1", nullptr},
        {"/plain", ResponseStatus::SUCCESS, "", nullptr},
        {"/missing", ResponseStatus::RELOAD, nullptr, "Failed to download sprite from {}!\nerror: "},
        {"/text", ResponseStatus::RETRY, nullptr, "Response from {} returned with an error:\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each row, so the zero error count of a good download is not spoilt by a
        // failure logged earlier.
        env.log().Clear();
        const std::string url = http.Url(c.path);
        auto response = Settle(client.GetTexture(url));
        EXPECT_EQ(response->Status(), c.status);
        // Holds for the failing rows as well: a failed download shows in the status and the log,
        // not in Errors().
        EXPECT_FALSE(response->Errors().has_value());
        // An ASSERT, because the branch below dereferences the data and must not run without it.
        ASSERT_EQ(response->Data().has_value(), c.spriteName != nullptr);
        if (c.spriteName) {
            const auto& sprite = *response->Data();
            ASSERT_TRUE(sprite && sprite->texture);
            // Sprite and texture both take the ETag as their name, and both are named with the
            // empty string when there was none.
            EXPECT_EQ(sprite->name(), c.spriteName);
            EXPECT_EQ(sprite->texture->name(), c.spriteName);
            EXPECT_EQ(sprite->texture->width, 2);
            EXPECT_EQ(sprite->texture->height, 3);
            EXPECT_EQ(sprite->pivot.x, 0.0f);
            EXPECT_EQ(sprite->pivot.y, 0.0f);
            EXPECT_EQ(sprite->rect.x, 0);
            EXPECT_EQ(sprite->rect.y, 0);
            EXPECT_EQ(sprite->rect.width, 2);
            EXPECT_EQ(sprite->rect.height, 3);
            EXPECT_EQ(env.log().Count(engine::LogType::Error), 0u);
        } else {
            // The URL is known only at run time, so the table marks its place with {}, two
            // characters that are replaced here. Every failing row needs that marker, or find()
            // returns npos and replace() throws.
            std::string expected = c.log;
            expected.replace(expected.find("{}"), 2, url);
            EXPECT_TRUE(env.log().Contains(expected)) << expected;
        }
    }
}

TEST_F(DravSpriteTest, AnalyticsFollowTheLevel) {
    auto bridge = std::make_shared<RecordingBridge>();
    // The instance is static and outlives the test, so it is set back to null at the end.
    Quorim::IAnalyticsBridge::SetInstance(bridge);
    testsupport::FakeHub hub;
    const std::string send = "api_request_send request_id api_name api_url";
    const std::string success = "api_request_success request_id api_name api_url";
    const std::string fail = "api_request_fail request_id api_name api_url error_message";
    // A level that reports one outcome stays silent on the other: Success gives no event for /text
    // and Failure none for /pic. All gives two events for each download, the sending first.
    const struct {
        AnalyticsLevels level;
        std::vector<std::string> picture;  // the events of a good download
        std::vector<std::string> text;     // ... and of a body that is no picture
    } cases[] = {
        {AnalyticsLevels::None, {}, {}},
        {AnalyticsLevels::Sending, {send}, {send}},
        {AnalyticsLevels::Success, {success}, {}},
        {AnalyticsLevels::Failure, {}, {fail}},
        {AnalyticsLevels::All, {send, success}, {send, fail}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        SpriteClient client(&hub, c.level);
        for (const auto& [path, expected] : {std::pair{"/pic", c.picture}, std::pair{"/text", c.text}}) {
            // Both lists are emptied before each download, since the comparison is with the whole
            // list.
            bridge->events.clear();
            bridge->params.clear();
            const std::string url = http.Url(path);
            Settle(client.GetTexture(url));
            EXPECT_EQ(bridge->events, expected) << path;
            // Does nothing where no event is expected. At level All it sees two entries, and
            // comparing each with the first proves that the sending and its outcome share one id.
            for (const auto& p : bridge->params) {
                EXPECT_EQ(p.at("request_id").size(), 36u);
                EXPECT_EQ(p.at("request_id"), bridge->params.front().at("request_id")) << "one id a download";
                EXPECT_EQ(p.at("api_name"), "SpriteClient");
                EXPECT_EQ(p.at("api_url"), url);
            }
        }
    }

    // Only single outcomes are events; the others are logged and dropped.
    SpriteClient client(&hub, AnalyticsLevels::All);
    // The last round of the loop, /text at level All, left its two events here.
    bridge->events.clear();
    for (AnalyticsLevels flag : {AnalyticsLevels::None, AnalyticsLevels::All}) {
        env.log().Clear();
        client.SendAnalyticsEvent(flag, "http://127.0.0.1/x", "id");
        const std::string name = flag == AnalyticsLevels::None ? "None" : "All";
        EXPECT_TRUE(env.log().Contains("Failed to send analytics event for http://127.0.0.1/x!\nAnalytics level " + name +
                                       " is not supported!"));
    }
    // Checked after both flags, so neither None nor All got through to the bridge.
    EXPECT_TRUE(bridge->events.empty());
    Quorim::IAnalyticsBridge::SetInstance(nullptr);
}

}  // namespace
}  // namespace backend_test
