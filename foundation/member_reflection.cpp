/*
 * Lists, finds and sets members of runtime-typed objects by name, and holds one member's value in
 * a record with typed slots. The listing calls share one walk from the object's type up through
 * its bases; the lookups by name share a climb that stops at the first hit, and the setters build
 * on those lookups. A ClassFieldsData stores its type as a name and resolves it through
 * GetTypeFromString on each use, so reading or writing a record goes through the process-wide,
 * mutex-guarded type cache.
 */
#include "foundation/member_reflection.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/engine/debug_log.h"

namespace Quorim {

namespace {

bool Ignored(const IntrospectionExtensions::Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Used by the lookups by name, which throw on a null object, whereas the listing calls return an
// empty list for one.
const rt::Object& Require(const rt::Object* obj) {
    if (!obj) throw rt::ArgumentNullException("Value cannot be null. (Parameter 'obj')");
    return *obj;
}

// Walks the object's type and its base types, collecting what `members` reports at each level.
template <class Out, class Members, class Make>
std::vector<Out> Walk(const rt::Object* obj, const IntrospectionExtensions::Names& ignore, Members members, Make make) {
    std::vector<Out> out;
    if (!obj) return out;
    // The most derived type comes first. Nothing removes duplicates, so a name reported at two
    // levels appears twice, the derived one ahead. The ignore test runs before make, so an ignored
    // member's value is never read.
    for (const rt::TypeInfo* t = &obj->GetType(); t; t = t->BaseType())
        for (const auto* m : members(*t))
            if (!Ignored(ignore, m->Name())) out.push_back(make(*m));
    return out;
}

// The first hit ends the climb, so a member of a derived type hides one of the same name in a
// base. The result is null when no level has it.
template <class Find> auto FirstUpTheChain(const rt::TypeInfo& start, Find find) -> decltype(find(start)) {
    for (const rt::TypeInfo* t = &start; t; t = t->BaseType())
        if (auto* found = find(*t)) return found;
    return nullptr;
}

// Type names already asked for, with what they resolved to; a null entry records a name that was
// not found.
struct TypesCache {
    std::mutex lock;
    std::unordered_map<std::string, const rt::TypeInfo*> types;
};

TypesCache& TYPES_CACHE() {
    static TypesCache cache;
    return cache;
}

}  // namespace

// ---- ClassFieldsData ----

ClassFieldsData::ClassFieldsData(std::string name_, const rt::Value& value, const rt::TypeInfo& type)
    : name(std::move(name_)) {
    // The type has to be set first, because SetValue resolves it to choose the slot and throws
    // when there is none.
    set_type(type);
    SetValue(value);
}

const rt::TypeInfo* ClassFieldsData::type() const { return IntrospectionExtensions::GetTypeFromString(_type); }

// Only the name changes here. The slots keep what they held, and GetValue then reads the one
// belonging to the new type.
void ClassFieldsData::set_type(const rt::TypeInfo& type) { _type = type.AssemblyQualifiedName(); }

const rt::TypeInfo& ClassFieldsData::RequireType() const {
    const rt::TypeInfo* t = type();
    if (!t) throw rt::ArgumentNullException("No type is found for the data type name '" + _type + "'.");
    return *t;
}

bool ClassFieldsData::IsList(const rt::TypeInfo* type) { return IntrospectionExtensions::IsList(type); }

namespace {

// The typed slots, in the order the data type is tested against them.
struct Slot {
    // A function rather than a reference, so filling kSlots does not call TypeOf during static
    // initialisation; the call is made when a slot is tested.
    const rt::TypeInfo& (*type)();
    rt::Value (*get)(const ClassFieldsData&);
    void (*set)(ClassFieldsData&, const rt::Value&);
};

// F is taken from the member pointer itself, so the type test, the getter and the setter of a slot
// cannot disagree about the field's type.
template <auto M> constexpr Slot SlotOf() {
    using F = typename rt::detail::FieldPointer<decltype(M)>::Type;
    return {&rt::TypeOf<F>, [](const ClassFieldsData& d) { return rt::ToValue(d.*M); },
            [](ClassFieldsData& d, const rt::Value& v) { d.*M = rt::ValueCast<F>(v); }};
}

const Slot kSlots[] = {
    SlotOf<&ClassFieldsData::_int>(),    SlotOf<&ClassFieldsData::_float>(),  SlotOf<&ClassFieldsData::_double>(),
    SlotOf<&ClassFieldsData::_long>(),   SlotOf<&ClassFieldsData::_uint>(),   SlotOf<&ClassFieldsData::_string>(),
    SlotOf<&ClassFieldsData::_bool>(),   SlotOf<&ClassFieldsData::_vector2>(), SlotOf<&ClassFieldsData::_vector3>(),
};

// Compares addresses, so it relies on one TypeInfo object per type and matches exact types only.
// Enums and engine objects get null here and are handled by the callers.
const Slot* SlotFor(const rt::TypeInfo& t) {
    for (const Slot& s : kSlots)
        if (&s.type() == &t) return &s;
    return nullptr;
}

}  // namespace

// The tests must keep the same order as in SetValue, or a value would be read from a different
// place than it was written to.
rt::Value ClassFieldsData::GetValue() const {
    const rt::TypeInfo& t = RequireType();
    if (const Slot* slot = SlotFor(t)) return slot->get(*this);
    if (t.IsEnum()) return _enum;
    if (t.IsEngineObject()) return rt::Value::Borrowed(_engineObject.Get());
    return _otherTypes;
}

void ClassFieldsData::SetValue(const rt::Value& val) {
    const rt::TypeInfo& t = RequireType();
    if (const Slot* slot = SlotFor(t)) {
        slot->set(*this, val);
    } else if (t.IsEnum()) {
        // A null is let through, but any other value must have exactly this enum type; its
        // underlying integer is not accepted.
        if (!val.IsNull() && val.Type() != &t) rt::ThrowInvalidCast(val, t);
        _enum = val;
    } else if (t.IsEngineObject()) {
        _engineObject = rt::ValueCast<engine::Object*>(val);
    }
    // Written for every type, not just those without a slot, though GetValue reads it only for the
    // latter. When a cast above throws, both the slot and this copy keep their former values.
    _otherTypes = val;
}

void ClassFieldsData::LogTypeMismatch(const rt::TypeInfo& data, const rt::TypeInfo& wanted) {
    engine::Debug::LogError("Data is of type \"" + data.FullName() + "\" and the requested type is \"" +
                            wanted.FullName() + "\"... returning default(" + wanted.FullName() + ")");
}

std::string ClassFieldsData::ToString() const {
    std::string typeText = RequireType().FullName();
    // Only the part after the last dot is shown: type "A.Speed", name "x" and value 3 give "Speed
    // x = 3".
    std::size_t dot = typeText.rfind('.');
    rt::Value v = GetValue();
    return (dot == std::string::npos ? typeText : typeText.substr(dot + 1)) + " " + name + " = " +
           (v.IsNull() ? std::string("null") : v.ToString());
}

// ---- IntrospectionExtensions ----

std::vector<ClassFieldsData> IntrospectionExtensions::GetAllFields(const rt::Object* obj, rt::BindingFlags flag,
                                                                   const Names& fieldsToIgnore) {
    // Each record is a snapshot of the value at this moment, so changing it does not touch the
    // object. The flags are passed unchanged to every level.
    return Walk<ClassFieldsData>(
        obj, fieldsToIgnore, [flag](const rt::TypeInfo& t) { return t.GetFields(flag); },
        [obj](const rt::FieldInfo& f) { return ClassFieldsData(f.Name(), f.GetValue(obj), f.MemberType()); });
}

std::vector<ClassFieldsData> IntrospectionExtensions::GetPublicFields(const rt::Object* obj, rt::BindingFlags flag,
                                                                      const Names& fieldsToIgnore) {
    // Adds no filter of its own: which fields come back depends on the flag alone.
    return GetAllFields(obj, flag, fieldsToIgnore);
}

std::vector<ClassFieldsData> IntrospectionExtensions::GetAllProperties(const rt::Object* obj, rt::BindingFlags flag,
                                                                       const Names& propertiesToIgnore) {
    // Reading a property calls its GetValue, so listing can run accessor code; naming a property
    // in propertiesToIgnore avoids that.
    return Walk<ClassFieldsData>(
        obj, propertiesToIgnore, [flag](const rt::TypeInfo& t) { return t.GetProperties(flag); },
        [obj](const rt::PropertyInfo& p) { return ClassFieldsData(p.Name(), p.GetValue(obj), p.MemberType()); });
}

std::vector<ClassFieldsData> IntrospectionExtensions::GetPublicProperties(const rt::Object* obj,
                                                                          rt::BindingFlags flag,
                                                                          const Names& propertiesToIgnore) {
    return GetAllProperties(obj, flag, propertiesToIgnore);
}

std::vector<const rt::MethodInfo*> IntrospectionExtensions::GetAllMethods(const rt::Object* obj, rt::BindingFlags flag,
                                                                          const Names& methodsToIgnore) {
    // The object serves only to find its type. The pointers refer to the type's own method
    // descriptions, not to copies.
    return Walk<const rt::MethodInfo*>(
        obj, methodsToIgnore, [flag](const rt::TypeInfo& t) { return t.GetMethods(flag); },
        [](const rt::MethodInfo& m) { return &m; });
}

std::vector<const rt::MethodInfo*> IntrospectionExtensions::GetPublicMethods(const rt::Object* obj,
                                                                             rt::BindingFlags flag,
                                                                             const Names& methodsToIgnore) {
    return GetAllMethods(obj, flag, methodsToIgnore);
}

const rt::FieldInfo* IntrospectionExtensions::GetSpecificField(const rt::Object* obj, std::string_view name,
                                                               rt::BindingFlags bindingFlags) {
    return FirstUpTheChain(Require(obj).GetType(),
                           [&](const rt::TypeInfo& t) { return t.GetField(name, bindingFlags); });
}

const rt::PropertyInfo* IntrospectionExtensions::GetSpecificProperty(const rt::Object* obj, std::string_view name,
                                                                     rt::BindingFlags bindingFlags) {
    return FirstUpTheChain(Require(obj).GetType(),
                           [&](const rt::TypeInfo& t) { return t.GetProperty(name, bindingFlags); });
}

const rt::MethodInfo* IntrospectionExtensions::GetSpecificMethod(const rt::TypeInfo& type, std::string_view name,
                                                                 rt::BindingFlags bindingFlags) {
    return FirstUpTheChain(type, [&](const rt::TypeInfo& t) { return t.GetMethod(name, bindingFlags); });
}

const rt::MethodInfo* IntrospectionExtensions::GetSpecificMethod(const rt::Object* obj, std::string_view name,
                                                                 rt::BindingFlags bindingFlags) {
    return GetSpecificMethod(Require(obj).GetType(), name, bindingFlags);
}

bool IntrospectionExtensions::SetFieldValueOf(rt::Object* obj, std::string_view name, const rt::Value& value,
                                              rt::BindingFlags flags) {
    // A name that is not found gives false, while a null object throws inside the lookup.
    const rt::FieldInfo* field = GetSpecificField(obj, name, flags);
    if (!field) return false;
    const rt::TypeInfo& target = field->MemberType();
    rt::Value v = value;
    // Conversion is tried only for target types that support it; a null or any other value goes to
    // SetValue as it is.
    if (!v.IsNull() && rt::IsConvertibleType(target)) v = rt::ChangeType(v, target);
    field->SetValue(obj, v);
    return true;
}

bool IntrospectionExtensions::SetPropertyValueOf(rt::Object* obj, std::string_view name, const rt::Value& value,
                                                 rt::BindingFlags bindingFlags) {
    const rt::PropertyInfo* property = GetSpecificProperty(obj, name, bindingFlags);
    if (!property) return false;
    // Unlike the field setter, this converts every non-null value without first asking whether the
    // target type is convertible.
    property->SetValue(obj, value.IsNull() ? value : rt::ChangeType(value, property->MemberType()));
    return true;
}

const rt::TypeInfo* IntrospectionExtensions::GetTypeFromString(std::string_view typeName) {
    if (typeName.empty()) return nullptr;
    TypesCache& cache = TYPES_CACHE();
    // Held through the registry search as well, so two threads asking for the same new name do not
    // both search.
    std::lock_guard lock(cache.lock);
    std::string key(typeName);
    // A stored null counts as a hit too, so a name that failed once is not searched again.
    if (auto it = cache.types.find(key); it != cache.types.end()) return it->second;
    auto& registry = rt::TypeRegistry::Instance();
    // The registry is asked first, then its modules in turn; the first match wins.
    const rt::TypeInfo* found = registry.GetType(typeName);
    if (!found) {
        for (const rt::Module* m : registry.GetModules())
            if ((found = m->GetType(typeName))) break;
    }
    // Misses are stored as well, so a type must be registered before its name is first asked for;
    // otherwise null keeps coming back.
    cache.types.emplace(std::move(key), found);
    return found;
}

bool IntrospectionExtensions::IsList(const rt::TypeInfo* type) {
    // The generic definition is requested only once the type is known to be a constructed generic,
    // and is compared by address. A null type gives false.
    return type && type->IsConstructedGenericType() && type->GetGenericTypeDefinition() == &rt::ListDefinition();
}

bool IntrospectionExtensions::IsEngineObject(const rt::TypeInfo* type) { return type && type->IsEngineObject(); }

// Makes ClassFieldsData itself known to the type registry. Call it before the record's name is
// looked up, because GetTypeFromString remembers a miss.
void RegisterIntrospectionTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Foundation");
    RT_RECORD(m, ClassFieldsData, "Quorim.ClassFieldsData")
        RT_FIELD(name) RT_FIELD(_int) RT_FIELD(_float) RT_FIELD(_double) RT_FIELD(_long) RT_FIELD(_uint)
        RT_FIELD(_string) RT_FIELD(_bool) RT_FIELD(_engineObject) RT_FIELD(_vector2) RT_FIELD(_vector3)
        RT_FIELD(_enum) RT_NONSERIALIZED()
        RT_FIELD(_otherTypes) RT_NONSERIALIZED()
        RT_FIELD(_type)
        RT_PROPERTY(value, value, set_value)
    RT_END();
}

}  // namespace Quorim
