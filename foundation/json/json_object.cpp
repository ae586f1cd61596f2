/*
 * Keeps an object's members in a vector in the order they were added and finds them by name, by a
 * plain scan while they are few and through a hash index once there are more. The index holds
 * positions in the vector, is built on the first lookup that needs it, follows appends and is
 * thrown away on removal. Reads and writes by name go through IndexOf, and new members enter
 * through Put, which relies on its callers to have turned away null-like nodes.
 */
#include "foundation/json/json_object.h"

#include "foundation/json/json_binary.h"
#include "foundation/json/json_lazy_creator.h"
#include "foundation/json/json_string.h"
#include "foundation/json/json_text.h"

#include <functional>
#include <string_view>

namespace Quorim {
namespace {

// Below this many members a linear scan beats hashing.
constexpr std::size_t kIndexThreshold = 8;

// Whether the node's text form is empty. Containers always have one ("{}" at least), numbers and
// bools too; only texts can be empty, and reading them needs no copy.
bool HasEmptyText(const JSONNode& node) {
    if (node.IsObject() || node.IsArray() || node.IsNumber() || node.IsBoolean()) return false;
    if (const auto* text = dynamic_cast<const JSONString*>(&node)) return text->Text().empty();
    return node.Value().empty();
}

// Storing and looking up must use this same hash, or a member would be sought from the wrong slot.
std::size_t NameHash(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

void JSONObject::BuildIndex() const {
    // The slot count is a power of two, so a mask can replace the modulo, and at least twice the
    // member count: 8 members get 16 slots, 9 get 32. With half the slots free, probing is sure to
    // meet an empty one, and IndexMember does not call back here from the loop below.
    std::size_t slots = 16;
    while (slots < m_Dict.size() * 2) slots *= 2;
    m_Index.assign(slots, 0);
    m_IndexValid = true;
    for (std::size_t i = 0; i < m_Dict.size(); ++i) IndexMember(i);
}

// The member must already be in m_Dict, since its name is read from there and the size test counts
// it. A ninth member with 16 slots makes 18 > 16 and causes a rebuild.
void JSONObject::IndexMember(std::size_t index) const {
    if (m_Dict.size() * 2 > m_Index.size()) {
        BuildIndex();  // takes every member in, this one too
        return;
    }
    const std::size_t mask = m_Index.size() - 1;
    std::size_t slot = NameHash(m_Dict[index].first) & mask;
    while (m_Index[slot] != 0) slot = (slot + 1) & mask;
    // Positions are stored plus one because 0 marks a free slot; member 0 is kept as 1.
    m_Index[slot] = static_cast<std::uint32_t>(index + 1);
}

int JSONObject::IndexOf(const std::string& name) const {
    if (m_Dict.size() < kIndexThreshold) {
        for (std::size_t i = 0; i < m_Dict.size(); ++i) {
            if (m_Dict[i].first == name) return static_cast<int>(i);
        }
        return -1;
    }
    // Even a const lookup such as Has or Find may write the index here, so concurrent reads of one
    // object are not free of shared changes.
    if (!m_IndexValid) BuildIndex();
    const std::size_t mask = m_Index.size() - 1;
    // Names whose hashes collide sit in the following slots, wrapping from the last to the first.
    // The walk compares names until it meets a free slot, which proves the name absent.
    for (std::size_t slot = NameHash(name) & mask; m_Index[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t i = m_Index[slot] - 1;
        if (m_Dict[i].first == name) return static_cast<int>(i);
    }
    return -1;
}

void JSONObject::Put(const std::string& name, JSONNodePtr node) {
    const int index = IndexOf(name);
    if (index >= 0) {
        // Replacing the value keeps the member's position, so the index stays right and the
        // written order does not change.
        m_Dict[static_cast<std::size_t>(index)].second = std::move(node);
        return;
    }
    m_Dict.emplace_back(name, std::move(node));
    // Without a valid index there is nothing to update; the next lookup that needs one takes this
    // member in.
    if (m_IndexValid) IndexMember(m_Dict.size() - 1);
}

void JSONObject::EraseAt(std::size_t index) {
    m_Dict.erase(m_Dict.begin() + static_cast<std::ptrdiff_t>(index));
    // Later members have moved down by one, so the stored positions are wrong. Removing many
    // members between lookups therefore costs one rebuild, but alternating the two costs one each
    // time for larger objects.
    m_IndexValid = false;
    m_Index.clear();
}

JSONNodePtr JSONObject::Get(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_Dict.size()) return nullptr;
    return m_Dict[static_cast<std::size_t>(index)].second;
}

void JSONObject::Set(int index, JSONNodePtr node) {
    // An index can replace an existing member but not append one.
    if (IsNullLike(node) || index < 0 || static_cast<std::size_t>(index) >= m_Dict.size()) return;
    m_Dict[static_cast<std::size_t>(index)].second = std::move(node);
}

JSONNodePtr JSONObject::Get(const std::string& name) {
    const int index = IndexOf(name);
    if (index >= 0) return m_Dict[static_cast<std::size_t>(index)].second;
    // shared_from_this requires the object to be owned by a shared_ptr and throws
    // std::bad_weak_ptr otherwise. The placeholder shares that ownership, so it keeps this object
    // alive.
    return std::make_shared<JSONLazyCreator>(shared_from_this(), name);
}

void JSONObject::Set(const std::string& name, JSONNodePtr node) {
    // A null-like value does not clear the member: the old one stays, and Remove is the way to
    // drop it. Unlike Add, this accepts an empty name and an empty text.
    if (IsNullLike(node)) return;
    Put(name, std::move(node));
}

std::string JSONObject::Value() const { return ToString(); }
int JSONObject::Count() const { return static_cast<int>(m_Dict.size()); }
bool JSONObject::IsObject() const { return true; }

void JSONObject::Add(const std::string& name, JSONNodePtr node) {
    // The null test must come first, as the later ones dereference the node. A refused value
    // leaves an existing member of that name as it was.
    if (IsNullLike(node) || node->IsNull() || name.empty() || HasEmptyText(*node)) return;
    Put(name, std::move(node));
}

// Ends without effect here, because the named Add refuses an empty name.
void JSONObject::Add(JSONNodePtr node) { Add(std::string(), std::move(node)); }

JSONNodePtr JSONObject::Remove(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) return nullptr;
    // The pointer is copied out before the erase destroys the entry that holds it.
    JSONNodePtr node = m_Dict[static_cast<std::size_t>(index)].second;
    EraseAt(static_cast<std::size_t>(index));
    return node;
}

JSONNodePtr JSONObject::Remove(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_Dict.size()) return nullptr;
    JSONNodePtr node = m_Dict[static_cast<std::size_t>(index)].second;
    EraseAt(static_cast<std::size_t>(index));
    return node;
}

JSONNodePtr JSONObject::Remove(const JSONNodePtr& node) {
    for (std::size_t i = 0; i < m_Dict.size(); ++i) {
        // The first member that is Equal goes, which need not be the very node passed in; the
        // caller gets its own argument back, or null if nothing matched.
        if (Equals(m_Dict[i].second, node)) {
            EraseAt(i);
            return node;
        }
    }
    return nullptr;
}

std::vector<JSONNodePtr> JSONObject::Children() const {
    std::vector<JSONNodePtr> children;
    children.reserve(m_Dict.size());
    for (const auto& member : m_Dict) children.push_back(member.second);
    return children;
}

void JSONObject::WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const {
    builder += '{';
    // The changed mode is also handed to the children, so everything below an Inline object is
    // compact too.
    if (Inline) mode = JSON_TEXTMODE::Compact;
    const bool indented = mode == JSON_TEXTMODE::Indent;
    bool first = true;
    for (const auto& [name, node] : m_Dict) {
        if (!first) builder += ',';
        first = false;
        // With indent 0 and a step of 2, members start at 2 spaces and the closing brace at 0; a
        // nested object gets indent 2, so its members start at 4.
        if (indented) {
            builder += '\n';
            builder.append(static_cast<std::size_t>(indent + indentStep), ' ');
        }
        builder += '"';
        JsonText::AppendEscaped(builder, name);
        builder += '"';
        if (indented) {
            builder.append(" : ", 3);
        } else {
            builder += ':';
        }
        node->WriteToStringBuilder(builder, indent + indentStep, indentStep, mode);
    }
    if (indented) {
        builder += '\n';
        builder.append(static_cast<std::size_t>(indent), ' ');
    }
    builder += '}';
}

JSONNODE_TYPE JSONObject::Tag() const { return JSONNODE_TYPE::Object; }

std::shared_ptr<JSONObject> JSONObject::AsObject() {
    return std::static_pointer_cast<JSONObject>(shared_from_this());
}

void JSONObject::Serialize(JSONBinaryWriter& writer) const {
    writer.WriteByte(static_cast<std::uint8_t>(JSONNODE_TYPE::Object));
    // The count goes ahead of the name and node pairs, and nothing marks their end, so it must
    // match the pairs written.
    writer.WriteInt32(static_cast<std::int32_t>(m_Dict.size()));
    for (const auto& [name, node] : m_Dict) {
        writer.WriteString(name);
        node->Serialize(writer);
    }
}

// Names come in member order, so entry i belongs to entry i of Children and to Get(i) until the
// object changes.
std::vector<std::string> JSONObject::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_Dict.size());
    for (const auto& member : m_Dict) keys.push_back(member.first);
    return keys;
}

bool JSONObject::Has(const std::string& name) const { return IndexOf(name) >= 0; }

JSONNodePtr JSONObject::Find(const std::string& name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : m_Dict[static_cast<std::size_t>(index)].second;
}

bool JSONObject::GetBool(const std::string& name, bool defaultValue) {
    // Find gives null for a missing member, so the default applies; Get would give a placeholder,
    // whose AsBool attaches a node to this object.
    const JSONNodePtr node = Find(name);
    return node ? node->AsBool() : defaultValue;
}

void JSONObject::AddStringified(const std::string& name, const JSONNodePtr& node) {
    if (IsNullLike(node)) return;
    // The member becomes a string node holding the text, not the tree itself, and Add still drops
    // it if that text is empty.
    Add(name, std::make_shared<JSONString>(node->Stringified()));
}

}  // namespace Quorim
