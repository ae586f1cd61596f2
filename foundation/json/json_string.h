/*
 * Keeps one text as a node in its raw form; quotes and escapes are added only when it is written
 * out as JSON text.
 */
#pragma once
// A string node.
// Threading: as every node, one thread at a time.

#include <string>

#include "foundation/json/json_node.h"

namespace Quorim {

class JSONString : public JSONNode {
public:
    // Taken by value and moved, so a temporary's buffer is reused.
    explicit JSONString(std::string text = {}) : m_Data(std::move(text)) {}

    std::string Value() const override;
    void SetValue(const std::string& value) override;
    bool IsString() const override;
    void WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const override;
    JSONNODE_TYPE Tag() const override;
    void Serialize(JSONBinaryWriter& writer) const override;
    bool EqualsNode(const JSONNode& other) const override;
    bool EqualsText(std::string_view value) const override;

    // Spares the copy Value makes; the reference is valid only while the node lives, and SetValue
    // changes what it shows.
    const std::string& Text() const { return m_Data; }

private:
    std::string m_Data;
};

}  // namespace Quorim
