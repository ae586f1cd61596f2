// Writer and parser of the JSON document model: exact text in both directions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json/json.h"
#include "foundation/json/json_based_class.h"
#include "platform/runtime/number_format.h"

namespace Quorim {
namespace {

std::shared_ptr<JSONObject> SampleObject() {
    auto object = std::make_shared<JSONObject>();
    object->Add("a", JSONNode::From(1));
    object->Add("b", JSONNode::From("x"));
    return object;
}

TEST(JsonWriter, CompactAndIndentedObject) {
    auto object = SampleObject();
    EXPECT_EQ(object->ToString(), R"({"a":1,"b":"x"})");
    EXPECT_EQ(object->ToString(2), "{\n  \"a\" : 1,\n  \"b\" : \"x\"\n}");
    EXPECT_EQ(object->Value(), R"({"a":1,"b":"x"})");
}

TEST(JsonWriter, IndentedNestingEmptyContainersAndInline) {
    auto root = std::make_shared<JSONObject>();
    root->Add("e", std::make_shared<JSONObject>());
    auto list = std::make_shared<JSONArray>();
    list->Add(JSONNode::From(1));
    list->Add(std::make_shared<JSONArray>());
    root->Add("l", list);
    auto packed = std::make_shared<JSONObject>();
    packed->Inline = true;
    packed->Add("a", JSONNode::From(true));
    auto inner = std::make_shared<JSONArray>();
    inner->Add(JSONNode::From(2));
    inner->Add(JSONNode::From(3));
    packed->Add("b", inner);
    root->Add("p", packed);

    EXPECT_EQ(root->ToString(2),
              "{\n"
              "  \"e\" : {\n"
              "  },\n"
              "  \"l\" : [\n"
              "    1,\n"
              "    [\n"
              "    ]\n"
              "  ],\n"
              "  \"p\" : {\"a\":true,\"b\":[2,3]}\n"
              "}");
    EXPECT_EQ(root->ToString(), R"({"e":{},"l":[1,[]],"p":{"a":true,"b":[2,3]}})");
    EXPECT_EQ(std::make_shared<JSONObject>()->ToString(4), "{\n}");
    EXPECT_EQ(std::make_shared<JSONArray>()->ToString(), "[]");
}

TEST(JsonWriter, ScalarsAndPlaceholders) {
    auto object = std::make_shared<JSONObject>();
    EXPECT_EQ(JSONNull().ToString(), "null");
    EXPECT_EQ(object->Get("missing")->ToString(), "null");
    EXPECT_EQ(object->Get("missing")->Value(), "");
    EXPECT_EQ(JSONBool(false).ToString(), "false");
    EXPECT_EQ(JSONString("s").ToString(), "\"s\"");
}

TEST(JsonWriter, Escapes) {
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"tab\tquote\"é", "\"tab\\tquote\\\"é\""},
        {"back\\slash/solidus", "\"back\\\\slash/solidus\""},
        {"\b\f\n\r", "\"\\b\\f\\n\\r\""},
        {std::string("vt\v ctl\x01 nul") + '\0', std::string("\"vt\v ctl\x01 nul") + '\0' + "\""},
        {"日本 😀", "\"日本 😀\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONString(c.text).ToString(), c.written) << c.written;
        // Names are escaped the same way.
        auto holder = std::make_shared<JSONObject>();
        holder->Add(c.text, JSONNode::From(1));
        EXPECT_EQ(holder->ToString(), "{" + c.written + ":1}");
    }
}

// The escaper checks runs many characters at a time; an escaped character at any place of texts
// around those widths, in values and names, compact and indented, is written as one at a time.
TEST(JsonWriter, EscapesAtEveryPlaceOfShortAndLongTexts) {
    const auto escapeOne = [](char c) -> std::string {
        switch (c) {
            case '"': return "\\\"";
            case '\\': return "\\\\";
            case '\n': return "\\n";
            case '\t': return "\\t";
            default: return std::string(1, c);
        }
    };
    for (const char special : {'"', '\\', '\n', '\t', '\x01', '\x7f'}) {
        for (std::size_t size = 1; size <= 40; ++size) {
            for (std::size_t at = 0; at < size; ++at) {
                std::string text(size, 'a');
                text[at] = special;
                const std::string written = "\"" + std::string(at, 'a') + escapeOne(special) +
                                            std::string(size - at - 1, 'a') + "\"";
                ASSERT_EQ(JSONString(text).ToString(), written) << size << " " << at;
                auto holder = std::make_shared<JSONObject>();
                holder->Add(text, std::make_shared<JSONString>(text));
                ASSERT_EQ(holder->ToString(), "{" + written + ":" + written + "}") << size << " " << at;
                ASSERT_EQ(holder->ToString(1), "{\n " + written + " : " + written + "\n}") << size << " " << at;
            }
        }
    }
}

// A node of another kind inside a tree (here a class-backed object) writes its own text in the
// compact form too, and what follows it is still in place.
TEST(JsonWriter, OtherNodeKindsInsideATree) {
    auto backed = std::make_shared<JSONObjectClass>();
    backed->Init(JSONNode::Parse(R"({"k":[1,"x"]})"));
    auto list = std::make_shared<JSONArray>();
    list->Add(backed);
    list->Add(JSONNode::From(2));
    auto object = std::make_shared<JSONObject>();
    object->Add("list", list);
    object->Add("after", JSONNode::From("y"));
    EXPECT_EQ(object->ToString(), R"({"list":[{"k":[1,"x"]},2],"after":"y"})");
}

// The compact writer starts in a small buffer of its own and moves to a larger one as the text
// grows: documents on either side of that step, with a node of another kind before, across and
// after it, give the text each node writes of itself.
TEST(JsonWriter, CompactTextOfEverySizeAcrossItsBuffers) {
    for (const std::size_t before : {0, 900, 1000, 1010, 1020, 1030, 3000}) {
        for (const bool other : {false, true}) {
            auto object = std::make_shared<JSONObject>();
            object->Add("pad", JSONNode::From(std::string(before, 'p')));
            if (other) {
                auto backed = std::make_shared<JSONObjectClass>();
                backed->Init(JSONNode::Parse(R"({"k":[1,"x \"q\""]})"));
                object->Add("backed", backed);
            }
            auto list = std::make_shared<JSONArray>();
            for (int i = 0; i < 40; ++i) list->Add(JSONNode::From(i % 2 ? 0.1 * i : i * 1e15));
            object->Add("list", list);
            object->Add("tail", JSONNode::From("t\n"));
            std::string expected;
            object->WriteToStringBuilder(expected, 0, 0, JSON_TEXTMODE::Compact);
            ASSERT_EQ(object->ToString(), expected) << before << " " << other;
        }
    }
}

