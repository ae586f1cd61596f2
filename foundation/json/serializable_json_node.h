#pragma once
// A holder of JSON text for engine-serialised objects: `_json` is the stored field, the parsed node
// is cached beside it and rebuilt after the engine loads the object.
//
// The text reads as: a JSONNull when empty; the parsed tree when it begins with "{" or "[" (a bad
// text throws JSONParseException); else a number when it is an integer or a floating-point number
// (invariant culture); else a bool for "true"/"false"; else a string node holding the text.
//
// Threading: one thread at a time, like the nodes.

#include <string>

#include "foundation/json/json_node.h"

namespace Quorim {

class SerializableJSONNode {
public:
    SerializableJSONNode() = default;
    explicit SerializableJSONNode(std::string json);
    // Keeps the node's compact text and the node itself.
    explicit SerializableJSONNode(const JSONNodePtr& node);

    const std::string& json() const { return _json; }
    void set_json(std::string json);  // re-parses
    bool IsNull() const;              // the cached node is null-like
    JSONNodePtr ToJSONNode() const { return _cachedJSON; }
    static SerializableJSONNode FromJSONNode(const JSONNodePtr& node) { return SerializableJSONNode(node); }
    std::string ToString() const { return _json; }

    // Engine serialisation callbacks: nothing to do before saving; the cache follows the text after loading.
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() { _cachedJSON = ParseText(_json); }

    std::string _json;

private:
    static JSONNodePtr ParseText(const std::string& text);

    JSONNodePtr _cachedJSON;
};

}  // namespace Quorim
