#pragma once
// Reading and writing an object's members by name, listing its fields, properties and methods
// over its chain of base types, and finding types by name through a locked, process-wide cache.
//
// Threading: GetTypeFromString may be called from any thread (its cache is guarded by one lock,
// so a name is looked up at most once). Everything else works on the caller's thread on objects
// the caller owns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

// One listed field or property: its name, its type's module-qualified name and its value, kept in
// one slot per value kind so that settings data can store it.
class ClassFieldsData : public rt::Object {
public:
    std::string name;
    std::int32_t _int = 0;
    float _float = 0;
    double _double = 0;
    std::int64_t _long = 0;
    std::uint32_t _uint = 0;
    std::string _string;
    bool _bool = false;
    engine::Ref<engine::Object> _engineObject;
    engine::Vector2 _vector2;
    engine::Vector3 _vector3;
    rt::Value _enum;        // not stored with settings data
    rt::Value _otherTypes;  // not stored with settings data
    std::string _type;

    ClassFieldsData() = default;
    ClassFieldsData(std::string name, const rt::Value& value, const rt::TypeInfo& type);

    // The data type found again from _type (null when no type of that name is found).
    const rt::TypeInfo* type() const;
    void set_type(const rt::TypeInfo& type);
    rt::Value value() const { return GetValue(); }
    void set_value(const rt::Value& v) { SetValue(v); }

    // The slot matching the data type, or the last value set for kinds without a slot.
    // ArgumentNullException when _type names no type.
    rt::Value GetValue() const;
    // The value as a T when T and the data type are related; otherwise an error line in the engine
    // log and T's default.
    template <class T> T GetValue() const {
        const rt::TypeInfo& data = RequireType();
        const rt::TypeInfo& wanted = rt::TypeOf<T>();
        if (&data == &wanted || wanted.IsSubclassOf(data) || data.IsSubclassOf(wanted)) {
            rt::Value v = GetValue();
            if (v.IsNull()) return T{};
            return rt::ValueCast<T>(v);
        }
        LogTypeMismatch(data, wanted);
        return T{};
    }
    // Stores the value in the slot of the data type (InvalidCastException when it is not of that
    // type), and always in _otherTypes.
    void SetValue(const rt::Value& val);
    template <class T> void SetValue(const T& val) { SetValue(rt::ToValue(val)); }

    // "<short type name> <name> = <value>", the value "null" when absent.
    std::string ToString() const override;

    static bool IsList(const rt::TypeInfo* type);

private:
    const rt::TypeInfo& RequireType() const;
    static void LogTypeMismatch(const rt::TypeInfo& data, const rt::TypeInfo& wanted);
};

class IntrospectionExtensions {
public:
    using Names = std::vector<std::string>;

    // Fields of the object's type and of each base type in turn (most derived first), minus the
    // ignored names. An absent object gives an empty list.
    static std::vector<ClassFieldsData> GetAllFields(const rt::Object* obj, rt::BindingFlags flag,
                                                     const Names& fieldsToIgnore);
    static std::vector<ClassFieldsData> GetPublicFields(const rt::Object* obj, rt::BindingFlags flag,
                                                        const Names& fieldsToIgnore);
    static std::vector<ClassFieldsData> GetAllProperties(const rt::Object* obj, rt::BindingFlags flag,
                                                         const Names& propertiesToIgnore);
    static std::vector<ClassFieldsData> GetPublicProperties(const rt::Object* obj, rt::BindingFlags flag,
                                                            const Names& propertiesToIgnore);
    static std::vector<const rt::MethodInfo*> GetAllMethods(const rt::Object* obj, rt::BindingFlags flag,
                                                            const Names& methodsToIgnore);
    static std::vector<const rt::MethodInfo*> GetPublicMethods(const rt::Object* obj, rt::BindingFlags flag,
                                                               const Names& methodsToIgnore);

    // The first member of that name on the object's type or, failing that, up its base types.
    // An absent object raises ArgumentNullException.
    static const rt::FieldInfo* GetSpecificField(const rt::Object* obj, std::string_view name,
                                                 rt::BindingFlags bindingFlags);
    static const rt::PropertyInfo* GetSpecificProperty(const rt::Object* obj, std::string_view name,
                                                       rt::BindingFlags bindingFlags);
    // AmbiguousMatchException when one level has several methods of that name.
    static const rt::MethodInfo* GetSpecificMethod(const rt::TypeInfo& type, std::string_view name,
                                                   rt::BindingFlags bindingFlags);
    static const rt::MethodInfo* GetSpecificMethod(const rt::Object* obj, std::string_view name,
                                                   rt::BindingFlags bindingFlags);

    // The member's value as a T (InvalidCastException when it is not one; a missing member reads
    // as absent, which only texts, references and rt::Value accept).
    template <class T> static T GetFieldValue(const rt::Object* obj, std::string_view name,
                                              rt::BindingFlags bindingFlags) {
        const rt::FieldInfo* f = GetSpecificField(obj, name, bindingFlags);
        return rt::ValueCast<T>(f ? f->GetValue(obj) : rt::Value());
    }
    template <class T> static T GetPropertyValue(const rt::Object* obj, std::string_view name,
                                                 rt::BindingFlags bindingFlags) {
        const rt::PropertyInfo* p = GetSpecificProperty(obj, name, bindingFlags);
        return rt::ValueCast<T>(p ? p->GetValue(obj) : rt::Value());
    }
    // Converts a present value when the field's type is convertible (numbers, booleans, texts,
    // enumerations), then writes it. False when no such field. A value that cannot be converted or
    // stored raises the conversion's error and leaves the field unchanged.
    template <class T> static bool SetFieldValue(rt::Object* obj, std::string_view name, const T& value,
                                                 rt::BindingFlags flags) {
        return SetFieldValueOf(obj, name, rt::ToValue(value), flags);
    }
    // Always converts a present value to the property's type, then writes it through the setter.
    template <class T> static bool SetPropertyValue(rt::Object* obj, std::string_view name, const T& value,
                                                    rt::BindingFlags bindingFlags) {
        return SetPropertyValueOf(obj, name, rt::ToValue(value), bindingFlags);
    }
    static bool SetFieldValueOf(rt::Object* obj, std::string_view name, const rt::Value& value,
                                rt::BindingFlags flags);
    static bool SetPropertyValueOf(rt::Object* obj, std::string_view name, const rt::Value& value,
                                   rt::BindingFlags bindingFlags);

    // By full or module-qualified name, then by full name in each module; the answer, a miss
    // included, is remembered for the rest of the process.
    static const rt::TypeInfo* GetTypeFromString(std::string_view typeName);

    // A constructed generic list type.
    static bool IsList(const rt::TypeInfo* type);
    // The engine's object base type or a type derived from it.
    static bool IsEngineObject(const rt::TypeInfo* type);
};

// Registers this file's types (ClassFieldsData) in the "Quorim.Foundation" module; idempotent.
void RegisterIntrospectionTypes();

}  // namespace Quorim
