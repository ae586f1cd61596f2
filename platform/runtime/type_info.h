#pragma once
// TypeInfo: the runtime description of one type (name, module, base, interfaces, flags, factory,
// members, enumeration values, attributes), plus the member descriptions it owns.
//
// TypeInfo objects are filled once by registration (see type_registry.h) and never move or die.
// Threading: after registration every accessor is a read and safe on any thread.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/runtime/value.h"

namespace rt {

class Module;
class TypeInfo;
struct Storage;
template <class T> class TypeBuilder;

// Member selection, combined by OR (the numbers callers pass: 4, 8, 16, 32).
enum BindingFlags : std::int32_t {
    None = 0,
    Instance = 4,
    Static = 8,
    Public = 16,
    NonPublic = 32,
};
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
    return static_cast<BindingFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// The built-in value kinds, for fast dispatch.
enum class TypeCode {
    Other, Object, Boolean, SByte, Byte, Int16, UInt16, Int32, UInt32, Int64, UInt64, Single,
    Double, String
};

// Base of every attribute attached to a type or a member.
class Attribute {
public:
    virtual ~Attribute() = default;
};
using AttributeList = std::vector<std::shared_ptr<const Attribute>>;

template <class A> const A* FindAttribute(const AttributeList& list) {
    for (const auto& a : list)
        if (auto* p = dynamic_cast<const A*>(a.get())) return p;
    return nullptr;
}

class MemberInfo {
public:
    virtual ~MemberInfo() = default;
    const std::string& Name() const { return name_; }
    const TypeInfo& DeclaringType() const { return *declaring_; }
    // Field type, property type or method return type ("System.Void" for none).
    const TypeInfo& MemberType() const { return typeFn_(); }
    bool IsStatic() const { return static_; }
    bool IsPublic() const { return public_; }
    // Whether the member is selected by the flags (instance/static and public/non-public bits).
    bool Matches(BindingFlags flags) const;
    const AttributeList& Attributes() const { return attributes_; }
    template <class A> const A* GetAttribute() const { return FindAttribute<A>(attributes_); }

protected:
    template <class T> friend class TypeBuilder;
    std::string name_;
    const TypeInfo* declaring_ = nullptr;
    const TypeInfo& (*typeFn_)() = nullptr;
    bool static_ = false;
    bool public_ = true;
    AttributeList attributes_;
};

class FieldInfo : public MemberInfo {
public:
    // Written by the plain-object serializer (public and not marked non-serialized, or marked
    // serialize-field).
    bool IsSerialized() const { return serialized_; }
    // Read / write on an object (null for static fields). Writes are strict: the value must already
    // be of the field's type (InvalidCastException otherwise; ArgumentNullException for a null
    // object on an instance field).
    Value GetValue(const Object* obj) const;
    void SetValue(Object* obj, const Value& value) const;
    // The same on a pointer to an instance of `instanceType` (a record or an object).
    Value GetValueAt(const TypeInfo& instanceType, const void* instance) const;
    void SetValueAt(const TypeInfo& instanceType, void* instance, const Value& value) const;
    // Raw access for serializers: the field's storage, given a pointer to its declaring type.
    const Storage& GetStorage() const { return storageFn_(); }
    void* Address(void* declaringInstance) const { return address_(declaringInstance); }

private:
    template <class T> friend class TypeBuilder;
    void* Locate(const TypeInfo& instanceType, void* instance) const;
    const Storage& (*storageFn_)() = nullptr;
    void* (*address_)(void*) = nullptr;
    bool serialized_ = true;
};

class PropertyInfo : public MemberInfo {
public:
    bool CanRead() const { return static_cast<bool>(getter_); }
    bool CanWrite() const { return static_cast<bool>(setter_); }
    Value GetValue(const Object* obj) const;
    void SetValue(Object* obj, const Value& value) const;

private:
    template <class T> friend class TypeBuilder;
    std::function<Value(const void*)> getter_;
    std::function<void(void*, const Value&)> setter_;
};

class MethodInfo : public MemberInfo {
public:
    const std::vector<const TypeInfo*>& ParameterTypes() const { return parameters_; }
    // Arguments must be of the parameter types (strict). A void method gives null.
    Value Invoke(Object* obj, const std::vector<Value>& args) const;

private:
    template <class T> friend class TypeBuilder;
    std::vector<const TypeInfo*> parameters_;
    std::function<Value(void*, const std::vector<Value>&)> invoke_;
};

class TypeInfo {
public:
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // The type's text form: "Ns.Name", "Ns.Outer+Inner", "Ns.List`1[Ns.Item]", "System.Int32[]".
    std::string FullName() const;
    // The simple name: "Name", "Inner", "List`1", "Int32[]".
    std::string Name() const;
    std::string Namespace() const;
    // FullName + ", " + the module's display name (the form GetType understands).
    std::string AssemblyQualifiedName() const;
    // The defining module; null for constructed generic and array types.
    const Module* GetModule() const { return module_; }
    bool IsRegistered() const { return registered_; }

