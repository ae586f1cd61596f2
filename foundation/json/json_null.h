#pragma once
// The null node.
// Threading: as every node, one thread at a time.

#include "foundation/json/json_node.h"

namespace Quorim {

class JSONNull : public JSONNode {
public:
    JSONNull() = default;

    std::string Value() const override;  // "null"; writes are ignored
    bool IsNull() const override;
    void WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const override;
    JSONNODE_TYPE Tag() const override;
    bool AsBool() override;  // false
    void Serialize(JSONBinaryWriter& writer) const override;
    bool EqualsNode(const JSONNode& other) const override;
};

}  // namespace Quorim
