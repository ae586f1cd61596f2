#include "foundation/json/json_extensions.h"

#include "foundation/json/json_number.h"
#include "foundation/json/json_string.h"
#include "foundation/number_formatting.h"
#include "foundation/scene_object_extensions_media.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/texture/texture2d.h"
#include "platform/runtime/base64.h"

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

std::shared_ptr<JSONObject> JSONExtensions::ConvertToJson(const engine::Texture2D* texture) {
    if (!texture) return nullptr;
    const std::vector<uint8_t> png = ImageExtensions::GetBytes(texture);
    auto object = std::make_shared<JSONObject>();
    object->Add("width", std::make_shared<JSONNumber>(texture->width));
    object->Add("height", std::make_shared<JSONNumber>(texture->height));
    object->Add("texture", std::make_shared<JSONString>(rt::Base64Encode(png)));
    return object;
}

std::shared_ptr<engine::Texture2D> JSONExtensions::ConvertToTexture2D(const std::shared_ptr<JSONObject>& object) {
    if (!object) return nullptr;
    const JSONNodePtr text = object->Find("texture");
    std::vector<uint8_t> png;
    if (!text || !text->IsString() || !rt::TryBase64Decode(text->Value(), png)) {
        engine::Debug::LogError("The texture object holds no Base64 picture in \"texture\"");
        return nullptr;
    }
    // The loader takes the picture's own size, as the recorded width and height say it is.
    return ImageExtensions::LoadTexture(&png);
}

}  // namespace Quorim
