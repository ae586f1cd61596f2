#pragma once
// The JSON document model: a tree of shared nodes, parsed from lenient text, built and read in code
// through indexers and typed views, and written back as compact or indented text.
//
// Three rules callers rely on: writes of missing or empty values are dropped silently, reading a
// missing member yields a placeholder node (JSONLazyCreator) instead of nothing, and every number is
// a double.
//
// Nodes are shared: create them with std::make_shared (placeholders and the array/object views hold
// on to the node they came from).
//
// Threading: nodes are not thread-safe; build and read one tree on one thread at a time. Parse and
// ToString may run on any thread (their pooled builders are guarded).

#include <cstdint>
#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Value;
}

namespace Quorim {

enum class JSONNODE_TYPE : std::int32_t {
    Array = 1,
    Object = 2,
    String = 3,
    Number = 4,
    NullValue = 5,
    Boolean = 6,
    None = 7,
    Binary = 8,
};

enum class JSON_TEXTMODE : std::int32_t { Compact = 0, Indent = 1 };

class JSONNode;
class JSONArray;
class JSONObject;
class JSONBinaryWriter;
class JSONBinaryReader;
class JSONBasedClass;
using JSONNodePtr = std::shared_ptr<JSONNode>;

// Raised by Parse for text it cannot read (and by the binary reader for bad data).
class JSONParseException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JSONNode : public std::enable_shared_from_this<JSONNode> {
public:
    virtual ~JSONNode() = default;

    // Indexers. The base gives null and ignores writes. Scalar nodes keep that, so a chain of
    // reads through a string, number or bool node yields null: check before dereferencing.
    virtual JSONNodePtr Get(int index);
    virtual void Set(int index, JSONNodePtr node);
    virtual JSONNodePtr Get(const std::string& name);
    virtual void Set(const std::string& name, JSONNodePtr node);
    JSONNodePtr operator[](int index) { return Get(index); }
    JSONNodePtr operator[](const std::string& name) { return Get(name); }
    JSONNodePtr operator[](const char* name) { return Get(std::string(name)); }

    virtual std::string Value() const;
    virtual void SetValue(const std::string& value);
    virtual int Count() const;
    virtual std::string Stringified() const;

    virtual bool IsNumber() const;
    virtual bool IsString() const;
    virtual bool IsBoolean() const;
    virtual bool IsNull() const;
    virtual bool IsArray() const;
    virtual bool IsObject() const;
    virtual bool IsBinary() const;

    virtual void Add(const std::string& name, JSONNodePtr node);
    virtual void Add(JSONNodePtr node);
    // Adds the node and gives it back.
    virtual JSONNodePtr Accumulate(const std::string& name, JSONNodePtr node);
    // The same, only for a node that is not null-like (else gives the node without adding).
    virtual JSONNodePtr SafeAccumulate(const std::string& name, JSONNodePtr node);
    virtual JSONNodePtr Remove(const std::string& name);
    virtual JSONNodePtr Remove(int index);
    virtual JSONNodePtr Remove(const JSONNodePtr& node);
    virtual std::vector<JSONNodePtr> Children() const;

    // Compact text.
    std::string ToString() const;
    // Indented text, `indentStep` spaces per level.
    virtual std::string ToString(int indentStep) const;
    virtual void WriteToStringBuilder(std::string& builder, int indent, int indentStep,
                                      JSON_TEXTMODE mode) const = 0;
    virtual JSONNODE_TYPE Tag() const = 0;

    // Typed views. Reading through a placeholder attaches a node (see JSONLazyCreator), so these
    // are not const.
    virtual double AsDouble();
    virtual void SetAsDouble(double value);
    virtual int AsInt();
    virtual void SetAsInt(int value);
    virtual std::int64_t AsLong();
    virtual void SetAsLong(std::int64_t value);
    virtual float AsFloat();
    virtual void SetAsFloat(float value);
    virtual std::string AsString();
    virtual void SetAsString(const std::string& value);
    virtual bool AsBool();
    virtual void SetAsBool(bool value);
    virtual std::shared_ptr<JSONArray> AsArray();
    virtual std::shared_ptr<JSONObject> AsObject();

    // Binary form: a kind tag byte, then the kind's payload (see json_binary.h).
    virtual void Serialize(JSONBinaryWriter& writer) const;