    const TypeInfo* BaseType() const { return base_; }
    // Every interface the type implements: its own, its interfaces' and its base types'.
    std::vector<const TypeInfo*> GetInterfaces() const;
    const std::vector<const TypeInfo*>& DeclaredInterfaces() const { return interfaces_; }

    TypeCode Code() const { return code_; }
    bool IsAbstract() const { return abstract_ || interface_; }
    bool IsInterface() const { return interface_; }
    bool IsEnum() const { return enum_; }
    bool IsValueType() const { return valueType_; }
    bool IsPrimitive() const { return code_ != TypeCode::Other && code_ != TypeCode::Object && code_ != TypeCode::String; }
    bool IsClass() const { return !valueType_ && !interface_; }
    bool IsArray() const { return element_ != nullptr; }
    bool IsSerializable() const { return serializable_; }
    // Implements the serialization callbacks (ISerializationCallbacks).
    bool HasSerializationCallbacks() const { return beforeSerialize_ != nullptr; }
    // Runs the callbacks on a pointer to an instance of this type (nothing when it has none).
    void OnBeforeSerialize(void* instance) const {
        if (beforeSerialize_) beforeSerialize_(instance);
    }
    void OnAfterDeserialize(void* instance) const {
        if (afterDeserialize_) afterDeserialize_(instance);
    }
    // The engine's object base type or a type derived from it.
    bool IsEngineObject() const;

    bool IsGenericType() const { return genericDefinition_ != nullptr || isGenericDefinition_; }
    bool IsGenericTypeDefinition() const { return isGenericDefinition_; }
    bool IsConstructedGenericType() const { return genericDefinition_ != nullptr; }
    // The definition of a generic type (itself for a definition); null for non-generic types.
    const TypeInfo* GetGenericTypeDefinition() const;
    const std::vector<const TypeInfo*>& GetGenericArguments() const { return arguments_; }
    int GenericArity() const { return arity_; }
    const TypeInfo* GetElementType() const { return element_; }
    const TypeInfo* GetEnumUnderlyingType() const { return underlying_; }

    // A value of `from` can be stored in a variable of this type.
    bool IsAssignableFrom(const TypeInfo& from) const;
    // This type derives (strictly) from `other` through base classes.
    bool IsSubclassOf(const TypeInfo& other) const;

    bool CanCreateInstance() const { return static_cast<bool>(factory_); }
    // A new instance through the parameterless constructor (MissingMethodException when none).
    std::shared_ptr<Object> CreateInstance() const;
    // A pointer to this type's part of `obj`, or null when obj is not of this type.
    void* FromObject(Object* obj) const { return fromObject_ && obj ? fromObject_(obj) : nullptr; }
    // Converts a pointer to an instance of this type into one to its base type's part.
    void* ToBase(void* instance) const { return toBase_ ? toBase_(instance) : nullptr; }

