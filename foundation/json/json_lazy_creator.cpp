#include "foundation/json/json_lazy_creator.h"

#include "foundation/json/json_array.h"
#include "foundation/json/json_bool.h"
#include "foundation/json/json_number.h"
#include "foundation/json/json_object.h"

namespace Quorim {

JSONNodePtr JSONLazyCreator::Attach(JSONNodePtr node) {
    if (m_Node) {
        if (m_HasKey) {
            m_Node->Add(m_Key, node);
        } else {
            m_Node->Add(node);
        }
        m_Node.reset();
    }
    m_Attached = node;
    return node;
}

JSONNodePtr JSONLazyCreator::Get(int index) {
    if (m_Attached) return m_Attached->Get(index);
    return std::make_shared<JSONLazyCreator>(shared_from_this());
}

JSONNodePtr JSONLazyCreator::Get(const std::string& name) {
    if (m_Attached) return m_Attached->Get(name);
    return std::make_shared<JSONLazyCreator>(shared_from_this(), name);
}

void JSONLazyCreator::Set(int index, JSONNodePtr node) {
    if (m_Attached) return m_Attached->Set(index, std::move(node));
    auto array = std::make_shared<JSONArray>();
    array->Add(std::move(node));
    Attach(array);
}

void JSONLazyCreator::Set(const std::string& name, JSONNodePtr node) {
    if (m_Attached) return m_Attached->Set(name, std::move(node));
    auto object = std::make_shared<JSONObject>();
    object->Add(name, std::move(node));
    Attach(object);
}

void JSONLazyCreator::Add(const std::string& name, JSONNodePtr node) {
    if (m_Attached) return m_Attached->Add(name, std::move(node));
    auto object = std::make_shared<JSONObject>();
    object->Add(name, std::move(node));
    Attach(object);
}

void JSONLazyCreator::Add(JSONNodePtr node) {
    if (m_Attached) return m_Attached->Add(std::move(node));
    auto array = std::make_shared<JSONArray>();
    array->Add(std::move(node));
    Attach(array);
}

void JSONLazyCreator::WriteToStringBuilder(std::string& builder, int, int, JSON_TEXTMODE) const { builder += "null"; }

JSONNODE_TYPE JSONLazyCreator::Tag() const { return JSONNODE_TYPE::None; }

// A number view read through the placeholder attaches a number 0; one written attaches the value.
template <class T>
T JSONLazyCreator::ReadNumber(T (JSONNode::*view)()) {
    if (m_Attached) return (m_Attached.get()->*view)();
    Attach(std::make_shared<JSONNumber>(0.0));
    return T{};
}

template <class T>
void JSONLazyCreator::WriteNumber(void (JSONNode::*view)(T), T value) {
    if (m_Attached) return (m_Attached.get()->*view)(value);
    Attach(std::make_shared<JSONNumber>(static_cast<double>(value)));
}

double JSONLazyCreator::AsDouble() { return ReadNumber(&JSONNode::AsDouble); }
void JSONLazyCreator::SetAsDouble(double value) { WriteNumber(&JSONNode::SetAsDouble, value); }
int JSONLazyCreator::AsInt() { return ReadNumber(&JSONNode::AsInt); }
void JSONLazyCreator::SetAsInt(int value) { WriteNumber(&JSONNode::SetAsInt, value); }
std::int64_t JSONLazyCreator::AsLong() { return ReadNumber(&JSONNode::AsLong); }
void JSONLazyCreator::SetAsLong(std::int64_t value) { WriteNumber(&JSONNode::SetAsLong, value); }
float JSONLazyCreator::AsFloat() { return ReadNumber(&JSONNode::AsFloat); }
void JSONLazyCreator::SetAsFloat(float value) { WriteNumber(&JSONNode::SetAsFloat, value); }

bool JSONLazyCreator::AsBool() {
    if (m_Attached) return m_Attached->AsBool();
    Attach(std::make_shared<JSONBool>(false));
    return false;
}

void JSONLazyCreator::SetAsBool(bool value) {
    if (m_Attached) return m_Attached->SetAsBool(value);
    Attach(std::make_shared<JSONBool>(value));
}

std::shared_ptr<JSONArray> JSONLazyCreator::AsArray() {
    if (m_Attached) return m_Attached->AsArray();
    auto array = std::make_shared<JSONArray>();
    Attach(array);
    return array;
}

std::shared_ptr<JSONObject> JSONLazyCreator::AsObject() {
    if (m_Attached) return m_Attached->AsObject();
    auto object = std::make_shared<JSONObject>();
    Attach(object);
    return object;
}

}  // namespace Quorim
