/*
 * Supplies the neutral defaults that node kinds inherit, the conversions between nodes and plain
 * values, and the compact and indented text output. Numeric reads funnel through AsDouble to Value
 * and numeric writes through SetAsDouble to SetValue, so a kind that overrides those gets the
 * narrower views with them. Compact output walks the tree with a CompactWriter that lives for one
 * call, while indented output has the nodes append themselves to a pooled builder. The static
 * conversions and comparisons settle null-like nodes first and then ask the node itself.
 */
#include "foundation/json/json_node.h"

#include <algorithm>
#include <any>
#include <cstring>
#include <optional>
#include <typeinfo>

#include "foundation/json/json_array.h"
#include "foundation/json/json_based_class.h"
#include "foundation/json/json_bool.h"
#include "foundation/json/json_number.h"
#include "foundation/json/json_object.h"
#include "foundation/json/json_string.h"
#include "foundation/json/json_text.h"
#include "foundation/json/string_builder_pool.h"
#include "platform/runtime/value.h"

namespace Quorim {

JSONNodePtr JSONNode::Get(int) { return nullptr; }
void JSONNode::Set(int, JSONNodePtr) {}
JSONNodePtr JSONNode::Get(const std::string&) { return nullptr; }
void JSONNode::Set(const std::string&, JSONNodePtr) {}

std::string JSONNode::Value() const { return {}; }
void JSONNode::SetValue(const std::string&) {}
int JSONNode::Count() const { return 0; }
std::string JSONNode::Stringified() const { return Value(); }

bool JSONNode::IsNumber() const { return false; }
bool JSONNode::IsString() const { return false; }
bool JSONNode::IsBoolean() const { return false; }
bool JSONNode::IsNull() const { return false; }
bool JSONNode::IsArray() const { return false; }
bool JSONNode::IsObject() const { return false; }
bool JSONNode::IsBinary() const { return false; }

void JSONNode::Add(const std::string&, JSONNodePtr) {}
// Forwards with an empty name through the virtual named Add, so a kind that overrides just that
// one decides what an unnamed node means.
void JSONNode::Add(JSONNodePtr node) { Add(std::string(), std::move(node)); }

// The node comes back even when Add ignored it, so the result is no proof that it was stored.
JSONNodePtr JSONNode::Accumulate(const std::string& name, JSONNodePtr node) {
    Add(name, node);
    return node;
}

JSONNodePtr JSONNode::SafeAccumulate(const std::string& name, JSONNodePtr node) {
    if (!IsNullLike(node)) Add(name, node);
    return node;
}

JSONNodePtr JSONNode::Remove(const std::string&) { return nullptr; }
JSONNodePtr JSONNode::Remove(int) { return nullptr; }
JSONNodePtr JSONNode::Remove(const JSONNodePtr& node) { return node; }
std::vector<JSONNodePtr> JSONNode::Children() const { return {}; }

namespace {

// The compact text of a tree, written straight into a buffer sized ahead (no append per piece):
// first one on the stack, which holds most documents (events, messages) whole, then a pooled
// builder once the text outgrows it. The model's own node kinds are written here; any other node
// writes itself.
class CompactWriter {
public:
    CompactWriter() = default;
    // Not copyable because m_Begin, m_At and m_End may point into this object's own m_Local; a
    // copy would go on writing into the source's buffer.
    CompactWriter(const CompactWriter&) = delete;
    CompactWriter& operator=(const CompactWriter&) = delete;

