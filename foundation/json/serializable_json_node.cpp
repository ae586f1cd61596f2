/*
 * Keeps a JSON text and its parsed node in step: each change of text runs ParseText, whose tests
 * go from the narrowest reading to plain string.
 */
#include "foundation/json/serializable_json_node.h"

#include "foundation/json/json_bool.h"
#include "foundation/json/json_null.h"
#include "foundation/json/json_number.h"
#include "foundation/json/json_string.h"
#include "foundation/json/json_text.h"

namespace Quorim {

SerializableJSONNode::SerializableJSONNode(std::string json) : _json(std::move(json)) { _cachedJSON = ParseText(_json); }

SerializableJSONNode::SerializableJSONNode(const JSONNodePtr& node) : _json(node ? node->ToString() : std::string()), _cachedJSON(node) {}

void SerializableJSONNode::set_json(std::string json) {
    _json = std::move(json);
    _cachedJSON = ParseText(_json);
}

bool SerializableJSONNode::IsNull() const { return JSONNode::IsNullLike(_cachedJSON); }

JSONNodePtr SerializableJSONNode::ParseText(const std::string& text) {
    // Must come first, since front() below needs at least one character.
    if (text.empty()) return std::make_shared<JSONNull>();
    if (text.front() == '{' || text.front() == '[') return JSONNode::Parse(text);
    std::int64_t integer = 0;
    // The node holds a double, so integers beyond 2^53 may round: 9007199254740993 becomes
    // 9007199254740992. "12" stops here, while "1.5" fails the integer test and goes on to the
    // next.
    if (JsonText::TryParseLong(text, integer)) return std::make_shared<JSONNumber>(static_cast<double>(integer));
    double number = 0;
    if (JsonText::TryParseDouble(text, number)) return std::make_shared<JSONNumber>(number);
    bool flag = false;
    if (JsonText::TryParseBool(text, flag)) return std::make_shared<JSONBool>(flag);
    return std::make_shared<JSONString>(text);
}

}  // namespace Quorim
