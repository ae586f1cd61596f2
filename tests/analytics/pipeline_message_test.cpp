// The own pipeline's message format: the record made from a hub event, and the message made from
// a record (ignored keys, the attribute limit, the cut of long values, escaping).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "pipeline_fixture.h"
#include "platform/runtime/base64.h"
#include "platform/runtime/utf.h"

namespace Quorim::Analytics::Tests {
namespace {

using zr::ZurorororizController;

// Keeps the given order and repeated keys, which a map would lose; the tests below depend on both,
// for instance on two "a" entries in one list.
AnalyticsParameters List(std::initializer_list<std::pair<std::string, std::string>> entries) {
    AnalyticsParameters list;
    for (const auto& [k, v] : entries) list.push_back({k, v});
    return list;
}

// A parsed message. The ordered JSON type keeps keys as they were written, so dump() can be
// compared as text, and dataText is the decoded data before parsing, where the key order still
// shows.
struct Message {
    nlohmann::ordered_json attributes;
    std::string dataText;
    nlohmann::ordered_json data;
};

// Takes the record by non-const reference because generating the message removes skipped entries
// from it; tests look at the record again after this call.
Message Build(zr::IAnalyticsAttributes& record) {
    const std::string text = ZurorororizController::GenerateMessageAttributesFromList(record)->ToString();
    EXPECT_EQ(text.rfind(R"({"attributes":{)", 0), 0u) << text;
    // The parser rejects raw bytes below 0x20 inside strings, so the generated text has to be
    // escaped before it is parsed.
    const auto json = nlohmann::ordered_json::parse(ZurorororizController::EscapeControlCharacters(text));
    Message m;
    m.attributes = json["attributes"];
    // The data field is Base64 over a second JSON text, hence one decode and another parse for the
    // inner object.
    const auto bytes = rt::Base64Decode(json["data"].get<std::string>());
    m.dataText.assign(bytes.begin(), bytes.end());
    m.data = nlohmann::ordered_json::parse(m.dataText);
    return m;
}

class PipelineMessageTest : public PipelineTest {};

// The static ids are set before the record is built, since its constructor fills in what the event
// lacks: user_id comes out as "device-user", while the event's own session_id "s-1" wins over
// "temporary_s".
TEST_F(PipelineMessageTest, AHubEventBecomesTheRecordOfBothLists) {
    zr::ZurorororizEventsController::defaultUserId = "device-user";
    zr::ZurorororizEventsController::temporarySessionId = "temporary_s";
    UserEvent e;
    e.Key = "race_end";
    e.EventValue = 2.5f;
    e.Id = "42_0123456789abcdef0123456789abcdef";
    e.Parameters = List({{"coins", "10"}, {"session_id", "s-1"}, {"id", e.Id}});
    e.Attributes = List({{"app_version", "9.9"}});
    IsQuorimUserStatic::SetIsQuorimUser(true);

    zr::AnalyticsEvent record(e);
    // The event's own parameters come first and in their order, then the added ones. session_id
    // and id are already there, so they keep their place and are not appended a second time.
    EXPECT_EQ(Keys(record._parameters),
              (std::vector<std::string>{"coins", "session_id", "id", "name", "value", "user_id", "app_slug",
                                        "session_number", "app_version", "app_build", "system_session_id", "platform",
                                        "internet_status", "date"}));
    // Local form without a zone suffix and with exactly four fractional digits, as in
    // 2025-01-02T03:04:05.0678.
    const std::regex date(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{4})");
    // FindValue gives null for a missing key; the "<absent>" text turns that into a readable
    // mismatch instead of a null dereference.
    auto value = [](const AnalyticsParameters& list, const std::string& key) {
        const std::string* v = ParametersListExtensions::FindValue(list, key);
        return v ? *v : std::string("<absent>");
    };
    EXPECT_EQ(value(record._parameters, "session_id"), "s-1");
    EXPECT_EQ(value(record._parameters, "value"), "2.5");
    EXPECT_EQ(value(record._parameters, "user_id"), "device-user");
    EXPECT_EQ(value(record._parameters, "app_build"), "8");
    EXPECT_EQ(value(record._parameters, "internet_status"), "ReachableViaLocalAreaNetwork");
    EXPECT_TRUE(std::regex_match(value(record._parameters, "date"), date));
    EXPECT_EQ(Keys(record._attributes),
              (std::vector<std::string>{"app_version", "name", "app_slug", "app_build", "platform", "is_quorimer",
                                        "varnok_version", "id", "date"}));
    EXPECT_EQ(value(record._attributes, "app_version"), "9.9");  // a setter's value stays
    EXPECT_EQ(value(record._attributes, "is_quorimer"), "True");
    EXPECT_EQ(value(record._attributes, "varnok_version"), "2025.2.0");

    // The stored form, and the older one whose only list held the parameters.
    const auto back = rt::JsonUtility::FromJson<zr::AnalyticsEvent>(rt::JsonUtility::ToJson(record));
    EXPECT_EQ(back._parameters, record._parameters);
    EXPECT_EQ(back._attributes, record._attributes);
    // Stored text with only "_attributes" is read as parameters: the entry "a" moves to
    // _parameters and _attributes ends up empty. Records saved in that form depend on this.
    const auto older = rt::JsonUtility::FromJson<zr::AnalyticsEvent>(R"({"_attributes":[{"_key":"a","_value":"1"}]})");
    EXPECT_EQ(Keys(older._parameters), std::vector<std::string>{"a"});
    EXPECT_TRUE(older._attributes.empty());
}

TEST_F(PipelineMessageTest, DataListsTheKeptParametersBackwards) {
    zr::AnalyticsEvent record;
    // Walked from the end, id and b come out first. The key "a" appears once, with "first": of two
    // equal keys the one nearer the front of the list gives the value. The debug key, the empty
    // value and the empty key are skipped.
    record._parameters = List({{"a", "first"}, {"custom_debug", "x"}, {"empty", ""}, {"", "nokey"}, {"a", "second"},
                               {"b", "2"}, {"id", "7"}});
    record._attributes = List({{"name", "n"}});
    const Message m = Build(record);
    EXPECT_EQ(m.dataText, R"({"id":"7","b":"2","a":"first"})");
    // Skipped entries leave the record, so building it again gives the same message.
    EXPECT_EQ(Keys(record._parameters), (std::vector<std::string>{"a", "a", "b", "id"}));
    EXPECT_EQ(Build(record).dataText, m.dataText);

    // Without parameters the attributes are the data as well.
    zr::AnalyticsEvent noParameters;
    // The same two entries appear in opposite orders: the data is written from the end of the
    // list, the attributes from its start.
    noParameters._attributes = List({{"x", "1"}, {"y", "2"}});
    const Message both = Build(noParameters);
    EXPECT_EQ(both.dataText, R"({"y":"2","x":"1"})");
    EXPECT_EQ(both.attributes.dump(), R"({"x":"1","y":"2"})");
}

// 95 plain entries and 5 named ones make 100, and 97 remain. The loss comes from the plain entries
// nearest the end: k92 and k94 are gone and k91 stays, while "date" survives although it is the
// last entry.
TEST_F(PipelineMessageTest, TheAttributeLimitKeepsProtectedKeys) {
    zr::AnalyticsEvent record;
    record._parameters = List({{"p", "1"}});
    for (int i = 0; i < 95; ++i) record._attributes.push_back({"k" + std::to_string(i), "v"});
    for (const char* key : {"id", "name", "value", "user_id", "date"}) record._attributes.push_back({key, "v"});
    const Message m = Build(record);
    ASSERT_EQ(m.attributes.size(), 97u);
    EXPECT_FALSE(m.attributes.contains("k94"));
    EXPECT_FALSE(m.attributes.contains("k92"));
    EXPECT_TRUE(m.attributes.contains("k91"));
    EXPECT_TRUE(m.attributes.contains("date"));

    zr::AnalyticsEvent allProtected;
    allProtected._parameters = List({{"p", "1"}});
    // The list is counted on the record, not in the message, because a parsed JSON object holds a
    // repeated key once and would show a single "id".
    for (int i = 0; i < 100; ++i) allProtected._attributes.push_back({"id", "v"});
    EXPECT_EQ(Keys(allProtected._attributes).size(), 100u);
    Build(allProtected);
    EXPECT_EQ(allProtected._attributes.size(), 100u);  // protected entries are never dropped
}

TEST_F(PipelineMessageTest, LongAttributesAreCutAt800Utf16Units) {
    const std::string emoji = "\xF0\x9F\x8F\x81";  // U+1F3C1, two UTF-16 units
    struct Case {
        std::string value;
        std::string expected;
    };
    // The limit counts UTF-16 units, not bytes. 798 letters plus the emoji's two units make
    // exactly 800, so only the "z" goes; 799 letters plus the emoji make 801, so the cut falls
    // between its two halves.
    const Case cases[] = {
        {std::string(800, 'a'), std::string(800, 'a')},
        {std::string(801, 'b'), std::string(800, 'b')},
        {std::string(798, 'c') + emoji + "z", std::string(798, 'c') + emoji},
        {std::string(799, 'd') + emoji, std::string(799, 'd') + "\xEF\xBF\xBD"},  // the lone half becomes U+FFFD
    };
    for (const Case& c : cases) {
        zr::AnalyticsEvent record;
        record._parameters = List({{"p", c.value}});
        record._attributes = List({{"first", c.value}, {"short", "s"}, {"second", c.value}});
        const Message m = Build(record);
        EXPECT_EQ(m.attributes["first"].get<std::string>(), c.expected);
        EXPECT_TRUE(rt::IsValidUtf8(m.attributes["second"].get<std::string>()));
        EXPECT_EQ(m.data["p"].get<std::string>(), c.value);  // data values are not cut
        // trimmed_attributes names the cut keys in list order, joined by semicolons. "short" is
        // not among them, and the attribute is absent when nothing was cut.
        if (c.value != c.expected)
            EXPECT_EQ(m.attributes["trimmed_attributes"], "first;second");
        else
            EXPECT_FALSE(m.attributes.contains("trimmed_attributes"));
    }
}

TEST_F(PipelineMessageTest, PublishBodiesEscapeControlCharacters) {
    zr::AnalyticsEvent record;
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
    // "\x01b" would be the single character 0x1b.
    record._parameters = List({{"text", std::string("a\x01") + "b\n\x1f\"\\"}});
    record._attributes = List({{"name", std::string("n\x02")}});
    const std::string body = ZurorororizController::PublishBody({ZurorororizController::GenerateMessageAttributesFromList(record)});
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // fail the comparison.
    for (char c : body) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control byte in the body";
    // Unlike in Build, the body is parsed as it stands, so PublishBody itself must have done the
    // escaping.
    const auto json = nlohmann::json::parse(body);
    EXPECT_EQ(json["messages"].size(), 1u);
    EXPECT_EQ(json["messages"][0]["attributes"]["name"], std::string("n\x02"));
    const auto bytes = rt::Base64Decode(json["messages"][0]["data"].get<std::string>());
    // The inner JSON is parsed without help too: Base64 hides its control characters from the
    // check on the body, so they must be escaped before encoding.
    const auto data = nlohmann::json::parse(std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(data["text"], std::string("a\x01") + "b\n\x1f\"\\");
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
