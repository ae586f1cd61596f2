#include "foundation/json/json_extensions.h"

#include "foundation/json/json_string.h"
#include "foundation/number_formatting.h"

namespace Quorim {

std::shared_ptr<JSONObject> JSONExtensions::Merge(const std::vector<std::shared_ptr<JSONObject>>& objects) {
    auto result = std::make_shared<JSONObject>();
    for (const auto& object : objects) {
        if (!object) continue;
        for (const auto& [name, node] : *object) result->Add(name, node);
    }
    return result;
}

std::shared_ptr<JSONObject> JSONExtensions::DeepMerge(const std::shared_ptr<JSONObject>& baseObject,
                                                      const std::shared_ptr<JSONObject>& newObject, bool replace) {
    if (!baseObject || !newObject) return baseObject;
    for (const auto& [name, node] : *newObject) {
        const JSONNodePtr current = baseObject->Find(name);
        if (!current) {
            baseObject->Set(name, node);
        } else if (current->IsObject()) {
            baseObject->Set(name, DeepMerge(current->AsObject(), node->AsObject(), replace));
        } else if (current->IsArray() && node->IsArray() && !replace) {
            baseObject->Set(name, DeepMerge(current->AsArray(), node->AsArray(), replace));
        } else if (replace) {
            baseObject->Set(name, node);
        }
    }
    return baseObject;
}

std::shared_ptr<JSONArray> JSONExtensions::DeepMerge(const std::shared_ptr<JSONArray>& baseArray,
                                                     const std::shared_ptr<JSONArray>& newArray, bool replace) {
    if (!baseArray || !newArray) return baseArray;
    const int count = newArray->Count();
    for (int i = 0; i < count; ++i) {
        const JSONNodePtr item = newArray->Items()[static_cast<std::size_t>(i)];
        const bool present = i < baseArray->Count();
        const JSONNodePtr current = present ? baseArray->Items()[static_cast<std::size_t>(i)] : nullptr;
        if (present && current->IsObject() && item->IsObject()) {
            baseArray->Set(i, DeepMerge(current->AsObject(), item->AsObject(), replace));
        } else if (present && replace) {
            baseArray->Set(i, item);
        } else {
            baseArray->Add(item);
        }
    }
    return baseArray;
}

void JSONExtensions::AddInvariantText(JSONObject& object, const std::string& key, const rt::Value& value) {
    const std::optional<std::string> text = ObjectExtension::ToStringInvariantCulture(value);
    if (text) object.Add(key, std::make_shared<JSONString>(*text));
}

}  // namespace Quorim
