#pragma once
// A bool node.
// Threading: as every node, one thread at a time.

#include "foundation/json/json_node.h"

namespace Quorim {

class JSONBool : public JSONNode {
public:
    explicit JSONBool(bool value = false) : m_Data(value) {}

    std::string Value() const override;
    // Parses "true"/"false" (any case); other text is ignored.
    void SetValue(const std::string& value) override;
    bool IsBoolean() const override;
    void WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const override;
    JSONNODE_TYPE Tag() const override;
    bool AsBool() override;
    void SetAsBool(bool value) override;
    void Serialize(JSONBinaryWriter& writer) const override;
    // Equal to a bool node or a plain bool of the same value.
    bool EqualsNode(const JSONNode& other) const override;
    bool EqualsBool(bool value) const override;

    bool Flag() const { return m_Data; }

private:
    bool m_Data;
};

}  // namespace Quorim