    // Members this type declares, in registration order.
    std::vector<const FieldInfo*> DeclaredFields() const;
    // Members under the flags: the declared ones, plus the public instance members of the base
    // types when the flags select public instance members.
    std::vector<const FieldInfo*> GetFields(BindingFlags flags) const;
    std::vector<const PropertyInfo*> GetProperties(BindingFlags flags) const;
    std::vector<const MethodInfo*> GetMethods(BindingFlags flags) const;
    const FieldInfo* GetField(std::string_view name, BindingFlags flags) const;
    const PropertyInfo* GetProperty(std::string_view name, BindingFlags flags) const;
    // AmbiguousMatchException when several methods of that name are selected.
    const MethodInfo* GetMethod(std::string_view name, BindingFlags flags) const;

    // Enumeration names and values, ascending by value (declaration order among equal values).
    const std::vector<std::string>& GetEnumNames() const { return enumNames_; }
    const std::vector<std::int64_t>& GetEnumValues() const { return enumValues_; }
    // The first name with that value, or null.
    const std::string* GetEnumName(std::int64_t value) const;

    const AttributeList& Attributes() const { return attributes_; }
    template <class A> const A* GetAttribute() const { return FindAttribute<A>(attributes_); }

    std::type_index CppType() const { return cpp_; }

    // The text form a boxed value of this type shows (its ToString); types without one show
    // their full name.
    bool HasTextForm() const { return text_ != nullptr; }
    std::string TextOf(const std::any& boxed) const { return text_ ? text_(boxed) : FullName(); }

    explicit TypeInfo(std::type_index cpp) : cpp_(cpp) {}

private:
    template <class T> friend class TypeBuilder;
    friend class TypeRegistry;
    friend class Module;
    friend class FieldInfo;
    friend struct TypeInfoAccess;
    template <class T> friend struct TypeHolder;

    std::type_index cpp_;
    std::string fullName_;  // empty for constructed/array types (computed)
    std::string name_;
    const Module* module_ = nullptr;
    bool registered_ = false;
    const TypeInfo* base_ = nullptr;
    std::vector<const TypeInfo*> interfaces_;
    TypeCode code_ = TypeCode::Other;
    bool abstract_ = false, interface_ = false, enum_ = false, valueType_ = false;
    bool serializable_ = false, engineObject_ = false;
    bool isGenericDefinition_ = false;
    int arity_ = 0;
    const TypeInfo* genericDefinition_ = nullptr;
    std::vector<const TypeInfo*> arguments_;
    const TypeInfo* element_ = nullptr;
    const TypeInfo* underlying_ = nullptr;
    std::function<std::shared_ptr<Object>()> factory_;
    void* (*fromObject_)(Object*) = nullptr;
    void* (*toBase_)(void*) = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    std::vector<std::unique_ptr<PropertyInfo>> properties_;
    std::vector<std::unique_ptr<MethodInfo>> methods_;
    std::vector<std::string> enumNames_;
    std::vector<std::int64_t> enumValues_;
    AttributeList attributes_;
    void (*beforeSerialize_)(void*) = nullptr;
    void (*afterDeserialize_)(void*) = nullptr;
    std::string (*text_)(const std::any&) = nullptr;
};

inline bool operator==(const TypeInfo& a, const TypeInfo& b) { return &a == &b; }

// A loaded module: one library's types, listed in registration order.
class Module {
public:
    Module(std::string name, std::string version);
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    const std::string& Name() const { return name_; }
    // The display name, "Quorim.Foundation, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
    const std::string& FullName() const { return fullName_; }
    std::vector<const TypeInfo*> GetTypes() const;
    const TypeInfo* GetType(std::string_view fullName) const;

private:
    friend class TypeRegistry;
    std::string name_;
    std::string fullName_;
    std::vector<const TypeInfo*> types_;  // guarded by the registry's lock
};

}  // namespace rt