TEST(JsonWriter, NumberText) {
    struct Case {
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {5, "5"},
        {-12, "-12"},
        {1.0 / 3.0, "0.333333333333333"},
        {1.5, "1.5"},
        {0.1 + 0.2, "0.3"},
        {123456.789, "123456.789"},
        {1234567890123.45, "1234567890123.45"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-7, "-2.5E-07"},
        {1.5e300, "1.5E+300"},
        {-0.0, "0"},
        // Integral values a double holds exactly are written in full, up to 2^53.
        {1e15, "1000000000000000"},
        {1234567890123456.0, "1234567890123456"},
        {9007199254740992.0, "9007199254740992"},
        {-9007199254740992.0, "-9007199254740992"},
        // Beyond 2^53, or with a fraction, the 15-digit form holds.
        {9007199254740994.0, "9.00719925474099E+15"},
        {1234567890123456789.0, "1.23456789012346E+18"},
        {1e16, "1E+16"},
        {1e15 + 0.5, "1E+15"},
        {std::nan(""), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONNumber(c.value).ToString(), c.text) << c.text;
        EXPECT_EQ(JSONNumber(c.value).Value(), c.text) << c.text;
    }
}

// Whole numbers of every length up to 2^53 are written digit for digit, zeros inside included.
TEST(JsonWriter, WholeNumbersOfEveryLength) {
    std::mt19937_64 rng(53);
    std::vector<std::int64_t> values = {0, 9, 10, 99999999, 100000000, 100000001, 100000000000, 1000000000000000,
                                        9007199254740991, 9007199254740992, 1700000000000, 120000000};
    for (std::int64_t limit = 10; limit <= 9007199254740992; limit = limit * 10 + 7) {
        for (int i = 0; i < 200; ++i) values.push_back(std::uniform_int_distribution<std::int64_t>(0, limit)(rng));
    }
    for (const std::int64_t value : values) {
        for (const std::int64_t signed_ : {value, -value}) {
            ASSERT_EQ(JSONNumber(static_cast<double>(signed_)).Value(), std::to_string(signed_)) << signed_;
        }
    }
}

