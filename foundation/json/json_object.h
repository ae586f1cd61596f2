#pragma once
// An object node: members in insertion order, names compared ordinally (case-sensitive).
// Threading: as every node, one thread at a time.

#include <string>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/json/json_node.h"

namespace Quorim {

namespace detail {
struct ParsedTree;
}

class JSONObject : public JSONNode {
public:
    using Member = std::pair<std::string, JSONNodePtr>;

    // When set, the object and everything inside it is written compactly even in indented text.
    bool Inline = false;

    // Not defaulted: a node made with make_shared() would be zeroed whole before its members are set.
    JSONObject() noexcept {}

    JSONNodePtr Get(int index) override;
    void Set(int index, JSONNodePtr node) override;
    // A missing member gives a placeholder that remembers this object and the name.
    JSONNodePtr Get(const std::string& name) override;
    // Replaces or adds the member; a null-like node is ignored (empty texts are accepted here).
    void Set(const std::string& name, JSONNodePtr node) override;
    std::string Value() const override;
    int Count() const override;
    bool IsObject() const override;
    // Ignored for a null-like node, an empty name, or a node whose text is empty; otherwise sets
    // the member, replacing an existing value in place.
    void Add(const std::string& name, JSONNodePtr node) override;
    void Add(JSONNodePtr node) override;
    JSONNodePtr Remove(const std::string& name) override;
    JSONNodePtr Remove(int index) override;
    JSONNodePtr Remove(const JSONNodePtr& node) override;
    std::vector<JSONNodePtr> Children() const override;
    void WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const override;
    JSONNODE_TYPE Tag() const override;
    std::shared_ptr<JSONObject> AsObject() override;
    void Serialize(JSONBinaryWriter& writer) const override;

    std::vector<std::string> Keys() const;
    bool Has(const std::string& name) const;
    // The member read as a bool when present, else the default.
    bool GetBool(const std::string& name, bool defaultValue);
    // Adds a string node holding the node's Stringified text; a null-like node is ignored.
    void AddStringified(const std::string& name, const JSONNodePtr& node);
    // The member's node, or null (no placeholder).
    JSONNodePtr Find(const std::string& name) const;

    const std::vector<Member>& Members() const { return m_Dict; }
    std::vector<Member>::const_iterator begin() const { return m_Dict.begin(); }
    std::vector<Member>::const_iterator end() const { return m_Dict.end(); }

private:
    friend struct detail::ParsedTree;  // the parser adds members it has checked already

    int IndexOf(const std::string& name) const;
    void Put(const std::string& name, JSONNodePtr node);
    void EraseAt(std::size_t index);
    void BuildIndex() const;
    void IndexMember(std::size_t index) const;

    std::vector<Member> m_Dict;
    // Name lookup for larger objects, built on demand; small objects are scanned. An open-addressed
    // table (a power of two in size, at most half full) of member positions plus one, 0 for free.
    mutable std::vector<std::uint32_t> m_Index;
    mutable bool m_IndexValid = false;
};

}  // namespace Quorim
