/*
 * Reads, writes and invokes the exposed members of a scanned class through reflection, and builds
 * the texts that identify them. Field and property wrappers go to the live member on each Get and
 * Set, while a method wrapper makes a list of default arguments once in its constructor, returns
 * it from Get and invokes from Set. Instance members need a non-null instance for these calls; for
 * static members the instance passed in is dropped. The command keys send their values through one
 * masking helper.
 */
#include "debugtools/editor/exposed_representation.h"

#include "foundation/scene_object_extensions.h"
#include "foundation/type_reflection.h"
#include "foundation/secret_masking.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/task_errors.h"
#include "platform/runtime/type_registry.h"

namespace Quorim::InGame::Editor {
namespace {

// Leads from a wrapper back to its reflected member, so the attribute lookup in IsSecret is
// written once. A wrapper of another kind gives null, which IsSecret takes as not secret.
const rt::MemberInfo* MemberOf(const ParentExposedRepresentation& r) {
    if (auto* f = dynamic_cast<const ExposedFieldRepresentation*>(&r)) return f->field;
    if (auto* p = dynamic_cast<const ExposedPropertyRepresentation*>(&r)) return p->property;
    if (auto* m = dynamic_cast<const ExposedMethodRepresentation*>(&r)) return m->method;
    return nullptr;
}

// Runs before reflection is touched, so a missing instance fails with the member's name in the
// message.
void RequireInstance(bool isStatic, const rt::Object* instance, const std::string& member) {
    if (!isStatic && !instance) throw rt::ArgumentNullException("Non-static member '" + member + "' needs an instance.");
}

// A field or property takes one value, so elements after the first are ignored. A null or empty
// list becomes a null Value: Set without values writes null, it does not skip the write.
rt::Value FirstOrNull(const std::vector<rt::Value>* values) {
    return values && !values->empty() ? values->front() : rt::Value();
}

}  // namespace

bool ParentExposedRepresentation::IsSecret() const {
    const rt::MemberInfo* m = MemberOf(*this);
    return m && m->GetAttribute<SecretMemberAttribute>() != nullptr;
}

// Uses the scanned class, so one inherited member has a separate key under each class it is
// scanned from. Member "speed" of class "Game.Car" gives "favorite-Game.Car.speed".
std::string ParentExposedRepresentation::FavoriteKeyOf(const std::string& member) const {
    return "favorite-" + type->FullName() + "." + member;
}

std::string MaskedValueText(const ParentExposedRepresentation& r, const rt::Value& v) {
    // Null and empty secrets are not masked, so an unset secret can be told from a set one.
    if (r.IsSecret() && !v.IsNull() && !v.ToString().empty()) return SecretMasking::Mask;
    return v.ToString();
}

ExposedFieldRepresentation::ExposedFieldRepresentation(const rt::TypeInfo& t, const rt::FieldInfo& f,
                                                       const ParentExposeAttribute* attribute)
    : field(&f) {
    type = &t;
    isStatic = f.IsStatic();
    exposeAttribute = attribute;
}
std::string ExposedFieldRepresentation::GetFavoriteKey() const { return FavoriteKeyOf(field->Name()); }
std::string ExposedFieldRepresentation::GetCommandKey(rt::Object* instance) const {
    // Reads the live value, so the key changes with it: "lives" holding 3 gives "lives(3)". Get
    // returns exactly one element or throws, which is what front() relies on.
    return field->Name() + "(" + MaskedValueText(*this, Get(instance).front()) + ")";
}
void ExposedFieldRepresentation::Set(rt::Object* instance, const std::vector<rt::Value>* values) const {
    RequireInstance(isStatic, instance, field->Name());
    field->SetValue(isStatic ? nullptr : instance, FirstOrNull(values));
}
std::vector<rt::Value> ExposedFieldRepresentation::Get(rt::Object* instance) const {
    RequireInstance(isStatic, instance, field->Name());
    return {field->GetValue(isStatic ? nullptr : instance)};
}

ExposedPropertyRepresentation::ExposedPropertyRepresentation(const rt::TypeInfo& t, const rt::PropertyInfo& p,
                                                             const ParentExposeAttribute* attribute)
    : property(&p) {
    type = &t;
    isStatic = p.IsStatic();
    exposeAttribute = attribute;
}
std::string ExposedPropertyRepresentation::GetFavoriteKey() const { return FavoriteKeyOf(property->Name()); }
std::string ExposedPropertyRepresentation::GetCommandKey(rt::Object* instance) const {
    return property->Name() + "(" + MaskedValueText(*this, Get(instance).front()) + ")";
}
void ExposedPropertyRepresentation::Set(rt::Object* instance, const std::vector<rt::Value>* values) const {
    RequireInstance(isStatic, instance, property->Name());
    // Checked before SetValue so that a read-only property fails with its own name.
    if (!property->CanWrite()) throw rt::ArgumentException("Property '" + property->Name() + "' has no setter.");
    property->SetValue(isStatic ? nullptr : instance, FirstOrNull(values));
}
std::vector<rt::Value> ExposedPropertyRepresentation::Get(rt::Object* instance) const {
    RequireInstance(isStatic, instance, property->Name());
    return {property->GetValue(isStatic ? nullptr : instance)};
}

ExposedMethodRepresentation::ExposedMethodRepresentation(const rt::TypeInfo& t, const rt::MethodInfo& m,
                                                         const ParentExposeAttribute* attribute)
    : method(&m), _parameterInfos(m.ParameterTypes()) {
    type = &t;
    isStatic = m.IsStatic();
    exposeAttribute = attribute;
    // One default per parameter in declaration order, so _parameters and _parameterInfos share
    // their indexes.
    for (const rt::TypeInfo* p : _parameterInfos) _parameters.push_back(DefaultParameter(*p));
}

rt::Value ExposedMethodRepresentation::DefaultParameter(const rt::TypeInfo& t) {
    using C = rt::TypeCode;
    // Each literal is spelled in its exact width, so the Value is built from the parameter's own
    // numeric type and not from a plain int.
    switch (t.Code()) {
        // The text is two quote characters, not an empty string, so a method Say taking a string
        // and an int gets the command key Say("",0).
        case C::String: return rt::Value(std::string("\"\""));
        case C::Boolean: return rt::Value(false);
        case C::SByte: return rt::Value(std::int8_t{0});
        case C::Byte: return rt::Value(std::uint8_t{0});
        case C::Int16: return rt::Value(std::int16_t{0});
        case C::UInt16: return rt::Value(std::uint16_t{0});
        case C::Int32: return rt::Value(std::int32_t{0});
        case C::UInt32: return rt::Value(std::uint32_t{0});
        case C::Int64: return rt::Value(std::int64_t{0});
        case C::UInt64: return rt::Value(std::uint64_t{0});
        case C::Single: return rt::Value(0.0f);
        case C::Double: return rt::Value(0.0);
        default: break;
    }
    // Reached for types the switch does not list. The enum gets the value 0 even if none of its
    // members has that number.
    if (t.IsEnum()) return rt::Value(rt::EnumValue{&t, 0});
    if (t.CanCreateInstance()) return rt::Value(t.CreateInstance());
    return rt::Value();
}

std::string ExposedMethodRepresentation::GetFavoriteKey() const { return FavoriteKeyOf(method->Name()); }
// The instance is ignored: the key shows the defaults made by the constructor, not arguments given
// to an earlier Set.
std::string ExposedMethodRepresentation::GetCommandKey(rt::Object*) const {
    std::string key = method->Name() + "(";
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (i) key += ",";
        key += MaskedValueText(*this, _parameters[i]);
    }
    return key + ")";
}
void ExposedMethodRepresentation::Set(rt::Object* instance, const std::vector<rt::Value>* values) const {
    RequireInstance(isStatic, instance, method->Name());
    // A null list means a call with no arguments; the stored defaults are not filled in here.
    method->Invoke(isStatic ? nullptr : instance, values ? *values : std::vector<rt::Value>());
}
std::vector<rt::Value> ExposedMethodRepresentation::Get(rt::Object*) const { return _parameters; }

// The parameter types are part of the name, so overloads of one method stay apart.
std::string MethodFullName(const rt::TypeInfo& type, const rt::MethodInfo& method) {
    std::string name = type.FullName() + "." + method.Name() + "(";
    const auto& params = method.ParameterTypes();
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i) name += ", ";
        name += params[i]->FullName();
    }
    return name + ")";
}

std::string InstanceKey(rt::Object* instance) {
    if (!instance) return "static";
    if (auto* c = dynamic_cast<engine::Component*>(instance)) {
        // Both the component and its object must be alive before the hierarchy path is read;
        // otherwise the key is empty, which differs from the "static" of a null instance.
        if (!engine::Object::IsAlive(c) || !engine::Object::IsAlive(c->gameObject())) return "";
        return SceneObjectExtensions::GetHierarchyName(c->gameObject()) + "." + TypeReflection::GetSimpleName(c->GetType());
    }
    if (auto* a = dynamic_cast<engine::ScriptableObject*>(instance))
        return TypeReflection::GetSimpleName(a->GetType()) + "." + a->name() + "." + std::to_string(a->GetInstanceID());
    return "";
}

}  // namespace Quorim::InGame::Editor