TEST(JsonWriter, NumbersMatchTheInvariantGeneralFormat) {
    // Away from the exact-integer range the writer's text is the runtime's "G15" text.
    std::mt19937_64 rng(1103);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-320, 308);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(rng) * std::pow(10.0, exponent(rng));
        if (std::fabs(value) <= 9007199254740992.0 && std::trunc(value) == value) continue;
        ASSERT_EQ(JSONNumber(value).Value(), rt::FormatDouble(value, 15, rt::Culture::Invariant())) << value;
    }
}

TEST(JsonWriter, NumbersFromShortDigitsRoundLikeTheGeneralFormat) {
    // Values whose shortest digits are few, end in a 5 at the 16th digit (a tie to decide on the
    // exact value), or carry into a new leading digit when rounded to 15.
    std::vector<double> values = {0.1, 0.3, 1.0 / 3, 2.0 / 3, 0.1 + 0.2, 1e15 + 0.5, 999999999999999.9,
                                  0.9999999999999999, 9.999999999999999e22, 1e-5, 0.0001, 0.00012345,
                                  123456789012345.6, 1.234567890123455, 1.5e300, -2.5e-300, 5e-324, 4.2770188318290444e-315, 2.2250738585072014e-308,
                                  1.7976931348623157e308, 4503599627370497.5, 1e16, 12345678901234567890.0};
    std::mt19937_64 rng(35);
    for (int i = 0; i < 20000; ++i) {
        // 16 digits ending in 5, and short decimals, at every scale.
        const long long digits = std::uniform_int_distribution<long long>(100000000000000LL, 999999999999999LL)(rng);
        const int scale = std::uniform_int_distribution<int>(-290, 290)(rng);
        values.push_back(std::stod(std::to_string(digits) + "5e" + std::to_string(scale)));
        values.push_back(std::stod(std::to_string(digits % 100000) + "e" + std::to_string(scale)));
    }
    for (double value : values) {
        for (double v : {value, -value}) {
            if (std::fabs(v) <= 9007199254740992.0 && std::trunc(v) == v) continue;
            ASSERT_EQ(JSONNumber(v).Value(), rt::FormatDouble(v, 15, rt::Culture::Invariant())) << v;
        }
    }
}

TEST(JsonWriter, LongsRoundTripThroughTheModel) {
    // Ids and millisecond timestamps must come out as they went in.
    const long long values[] = {1735171200123LL, 9007199254740991LL, -9007199254740991LL, 1000000000000000LL};
    for (long long v : values) {
        auto object = std::make_shared<JSONObject>();
        object->Add("id", JSONNode::From(v));
        const std::string text = object->ToString();
        EXPECT_EQ(text, "{\"id\":" + std::to_string(v) + "}");
        EXPECT_EQ(JSONNode::Parse(text)->Get("id")->AsLong(), v);
    }
}

TEST(JsonParser, FiltersNullAndEmptyMembers) {
    auto node = JSONNode::Parse(R"({"a":"","b":null,"c":1})");
    ASSERT_TRUE(node && node->IsObject());
    EXPECT_EQ(node->ToString(), R"({"c":1})");

    auto list = JSONNode::Parse(R"(["",null,1,NULL])");
    ASSERT_TRUE(list && list->IsArray());
    EXPECT_EQ(list->ToString(), R"(["",1])");
}

