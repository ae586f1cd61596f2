/*
 * Answers reflection queries on registered types and reads, writes or invokes their members
 * through stored accessors. Member access first turns the target into a pointer to the declaring
 * type's part of the object, then hands that pointer to the accessor. Lookups by name run over the
 * lists that Collect builds from the binding flags and the base chain. Types are compared by
 * address, so each type must be represented by a single TypeInfo. The member pointers handed out
 * belong to the TypeInfo that declares them and are not to be deleted.
 */
#include "platform/runtime/type_info.h"

#include <algorithm>
#include <numeric>

#include "platform/runtime/type_registry.h"

namespace rt {

// ---- members ----

bool MemberInfo::Matches(BindingFlags flags) const {
    // Flags must name both a scope and an access level: Public alone matches nothing, because
    // neither Static nor Instance is set.
    bool scope = static_ ? (flags & BindingFlags::Static) : (flags & BindingFlags::Instance);
    bool access = public_ ? (flags & BindingFlags::Public) : (flags & BindingFlags::NonPublic);
    return scope && access;
}

namespace {

// The part of `obj` that belongs to the member's declaring type (null for static members).
void* SelfOf(const MemberInfo& m, const Object* obj) {
    if (m.IsStatic()) return nullptr;
    if (!obj) throw ArgumentNullException("Non-static member '" + m.Name() + "' requires a target.");
    // The accessors expect the address of the declaring type's part, which need not be the address
    // of the Object. A null result means that the object does not have that type.
    void* self = m.DeclaringType().FromObject(const_cast<Object*>(obj));
    if (!self)
        throw ArgumentException("Member '" + m.Name() + "' defined on type '" + m.DeclaringType().FullName() +
                                "' is not a member of the target object of type '" + obj->GetType().FullName() + "'.");
    return self;
}

}  // namespace

Value FieldInfo::GetValue(const Object* obj) const {
    return GetStorage().get(address_(SelfOf(*this, obj)));
}

void FieldInfo::SetValue(Object* obj, const Value& value) const {
    GetStorage().set(address_(SelfOf(*this, obj)), value);
}

// Does for a raw instance pointer what SelfOf does for an Object. Each step lets the current type
// convert the pointer to its base before moving up, so the pointer and t always describe the same
// level; a field declared two levels up takes two ToBase calls. Reaching the end of the chain
// means the field belongs to an unrelated type.
void* FieldInfo::Locate(const TypeInfo& instanceType, void* instance) const {
    if (static_) return nullptr;
    if (!instance) throw ArgumentNullException("Non-static field '" + name_ + "' requires a target.");
    const TypeInfo* t = &instanceType;
    while (t && t != declaring_) {
        instance = t->ToBase(instance);
        t = t->BaseType();
    }
    if (!t || !instance)
        throw ArgumentException("Field '" + name_ + "' defined on type '" + declaring_->FullName() +
                                "' is not a field on the target of type '" + instanceType.FullName() + "'.");
    return instance;
}

Value FieldInfo::GetValueAt(const TypeInfo& instanceType, const void* instance) const {
    return GetStorage().get(address_(Locate(instanceType, const_cast<void*>(instance))));
}

void FieldInfo::SetValueAt(const TypeInfo& instanceType, void* instance, const Value& value) const {
    GetStorage().set(address_(Locate(instanceType, instance)), value);
}

Value PropertyInfo::GetValue(const Object* obj) const {
    // Checked before the target, so a missing getter is reported even when obj is null.
    if (!getter_) throw ArgumentException("Property '" + name_ + "' has no getter.");
    return getter_(SelfOf(*this, obj));
}

void PropertyInfo::SetValue(Object* obj, const Value& value) const {
    if (!setter_) throw ArgumentException("Property '" + name_ + "' has no setter.");
    setter_(SelfOf(*this, obj), value);
}

Value MethodInfo::Invoke(Object* obj, const std::vector<Value>& args) const {
    return invoke_(SelfOf(*this, obj), args);
}

// ---- names ----

std::string TypeInfo::FullName() const {
    // Array and constructed generic names are composed on each call from their parts, recursively.
    // A definition N.Pair with arguments N.A and N.B gives N.Pair[N.A,N.B], and an array of it
    // adds [] at the end.
    if (element_) return element_->FullName() + "[]";
    if (genericDefinition_) {
        std::string out = genericDefinition_->FullName() + "[";
        for (std::size_t i = 0; i < arguments_.size(); ++i) {
            if (i) out += ",";
            out += arguments_[i]->FullName();
        }
        return out + "]";
    }
    return fullName_;
}

std::string TypeInfo::Name() const {
    if (element_) return element_->Name() + "[]";
    // Type arguments are left out here, unlike in FullName.
    if (genericDefinition_) return genericDefinition_->Name();
    return name_.empty() ? detail::SimpleNameOf(fullName_) : name_;
}

std::string TypeInfo::Namespace() const {
    if (element_) return element_->Namespace();
    if (genericDefinition_) return genericDefinition_->Namespace();
    std::string_view head = fullName_;
    // Cuts at the first bracket or plus sign, so that dots inside type arguments or nested names
    // are not taken for the namespace's. npos is the largest value, so min ignores a mark that is
    // absent. A.B.Outer+Inner is cut to A.B.Outer and yields A.B.
    head = head.substr(0, std::min(head.find('['), head.find('+')));
    std::size_t dot = head.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(head.substr(0, dot));
}

std::string TypeInfo::AssemblyQualifiedName() const {
    const Module* m = module_;
    // A constructed generic or array type without a module of its own borrows that of its
    // definition or element; if none is found, the plain full name is returned.
    if (!m && genericDefinition_) m = genericDefinition_->GetModule();
    if (!m && element_) m = element_->GetModule();
    return m ? FullName() + ", " + m->FullName() : FullName();
}

// ---- relations ----

std::vector<const TypeInfo*> TypeInfo::GetInterfaces() const {
    std::vector<const TypeInfo*> out;
    auto add = [&](auto&& self, const TypeInfo* i) -> void {
        // An interface reached by several routes is listed once, at its first position, and its
        // own parents are not walked again. If a type implements I1, I1 extends I2 and the base
        // class also implements I2, the result is I1, I2.
        if (std::find(out.begin(), out.end(), i) != out.end()) return;
        out.push_back(i);
        for (const TypeInfo* j : i->interfaces_) self(self, j);
    };
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const TypeInfo* i : t->interfaces_) add(add, i);
    return out;
}

