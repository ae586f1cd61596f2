/*
 * Exercises turning registered C++ types into JSON text and back, mostly by comparing exact
 * output. RegisterJsonTestTypes describes the sample structs to the type registry, and the fixture
 * runs it before each test, because reading and writing go by those registrations. The tests then
 * write an object, read text into a new one or overwrite an existing one. Later cases cover calls
 * nested inside serialization hooks, calls made while a thread ends, and a type registered after
 * its owner was first written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/runtime/json_reader.h"
#include "platform/runtime/json_utility.h"

namespace Quorim::Data {

// Gold is third in order but has the value 7, so the expected "tier":7 tells a stored value apart
// from an index or a name.
enum class Tier : std::int32_t { Bronze = 0, Silver = 1, Gold = 7 };

struct Inner {
    int x = 0;
    std::string label;
};

// Mixes stored fields with ones that must stay out of the text. The hook counts finished reads, so
// afterReads of 1 means one call per read; the counter is registered as non-serialized, or it
// would enter the text itself.
struct Sample : rt::ISerializationCallbacks {
    std::string name;
    std::int32_t count = 0;
    std::int64_t big = 0;
    double ratio = 0;
    float f = 0;
    bool on = false;
    Tier tier = Tier::Bronze;
    Inner inner;
    std::vector<int> numbers;
    std::vector<Inner> items;
    std::string empty;
    std::map<std::string, int> dict;  // dictionaries are not stored
    int secret = 0;                   // non-public
    int notSaved = 0;                 // non-serialized
    int afterReads = 0;
    void OnAfterDeserialize() override { ++afterReads; }
};

// The default id is not empty, so a child left at its defaults can be told from one whose id was
// read. reads is not registered and changes through the hook alone.
class Child : public rt::Object, public rt::ISerializationCallbacks {
public:
    std::string id = "none";
    int reads = 0;
    void OnAfterDeserialize() override { ++reads; }
};

// child starts null, yet the writer still emits it as an object with default values: {"id":"none"}
// appears in the expected texts although no test assigns child before writing.
class Holder : public rt::Object {
public:
    std::uint64_t u = 0;
    std::shared_ptr<Child> child;
    rt::Array<std::string> tags;
};

class Derived : public Holder {
public:
    std::int16_t level = 0;
    rt::Value anything;                  // "object" fields are not stored
    std::shared_ptr<rt::Object> untyped;  // nor references typed as the root object
};

// Registered without RT_SERIALIZABLE, which keeps a field of this type out of both writing and
// reading; being known to the registry is not enough for a class.
struct NotSerializable {
    int z = 0;
};
struct WithPlain {
    NotSerializable plain;
    int kept = 1;
};

// Its callback reads another text while the outer read is under way.
struct ReadsInCallback : rt::ISerializationCallbacks {
    std::string seen;
    // Registered as non-serialized, so the 42 expected here can come from the nested read alone
    // and not from the outer text.
    Inner inner;
    void OnAfterDeserialize() override {
        inner = rt::JsonUtility::FromJson<Inner>(R"({"x":42,"label":"from the callback","pad":[1,2,3,4]})");
    }
};
struct Nesting {
    ReadsInCallback first;
    int after = 0;
    std::string tail;
};

// Its callback writes another object while the outer write is under way.
struct WritesInCallback : rt::ISerializationCallbacks {
    std::string snapshot;
    int n = 3;
    void OnBeforeSerialize() override { snapshot = rt::JsonUtility::ToJson(Inner{7, "in a callback"}); }
};
struct WritesAround {
    std::string head = "h";
    WritesInCallback mid;
    std::string tail = "t";
};

// Every fixed-width kind the writer reads in place, alone and in lists.
struct Widths {
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    std::vector<std::int8_t> i8s;
    std::vector<std::uint64_t> u64s;
    std::vector<float> fs;
    std::vector<std::string> ss;
};

// A record whose nested type is registered only after the record has been written once.
struct RegisteredLater {
    int v = 2;
};
struct WithLater {
    RegisteredLater later;
    int n = 1;
};

// Field order here sets the order in the written text, and a mark such as RT_NONSERIALIZED applies
// to the field just before it. The fixture calls this before each test, so the registry has to
// accept the same names repeatedly within one process. RegisteredLater must stay out of this list
// although WithLater has a field of that type; adding it would remove the first stage of the late
// registration test.
void RegisterJsonTestTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Data");
    RT_ENUM(m, Tier, "Quorim.Data.Tier") RT_ENUM_VALUE(Bronze) RT_ENUM_VALUE(Silver) RT_ENUM_VALUE(Gold) RT_END();
    RT_RECORD(m, Inner, "Quorim.Data.Inner") RT_FIELD(x) RT_FIELD(label) RT_END();
    RT_RECORD(m, Sample, "Quorim.Data.Sample")
        RT_FIELD(name) RT_FIELD(count) RT_FIELD(big) RT_FIELD(ratio) RT_FIELD(f) RT_FIELD(on) RT_FIELD(tier)
        RT_FIELD(inner) RT_FIELD(numbers) RT_FIELD(items) RT_FIELD(empty) RT_FIELD(dict)
        RT_FIELD(secret) RT_NONPUBLIC()
        RT_FIELD(notSaved) RT_NONSERIALIZED()
        RT_FIELD(afterReads) RT_NONSERIALIZED()
    RT_END();
    RT_CLASS(m, Child, "Quorim.Data.Child") RT_SERIALIZABLE() RT_FIELD(id) RT_END();
    RT_CLASS(m, Holder, "Quorim.Data.Holder") RT_SERIALIZABLE() RT_FIELD(u) RT_FIELD(child) RT_FIELD(tags) RT_END();
    // RT_BASE brings in the fields of Holder ahead of the ones listed here, so the text runs u,
    // child, tags, level.
    RT_CLASS(m, Derived, "Quorim.Data.Derived")
        RT_BASE(Holder) RT_SERIALIZABLE() RT_FIELD(level) RT_FIELD(anything) RT_FIELD(untyped)
    RT_END();
    RT_CLASS(m, NotSerializable, "Quorim.Data.NotSerializable") RT_FIELD(z) RT_END();
    RT_RECORD(m, WithPlain, "Quorim.Data.WithPlain") RT_FIELD(plain) RT_FIELD(kept) RT_END();
    RT_RECORD(m, ReadsInCallback, "Quorim.Data.ReadsInCallback") RT_FIELD(seen) RT_FIELD(inner) RT_NONSERIALIZED() RT_END();
    RT_RECORD(m, Nesting, "Quorim.Data.Nesting") RT_FIELD(first) RT_FIELD(after) RT_FIELD(tail) RT_END();
    RT_RECORD(m, Widths, "Quorim.Data.Widths")
        RT_FIELD(i8) RT_FIELD(u8) RT_FIELD(i16) RT_FIELD(u16) RT_FIELD(i32) RT_FIELD(u32) RT_FIELD(i64) RT_FIELD(u64)
        RT_FIELD(f) RT_FIELD(d) RT_FIELD(b) RT_FIELD(s) RT_FIELD(i8s) RT_FIELD(u64s) RT_FIELD(fs) RT_FIELD(ss)
    RT_END();
    RT_RECORD(m, WritesInCallback, "Quorim.Data.WritesInCallback") RT_FIELD(snapshot) RT_FIELD(n) RT_END();
    RT_RECORD(m, WritesAround, "Quorim.Data.WritesAround") RT_FIELD(head) RT_FIELD(mid) RT_FIELD(tail) RT_END();
    RT_RECORD(m, WithLater, "Quorim.Data.WithLater") RT_FIELD(later) RT_FIELD(n) RT_END();
}

}  // namespace Quorim::Data

namespace {

using namespace Quorim::Data;
using rt::JsonUtility;

class JsonUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterJsonTestTypes(); }

    // Sets dict, secret and notSaved as well, so finding them at their defaults after a round trip
    // shows that they were not stored. empty keeps its default, and "empty":"" in the output shows
    // that an empty text is still written.
    static Sample MakeSample() {
        Sample s;
        s.name = "a\"b";
        s.count = 3;
        s.big = 9007199254740993;  // not representable as a double
        s.ratio = 0.1;
        // Widened to double, 0.1f is about 0.10000000149, so the expected text 0.1 requires the
        // shortest digits to be found at float precision.
        s.f = 0.1f;
        s.on = true;
        s.tier = Tier::Gold;
        s.inner = {1, ""};
        s.numbers = {1, 2, 3};
        s.items = {{2, "q"}};
        s.dict = {{"k", 1}};
        s.secret = 5;
        s.notSaved = 6;
        return s;
    }
};

TEST_F(JsonUtilityTest, WritesFieldsInDeclarationOrderCompact) {
    EXPECT_EQ(JsonUtility::ToJson(MakeSample()),
              R"({"name":"a\"b","count":3,"big":9007199254740993,"ratio":0.1,"f":0.1,"on":true,"tier":7,)"
              R"("inner":{"x":1,"label":""},"numbers":[1,2,3],"items":[{"x":2,"label":"q"}],"empty":""})");
}

TEST_F(JsonUtilityTest, PrettyOutputIndentsByFourSpaces) {
    Holder h;
    h.u = 18446744073709551615u;
    h.tags = {"a", "b"};
    EXPECT_EQ(JsonUtility::ToJson(h, true),
              "{\n"
              "    \"u\": 18446744073709551615,\n"
              "    \"child\": {\n"
              "        \"id\": \"none\"\n"
              "    },\n"
              "    \"tags\": [\n"
              "        \"a\",\n"
              "        \"b\"\n"
              "    ]\n"
              "}");
    EXPECT_EQ(JsonUtility::ToJson(Inner{}, true), "{\n    \"x\": 0,\n    \"label\": \"\"\n}");
    // An empty list stays on one line as [] even in indented output; the newline follows without a
    // comma because tags is the last field.
    EXPECT_NE(JsonUtility::ToJson(Holder{}, true).find("\"tags\": []\n"), std::string::npos);
}

TEST_F(JsonUtilityTest, RoundTripsEveryStoredKind) {
    Sample in = MakeSample();
    Sample out = JsonUtility::FromJson<Sample>(JsonUtility::ToJson(in));
    EXPECT_EQ(out.name, in.name);
    EXPECT_EQ(out.count, in.count);
    EXPECT_EQ(out.big, in.big);
    EXPECT_EQ(out.ratio, in.ratio);
    EXPECT_EQ(out.f, in.f);
    EXPECT_EQ(out.on, in.on);
    EXPECT_EQ(out.tier, in.tier);
    EXPECT_EQ(out.inner.x, 1);
    EXPECT_EQ(out.numbers, in.numbers);
    ASSERT_EQ(out.items.size(), 1u);
    EXPECT_EQ(out.items[0].label, "q");
    EXPECT_TRUE(out.dict.empty());
    EXPECT_EQ(out.secret, 0);
    EXPECT_EQ(out.notSaved, 0);
    EXPECT_EQ(out.afterReads, 1);
}

TEST_F(JsonUtilityTest, DoublesUseTheShortestRoundTripText) {
    // JSON has no literal for NaN or the infinities, hence the quoted names, which must read back
    // as numbers. 5e-324 and 1.7976931348623157e+308 are the smallest and largest positive
    // doubles.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {5.0, "5"},
        {-2.5, "-2.5"},
        {1e21, "1e+21"},
        {123456789.125, "123456789.125"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "\"NaN\""},
        {std::numeric_limits<double>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<double>::infinity(), "\"-Infinity\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Sample s;
        s.ratio = c.value;
        std::string json = JsonUtility::ToJson(s);
        // Searching with the key and the following comma keeps 5 from matching the start of a
        // longer number such as 5.5.
        EXPECT_NE(json.find(std::string("\"ratio\":") + c.text + ","), std::string::npos) << json;
        double back = JsonUtility::FromJson<Sample>(json).ratio;
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(back));
        else
            EXPECT_EQ(back, c.value);
    }
}

TEST_F(JsonUtilityTest, OverwriteKeepsAbsentMembersAndSkipsWhatDoesNotFit) {
    Sample s = MakeSample();
    // Members are judged one at a time: a value of the wrong kind leaves its field alone and
    // reading goes on with the next. unknown matches no field and is passed over with all it
    // contains. f gets a number that fits a double but exceeds the float range, hence infinity and
    // not the old value.
    JsonUtility::FromJsonOverwrite(
        R"({"count":9,"unknown":{"deep":[1]},"on":"yes","big":1.5,"tier":1,"numbers":[4,"x",6],)"
        R"("inner":{"label":"L"},"f":300000000000000000000000000000000000000000,"name":null})",
        s);
    EXPECT_EQ(s.count, 9);
    EXPECT_EQ(s.on, true);                  // wrong kind: kept
    EXPECT_EQ(s.big, 9007199254740993);     // not an integer: kept
    EXPECT_EQ(s.tier, Tier::Silver);
    EXPECT_EQ(s.numbers, (std::vector<int>{4, 0, 6}));  // replaced; a bad element stays default
    EXPECT_EQ(s.inner.x, 1);                // absent inside a nested record: kept
    EXPECT_EQ(s.inner.label, "L");
    EXPECT_TRUE(std::isinf(s.f));
    EXPECT_EQ(s.name, "");                  // null text reads as empty
    EXPECT_EQ(s.ratio, 0.1);                // absent: kept
    EXPECT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.afterReads, 1);
    EXPECT_EQ(s.count, 9);

    struct Range {
        const char* json;
        std::int32_t count;
    } ranges[] = {{R"({"count":2147483648})", 9}, {R"({"count":-2147483648})", -2147483648}, {R"({"count":7.0})", 7}};
    // The rows share s, so their order matters: 2147483648 is one past the 32-bit maximum and
    // leaves the 9 from above, -2147483648 is the minimum and is stored, and 7.0 counts as an
    // integer because it has no fraction, whereas 1.5 was refused for big.
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.json);
        JsonUtility::FromJsonOverwrite(r.json, s);
        EXPECT_EQ(s.count, r.count);
    }
}

TEST_F(JsonUtilityTest, MalformedTextRaisesArgumentError) {
    // Numbers beyond a double's range are malformed data too (not an escaping library error).
    const char* bad[] = {"{", R"({"count":})", "[1,2]", "5", "nul", R"({"a":1}x)", R"({"ratio": 1e400})",
                         R"({"items": [{"x": -1e999}]})"};
    // [1,2] and 5 are well-formed JSON, yet they fail because the top level has to be an object;
    // {"a":1}x fails on the character after the object.
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Sample s = MakeSample();
        try {
            JsonUtility::FromJsonOverwrite(text, s);
            ADD_FAILURE() << "no error";
        } catch (const rt::ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find("JSON"), std::string::npos) << e.what();
        }
        EXPECT_EQ(s.count, 3);  // nothing changed
    }
    EXPECT_THROW(JsonUtility::FromJson<Sample>("{"), rt::ArgumentException);
}

TEST_F(JsonUtilityTest, PlainTextReadsAsTheGeneralReaderReadsIt) {
    // Plain ASCII text takes the quick way; a leading byte order mark sends the same text the
    // general way. Both must give the same object.
    const char* cases[] = {
        R"({"name":"a\"b\\c\/d\n\t\r\b\f","count":-0,"big":-9223372036854775808,"ratio":1.5e-3,"f":2E2})",
        R"({"big":9223372036854775808,"count":18446744073709551616,"ratio":-0.0,"on":true,"tier":7})",
        R"({"count":1,"count":2,"inner":{"x":1,"label":"a"},"inner":{"label":"b"},"numbers":[1,2],"numbers":[3]})",
        R"(  { "items" : [ {"x":1} , {"label":"q","x":-2} , 5 , null ] , "numbers" : null , "empty" : null }  )",
        R"({"unknown":{"deep":[[[{"a":[true,false,null]}]]]},"ratio":"NaN","f":"-Infinity","on":false})",
        R"({"ratio":1e308,"f":1e300,"count":7.0,"big":4.5,"tier":2.0,"name":"","items":[]})",
        R"({})",
        "{\"name\":\"caf\xC3\xA9 \xE2\x82\xAC \xED\x9F\xBF \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\",\"inner\":{\"label\":\"\xEF\xBF\xBF\"}}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const Sample quick = JsonUtility::FromJson<Sample>(text);
        const Sample general = JsonUtility::FromJson<Sample>(std::string("\xEF\xBB\xBF") + text);
        // Comparing the written texts covers the stored fields at once and also works for the NaN
        // case, where comparing the doubles would fail because NaN is unequal to itself.
        EXPECT_EQ(JsonUtility::ToJson(quick), JsonUtility::ToJson(general));
        EXPECT_EQ(quick.afterReads, general.afterReads);
    }
    // Ill-formed UTF-8 (overlong, surrogate, beyond U+10FFFF, cut short) is malformed either way.
    for (const char* text : {"{\"name\":\"\xC0\xAF\"}", "{\"name\":\"\xE0\x9F\xBF\"}", "{\"name\":\"\xED\xA0\x80\"}",
                             "{\"name\":\"\xF4\x90\x80\x80\"}", "{\"name\":\"\xE2\x82\"}", "{\"name\":\"\x80\"}"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_THROW(JsonUtility::FromJson<Sample>(text), rt::ArgumentException);
    }
    // The second child replaces the first as a whole instead of merging with it, so id is none and
    // not c. Its reads member matches no registered field, so the 9 is ignored and the 1 comes
    // from a single after-read call.
    auto derived = JsonUtility::FromJson<std::shared_ptr<Derived>>(
        R"({"u":18446744073709551615,"child":{"id":"c"},"tags":["x","y"],"level":-3,"child":{"reads":9}})");
    ASSERT_TRUE(derived && derived->child);
    EXPECT_EQ(derived->u, 18446744073709551615u);
    EXPECT_EQ(derived->child->id, "none");  // only the last "child" is read
    EXPECT_EQ(derived->child->reads, 1);
    EXPECT_EQ(derived->level, -3);
}

TEST(JsonReaderTest, FaultsNameTheMemberBeingRead) {
    struct Case {
        const char* text;
        const char* field;
        const char* reason;  // part of the reason
    };
    // Expected paths join member names with dots and put zero-based positions in brackets: in
    // {"a": {"b": [1, 2, 1e400]}} the bad number is the third element, giving a.b[2]. A fault in
    // the top-level value itself has an empty path.
    const Case cases[] = {
        {R"({"value": 1e400})", "value", "number overflow"},
        {R"({"a": {"b": [1, 2, 1e400]}})", "a.b[2]", "number overflow"},
        {R"({"list": [{"x": 1}, {"y": 1e400}]})", "list[1].y", "number overflow"},
        {R"({"objects": [{"name": "A"}, {"name": )", "objects[1].name", "unexpected end of input"},
        {"1e400", "", "number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            rt::ReadJson(c.text);
            ADD_FAILURE() << "no error";
        } catch (const rt::JsonReadError& e) {
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
            EXPECT_EQ(e.reason().find("[json.exception"), std::string::npos) << e.reason();
        }
    }
    EXPECT_EQ(rt::ReadJson(R"({"a": [1, {"b": 2.5}]})")["a"][1]["b"], 2.5);
}

TEST_F(JsonUtilityTest, BlankTextReadsAsNothing) {
    // Blank text raises no error, unlike a lone brace; it counts as no data. An overwrite then
    // changes nothing, a value type comes back with its defaults, and a shared_ptr comes back
    // null, so callers asking for a pointer have to check it.
    Sample s = MakeSample();
    JsonUtility::FromJsonOverwrite("  \n", s);
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(JsonUtility::FromJson<Sample>("").count, 0);
    EXPECT_EQ(JsonUtility::FromJson<std::shared_ptr<Holder>>(""), nullptr);
}

TEST_F(JsonUtilityTest, ObjectsWriteBaseFieldsFirstAndReadIntoNewInstances) {
    Derived d;
    d.u = 4;
    d.level = -3;
    d.tags = {"t"};
    // This field and untyped are given values before the write, so their absence from the text
    // comes from their types and not from being empty.
    d.anything = rt::Value(1);
    d.untyped = std::make_shared<Child>();
    std::string json = JsonUtility::ToJson(d);
    EXPECT_EQ(json, R"({"u":4,"child":{"id":"none"},"tags":["t"],"level":-3})");

    auto back = JsonUtility::FromJson<std::shared_ptr<Derived>>(R"({"level":2,"child":{"id":"c1"},"tags":["x","y"]})");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->level, 2);
    ASSERT_NE(back->child, nullptr);
    EXPECT_EQ(back->child->id, "c1");
    EXPECT_EQ(back->child->reads, 1);  // nested after-read hook
    EXPECT_EQ(back->tags, (rt::Array<std::string>{"x", "y"}));

    // Reading through a base reference still fills the dynamic type's fields.
    std::shared_ptr<Holder> asBase = std::make_shared<Derived>();
    JsonUtility::FromJsonOverwrite(R"({"level":8})", *asBase);
    EXPECT_EQ(static_cast<Derived&>(*asBase).level, 8);
    auto made = JsonUtility::FromJson(R"({"id":"z"})", rt::TypeOf<Child>());
    EXPECT_EQ(std::dynamic_pointer_cast<Child>(made)->id, "z");
}

TEST_F(JsonUtilityTest, NonSerializableNestedTypesAreLeftOut) {
    EXPECT_EQ(JsonUtility::ToJson(WithPlain{}), R"({"kept":1})");
    WithPlain w;
    JsonUtility::FromJsonOverwrite(R"({"plain":{"z":5},"kept":2})", w);
    EXPECT_EQ(w.plain.z, 0);
    EXPECT_EQ(w.kept, 2);
}

// Stored and wire texts must not change with the writer: every text is escaped exactly as the
// general document writes it (controls as lower-case \u00xx, DEL and UTF-8 as they are, bytes that
// are not UTF-8 replaced by U+FFFD), and a rich object keeps its whole text.
TEST_F(JsonUtilityTest, TextsAreEscapedAsTheGeneralDocumentWritesThem) {
    // Two entries state their length: nul\0inside holds 3 + 1 + 6 = 10 bytes, and without the 10
    // the string would stop at the zero byte.
    const std::string texts[] = {
        "",
        "plain",
        "\"\\/\b\f\n\r\t",
        std::string("\x01\x1f\x7f", 3),
        std::string("nul\0inside", 10),
        "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\x81",  // two-, three- and four-byte sequences
        "\x80 lone continuation",
        "\xC0\xAF overlong",
        "\xE0\x80\x80 overlong three",
        "\xED\xA0\x80 surrogate",
        "\xF4\x90\x80\x80 beyond U+10FFFF",
        "\xF5\xFF bad leads",
        "\xE2\x82 cut short then text",
        "\xE2\x82\"quote breaks a sequence",
        "ends cut short \xF0\x9F\x8F",
        "ends on a lead \xC3",
    };
    for (const std::string& text : texts) {
        // The trace escapes non-ASCII characters to stay printable, while the expected text below
        // passes false to keep UTF-8 as it is. Both use the replace handler because the library's
        // default one throws on bytes that are not UTF-8.
        SCOPED_TRACE(nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
        Inner in{1, text};
        const std::string expected =
            "{\"x\":1,\"label\":" + nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
        EXPECT_EQ(JsonUtility::ToJson(in), expected);
    }

    Sample s = MakeSample();
    s.name = "t\xC3\xA9st\t\x01\xFF";
    s.empty = "\"";
    s.ratio = -1.5e-7;
    s.f = 3.25f;
    s.big = -9223372036854775807 - 1;
    s.count = -2147483647 - 1;
    s.items = {{-3, "a\\b"}, {4, "\xE2\x82\xAC"}};
    EXPECT_EQ(JsonUtility::ToJson(s),
              "{\"name\":\"t\xC3\xA9st\\t\\u0001\xEF\xBF\xBD\",\"count\":-2147483648,\"big\":-9223372036854775808,"
              "\"ratio\":-1.5e-07,\"f\":3.25,\"on\":true,\"tier\":7,\"inner\":{\"x\":1,\"label\":\"\"},"
              "\"numbers\":[1,2,3],\"items\":[{\"x\":-3,\"label\":\"a\\\\b\"},{\"x\":4,\"label\":\"\xE2\x82\xAC\"}],"
              "\"empty\":\"\\\"\"}");
    Holder h;
    h.u = 18446744073709551615u;
    h.tags = {"x\ny", ""};
    EXPECT_EQ(JsonUtility::ToJson(h, true),
              "{\n    \"u\": 18446744073709551615,\n    \"child\": {\n        \"id\": \"none\"\n    },\n"
              "    \"tags\": [\n        \"x\\ny\",\n        \"\"\n    ]\n}");
}

// A read started from inside a read (a callback of a nested object) must not disturb the outer
// one, whose later members are still to be read.
TEST_F(JsonUtilityTest, WriteFromInsideAWriteLeavesTheOuterTextWhole) {
    for (const bool pretty : {false, true}) {
        const std::string text = JsonUtility::ToJson(WritesAround{}, pretty);
        // snapshot is compact in both rounds, since the hook calls ToJson without asking for
        // indentation. Parsing both sides removes the outer layout, so one expected value serves
        // both modes; head and tail show that nothing around the nested write was lost.
        EXPECT_EQ(nlohmann::json::parse(text),
                  nlohmann::json::parse(R"({"head":"h","mid":{"snapshot":"{\"x\":7,\"label\":\"in a callback\"}","n":3},"tail":"t"})"))
            << text;
    }
    // And the thread's next write starts afresh.
    EXPECT_EQ(JsonUtility::ToJson(Inner{1, "a"}), R"({"x":1,"label":"a"})");
}

// An object that saves as its thread ends (as stores do from their destructors) writes and reads
// after the thread's kept buffers are gone.
TEST_F(JsonUtilityTest, WritesAndReadsWhileTheThreadEnds) {
    std::string written;
    int read = 0;
    // Thread-local objects are destroyed in reverse order of construction and before join returns,
    // so written and read are complete when checked below. If savesAtEnd were declared after the
    // first ToJson and FromJson calls, its destructor would run while the buffers still existed
    // and the case would no longer be covered.
    std::thread([&] {
        struct SavesAtEnd {
            std::string* written;
            int* read;
            ~SavesAtEnd() {
                *written = JsonUtility::ToJson(Inner{3, std::string(40, 'l')});
                *read = JsonUtility::FromJson<Inner>(R"({"x":4,"label":"late"})").x;
            }
        };
        // Made before the kept buffers, so it is destroyed after them.
        thread_local SavesAtEnd savesAtEnd{&written, &read};
        (void)savesAtEnd;
        EXPECT_EQ(JsonUtility::ToJson(Inner{1, std::string(40, 'a')}), R"({"x":1,"label":")" + std::string(40, 'a') + R"("})");
        EXPECT_EQ(JsonUtility::FromJson<Inner>(R"({"x":2})").x, 2);
    }).join();
    EXPECT_EQ(written, R"({"x":3,"label":")" + std::string(40, 'l') + R"("})");
    EXPECT_EQ(read, 4);
}

TEST_F(JsonUtilityTest, ReadFromInsideAReadLeavesTheOuterReadWhole) {
    // after and tail follow first in the text, so wrong values in them would mean that the nested
    // read had overwritten the state of the outer one.
    Nesting n = JsonUtility::FromJson<Nesting>(R"({"first":{"seen":"before"},"after":5,"tail":"end"})");
    EXPECT_EQ(n.first.seen, "before");
    EXPECT_EQ(n.first.inner.x, 42);
    EXPECT_EQ(n.first.inner.label, "from the callback");
    EXPECT_EQ(n.after, 5);
    EXPECT_EQ(n.tail, "end");
}

// Fixed-width numbers, bools and texts are read in place; their text is that of their values at
// both ends of each range.
TEST_F(JsonUtilityTest, EveryWidthWritesItsValueAtBothEnds) {
    // Fields not set here keep 0, false or empty, and 0 is also the low end of the unsigned kinds.
    // The 8-bit values must come out as numbers: a writer that took them for characters would fail
    // on -128 in i8 and i8s.
    Widths low;
    low.i8 = -128;
    low.i16 = -32768;
    low.i32 = std::numeric_limits<std::int32_t>::min();
    low.i64 = std::numeric_limits<std::int64_t>::min();
    low.f = -0.1f;
    low.d = -5e-324;
    low.i8s = {-128, 0};
    low.fs = {1.5f, -2.25f};
    Widths high;
    high.i8 = 127;
    high.u8 = 255;
    high.i16 = 32767;
    high.u16 = 65535;
    high.i32 = std::numeric_limits<std::int32_t>::max();
    high.u32 = std::numeric_limits<std::uint32_t>::max();
    high.i64 = std::numeric_limits<std::int64_t>::max();
    high.u64 = std::numeric_limits<std::uint64_t>::max();
    high.f = std::numeric_limits<float>::max();
    high.d = std::numeric_limits<double>::infinity();
    high.b = true;
    high.s = "q\"\n";
    high.u64s = {std::numeric_limits<std::uint64_t>::max()};
    high.ss = {"", "\x01"};
    const std::pair<const Widths*, const char*> cases[] = {
        {&low, R"({"i8":-128,"u8":0,"i16":-32768,"u16":0,"i32":-2147483648,"u32":0,"i64":-9223372036854775808,)"
               R"("u64":0,"f":-0.1,"d":-5e-324,"b":false,"s":"","i8s":[-128,0],"u64s":[],"fs":[1.5,-2.25],"ss":[]})"},
        {&high, R"({"i8":127,"u8":255,"i16":32767,"u16":65535,"i32":2147483647,"u32":4294967295,)"
                R"("i64":9223372036854775807,"u64":18446744073709551615,"f":3.4028235e+38,"d":"Infinity","b":true,)"
                R"("s":"q\"\n","i8s":[],"u64s":[18446744073709551615],"fs":[],"ss":["","\u0001"]})"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(JsonUtility::ToJson(*value), text);
        // Reading the text and writing it again must reproduce it, which tests the reader at the
        // same limits, including the quoted Infinity and the escaped control character.
        EXPECT_EQ(JsonUtility::ToJson(JsonUtility::FromJson<Widths>(text)), text);
    }
    // A float reads as infinity only from half a unit past its largest value on.
    const std::pair<const char*, float> floats[] = {
        {"3.4028235e+38", std::numeric_limits<float>::max()},
        {"-3.40282355e38", -std::numeric_limits<float>::max()},
        {"3.4028236e38", std::numeric_limits<float>::infinity()},
        {"-1e39", -std::numeric_limits<float>::infinity()},
    };
    // The largest float is about 3.40282347e38 and one more step would be 3.40282367e38, which
    // puts the border near 3.40282357e38. In magnitude, 3.40282355e38 falls below it and rounds to
    // the largest float, while 3.4028236e38 lies above it and becomes infinity.
    for (const auto& [text, value] : floats)
        EXPECT_EQ(JsonUtility::FromJson<Widths>(std::string(R"({"f":)") + text + "}").f, value) << text;
}

// What a type writes is worked out once and kept; a field whose type was not yet registered then
// is written once it is.
TEST_F(JsonUtilityTest, FieldsOfATypeRegisteredLaterAreWrittenOnceItIs) {
    // When the tests are repeated in one process the type is already registered, so the first
    // stage cannot be shown again and is skipped.
    if (!rt::TypeOf<RegisteredLater>().IsRegistered()) {
        // This write has to come before the registration: it makes the writer work out the fields
        // of WithLater while the type of later is still unknown.
        EXPECT_EQ(JsonUtility::ToJson(WithLater{}), R"({"n":1})");
        rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Data");
        RT_RECORD(m, RegisteredLater, "Quorim.Data.RegisteredLater") RT_FIELD(v) RT_END();
    }
    // later appears ahead of n, at its registered position, and is not added at the end.
    EXPECT_EQ(JsonUtility::ToJson(WithLater{}), R"({"later":{"v":2},"n":1})");
    EXPECT_EQ(JsonUtility::FromJson<WithLater>(R"({"later":{"v":5}})").later.v, 5);
}

}  // namespace