    // Scalars are written in place (this is inlined into the containers' loops); containers and
    // other kinds go through a call.
    void Write(const JSONNode& node) {
        // The kinds are told apart by the address of their type record, which is one per class
        // (each has its own out-of-line virtuals); a node it does not match writes itself,
        // which gives the same text.
        const std::type_info* const type = &typeid(node);
        if (type == &typeid(JSONString)) {
            const std::string& text = static_cast<const JSONString&>(node).Text();
            // Writes through m_At check no bounds, so the room is secured first for the whole
            // piece: two bytes for each text byte plus the two quotes. A text of 5 bytes asks for
            // 12, whatever it really takes.
            Room(2 * text.size() + 2);
            *m_At++ = '"';
            m_At = JsonText::WriteEscaped(m_At, text);
            *m_At++ = '"';
        } else if (type == &typeid(JSONNumber)) {
            Room(JsonText::kNumberRoom);
            m_At = JsonText::WriteNumber(m_At, static_cast<const JSONNumber&>(node).Number());
        } else if (type == &typeid(JSONBool)) {
            // Five bytes cover the longer word, "false"; m_At then moves by the 4 or 5 bytes
            // really written.
            Room(5);
            const bool flag = static_cast<const JSONBool&>(node).Flag();
            std::memcpy(m_At, flag ? "true" : "false", flag ? 4 : 5);
            m_At += flag ? 4 : 5;
        } else if (type == &typeid(JSONObject)) {
            WriteObject(static_cast<const JSONObject&>(node));
        } else if (type == &typeid(JSONArray)) {
            WriteArray(static_cast<const JSONArray&>(node));
        } else {
            WriteOther(node);
        }
    }

    std::string Text() const { return std::string(m_Begin, m_At); }

private:
    [[gnu::noinline]] void WriteObject(const JSONObject& object) {
        Prefetch(object.Members());
        Put('{');
        bool first = true;
        for (const auto& [name, value] : object) {
            // One request covers the name at two bytes for each of its bytes, plus comma, two
            // quotes and colon: 8 bytes for "id". The value asks for its own room in Write, which
            // may move the buffer, so no pointer into it may be kept across that call.
            Room(2 * name.size() + 4);
            if (!first) *m_At++ = ',';
            first = false;
            *m_At++ = '"';
            m_At = JsonText::WriteEscaped(m_At, name);
            *m_At++ = '"';
            *m_At++ = ':';
            Write(*value);
        }
        Put('}');
    }

    [[gnu::noinline]] void WriteArray(const JSONArray& array) {
        const auto& items = array.Items();
        Prefetch(items);
        Put('[');
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) Put(',');
            // Items are dereferenced unchecked, so the list must hold no null pointers.
            Write(*items[i]);
        }
        Put(']');
    }

    // A container's nodes are apart from its list and from each other: asking for them all first
    // lets their loads overlap instead of waiting on each in turn while writing.
    static void Prefetch(const std::vector<JSONObject::Member>& members) {
        for (const auto& member : members) __builtin_prefetch(member.second.get());
    }
    static void Prefetch(const std::vector<JSONNodePtr>& items) {
        for (const auto& item : items) __builtin_prefetch(item.get());
    }

    [[gnu::noinline]] void WriteOther(const JSONNode& node) {
        std::string& out = Builder();
        // After a Grow the string is longer than the text in it. It is cut back to the written
        // length so that the node, which appends, continues right behind that text and not behind
        // the unused tail.
        out.resize(Used());
        node.WriteToStringBuilder(out, 0, 0, JSON_TEXTMODE::Compact);
        // The node may have reallocated the string, so the pointers are taken afresh. No free room
        // is left after this, and the next Room call goes through Grow.
        Point(out, out.size());
    }

    std::size_t Used() const { return static_cast<std::size_t>(m_At - m_Begin); }
    void Put(char c) {
        Room(1);
        *m_At++ = c;
    }
    [[gnu::always_inline]] void Room(std::size_t n) {
        if (static_cast<std::size_t>(m_End - m_At) < n) [[unlikely]] Grow(n);
    }
    // Doubling what is written so far; the part not yet written is zeroed once by resize.
    [[gnu::noinline]] void Grow(std::size_t n) {
        // The length is noted before the resize, which can move the buffer and leave m_At dangling
        // until Point sets it again.
        const std::size_t used = Used();
        std::string& out = Builder();
        // The second term guarantees the n bytes asked for even when doubling falls short. With
        // 1000 bytes used and 100 wanted the size becomes 2000; with 100 used and 2000 wanted it
        // becomes 2356.
        out.resize(std::max(2 * used, used + n + 256));
        Point(out, used);
    }
    // The builder, holding what is written so far.
    std::string& Builder() {
        // The first call moves from the stack to the pooled builder by copying the text so far.
        // Later calls return the same builder, and a text that fits in m_Local never takes one.
        if (!m_Builder) {
            std::string& out = *m_Builder.emplace();
            out.assign(m_Begin, m_At);
            Point(out, out.size());
        }
        return **m_Builder;
    }
    void Point(std::string& out, std::size_t used) {
        m_Begin = out.data();
        m_At = m_Begin + used;
        m_End = m_Begin + out.size();
    }

