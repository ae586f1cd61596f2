#pragma once
// The placeholder returned for a missing member or position. It is null-like (equality, ToText,
// ToInt...) and writes as "null", but the first write through it - or a read of a number, bool,
// array or object view - attaches a real node to the parent it was read from. After that, writes
// and typed views go to the attached node. Reads through it (indexers) give further placeholders,
// so chained reads of missing paths stay safe.
// Threading: as every node, one thread at a time.

#include <string>

#include "foundation/json/json_node.h"

namespace Quorim {

class JSONLazyCreator : public JSONNode {
public:
    // A placeholder for a position (attaches with Add (node)) or for a member name.
    explicit JSONLazyCreator(JSONNodePtr parent) : m_Node(std::move(parent)) {}
    JSONLazyCreator(JSONNodePtr parent, std::string key)
        : m_Node(std::move(parent)), m_Key(std::move(key)), m_HasKey(true) {}

    JSONNodePtr Get(int index) override;
    void Set(int index, JSONNodePtr node) override;
    JSONNodePtr Get(const std::string& name) override;
    void Set(const std::string& name, JSONNodePtr node) override;
    void Add(const std::string& name, JSONNodePtr node) override;
    void Add(JSONNodePtr node) override;
    void WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const override;
    JSONNODE_TYPE Tag() const override;

    double AsDouble() override;
    void SetAsDouble(double value) override;
    int AsInt() override;
    void SetAsInt(int value) override;
    std::int64_t AsLong() override;
    void SetAsLong(std::int64_t value) override;
    float AsFloat() override;
    void SetAsFloat(float value) override;
    bool AsBool() override;
    void SetAsBool(bool value) override;
    std::shared_ptr<JSONArray> AsArray() override;
    std::shared_ptr<JSONObject> AsObject() override;

    // The node attached so far, or null.
    const JSONNodePtr& Attached() const { return m_Attached; }

private:
    JSONNodePtr Attach(JSONNodePtr node);
    template <class T>
    T ReadNumber(T (JSONNode::*view)());
    template <class T>
    void WriteNumber(void (JSONNode::*view)(T), T value);

    JSONNodePtr m_Node;
    std::string m_Key;
    bool m_HasKey = false;
    JSONNodePtr m_Attached;
};

}  // namespace Quorim