TEST(JsonParser, RootsAndBareScalars) {
    auto list = JSONNode::Parse("[1, 2]");
    ASSERT_TRUE(list && list->IsArray());
    ASSERT_EQ(list->Count(), 2);
    EXPECT_TRUE(list->Get(0)->IsNumber());
    EXPECT_TRUE(list->Get(1)->IsNumber());
    EXPECT_EQ(JSONNode::Parse("42"), nullptr);
    EXPECT_EQ(JSONNode::Parse(""), nullptr);
    EXPECT_EQ(JSONNode::Parse("\"text\""), nullptr);
    // A text wrapped in quotes loses them first.
    auto wrapped = JSONNode::Parse("\"[1]\"");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->ToString(), "[1]");
}

TEST(JsonParser, LenientTokens) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {R"({a:b})", R"({"a":"b"})"},
        {R"({"t":TRUE,"f":False,"n":Null})", R"({"t":true,"f":false})"},
        {R"({"q":"5","n":5,"e":1e3,"p":+5,"d":.5,"m":-0.25})", R"({"q":"5","n":5,"e":1000,"p":5,"d":0.5,"m":-0.25})"},
        {R"({"x":1.2.3,"y":--1,"z":0x10,"w":1e})", R"({"x":"1.2.3","y":"--1","z":"0x10","w":"1e"})"},
        {R"({"i":Infinity,"j":-Infinity,"k":NaN})", R"({"i":Infinity,"j":-Infinity,"k":NaN})"},
        {"{ \"a\" :\t\"x y\" ,\r\n \"b\" : [ 1 , 2 ] }", R"({"a":"x y","b":[1,2]})"},
        // Line breaks are dropped inside quotes too.
        {"{\"a\":\"x\ny\r\"}", R"({"a":"xy"})"},
        // Structural characters inside quotes are text.
        {R"({"a":"{[:,]}"})", R"({"a":"{[:,]}"})"},
        // Outside quotes a backslash takes the next character with it.
        {R"({"a":12\34})", R"({"a":124})"},
        // Members with an empty name are not kept, nor is a container under one.
        {R"({"":1,"b":2,"":{"c":3}})", R"({"b":2})"},
        // A later member of the same name replaces the earlier one in place.
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
    };
    for (const auto& c : cases) {
        auto node = JSONNode::Parse(c.text);
        ASSERT_TRUE(node) << c.text;
        EXPECT_EQ(node->ToString(), c.written) << c.text;
    }
}

// Members are gathered while their container is open; a repeated name still replaces the earlier
// value in place, in objects of every size, and containers nested and replaced keep their place.
TEST(JsonParser, RepeatedNamesInObjectsOfEverySize) {
    for (const int members : {1, 7, 8, 24, 25, 60}) {
        std::string text = "{";
        std::string written = "{";
        for (int i = 0; i < members; ++i) {
            text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
            written += "\"m" + std::to_string(i) + "\":" + (i == 0 ? std::string("[1]") : std::to_string(i)) + ",";
        }
        text += "\"m0\":{\"x\":[2,{\"y\":3}]},\"m0\":[1]}";
        written.back() = '}';
        auto node = JSONNode::Parse(text);
        ASSERT_TRUE(node) << members;
        EXPECT_EQ(node->ToString(), written) << members;
        EXPECT_EQ(node->Count(), members);
        EXPECT_EQ(node->Get("m" + std::to_string(members - 1))->AsInt(), members - 1);
    }
}

