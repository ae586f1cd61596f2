#pragma once
// JsonUtility: the engine's plain-object JSON serializer over registered types.
//
// Writes the serialized fields of a class or record (base type's fields first, each type's in
// declaration order), compact by default or indented by four spaces. Numbers: integers exact (64-bit
// included), floats and doubles in their shortest round-trip text, enumerations as integers;
// booleans true/false; texts escaped (an absent text is ""). Nested serializable records and
// objects are written inline, lists and arrays as JSON arrays. Fields of kinds it does not store
// (dictionaries, "object" fields, references to engine objects, non-serializable nested types)
// are left out. Non-finite floats are written as the texts "NaN", "Infinity" and "-Infinity" (and
// read back from them) so the output stays valid JSON.
//
// Reading ignores unknown members; a member that is absent keeps the field's current value
// (FromJsonOverwrite), a member of the wrong JSON kind or out of the field's range is skipped.
// Lists are replaced by the JSON array's elements. ISerializationCallbacks::OnBeforeSerialize runs
// before an object is written and OnAfterDeserialize after it (and each nested object) is read.
// Malformed text, or JSON that is not an object, raises rt::ArgumentException with the reason.
// Empty (or blank) text reads as "nothing": FromJson gives a default value, FromJsonOverwrite
// changes nothing.
//
// Threading: stateless; safe on any thread for objects the caller does not share.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/type_registry.h"

namespace rt {

class JsonUtility {
public:
    // An object (by its dynamic type) or a record (by its C++ type).
    template <class T> static std::string ToJson(const T& value, bool pretty = false) {
        if constexpr (std::is_base_of_v<Object, T>) {
            const TypeInfo& type = value.GetType();
            return ToJson(type, type.FromObject(const_cast<T*>(&value)), pretty);
        } else {
            return ToJson(TypeOf<T>(), &value, pretty);
        }
    }
    // T is a record or object type held by value, or a std::shared_ptr to an object type (a new
    // instance made by the type's factory; null for empty text).
    template <class T> static T FromJson(std::string_view text) {
        if constexpr (detail::IsSharedPtr<T>::value) {
            using C = typename T::element_type;
            if (IsBlank(text)) return nullptr;
            std::shared_ptr<Object> made = TypeOf<C>().CreateInstance();
            FromJsonOverwrite(text, *made);
            return std::dynamic_pointer_cast<C>(made);
        } else {
            T value{};
            FromJsonOverwrite(text, value);
            return value;
        }
    }
    template <class T> static void FromJsonOverwrite(std::string_view text, T& value) {
        if constexpr (std::is_base_of_v<Object, T>) {
            const TypeInfo& type = value.GetType();
            FromJsonOverwrite(text, type, type.FromObject(&value));
        } else {
            FromJsonOverwrite(text, TypeOf<T>(), &value);
        }
    }

    // The same over a described instance (a pointer to an instance of exactly `type`).
    static std::string ToJson(const TypeInfo& type, const void* instance, bool pretty);
    static void FromJsonOverwrite(std::string_view text, const TypeInfo& type, void* instance);
    // A new instance of a class type from its factory, read from the text.
    static std::shared_ptr<Object> FromJson(std::string_view text, const TypeInfo& type);

    // Empty or only white space: what FromJson reads as "no value".
    static bool IsBlank(std::string_view text);
};

}  // namespace rt