bool TypeInfo::IsEngineObject() const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->engineObject_) return true;
    return false;
}

const TypeInfo* TypeInfo::GetGenericTypeDefinition() const {
    // A definition returns itself, a constructed type its definition, and a type that is neither
    // returns null.
    if (isGenericDefinition_) return this;
    return genericDefinition_;
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
    // Starts at the base, so a type is not a subclass of itself; IsAssignableFrom therefore tests
    // identity separately.
    for (const TypeInfo* t = base_; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::IsAssignableFrom(const TypeInfo& from) const {
    if (&from == this) return true;
    if (code_ == TypeCode::Object) return true;  // everything is an object
    if (interface_) {
        auto all = from.GetInterfaces();
        return std::find(all.begin(), all.end(), this) != all.end();
    }
    return from.IsSubclassOf(*this);
}

std::shared_ptr<Object> TypeInfo::CreateInstance() const {
    if (!factory_) throw MissingMethodException("No parameterless constructor defined for type '" + FullName() + "'.");
    return factory_();
}

// ---- members by flags ----

namespace {

// Declared members under the flags, then the public instance members inherited from each base
// (a name/arity already listed by a more derived level hides the inherited one for methods).
template <class M>
std::vector<const M*> Collect(const TypeInfo& type, BindingFlags flags,
                              const std::vector<std::unique_ptr<M>>& (*declared)(const TypeInfo&)) {
    std::vector<const M*> out;
    for (const auto& m : declared(type))
        if (m->Matches(flags)) out.push_back(m.get());
    // Base classes are searched only when both Instance and Public are requested. Adding NonPublic
    // or Static widens the type's own members but not the inherited ones, so a non-public base
    // field has to be looked up on the base type itself.
    bool inherit = (flags & BindingFlags::Instance) && (flags & BindingFlags::Public);
    if (!inherit) return out;
    for (const TypeInfo* b = type.BaseType(); b; b = b->BaseType()) {
        for (const auto& m : declared(*b)) {
            if (m->IsStatic() || !m->IsPublic()) continue;
            if constexpr (std::is_same_v<M, MethodInfo>) {
                bool hidden = std::any_of(out.begin(), out.end(), [&](const MethodInfo* o) {
                    // Both name and parameter types must match, so a derived Foo(int) leaves an
                    // inherited Foo(string) in the list. Only methods already in out can hide: a
                    // declared non-public method hides nothing unless the flags asked for it.
                    return o->Name() == m->Name() && o->ParameterTypes() == m->ParameterTypes();
                });
                if (hidden) continue;
            }
            out.push_back(m.get());
        }
    }
    return out;
}

// Returns the first match. Collect lists derived levels first and does not remove same-named
// fields or properties, so this order is what makes the most derived one win.
template <class M> const M* ByName(const std::vector<const M*>& list, std::string_view name) {
    for (const M* m : list)
        if (m->Name() == name) return m;
    return nullptr;
}

}  // namespace

// Gives Collect, a free function template, a way to the member vectors of any type in the chain,
// as functions that fit its declared parameter.
struct TypeInfoAccess {
    static const std::vector<std::unique_ptr<FieldInfo>>& Fields(const TypeInfo& t) { return t.fields_; }
    static const std::vector<std::unique_ptr<PropertyInfo>>& Properties(const TypeInfo& t) { return t.properties_; }
    static const std::vector<std::unique_ptr<MethodInfo>>& Methods(const TypeInfo& t) { return t.methods_; }
};

std::vector<const FieldInfo*> TypeInfo::DeclaredFields() const {
    // Ignores binding flags and bases: static and non-public fields are included, inherited ones
    // are not.
    std::vector<const FieldInfo*> out;
    for (const auto& f : fields_) out.push_back(f.get());
    return out;
}

std::vector<const FieldInfo*> TypeInfo::GetFields(BindingFlags flags) const {
    return Collect<FieldInfo>(*this, flags, &TypeInfoAccess::Fields);
}
std::vector<const PropertyInfo*> TypeInfo::GetProperties(BindingFlags flags) const {
    return Collect<PropertyInfo>(*this, flags, &TypeInfoAccess::Properties);
}
std::vector<const MethodInfo*> TypeInfo::GetMethods(BindingFlags flags) const {
    return Collect<MethodInfo>(*this, flags, &TypeInfoAccess::Methods);
}

const FieldInfo* TypeInfo::GetField(std::string_view name, BindingFlags flags) const {
    return ByName(GetFields(flags), name);
}
const PropertyInfo* TypeInfo::GetProperty(std::string_view name, BindingFlags flags) const {
    return ByName(GetProperties(flags), name);
}
const MethodInfo* TypeInfo::GetMethod(std::string_view name, BindingFlags flags) const {
    const MethodInfo* found = nullptr;
    for (const MethodInfo* m : GetMethods(flags)) {
        if (m->Name() != name) continue;
        // Overloads cannot be told apart by name alone, so Foo() and Foo(int) together throw. An
        // override does not, because Collect has already left out the base method with the same
        // parameters.
        if (found) throw AmbiguousMatchException("Ambiguous match found for method '" + std::string(name) + "'.");
        found = m;
    }
    return found;
}

const std::string* TypeInfo::GetEnumName(std::int64_t value) const {
    // enumValues_ and enumNames_ are parallel, so an index in one must mean the same entry in the
    // other. When two names share a value, the earlier one is returned; an undefined value, such
    // as a combination of flags without its own name, gives null. The pointer refers to the stored
    // string.
    for (std::size_t i = 0; i < enumValues_.size(); ++i)
        if (enumValues_[i] == value) return &enumNames_[i];
    return nullptr;
}

}  // namespace rt