// Text after the root has closed goes into the root, as the lenient reading has it; a container
// opened there becomes the root given back.
TEST(JsonParser, TextAfterTheRootGoesIntoIt) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a":1}"b":2,)", R"({"a":1,"b":2})"},
        {R"({"a":1}"a":2,)", R"({"a":2})"},
        {R"([1]2,{"c":[3]})", R"({"c":[3]})"},
        // A container under an empty name is not kept, yet when it closes the text it is the one
        // given back, whole.
        {R"({"a":1}"":{"x":[1,{"y":2}]})", R"({"x":[1,{"y":2}]})"},
        {R"({"a":1}"":{"x":1}"b":2,)", R"({"x":1,"b":2})"},
        // Text that ends inside containers gives back the innermost one open.
        {R"({"a":{"b":[1,2)", R"([])"},
        {R"({"a":{"":{"c":)", R"({})"},
    };
    for (const auto& [text, written] : cases) {
        auto node = JSONNode::Parse(text);
        ASSERT_TRUE(node) << text;
        EXPECT_EQ(node->ToString(), written) << text;
    }
}

// Quoted runs are scanned many characters at a time; escapes and line breaks at any place of
// texts around those widths are read as one at a time.
TEST(JsonParser, EscapesAndBreaksAtEveryPlaceOfLongTexts) {
    for (std::size_t size = 1; size <= 40; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
                     {"\\n", "\n"}, {"\\\"", "\""}, {"\n", ""}, {"\r", ""}, {"{", "{"}}) {
                const std::string before(at, 'a');
                const std::string after(size - at - 1, 'b');
                auto node = JSONNode::Parse("[\"" + before + in + after + "\"]");
                ASSERT_TRUE(node);
                ASSERT_EQ(node->Get(0)->Value(), before + out + after) << size << " " << at << " " << in;
            }
        }
    }
}

// Unquoted runs are scanned many characters at a time too: a blank or line break at any place of a
// token around those widths is dropped, a backslash takes the next character with it, a comma
// ends the token, and characters that only look like stops ('|', controls) stay in it.
TEST(JsonParser, StopsAtEveryPlaceOfLongUnquotedTokens) {
    for (std::size_t size = 2; size <= 40; ++size) {
        for (std::size_t at = 1; at + 1 < size; ++at) {
            const std::string before(at, '1');
            const std::string after(size - at - 1, '2');
            struct Case {
                char stop;
                std::vector<std::string> values;
            };
            const Case cases[] = {
                {' ', {before + after}},    {'\t', {before + after}},        {'\n', {before + after}},
                {'\r', {before + after}},   {'\\', {before + after.substr(1)}}, {',', {before, after}},
                {'|', {before + '|' + after}}, {'\x01', {before + '\x01' + after}},
            };
            for (const auto& c : cases) {
                auto node = JSONNode::Parse("[" + before + c.stop + after + "]");
                ASSERT_TRUE(node);
                std::vector<std::string> values;
                for (const auto& item : node->Children()) {
                    values.push_back((item->IsNumber() ? "#" : "") + item->Value());
                }
                std::vector<std::string> expected = c.values;
                if (expected.back().empty()) expected.pop_back();  // a comma at the end adds nothing
                for (auto& value : expected) {
                    // Digits alone read as a number; compare them as the double they give.
                    if (value.find_first_not_of("12") == std::string::npos && !value.empty())
                        value = "#" + JSONNumber(std::strtod(value.c_str(), nullptr)).Value();
                }
                ASSERT_EQ(values, expected) << size << " " << at << " " << static_cast<int>(c.stop);
            }
        }
    }
}

// Numbers read exactly as the general reader reads them, on either side of the digits a double
// holds exactly, with signs and leading zeros.
TEST(JsonParser, NumbersReadLikeTheGeneralReader) {
    const char* texts[] = {"0",       "-0",       "007",       "-007",          "5",
                           "999999999999999",     "-999999999999999",          "1000000000000000",
                           "9007199254740993",    "-9007199254740993",         "12345678901234567890123",
                           "123456789012345.5",   "0.1",       "-2.5e-3",       "1700000000000"};
    for (const char* text : texts) {
        auto node = JSONNode::Parse(std::string("[") + text + "]");
        ASSERT_TRUE(node && node->Get(0)->IsNumber()) << text;
        const double read = node->Get(0)->AsDouble();
        const double expected = std::strtod(text, nullptr);
        EXPECT_EQ(read, expected) << text;
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
    }
}

