// Whole-tree helpers, plain-value conversion, the object-backed class and the text holder.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "foundation/json/json.h"
#include "foundation/json/json_based_class.h"
#include "foundation/json/json_extensions.h"
#include "foundation/json/serializable_json_node.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/texture/texture2d.h"
#include "platform/runtime/base64.h"
#include "platform/runtime/value.h"

namespace Quorim {
namespace {

// Uses EXPECT because a fatal gtest assertion can't be used in a function that returns a value. On
// bad input the test is marked failed and the caller still receives a null pointer.
std::shared_ptr<JSONObject> ParseObject(const char* text) {
    auto object = std::dynamic_pointer_cast<JSONObject>(JSONNode::Parse(text));
    EXPECT_TRUE(object) << text;
    return object;
}

std::shared_ptr<JSONArray> ParseArray(const char* text) {
    auto array = std::dynamic_pointer_cast<JSONArray>(JSONNode::Parse(text));
    EXPECT_TRUE(array) << text;
    return array;
}

// Null entries are skipped and later objects win, but an overwritten member keeps its first
// position: b becomes 3 and still stands before c.
TEST(JsonExtensions, Merge) {
    auto merged = JSONExtensions::Merge({ParseObject(R"({"a":1,"b":2})"), nullptr, ParseObject(R"({"b":3,"c":4})")});
    EXPECT_EQ(merged->ToString(), R"({"a":1,"b":3,"c":4})");
}

// The flag decides what happens when both sides hold a value. Without it the base scalar stays and
// arrays are combined: objects at the same index merge, and the other incoming elements go to the
// end, so [1,{k}] with [9,{j},3] gives [1,{k,j},9,3]. With it, scalars are overwritten and an
// array member is replaced as a whole. An object member survives an incoming scalar even then.
TEST(JsonExtensions, DeepMergeObjects) {
    struct Case {
        const char* base;
        const char* incoming;
        bool replace;
        const char* merged;
    };
    const Case cases[] = {
        {R"({"a":1,"o":{"x":1}})", R"({"b":2,"o":{"y":2}})", false, R"({"a":1,"o":{"x":1,"y":2},"b":2})"},
        {R"({"a":1})", R"({"a":2})", false, R"({"a":1})"},
        {R"({"a":1})", R"({"a":2})", true, R"({"a":2})"},
        {R"({"l":[1,{"k":1}]})", R"({"l":[9,{"j":2},3]})", false, R"({"l":[1,{"k":1,"j":2},9,3]})"},
        {R"({"l":[1,{"k":1}]})", R"({"l":[9,{"j":2},3]})", true, R"({"l":[9,{"j":2},3]})"},
        {R"({"o":{"x":1}})", R"({"o":5})", true, R"({"o":{"x":1}})"},
    };
    for (const auto& c : cases) {
        auto base = ParseObject(c.base);
        auto result = JSONExtensions::DeepMerge(base, ParseObject(c.incoming), c.replace);
        // The merge changes the base in place and returns that same pointer, so a caller who needs
        // the old tree must copy it first.
        EXPECT_EQ(result, base);
        EXPECT_EQ(result->ToString(), c.merged) << c.base << " + " << c.incoming;
    }
    auto base = ParseObject(R"({"a":1})");
    // A null second argument leaves the base as it was. It is passed as a typed pointer because a
    // bare nullptr would not say whether the object or the array overload is meant.
    EXPECT_EQ(JSONExtensions::DeepMerge(base, std::shared_ptr<JSONObject>(), true)->ToString(), R"({"a":1})");
}

// Arrays passed directly are merged index by index even with the flag set: the two objects at
// index 0 combine, 2 becomes 3, and 4 is appended. This differs from an array held as a member of
// an object, which is replaced whole.
TEST(JsonExtensions, DeepMergeArrays) {
    auto base = ParseArray(R"([{"a":1},2])");
    JSONExtensions::DeepMerge(base, ParseArray(R"([{"b":2},3,4])"), true);
    EXPECT_EQ(base->ToString(), R"([{"a":1,"b":2},3,4])");
}

// The two conversions drop different entries. Both leave out null and empty text, but the plain
// one also loses the unsigned u, a type it has no JSON form for, while the safe-string one keeps
// it as "7". Safe strings quote every value and write true as "True".
TEST(JsonExtensions, ConvertToJsonAndSafeStrings) {
    const std::vector<std::pair<std::string, rt::Value>> values = {
        {"iss", "svc@example.test"}, {"iat", 1735171200LL}, {"ratio", 0.5f}, {"ok", true},
        {"n", std::int32_t{3}},      {"none", nullptr},     {"u", std::uint32_t{7}}, {"empty", ""},
    };
    EXPECT_EQ(JSONExtensions::ConvertToJson(values)->ToString(),
              R"({"iss":"svc@example.test","iat":1735171200,"ratio":0.5,"ok":true,"n":3})");
    EXPECT_EQ(JSONExtensions::ConvertToSafeStringJSON(values)->ToString(),
              R"({"iss":"svc@example.test","iat":"1735171200","ratio":"0.5","ok":"True","n":"3","u":"7"})");

    std::map<std::string, JSONNodePtr> nodes = {{"a", JSONNode::From(1)}, {"b", nullptr}};
    EXPECT_EQ(JSONExtensions::ConvertToJson(nodes)->ToString(), R"({"a":1})");
}

TEST(JsonExtensions, ATextureRoundTripsThroughItsObjectForm) {
    auto texture = engine::Texture2D::Make(3, 2);
    std::vector<engine::Color32> pixels;
    // Red, green and alpha differ from pixel to pixel, so a flipped row or swapped channel would
    // show up in the comparison. The largest red is 40 * 5 = 200, which still fits a byte.
    for (uint8_t i = 0; i < 6; ++i) pixels.push_back({static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - i), 7, static_cast<uint8_t>(100 + i)});
    texture->SetPixels32(pixels);

