#pragma once
// An array node: items in order.
// Threading: as every node, one thread at a time.

#include <vector>

#include "foundation/json/json_node.h"

namespace Quorim {

namespace detail {
struct ParsedTree;
}

class JSONArray : public JSONNode {
public:
    // When set, the array and everything inside it is written compactly even in indented text.
    bool Inline = false;

    // Not defaulted: a node made with make_shared() would be zeroed whole before its members are set.
    JSONArray() noexcept {}

    // Out of range gives a placeholder that remembers this array.
    JSONNodePtr Get(int index) override;
    // Null-like is ignored; in range replaces, any other position appends.
    void Set(int index, JSONNodePtr node) override;
    // Always a placeholder.
    JSONNodePtr Get(const std::string& name) override;
    // Appends (the name is not used).
    void Set(const std::string& name, JSONNodePtr node) override;
    std::string Value() const override;
    int Count() const override;
    bool IsArray() const override;
    void Add(const std::string& name, JSONNodePtr node) override;
    void Add(JSONNodePtr node) override;
    JSONNodePtr Remove(int index) override;
    JSONNodePtr Remove(const JSONNodePtr& node) override;
    std::vector<JSONNodePtr> Children() const override;
    void WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const override;
    JSONNODE_TYPE Tag() const override;
    std::shared_ptr<JSONArray> AsArray() override;
    void Serialize(JSONBinaryWriter& writer) const override;

    // True when an item equals the node (node equality).
    bool Contains(const JSONNodePtr& node) const;

    const std::vector<JSONNodePtr>& Items() const { return m_List; }
    std::vector<JSONNodePtr>::const_iterator begin() const { return m_List.begin(); }
    std::vector<JSONNodePtr>::const_iterator end() const { return m_List.end(); }

private:
    friend struct detail::ParsedTree;  // the parser adds items it has checked already

    std::vector<JSONNodePtr> m_List;
};

}  // namespace Quorim