// Parsed nodes share their document's memory: a member kept after the document (and after a
// refused parse on the same thread) stays whole, also when another thread drops the last of them.
TEST(JsonParser, MembersOutliveTheirDocument) {
    JSONNodePtr kept;
    {
        auto document = JSONNode::Parse(R"({"list":[1,"a long text that is not short",{"x":true}],"n":2})");
        kept = document->Get("list");
    }
    EXPECT_THROW(JSONNode::Parse(R"({"a":[1,2,{"b":"x})"), JSONParseException);
    EXPECT_EQ(kept->ToString(), R"([1,"a long text that is not short",{"x":true}])");
    JSONNodePtr inner = kept->Get(2);
    std::thread([moved = std::move(kept)]() mutable { moved.reset(); }).join();
    EXPECT_EQ(inner->ToString(), R"({"x":true})");
}

TEST(JsonParser, EscapesInQuotes) {
    struct Case {
        const char* text;
        std::string value;
    };
    const Case cases[] = {
        {R"(["\b\f\n\r\t"])", "\b\f\n\r\t"},
        {R"(["\/\"\\\q"])", "/\"\\q"},
        {R"(["\u0041\u00e9\u20AC"])", "Aé€"},
        {R"(["\ud83d\ude00"])", "😀"},
        {R"(["\ud800x"])", "\xEF\xBF\xBDx"},
        {R"(["\udc00"])", "\xEF\xBF\xBD"},
        {R"(["\u0000"])", std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        auto node = JSONNode::Parse(c.text);
        ASSERT_TRUE(node) << c.text;
        EXPECT_EQ(node->Get(0)->Value(), c.value) << c.text;
    }
}

TEST(JsonParser, Errors) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"a":1}})", "JSON Parse: Too many closing brackets"},
        {"]", "JSON Parse: Too many closing brackets"},
        {R"({"a":"x})", "JSON Parse: Quotation marks seems to be messed up."},
        {R"({"a":"x\)", "JSON Parse: Quotation marks seems to be messed up."},
        {"\"", "JSON Parse: Quotation marks seems to be messed up."},
        {R"(["\u12"])", "JSON Parse: Bad unicode escape."},
        {R"(["\uZZZZ"])", "JSON Parse: Bad unicode escape."},
        {R"(["\u00)", "JSON Parse: Bad unicode escape."},
        {"1,2", "JSON Parse: Value outside any object or array."},
        {"\"a\",", "JSON Parse: Value outside any object or array."},
        {std::string(513, '['), "JSON Parse: Nesting is too deep."},
    };
    for (const auto& c : cases) {
        try {
            JSONNode::Parse(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JSONParseException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

TEST(JsonParser, DeepButBoundedNesting) {
    const std::string text = std::string(512, '[') + std::string(512, ']');
    auto node = JSONNode::Parse(text);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->ToString(), text);
}

TEST(JsonParser, RoundTrips) {
    const char* texts[] = {
        R"({"name":"Ann \"A\" \\ \/ é","n":-12.5,"big":1234567890123456,"tiny":1E-07,"ok":true,"list":[1,"",false,{"k":[]}],"o":{}})",
        R"([[[]],{},"",0,-1,0.333333333333333])",
        R"({"s":"line\nbreak\ttab\r\b\f"})",
    };
    for (const char* text : texts) {
        auto node = JSONNode::Parse(text);
        ASSERT_TRUE(node) << text;
        const std::string written = node->ToString();
        auto again = JSONNode::Parse(written);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->ToString(), written);
        EXPECT_EQ(JSONNode::Parse(node->ToString(3))->ToString(), written);
    }
    EXPECT_EQ(JSONNode::Parse(texts[0])->ToString(),
              R"({"name":"Ann \"A\" \\ / é","n":-12.5,"big":1234567890123456,"tiny":1E-07,"ok":true,"list":[1,"",false,{"k":[]}],"o":{}})");
}

}  // namespace
}  // namespace Quorim