    // Own comparisons behind Equals; the base is reference identity.
    virtual bool EqualsNode(const JSONNode& other) const;
    virtual bool EqualsNumber(double value) const;
    virtual bool EqualsText(std::string_view value) const;
    virtual bool EqualsBool(bool value) const;

    // ---- Static operations ----

    // Lenient parse. Empty text gives null; so does text that opens no object or array.
    // Throws JSONParseException on bad text.
    static JSONNodePtr Parse(std::string_view text);

    // No node, a JSONNull or a placeholder.
    static bool IsNullLike(const JSONNode* node);
    static bool IsNullLike(const JSONNodePtr& node) { return IsNullLike(node.get()); }

    // Conversions from plain values (a JSONString, JSONNumber or JSONBool). A null C string gives null.
    static JSONNodePtr From(const std::string& text);
    static JSONNodePtr From(const char* text);
    static JSONNodePtr From(double value);
    static JSONNodePtr From(float value);
    static JSONNodePtr From(int value);
    static JSONNodePtr From(long value);
    static JSONNodePtr From(long long value);
    static JSONNodePtr From(bool value);

    // A node from a plain value: exactly int, long, float or double gives a number (a long rounded
    // to the nearest double), a text a string, a bool a bool; a boxed node is given back and a boxed
    // JSONBasedClass gives its ToJSON; null and every other kind give null.
    static JSONNodePtr FromObject(const rt::Value& value);
    // A node is given back as it is; a JSONBasedClass gives its ToJSON.
    static JSONNodePtr FromObject(const JSONNodePtr& node);
    static JSONNodePtr FromObject(std::nullptr_t) { return nullptr; }

    // Conversions to plain values: nothing / 0 / false for a null-like node (a placeholder is not
    // attached by these), else the compact text for objects and arrays, Value otherwise, or the
    // typed view.
    static std::optional<std::string> ToText(const JSONNodePtr& node);
    static double ToDouble(const JSONNodePtr& node);
    static float ToFloat(const JSONNodePtr& node);
    static int ToInt(const JSONNodePtr& node);
    static std::int64_t ToLong(const JSONNodePtr& node);
    static bool ToBool(const JSONNodePtr& node);

    // Equality of a node with a node or a plain value: the same reference or both null-like is
    // equal; otherwise the left node's own comparison decides.
    static bool Equals(const JSONNodePtr& left, const JSONNodePtr& right);
    static bool Equals(const JSONNodePtr& left, std::string_view text);
    // A null C string stands for no value: equal to a null-like node.
    static bool Equals(const JSONNodePtr& left, const char* text) {
        return text ? Equals(left, std::string_view(text)) : IsNullLike(left);
    }
    static bool Equals(const JSONNodePtr& left, std::nullptr_t) { return IsNullLike(left); }
    static bool Equals(const JSONNodePtr& left, const std::string& text) { return Equals(left, std::string_view(text)); }
    static bool Equals(const JSONNodePtr& left, bool value);
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>)
    static bool Equals(const JSONNodePtr& left, T value) {
        return left && left->EqualsNumber(static_cast<double>(value));
    }

    // Deep copy through the binary form: inline flags are not kept, and object members whose value
    // writes as an empty text are not copied.
    JSONNodePtr Clone() const;

    // Binary persistence. Reading throws JSONParseException on bad data.
    void SaveToStream(std::ostream& stream) const;
    void SaveToFile(const std::string& path) const;  // creates the file's folder first
    std::string SaveToBase64() const;
    static JSONNodePtr Deserialize(JSONBinaryReader& reader);
    static JSONNodePtr LoadFromStream(std::istream& stream);
    static JSONNodePtr LoadFromFile(const std::string& path);
    static JSONNodePtr LoadFromBase64(std::string_view base64);
    // The compressed forms are not available in this build; each throws std::runtime_error.
    void SaveToCompressedStream(std::ostream& stream) const;
    void SaveToCompressedFile(const std::string& path) const;
    std::string SaveToCompressedBase64() const;
    static JSONNodePtr LoadFromCompressedStream(std::istream& stream);
    static JSONNodePtr LoadFromCompressedFile(const std::string& path);
    static JSONNodePtr LoadFromCompressedBase64(std::string_view base64);

protected:
    JSONNode() = default;
    JSONNode(const JSONNode&) = delete;
    JSONNode& operator=(const JSONNode&) = delete;
};

// The package's version holder.
struct DravjsonVersion {
    static constexpr const char* Version = "1.2.0";
};

}  // namespace Quorim
