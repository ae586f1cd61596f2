#pragma once
// A number node: every number is held as a double.
// Threading: as every node, one thread at a time.

#include "foundation/json/json_node.h"

namespace Quorim {

class JSONNumber : public JSONNode {
public:
    explicit JSONNumber(double value = 0) : m_Data(value) {}

    // The number's text, as the writer gives it.
    std::string Value() const override;
    // Parses the text as an invariant number; text that does not parse keeps the value and logs
    // an error.
    void SetValue(const std::string& value) override;
    bool IsNumber() const override;
    void WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const override;
    JSONNODE_TYPE Tag() const override;
    double AsDouble() override;
    void SetAsDouble(double value) override;
    void Serialize(JSONBinaryWriter& writer) const override;
    bool EqualsNode(const JSONNode& other) const override;
    bool EqualsNumber(double value) const override;

    double Number() const { return m_Data; }

private:
    double m_Data;
};

}  // namespace Quorim
