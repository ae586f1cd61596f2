// The JSON document model: member filters, placeholders, typed views, equality and the binary form.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <unistd.h>

#include "foundation/json/json.h"
#include "foundation/json/json_binary.h"
#include "platform/engine/debug_log.h"

namespace Quorim {
namespace {

using Obj = std::shared_ptr<JSONObject>;

Obj MakeObject() { return std::make_shared<JSONObject>(); }

// Add is stricter than Set. Add drops empty names, null pointers, JSONNull, unattached
// placeholders and empty texts without an error; Set by name drops only the null-like values. Code
// that must keep an empty text has to use Set.
TEST(JsonObjectModel, AddFiltersAndIndexerSet) {
    auto object = MakeObject();
    object->Add("kept", JSONNode::From(1));
    object->Add("", JSONNode::From(2));
    object->Add("none", nullptr);
    object->Add("null", std::make_shared<JSONNull>());
    // Get on an absent name returns a placeholder, not a null pointer, and Add treats it like
    // null.
    object->Add("lazy", object->Get("missing"));
    object->Add("empty", JSONNode::From(""));
    object->Add(JSONNode::From(3));  // no name: nothing on an object
    EXPECT_EQ(object->ToString(), R"({"kept":1})");

    object->Set("empty", JSONNode::From(""));  // the indexer accepts empty texts
    object->Set("kept", nullptr);               // and ignores null-like values
    object->Set("kept", std::make_shared<JSONNull>());
    EXPECT_EQ(object->ToString(), R"({"kept":1,"empty":""})");

    object->Add("kept", JSONNode::From("again"));  // replaced in place
    EXPECT_EQ(object->ToString(), R"({"kept":"again","empty":""})");
    EXPECT_EQ(object->Keys(), (std::vector<std::string>{"kept", "empty"}));
}

// Follows one object through edits by position, by name and by value. A position out of range
// reads as null and ignores writes, unlike an absent name, which gives a placeholder.
TEST(JsonObjectModel, PositionsRemovalAndLookup) {
    auto object = std::dynamic_pointer_cast<JSONObject>(JSONNode::Parse(R"({"a":1,"b":true,"c":"x","d":2})"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Get(1)->ToString(), "true");
    EXPECT_EQ(object->Get(9), nullptr);
    object->Set(0, JSONNode::From(10));
    object->Set(9, JSONNode::From(11));  // out of range: ignored
    EXPECT_TRUE(object->Has("c"));
    EXPECT_FALSE(object->Has("C"));
    EXPECT_TRUE(object->GetBool("b", false));
    EXPECT_TRUE(object->GetBool("zz", true));
    EXPECT_EQ(object->Remove("c")->Value(), "x");
    EXPECT_EQ(object->Remove("c"), nullptr);
    EXPECT_EQ(object->Remove(0)->AsInt(), 10);
    auto two = JSONNode::From(2);
    // Finds d because its 2 equals the argument, and returns the argument itself, not the node
    // that was stored.
    EXPECT_EQ(object->Remove(two), two);  // by equality
    EXPECT_EQ(object->Remove(JSONNode::From(99)), nullptr);
    EXPECT_EQ(object->ToString(), R"({"b":true})");
    object->Add("z", JSONNode::From(1));  // added after removals: at the end
    EXPECT_EQ(object->ToString(), R"({"b":true,"z":1})");
    // The object's text is taken before the new member goes in, so s holds the object as it was,
    // without itself.
    object->AddStringified("s", object);
    EXPECT_EQ((*object)["s"]->Value(), R"({"b":true,"z":1})");
}

// Uses enough members for lookup by name and by position to drift apart if removal or replacement
// updated only one of them. Taking out k5 moves k6 to index 5, while replacing k3 leaves it at
// index 3.
TEST(JsonObjectModel, ManyMembersKeepOrderAndLookup) {
    auto object = MakeObject();
    for (int i = 0; i < 40; ++i) object->Add("k" + std::to_string(i), JSONNode::From(i));
    object->Remove("k5");
    object->Add("k3", JSONNode::From(-3));
    EXPECT_EQ(object->Count(), 39);
    EXPECT_EQ(object->Get("k3")->AsInt(), -3);
    EXPECT_EQ(object->Get(3)->AsInt(), -3);
    EXPECT_EQ(object->Get(5)->AsInt(), 6);
    EXPECT_EQ(object->Get("k39")->AsInt(), 39);
    EXPECT_FALSE(object->Has("k5"));
}

// An array has no names and no gaps, so a Set with a name or with an index outside the range
// appends: -1, 42 and "name" add 6, 7 and 8. Null-like values are ignored, so index 1 keeps its
// empty text, which an array accepts even through Add.
TEST(JsonArrayModel, SetAddRemoveContains) {
    auto array = std::make_shared<JSONArray>();
    array->Add(JSONNode::From(1));
    array->Add(nullptr);
    array->Add("ignored name", JSONNode::From(""));
    array->Set(0, JSONNode::From(5));
    array->Set(-1, JSONNode::From(6));
    array->Set(42, JSONNode::From(7));
    array->Set("name", JSONNode::From(8));
    array->Set(1, std::make_shared<JSONNull>());
    EXPECT_EQ(array->ToString(), R"([5,"",6,7,8])");
    EXPECT_TRUE(array->Contains(JSONNode::From(6)));
    EXPECT_FALSE(array->Contains(JSONNode::From(60)));
    EXPECT_EQ(array->Remove(1)->Value(), "");
    EXPECT_EQ(array->Remove(10), nullptr);
    // Removes by equality. The 7 sits at index 3 by now, since Remove(1) has already closed the
    // gap left by the empty text.
    array->Remove(JSONNode::From(7));
    EXPECT_EQ(array->ToString(), "[5,6,8]");
}

// A placeholder remembers where it was asked for and joins the parent only on certain calls.
// Reading it as text or through the static conversions leaves the document alone.
TEST(JsonPlaceholder, ReadsAttachOnlyForNumbersBoolsAndContainers) {
    auto object = MakeObject();
    EXPECT_EQ(JSONNode::ToText(object->Get("t")), std::nullopt);
    EXPECT_EQ(object->Get("t")->AsString(), "");
    EXPECT_EQ(JSONNode::ToInt(object->Get("t")), 0);  // conversions do not attach
    EXPECT_EQ(object->ToString(), "{}");

    // A read that changes the document: AsInt stores its default 0 under x, and AsBool stores
    // false likewise. Code that only wants to look should use JSONNode::ToInt or Has, or the
    // written output gains members.
    EXPECT_EQ(object->Get("x")->AsInt(), 0);
    EXPECT_EQ(object->ToString(), R"({"x":0})");
    EXPECT_FALSE(object->Get("b")->AsBool());
    object->Get("l")->AsArray()->Add(JSONNode::From(1));
    object->Get("o")->AsObject()->Add("k", JSONNode::From("v"));
    object->Get("d")->SetAsDouble(2.5);
    object->Get("f")->SetAsBool(true);
    EXPECT_EQ(object->ToString(), R"({"x":0,"b":false,"l":[1],"o":{"k":"v"},"d":2.5,"f":true})");
}

// The first write decides what a placeholder becomes: a named Set makes it an object, a nameless
// Add or an indexed Set makes it an array. Attaching works up the chain, so writing r also creates
// q and p.
TEST(JsonPlaceholder, WritesThroughChainsAndSecondWrites) {
    auto object = MakeObject();
    object->Get("a")->Set("b", JSONNode::From(1));
    object->Get("p")->Get("q")->Get("r")->SetAsInt(7);
    object->Get("arr")->Add(JSONNode::From("first"));
    auto lazy = object->Get("n");
    EXPECT_EQ(lazy->AsInt(), 0);
    lazy->SetAsInt(5);  // after attaching, writes go to the attached node
    auto list = object->Get("list");
    // Index 3 is past the end of the new array, so the 1 is appended at index 0. The next Set
    // finds index 0 occupied and replaces it, giving [2].
    list->Set(3, JSONNode::From(1));
    list->Set(0, JSONNode::From(2));
    EXPECT_EQ(object->ToString(), R"({"a":{"b":1},"p":{"q":{"r":7}},"arr":["first"],"n":5,"list":[2]})");

    auto array = std::make_shared<JSONArray>();
    // On a real array the requested index or name is not kept: each placeholder is appended when
    // written, so index 4 ends up first.
    array->Get(4)->SetAsBool(true);
    array->Get("name")->SetAsInt(3);
    EXPECT_EQ(array->ToString(), "[true,3]");
}

// Number views parse a string's text, cut fractions toward zero and give 0 when parsing fails.
// Bool views read true or false in any letter case and otherwise only ask whether the text is
// non-empty, which makes "abc" true.
TEST(JsonTypedViews, ReadAndWrite) {
    struct Case {
        JSONNodePtr node;
        double asDouble;
        int asInt;
        bool asBool;
    };
    const Case cases[] = {
        {JSONNode::From("12.5"), 12.5, 12, true},
        {JSONNode::From("-3.9"), -3.9, -3, true},
        {JSONNode::From(" 1e2 "), 100, 100, true},
        {JSONNode::From("abc"), 0, 0, true},
        {JSONNode::From(""), 0, 0, false},
        {JSONNode::From("TRUE"), 0, 0, true},
        {JSONNode::From("false"), 0, 0, false},
        {JSONNode::From(0), 0, 0, true},  // a number's text is not a bool and is not empty
        {JSONNode::From(1e30), 1e30, std::numeric_limits<int>::max(), true},
        {JSONNode::From(true), 0, 0, true},
        {std::make_shared<JSONNull>(), 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node->ToString());
        EXPECT_EQ(c.node->AsDouble(), c.asDouble);
        EXPECT_EQ(c.node->AsInt(), c.asInt);
        EXPECT_EQ(c.node->AsBool(), c.asBool);
    }
    EXPECT_EQ(JSONNode::From(-1e30)->AsLong(), std::numeric_limits<std::int64_t>::min());
    // NaN has no integer value and would be undefined to cast in C++, so the view must give 0
    // explicitly.
    EXPECT_EQ(JSONNode::From(std::nan(""))->AsLong(), 0);
    EXPECT_EQ(JSONNode::From(9007199254740993LL)->AsLong(), 9007199254740992LL);  // held as a double

    auto text = JSONNode::From("x");
    // Typed setters on a string store the value's text form, so a later read through Value gives
    // "0.5", "false" and so on.
    text->SetAsDouble(0.5);
    EXPECT_EQ(text->Value(), "0.5");
    text->SetAsBool(false);
    EXPECT_EQ(text->Value(), "false");
    text->SetAsLong(1700000000000LL);
    EXPECT_EQ(text->Value(), "1700000000000");

    auto flag = JSONNode::From(false);
    flag->SetValue("True");
    EXPECT_TRUE(flag->AsBool());
    // Text that is no bool leaves the flag at its last value. Setting a value on a JSONNull
    // likewise has no effect.
    flag->SetValue("nope");
    EXPECT_TRUE(flag->AsBool());

    auto null = std::make_shared<JSONNull>();
    null->SetValue("x");
    EXPECT_EQ(null->Value(), "null");
}

// A failed parse keeps the previous number and reports one error through the log, not an
// exception. The capture must exist before the failing call to see the message.
TEST(JsonTypedViews, NumberValueSetParsesOrLogs) {
    engine::LogCapture log;
    auto number = JSONNode::From(1);
    number->SetValue("2.25");
    EXPECT_EQ(number->AsDouble(), 2.25);
    number->SetValue("two");
    EXPECT_EQ(number->AsDouble(), 2.25);
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              std::vector<std::string>{"[JSONNumber] Failed to set Value to two, can't be parsed as double!"});
}

// ToText returns a string's raw content without quotes but a container's JSON. Null pointers and
// JSONNull give nullopt, so absent and empty text can be told apart.
TEST(JsonConversions, ToTextAndFrom) {
    auto object = JSONNode::Parse(R"({"a":[1,"x"]})");
    EXPECT_EQ(JSONNode::ToText(object), R"({"a":[1,"x"]})");
    EXPECT_EQ(JSONNode::ToText(object->Get("a")), R"([1,"x"])");
    EXPECT_EQ(JSONNode::ToText(object->Get("a")->Get(1)), "x");
    EXPECT_EQ(JSONNode::ToText(nullptr), std::nullopt);
    EXPECT_EQ(JSONNode::ToText(std::make_shared<JSONNull>()), std::nullopt);
    EXPECT_EQ(JSONNode::From(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(JSONNode::From(2.5f)->ToString(), "2.5");
    EXPECT_EQ(JSONNode::From(7L)->ToString(), "7");
    EXPECT_FALSE(JSONNode::ToBool(nullptr));
    EXPECT_EQ(JSONNode::ToDouble(JSONNode::From(1.5)), 1.5);
    // Scalars give a null pointer here, not a placeholder, so chaining another call onto this
    // result would dereference null.
    EXPECT_EQ(JSONNode::Parse("[1]")->Get(0)->Get("no"), nullptr);  // scalars have no members
}

// Scalars compare by type and value: 5 equals 5.0 but not "5", and true does not equal 1. JSONNull
// and an unattached placeholder both count as nothing. The results are computed while the tables
// are built; the loops only report them.
TEST(JsonEquality, Table) {
    auto object = JSONNode::Parse(R"({"a":1})");
    auto lazy = object->Get("missing");
    struct Case {
        const char* what;
        bool equal;
    };
    const Case cases[] = {
        {"number == number", JSONNode::Equals(JSONNode::From(5), JSONNode::From(5.0))},
        {"number == int", JSONNode::Equals(JSONNode::From(5), 5)},
        {"number == unsigned char", JSONNode::Equals(JSONNode::From(5), static_cast<unsigned char>(5))},
        {"number == float", JSONNode::Equals(JSONNode::From(0.5), 0.5f)},
        {"string == text", JSONNode::Equals(JSONNode::From("x"), "x")},
        {"string == string", JSONNode::Equals(JSONNode::From("x"), JSONNode::From("x"))},
        {"true == true node", JSONNode::Equals(JSONNode::From(true), JSONNode::From(true))},
        {"false == false node", JSONNode::Equals(JSONNode::From(false), JSONNode::From(false))},
        {"bool == plain true", JSONNode::Equals(JSONNode::From(true), true)},
        {"null == null", JSONNode::Equals(std::make_shared<JSONNull>(), std::make_shared<JSONNull>())},
        {"null == nothing", JSONNode::Equals(std::make_shared<JSONNull>(), nullptr)},
        {"placeholder == nothing", JSONNode::Equals(lazy, nullptr)},
        {"object == itself", JSONNode::Equals(object, object)},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.equal) << c.what;
    // Containers compare by identity, so two objects parsed from the same text differ. A number 0
    // is a value and not nothing, and NaN equals nothing, itself included, as IEEE 754 has it.
    const Case unequal[] = {
        {"number != string", JSONNode::Equals(JSONNode::From(5), JSONNode::From("5"))},
        {"string != other", JSONNode::Equals(JSONNode::From("x"), "X")},
        {"true != false node", JSONNode::Equals(JSONNode::From(true), JSONNode::From(false))},
        {"bool != number", JSONNode::Equals(JSONNode::From(true), 1)},
        {"same objects", JSONNode::Equals(object, JSONNode::Parse(R"({"a":1})"))},
        {"nothing == number", JSONNode::Equals(nullptr, 1)},
        {"number == nothing", JSONNode::Equals(JSONNode::From(0), nullptr)},
        {"NaN", JSONNode::Equals(JSONNode::From(std::nan("")), std::nan(""))},
    };
    for (const auto& c : unequal) EXPECT_FALSE(c.equal) << c.what;
}

TEST(JsonBinary, ExactBytesAndClone) {
    auto node = JSONNode::Parse(R"({"a":[1,true,"é"]})");
    JSONBinaryWriter writer;
    node->Serialize(writer);
    // The explicit lengths are needed because the data contains zero bytes, at which a plain
    // literal would end. "a" stands in its own literal since it is a hex digit and would otherwise
    // be read as part of the escape before it. The lengths add up to 12 + 9 + 2 + 4 = 27 bytes.
    const std::string expected = std::string("\x02\x01\x00\x00\x00\x01" "a" "\x01\x03\x00\x00\x00", 12) +
                                 std::string("\x04\x00\x00\x00\x00\x00\x00\xF0\x3F", 9) + std::string("\x06\x01", 2) +
                                 std::string("\x03\x02\xC3\xA9", 4);
    EXPECT_EQ(writer.Data(), expected);

    // A clone is deep but not exact. The empty member, which only Set could put in, is missing
    // from the copy, and the array's Inline flag falls back to false.
    auto source = MakeObject();
    source->Set("empty", JSONNode::From(""));
    auto packed = std::make_shared<JSONArray>();
    packed->Inline = true;
    packed->Add(JSONNode::From(std::string(200, 'x')));  // a length prefix of two bytes
    source->Set("packed", packed);
    auto copy = source->Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ToString(), R"({"packed":[")" + std::string(200, 'x') + R"("]})");
    EXPECT_FALSE(copy->Get("packed")->AsArray()->Inline);
    EXPECT_NE(copy->Get("packed"), packed);
}

TEST(JsonBinary, BadDataFails) {
    struct Case {
        std::string data;
        const char* message;
    };
    // Tags with a known name are reported by name and others by number, so 0x2A appears as 42. The
    // last two entries promise more than they hold: an array of 2 with one element, and a string
    // of 5 bytes with only "ab".
    const Case cases[] = {
        {"\x05", "Error deserializing JSON. Unknown tag: NullValue"},
        {"\x07", "Error deserializing JSON. Unknown tag: None"},
        {"\x2A", "Error deserializing JSON. Unknown tag: 42"},
        {"", "Error deserializing JSON. Unexpected end of data."},
        {std::string("\x01\x02\x00\x00\x00\x06\x01", 7), "Error deserializing JSON. Unexpected end of data."},
        {std::string("\x03\x05" "ab", 4), "Error deserializing JSON. Unexpected end of data."},
    };
    for (const auto& c : cases) {
        JSONBinaryReader reader(c.data);
        try {
            JSONNode::Deserialize(reader);
            // Reached only if nothing was thrown; without it, accepted bad data would pass the
            // test unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const JSONParseException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A bare JSONNull can't be cloned: it throws the same exception type as unreadable data.
    EXPECT_THROW(std::make_shared<JSONNull>()->Clone(), JSONParseException);
}

TEST(JsonBinary, FilesAndStreams) {
    // The process id keeps test runs going on at the same time out of each other's folder. The
    // nested folder is not created here, so SaveToFile has to create the missing parents itself.
    const auto folder = std::filesystem::temp_directory_path() / ("json_binary_" + std::to_string(::getpid()));
    const std::string path = (folder / "nested" / "tree.bin").string();
    auto node = JSONNode::Parse(R"({"n":1.25,"s":"t","l":[false]})");
    node->SaveToFile(path);
    EXPECT_EQ(JSONNode::LoadFromFile(path)->ToString(), node->ToString());
    std::stringstream stream;
    node->SaveToStream(stream);
    EXPECT_EQ(JSONNode::LoadFromStream(stream)->ToString(), node->ToString());
    // The compressed variants throw a runtime_error for a valid tree as well, so callers have to
    // use the plain file, stream or Base64 forms.
    EXPECT_THROW(node->SaveToCompressedFile(path), std::runtime_error);
    EXPECT_THROW(JSONNode::LoadFromCompressedBase64(""), std::runtime_error);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quorim
