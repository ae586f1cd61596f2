#pragma once
// Whole-tree helpers: merging objects and arrays, and objects built from text-keyed dictionaries.
// Threading: as the nodes they touch, one thread at a time.

#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "foundation/json/json_array.h"
#include "foundation/json/json_object.h"
#include "platform/runtime/value.h"

namespace engine {
class Texture2D;
}

namespace Quorim {

class JSONExtensions {
public:
    // A new object; each object's members are added in order, a later one replacing an earlier one.
    static std::shared_ptr<JSONObject> Merge(const std::vector<std::shared_ptr<JSONObject>>& objects);

    // Merges `newObject` into `baseObject` and gives `baseObject` (unchanged when `newObject` is
    // null): members absent in the base are set; a base object member is deep-merged with the new
    // member; two arrays are deep-merged when `replace` is clear; otherwise the base member is
    // replaced only when `replace` is set.
    static std::shared_ptr<JSONObject> DeepMerge(const std::shared_ptr<JSONObject>& baseObject,
                                                 const std::shared_ptr<JSONObject>& newObject, bool replace);
    // Per position of `newArray`: two objects are deep-merged; else with `replace` set an existing
    // position is replaced; otherwise the new item is appended. Gives `baseArray`.
    static std::shared_ptr<JSONArray> DeepMerge(const std::shared_ptr<JSONArray>& baseArray,
                                                const std::shared_ptr<JSONArray>& newArray, bool replace);

    // A new object with one member per entry, in the dictionary's order, each value passed
    // through JSONNode::FromObject and added (null results and empty texts are left out). Takes
    // any range of (text, value) pairs whose value converts to rt::Value or is a node.
    template <std::ranges::input_range Dictionary>
    static std::shared_ptr<JSONObject> ConvertToJson(const Dictionary& dictionary) {
        auto object = std::make_shared<JSONObject>();
        for (const auto& [key, value] : dictionary) object->Add(std::string(key), JSONNode::FromObject(value));
        return object;
    }

    // A new object whose members are the values' invariant-culture texts as string nodes; values
    // without a text are skipped.
    template <class Dictionary>
    static std::shared_ptr<JSONObject> ConvertToSafeStringJSON(const Dictionary& dictionary) {
        auto object = std::make_shared<JSONObject>();
        for (const auto& [key, value] : dictionary) AddInvariantText(*object, std::string(key), rt::Value(value));
        return object;
    }

    // {"width": w, "height": h, "texture": the PNG encoding as Base64}; null for a missing
    // texture. A texture that cannot be encoded throws ImageEncodingException (after an error log).
    static std::shared_ptr<JSONObject> ConvertToJson(const engine::Texture2D* texture);
    // A new texture loaded from the decoded "texture" member; it takes the picture's own size
    // (the size the object was written with). Null, with an error log, when the object is
    // missing or its member is not Base64 of a PNG picture.
    static std::shared_ptr<engine::Texture2D> ConvertToTexture2D(const std::shared_ptr<JSONObject>& object);

private:
    static void AddInvariantText(JSONObject& object, const std::string& key, const rt::Value& value);
};

}  // namespace Quorim