    const auto object = JSONExtensions::ConvertToJson(texture.get());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Keys(), (std::vector<std::string>{"width", "height", "texture"}));
    EXPECT_EQ(object->Find("width")->AsInt(), 3);
    EXPECT_EQ(object->Find("height")->AsInt(), 2);
    ASSERT_TRUE(object->Find("texture")->IsString());
    EXPECT_EQ(rt::Base64Decode(object->Find("texture")->Value()), texture->EncodeToPNG());

    // Through text, as a stored object would come back.
    const auto back = JSONExtensions::ConvertToTexture2D(ParseObject(object->ToString().c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->GetPixels32(), pixels);
    // The cast selects the texture overload of ConvertToJson; a null texture gives a null object.
    EXPECT_EQ(JSONExtensions::ConvertToJson(static_cast<const engine::Texture2D*>(nullptr)), nullptr);
}

TEST(JsonExtensions, AnObjectWithoutAPictureGivesNoTexture) {
    const char* objects[] = {
        R"({"width":2,"height":2})",
        R"({"width":2,"height":2,"texture":5})",
        R"({"width":2,"height":2,"texture":"not base64!"})",
        R"({"width":2,"height":2,"texture":"aGVsbG8="})",  // Base64, but no PNG
    };
    for (const char* text : objects) {
        SCOPED_TRACE(text);
        // Created anew for each text, so the count of one error belongs to that text alone.
        engine::LogCapture log;
        EXPECT_EQ(JSONExtensions::ConvertToTexture2D(ParseObject(text)), nullptr);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    }
    // A null object also gives a null texture, but this call stands outside the loop and makes no
    // claim about logging.
    EXPECT_EQ(JSONExtensions::ConvertToTexture2D(nullptr), nullptr);
}

// Only some plain types have a JSON form: int32, int64, double, text and bool convert, while an
// int16 or uint64 gives a null pointer instead of being widened. Callers must therefore check the
// result for null.
TEST(JsonFromObject, PlainValues) {
    EXPECT_EQ(JSONNode::FromObject(rt::Value(std::int32_t{5}))->ToString(), "5");
    EXPECT_EQ(JSONNode::FromObject(rt::Value(1234567890123LL))->ToString(), "1234567890123");
    EXPECT_EQ(JSONNode::FromObject(rt::Value(2.5))->ToString(), "2.5");
    EXPECT_EQ(JSONNode::FromObject(rt::Value("t"))->ToString(), "\"t\"");
    EXPECT_EQ(JSONNode::FromObject(rt::Value(false))->ToString(), "false");
    EXPECT_EQ(JSONNode::FromObject(rt::Value()), nullptr);
    EXPECT_EQ(JSONNode::FromObject(rt::Value(std::int16_t{1})), nullptr);
    EXPECT_EQ(JSONNode::FromObject(rt::Value(std::uint64_t{1})), nullptr);
    EXPECT_EQ(JSONNode::FromObject(nullptr), nullptr);
    auto node = JSONNode::From("x");
    // A value that already is a node comes back as the same pointer, not a copy, whether passed
    // directly or boxed.
    EXPECT_EQ(JSONNode::FromObject(node), node);
    EXPECT_EQ(JSONNode::FromObject(rt::Value(rt::BoxedValue{nullptr, node})), node);
}

class Profile : public JSONObjectClass {};

// The class shows itself as the object in Data: tag, text and AsObject come from there. The other
// node operations give fixed answers, so scalar views read 0 and false, and IsSame is false even
// against itself.
TEST(JsonBasedClass, PresentsItsObject) {
    auto profile = std::make_shared<Profile>();
    profile->Init(nullptr);
    ASSERT_TRUE(profile->Data);
    profile->Data->Add("name", JSONNode::From("Ann"));
    EXPECT_EQ(profile->Tag(), JSONNODE_TYPE::Object);
    EXPECT_TRUE(profile->IsObject());
    EXPECT_EQ(profile->ToString(), R"({"name":"Ann"})");
    EXPECT_EQ(profile->Value(), R"({"name":"Ann"})");
    EXPECT_EQ(profile->AsObject(), profile->Data);
    EXPECT_EQ(profile->AsInt(), 0);
    EXPECT_FALSE(profile->AsBool());
    EXPECT_EQ(profile->Remove(JSONNode::From(1)), nullptr);
    EXPECT_FALSE(profile->IsSame(*profile));
    EXPECT_TRUE(profile->Update(*profile));
    EXPECT_THROW(profile->GetPageIndex("k"), std::logic_error);
    // Conversion hands out the inner object, not the wrapper, so later changes to the result also
    // change the profile.
    EXPECT_EQ(JSONNode::FromObject(JSONNodePtr(profile)), profile->Data);

    auto holder = std::make_shared<JSONObject>();
    holder->Add("p", profile);
    EXPECT_EQ(holder->ToString(2), "{\n  \"p\" : {\n    \"name\" : \"Ann\"\n  }\n}");

    auto data = ParseObject(R"({"k":1})");
    // Init adopts the given object without copying it. Given a node that is no object, it starts
    // over with an empty one, so the k member is gone afterwards.
    profile->Init(data, "id-1");
    EXPECT_EQ(profile->Data, data);
    profile->Init(JSONNode::From("not an object"));
    EXPECT_EQ(profile->ToString(), "{}");
}

TEST(SerializableJsonNode, ReadsItsText) {
    struct Case {
        const char* text;
        JSONNODE_TYPE tag;
        const char* written;
    };
    // The node type follows from the text, and what matches no other form becomes a string.
    // Numbers are held as doubles, so 9007199254740993, which is 2^53 + 1, is written back as
    // 9007199254740992. The holder's own ToString still returns the original text untouched.
    const Case cases[] = {
        {"", JSONNODE_TYPE::NullValue, "null"},
        {R"({"a":1})", JSONNODE_TYPE::Object, R"({"a":1})"},
        {"[true]", JSONNODE_TYPE::Array, "[true]"},
        {"9007199254740993", JSONNODE_TYPE::Number, "9007199254740992"},
        {" -12 ", JSONNODE_TYPE::Number, "-12"},
        {"1.5e3", JSONNODE_TYPE::Number, "1500"},
        {"True", JSONNODE_TYPE::Boolean, "true"},
        {"hello", JSONNODE_TYPE::String, "\"hello\""},
    };
    for (const auto& c : cases) {
        SerializableJSONNode holder{std::string(c.text)};
        ASSERT_TRUE(holder.ToJSONNode()) << c.text;
        EXPECT_EQ(holder.ToJSONNode()->Tag(), c.tag) << c.text;
        EXPECT_EQ(holder.ToJSONNode()->ToString(), c.written) << c.text;
        EXPECT_EQ(holder.ToString(), c.text);
    }
    EXPECT_TRUE(SerializableJSONNode{std::string()}.IsNull());

    auto node = ParseObject(R"({"b":[1]})");
    auto held = SerializableJSONNode::FromJSONNode(node);
    EXPECT_EQ(held.json(), R"({"b":[1]})");
    EXPECT_EQ(held.ToJSONNode(), node);
    // Writing the field directly needs the OnAfterDeserialize call that follows for the node to
    // match the new text. set_json needs no such call.
    held._json = "[2]";  // as the engine loads the field
    held.OnAfterDeserialize();
    EXPECT_EQ(held.ToJSONNode()->ToString(), "[2]");
    held.set_json("false");
    EXPECT_FALSE(held.ToJSONNode()->AsBool());
}

// The literal text pins the stored format: a round trip alone would still pass if writer and
// reader changed together, though data saved earlier could no longer be read. Invalid Base64
// surfaces as a JSONParseException, like other bad input.
TEST(JsonBinary, Base64RoundTrip) {
    auto node = JSONNode::Parse(R"({"a":[1,"b",true]})");
    const std::string text = node->SaveToBase64();
    EXPECT_EQ(text, "AgEAAAABYQEDAAAABAAAAAAAAPA/AwFiBgE=");
    EXPECT_EQ(JSONNode::LoadFromBase64(text)->ToString(), node->ToString());
    EXPECT_THROW(JSONNode::LoadFromBase64("not base64!"), JSONParseException);
}

}  // namespace
}  // namespace Quorim
