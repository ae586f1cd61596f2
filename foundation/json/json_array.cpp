#include "foundation/json/json_array.h"

#include "foundation/json/json_binary.h"
#include "foundation/json/json_lazy_creator.h"

namespace Quorim {

JSONNodePtr JSONArray::Get(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_List.size()) {
        return std::make_shared<JSONLazyCreator>(shared_from_this());
    }
    return m_List[static_cast<std::size_t>(index)];
}

void JSONArray::Set(int index, JSONNodePtr node) {
    if (IsNullLike(node)) return;
    if (index < 0 || static_cast<std::size_t>(index) >= m_List.size()) {
        m_List.push_back(std::move(node));
    } else {
        m_List[static_cast<std::size_t>(index)] = std::move(node);
    }
}

JSONNodePtr JSONArray::Get(const std::string&) { return std::make_shared<JSONLazyCreator>(shared_from_this()); }

void JSONArray::Set(const std::string&, JSONNodePtr node) { Add(std::move(node)); }

std::string JSONArray::Value() const { return ToString(); }
int JSONArray::Count() const { return static_cast<int>(m_List.size()); }
bool JSONArray::IsArray() const { return true; }

void JSONArray::Add(const std::string&, JSONNodePtr node) {
    if (IsNullLike(node)) return;
    m_List.push_back(std::move(node));
}

void JSONArray::Add(JSONNodePtr node) { Add(std::string(), std::move(node)); }

JSONNodePtr JSONArray::Remove(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_List.size()) return nullptr;
    JSONNodePtr node = m_List[static_cast<std::size_t>(index)];
    m_List.erase(m_List.begin() + index);
    return node;
}

JSONNodePtr JSONArray::Remove(const JSONNodePtr& node) {
    for (auto it = m_List.begin(); it != m_List.end(); ++it) {
        if (Equals(*it, node)) {
            m_List.erase(it);
            break;
        }
    }
    return node;
}

std::vector<JSONNodePtr> JSONArray::Children() const { return m_List; }

void JSONArray::WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const {
    builder += '[';
    if (Inline) mode = JSON_TEXTMODE::Compact;
    const bool indented = mode == JSON_TEXTMODE::Indent;
    const std::size_t count = m_List.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) builder += ',';
        if (indented) {
            builder += '\n';
            builder.append(static_cast<std::size_t>(indent + indentStep), ' ');
        }
        m_List[i]->WriteToStringBuilder(builder, indent + indentStep, indentStep, mode);
    }
    if (indented) {
        builder += '\n';
        builder.append(static_cast<std::size_t>(indent), ' ');
    }
    builder += ']';
}

JSONNODE_TYPE JSONArray::Tag() const { return JSONNODE_TYPE::Array; }

std::shared_ptr<JSONArray> JSONArray::AsArray() { return std::static_pointer_cast<JSONArray>(shared_from_this()); }

void JSONArray::Serialize(JSONBinaryWriter& writer) const {
    writer.WriteByte(static_cast<std::uint8_t>(JSONNODE_TYPE::Array));
    writer.WriteInt32(static_cast<std::int32_t>(m_List.size()));
    for (const auto& node : m_List) node->Serialize(writer);
}

bool JSONArray::Contains(const JSONNodePtr& node) const {
    for (const auto& item : m_List) {
        if (Equals(item, node)) return true;
    }
    return false;
}

}  // namespace Quorim