    // Left uninitialised on purpose of the layout below: bytes from m_Begin up to m_At are written
    // text, and those from m_At up to m_End are free and must not be read.
    char m_Local[1024];
    char* m_Begin = m_Local;
    char* m_At = m_Local;
    char* m_End = m_Local + sizeof m_Local;
    std::optional<PooledStringBuilder> m_Builder;
};

}  // namespace

std::string JSONNode::ToString() const {
    CompactWriter writer;
    writer.Write(*this);
    return writer.Text();
}

// Unlike the compact form, this goes through the virtual WriteToStringBuilder from the root down.
// The result is a copy, as the builder's string belongs to the pool's holder and ends with this
// call.
std::string JSONNode::ToString(int indentStep) const {
    PooledStringBuilder builder;
    WriteToStringBuilder(*builder, 0, indentStep, JSON_TEXTMODE::Indent);
    return *builder;
}

double JSONNode::AsDouble() {
    double value = 0;
    // Text that is no number reads as 0, so a caller cannot tell it from a real zero by this view.
    return JsonText::TryParseDouble(Value(), value) ? value : 0.0;
}
void JSONNode::SetAsDouble(double value) { SetValue(JsonText::NumberText(value)); }
// The integer views take the double and cut it down, so a kind that overrides AsDouble needs no
// integer parsing of its own.
int JSONNode::AsInt() { return JsonText::TruncateToInt(AsDouble()); }
void JSONNode::SetAsInt(int value) { SetAsDouble(value); }
std::int64_t JSONNode::AsLong() { return JsonText::TruncateToLong(AsDouble()); }
// Whole numbers beyond 2^53 may be rounded on the way: 9007199254740993 is stored as
// 9007199254740992.
void JSONNode::SetAsLong(std::int64_t value) { SetAsDouble(static_cast<double>(value)); }
float JSONNode::AsFloat() { return static_cast<float>(AsDouble()); }
void JSONNode::SetAsFloat(float value) { SetAsDouble(value); }
std::string JSONNode::AsString() { return Value(); }
void JSONNode::SetAsString(const std::string& value) { SetValue(value); }

bool JSONNode::AsBool() {
    const std::string text = Value();
    bool value = false;
    if (JsonText::TryParseBool(text, value)) return value;
    // Text that TryParseBool rejects counts as true unless it is empty.
    return !text.empty();
}
void JSONNode::SetAsBool(bool value) { SetValue(value ? "true" : "false"); }

std::shared_ptr<JSONArray> JSONNode::AsArray() { return nullptr; }
std::shared_ptr<JSONObject> JSONNode::AsObject() { return nullptr; }

void JSONNode::Serialize(JSONBinaryWriter&) const {}

bool JSONNode::EqualsNode(const JSONNode& other) const { return this == &other; }
bool JSONNode::EqualsNumber(double) const { return false; }
bool JSONNode::EqualsText(std::string_view) const { return false; }
bool JSONNode::EqualsBool(bool) const { return false; }

bool JSONNode::IsNullLike(const JSONNode* node) {
    if (!node) return true;
    // The test goes by Tag and not by class, so a kind that reports NullValue or None is treated
    // as missing throughout these helpers.
    const JSONNODE_TYPE tag = node->Tag();
    return tag == JSONNODE_TYPE::NullValue || tag == JSONNODE_TYPE::None;
}

