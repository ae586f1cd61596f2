#include "foundation/json/json_based_class.h"

#include <stdexcept>

namespace Quorim {

void JSONBasedClass::Init(const JSONNodePtr& object, const std::string&) { Init(object); }

int JSONBasedClass::GetPageIndex(const std::string&) {
    throw std::logic_error("JSONBasedClass.GetPageIndex is not implemented.");
}

bool JSONBasedClass::IsSame(const JSONBasedClass&) { return false; }
bool JSONBasedClass::Update(const JSONBasedClass&) { return true; }

JSONNODE_TYPE JSONBasedClass::Tag() const { return JSONNODE_TYPE::Object; }
bool JSONBasedClass::IsObject() const { return true; }
std::shared_ptr<JSONObject> JSONBasedClass::AsObject() { return ToJSON(); }

// ToJSON is not const (subclasses may build the object on demand); the text views are.
std::shared_ptr<JSONObject> JSONBasedClass::Current() const { return const_cast<JSONBasedClass*>(this)->ToJSON(); }

std::string JSONBasedClass::Value() const {
    const auto object = Current();
    return object ? object->ToString() : std::string();
}

void JSONBasedClass::WriteToStringBuilder(std::string& builder, int indent, int indentStep, JSON_TEXTMODE mode) const {
    if (const auto object = Current()) {
        object->WriteToStringBuilder(builder, indent, indentStep, mode);
    } else {
        builder += "null";
    }
}

JSONNodePtr JSONBasedClass::Accumulate(const std::string&, JSONNodePtr) { return nullptr; }
JSONNodePtr JSONBasedClass::SafeAccumulate(const std::string&, JSONNodePtr) { return nullptr; }
JSONNodePtr JSONBasedClass::Remove(const JSONNodePtr&) { return nullptr; }
double JSONBasedClass::AsDouble() { return 0; }
int JSONBasedClass::AsInt() { return 0; }
std::int64_t JSONBasedClass::AsLong() { return 0; }
float JSONBasedClass::AsFloat() { return 0; }
bool JSONBasedClass::AsBool() { return false; }

void JSONObjectClass::Init(const JSONNodePtr& object) {
    Data = IsNullLike(object) ? nullptr : object->AsObject();
    if (!Data) Data = std::make_shared<JSONObject>();
}

std::shared_ptr<JSONObject> JSONObjectClass::ToJSON() { return Data; }

}  // namespace Quorim
