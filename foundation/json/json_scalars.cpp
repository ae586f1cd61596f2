// The scalar node kinds: string, number, bool and null.
#include "foundation/json/json_binary.h"
#include "foundation/json/json_bool.h"
#include "foundation/json/json_null.h"
#include "foundation/json/json_number.h"
#include "foundation/json/json_string.h"
#include "foundation/json/json_text.h"
#include "platform/engine/debug_log.h"

namespace Quorim {
namespace {

// Equal when the other node is of the same kind and holds the same data.
template <class Node, class Data>
bool SameData(const JSONNode& other, const Data& data, const Data Node::*member) {
    // The cast gives null for a node of another kind, so a string "1" never equals the number 1.
    // Doubles compare with ==: 0.0 equals -0.0, and a NaN does not equal even itself.
    const auto* same = dynamic_cast<const Node*>(&other);
    return same && same->*member == data;
}

}  // namespace

// ---- JSONString ----

std::string JSONString::Value() const { return m_Data; }
void JSONString::SetValue(const std::string& value) { m_Data = value; }
bool JSONString::IsString() const { return true; }

// The layout arguments go unused, as a scalar is one token in either mode. AppendEscaped adds no
// quotes of its own, so both are written here.
void JSONString::WriteToStringBuilder(std::string& builder, int, int, JSON_TEXTMODE) const {
    builder += '"';
    JsonText::AppendEscaped(builder, m_Data);
    builder += '"';
}

JSONNODE_TYPE JSONString::Tag() const { return JSONNODE_TYPE::String; }

// The kind byte goes first because what follows depends on it: a text here, a double for a number,
// one byte for a bool, nothing for null.
void JSONString::Serialize(JSONBinaryWriter& writer) const {
    writer.WriteByte(static_cast<std::uint8_t>(JSONNODE_TYPE::String));
    writer.WriteString(m_Data);
}

// The member pointer is formed here, inside the class, since m_Data is private and the free
// function SameData could not name it.
bool JSONString::EqualsNode(const JSONNode& other) const { return SameData(other, m_Data, &JSONString::m_Data); }

bool JSONString::EqualsText(std::string_view value) const { return m_Data == value; }

// ---- JSONNumber ----

std::string JSONNumber::Value() const { return JsonText::NumberText(m_Data); }

void JSONNumber::SetValue(const std::string& value) {
    // Parsed into a local, so a text that fails leaves the old number in place; "1e3" stores 1000.
    double parsed = 0;
    if (JsonText::TryParseDouble(value, parsed)) {
        m_Data = parsed;
    } else {
        engine::Debug::LogError("[JSONNumber] Failed to set Value to " + value + ", can't be parsed as double!");
    }
}

bool JSONNumber::IsNumber() const { return true; }

void JSONNumber::WriteToStringBuilder(std::string& builder, int, int, JSON_TEXTMODE) const {
    // The formatter is the one behind Value, so both give the same text: 3.0 becomes 3, and 0.1 +
    // 0.2 becomes 0.3, as fractions keep at most 15 digits.
    JsonText::AppendNumber(builder, m_Data);
}

JSONNODE_TYPE JSONNumber::Tag() const { return JSONNODE_TYPE::Number; }
double JSONNumber::AsDouble() { return m_Data; }
void JSONNumber::SetAsDouble(double value) { m_Data = value; }

void JSONNumber::Serialize(JSONBinaryWriter& writer) const {
    writer.WriteByte(static_cast<std::uint8_t>(JSONNODE_TYPE::Number));
    writer.WriteDouble(m_Data);
}

bool JSONNumber::EqualsNode(const JSONNode& other) const { return SameData(other, m_Data, &JSONNumber::m_Data); }

// Exact, with no tolerance: 0.1 + 0.2 does not equal 0.3 although both are written as 0.3.
bool JSONNumber::EqualsNumber(double value) const { return m_Data == value; }

// ---- JSONBool ----

std::string JSONBool::Value() const { return m_Data ? "true" : "false"; }

void JSONBool::SetValue(const std::string& value) {
    bool parsed = false;
    // Case and surrounding blanks do not matter, so " TRUE " sets true. Other text, "1" included,
    // keeps the old value, and unlike JSONNumber nothing is logged.
    if (JsonText::TryParseBool(value, parsed)) m_Data = parsed;
}

bool JSONBool::IsBoolean() const { return true; }

void JSONBool::WriteToStringBuilder(std::string& builder, int, int, JSON_TEXTMODE) const {
    if (m_Data) {
        builder.append("true", 4);
    } else {
        builder.append("false", 5);
    }
}

JSONNODE_TYPE JSONBool::Tag() const { return JSONNODE_TYPE::Boolean; }
bool JSONBool::AsBool() { return m_Data; }
void JSONBool::SetAsBool(bool value) { m_Data = value; }

void JSONBool::Serialize(JSONBinaryWriter& writer) const {
    writer.WriteByte(static_cast<std::uint8_t>(JSONNODE_TYPE::Boolean));
    writer.WriteByte(m_Data ? 1 : 0);
}

bool JSONBool::EqualsNode(const JSONNode& other) const { return SameData(other, m_Data, &JSONBool::m_Data); }

bool JSONBool::EqualsBool(bool value) const { return m_Data == value; }

// ---- JSONNull ----

std::string JSONNull::Value() const { return "null"; }
bool JSONNull::IsNull() const { return true; }

void JSONNull::WriteToStringBuilder(std::string& builder, int, int, JSON_TEXTMODE) const { builder += "null"; }

JSONNODE_TYPE JSONNull::Tag() const { return JSONNODE_TYPE::NullValue; }
bool JSONNull::AsBool() { return false; }

void JSONNull::Serialize(JSONBinaryWriter& writer) const {
    writer.WriteByte(static_cast<std::uint8_t>(JSONNODE_TYPE::NullValue));
}

// With no data to compare, the tag alone decides.
bool JSONNull::EqualsNode(const JSONNode& other) const { return other.Tag() == JSONNODE_TYPE::NullValue; }

}  // namespace Quorim