JSONNodePtr JSONNode::From(const std::string& text) { return std::make_shared<JSONString>(text); }
// This overload must stay beside the std::string one: without it a string literal would convert to
// bool, a built-in conversion that is preferred to building a std::string, and give a JSONBool.
JSONNodePtr JSONNode::From(const char* text) {
    if (!text) return nullptr;
    return std::make_shared<JSONString>(text);
}
JSONNodePtr JSONNode::From(double value) { return std::make_shared<JSONNumber>(value); }
JSONNodePtr JSONNode::From(float value) { return std::make_shared<JSONNumber>(value); }
JSONNodePtr JSONNode::From(int value) { return std::make_shared<JSONNumber>(value); }
// Both long and long long are needed because std::int64_t is one or the other depending on the
// platform, and the missing one would make the call ambiguous.
JSONNodePtr JSONNode::From(long value) { return std::make_shared<JSONNumber>(static_cast<double>(value)); }
JSONNodePtr JSONNode::From(long long value) { return std::make_shared<JSONNumber>(static_cast<double>(value)); }
JSONNodePtr JSONNode::From(bool value) { return std::make_shared<JSONBool>(value); }

JSONNodePtr JSONNode::FromObject(const JSONNodePtr& node) {
    // The cast of a null pointer gives null, so a null node passes through and is returned as
    // null.
    if (auto based = std::dynamic_pointer_cast<JSONBasedClass>(node)) return based->ToJSON();
    return node;
}

JSONNodePtr JSONNode::FromObject(const rt::Value& value) {
    using Kind = rt::Value::Kind;
    switch (value.GetKind()) {
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Float:
        case Kind::Double: return std::make_shared<JSONNumber>(value.ToDouble());
        case Kind::String: return std::make_shared<JSONString>(value.AsString());
        case Kind::Bool: return std::make_shared<JSONBool>(value.AsBool());
        case Kind::Boxed: {
            const std::any& data = value.AsBoxed().data;
            // any_cast matches the exact stored type and knows nothing of base classes, so a boxed
            // shared_ptr to JSONObject is not found as a JSONNodePtr and each pointer type needs
            // its own try. This first case goes through the node overload so that a JSONBasedClass
            // held as a plain node is converted too.
            if (const auto* node = std::any_cast<JSONNodePtr>(&data)) return FromObject(*node);
            if (const auto* object = std::any_cast<std::shared_ptr<JSONObject>>(&data)) return *object;
            if (const auto* array = std::any_cast<std::shared_ptr<JSONArray>>(&data)) return *array;
            if (const auto* based = std::any_cast<std::shared_ptr<JSONBasedClass>>(&data)) return (*based)->ToJSON();
            return nullptr;
        }
        default: return nullptr;
    }
}

std::optional<std::string> JSONNode::ToText(const JSONNodePtr& node) {
    // An empty optional means no value, which keeps it apart from a string node whose text is
    // empty.
    if (IsNullLike(node)) return std::nullopt;
    if (node->IsObject() || node->IsArray()) return node->ToString();
    return node->Value();
}
double JSONNode::ToDouble(const JSONNodePtr& node) { return IsNullLike(node) ? 0.0 : node->AsDouble(); }
float JSONNode::ToFloat(const JSONNodePtr& node) { return IsNullLike(node) ? 0.0f : node->AsFloat(); }
int JSONNode::ToInt(const JSONNodePtr& node) { return IsNullLike(node) ? 0 : node->AsInt(); }
std::int64_t JSONNode::ToLong(const JSONNodePtr& node) { return IsNullLike(node) ? 0 : node->AsLong(); }
bool JSONNode::ToBool(const JSONNodePtr& node) { return IsNullLike(node) ? false : node->AsBool(); }

bool JSONNode::Equals(const JSONNodePtr& left, const JSONNodePtr& right) {
    if (left == right) return true;
    // Two different objects are equal here when both stand for nothing, such as a null pointer and
    // a placeholder. This has to come before the next test, which would call that pair unequal.
    if (IsNullLike(left) && IsNullLike(right)) return true;
    if (!left || !right) return false;
    // Only the left node is asked, so the outcome may depend on the order of the arguments if two
    // kinds compare differently.
    return left->EqualsNode(*right);
}

// A null pointer equals no text, not even an empty one.
bool JSONNode::Equals(const JSONNodePtr& left, std::string_view text) { return left && left->EqualsText(text); }
bool JSONNode::Equals(const JSONNodePtr& left, bool value) { return left && left->EqualsBool(value); }

}  // namespace Quorim
