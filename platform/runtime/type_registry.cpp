/*
 * Keeps the one table of type descriptions and answers lookups by C++ type, full name, simple name
 * or module-qualified name. A description begins as an empty slot keyed by C++ type; a builder
 * fills it, then Publish enters it in its module and the name map, or PublishConstructed puts a
 * generic or array type in a separate list. The built-in types are entered while the registry is
 * being constructed, so they precede any registration. One shared mutex guards the tables and the
 * modules' type lists; it is not recursive, so a method here must release it before calling
 * another that locks.
 */
#include "platform/runtime/type_registry.h"

#include <algorithm>

namespace rt {

namespace {

constexpr std::string_view kCoreModule = "mscorlib";
constexpr std::string_view kCoreVersion = "4.0.0.0";

// Splits "Type, Module, Version=..." at the first comma outside generic brackets.
std::pair<std::string_view, std::string_view> SplitQualified(std::string_view name) {
    // Commas inside brackets separate generic arguments, so only one at depth 0 ends the type
    // name: "Ns.Map`2[A,B], Mod" splits after the "]", giving "Ns.Map`2[A,B]" and " Mod". The
    // leading blank is left for the caller to trim.
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '[') ++depth;
        else if (c == ']') --depth;
        else if (c == ',' && depth == 0) return {name.substr(0, i), name.substr(i + 1)};
    }
    return {name, {}};
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

namespace detail {

std::string SimpleNameOf(std::string_view fullName) {
    // Cutting at the first '[' keeps dots inside generic arguments out of the search:
    // "Ns.List`1[Ns.Item]" gives "List`1", not "Item]".
    std::string_view head = fullName.substr(0, fullName.find('['));
    std::size_t cut = head.find_last_of(".+");
    return std::string(cut == std::string_view::npos ? head : head.substr(cut + 1));
}

int ArityOf(std::string_view fullName) {
    std::string_view head = fullName.substr(0, fullName.find('['));
    // The last backtick counts, so "Ns.Outer`1+Inner`2" gives 2. Parsing stops at the first
    // non-digit, so "Ns.Outer`1+Inner" gives 1.
    std::size_t tick = head.find_last_of('`');
    if (tick == std::string_view::npos) return 0;
    int n = 0;
    for (char c : head.substr(tick + 1)) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace detail

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() { AddBuiltins(); }

// Runs inside the initialisation of the static in Instance(), so nothing here may call TypeOf or
// Instance(): that would re-enter the unfinished initialisation. Slots are taken with SlotLocked
// directly; no lock is needed because no other thread can reach the registry yet.
void TypeRegistry::AddBuiltins() {
    auto& core = *modules_.emplace_back(std::make_unique<Module>(std::string(kCoreModule), std::string(kCoreVersion)));
    TypeInfo& object = SlotLocked(typeid(Object));
    TypeInfo& valueType = SlotLocked(typeid(ValueTypeBase));
    // Does the work of Publish for a built-in type, and also sets the fields a builder would
    // otherwise fill. Setting registered_ makes a later registration block for the same C++ type
    // do nothing.
    auto add = [&](TypeInfo& t, std::string fullName, TypeCode code, const TypeInfo* base, bool valueTy) -> TypeInfo& {
        t.fullName_ = std::move(fullName);
        t.name_ = detail::SimpleNameOf(t.fullName_);
        t.code_ = code;
        t.base_ = base;
        t.valueType_ = valueTy;
        t.serializable_ = true;
        t.module_ = &core;
        t.registered_ = true;
        core.types_.push_back(&t);
        byFullName_.emplace(t.fullName_, &t);
        return t;
    };
    add(object, "System.Object", TypeCode::Object, nullptr, false);
    object.fromObject_ = [](Object* o) -> void* { return o; };
    object.factory_ = [] { return std::make_shared<Object>(); };
    // A second key for the same description, so TypeOf<Value>() and TypeOf<Object>() return the
    // same address and compare equal.
    slots_[typeid(Value)] = &object;  // a Value is a boxed "object"
    add(valueType, "System.ValueType", TypeCode::Other, &object, false).abstract_ = true;
    add(SlotLocked(typeid(EnumBase)), "System.Enum", TypeCode::Other, &valueType, false).abstract_ = true;
    add(SlotLocked(typeid(void)), "System.Void", TypeCode::Other, &valueType, true);
    add(SlotLocked(typeid(bool)), "System.Boolean", TypeCode::Boolean, &valueType, true);
    add(SlotLocked(typeid(std::int8_t)), "System.SByte", TypeCode::SByte, &valueType, true);
    add(SlotLocked(typeid(std::uint8_t)), "System.Byte", TypeCode::Byte, &valueType, true);
    add(SlotLocked(typeid(std::int16_t)), "System.Int16", TypeCode::Int16, &valueType, true);
    add(SlotLocked(typeid(std::uint16_t)), "System.UInt16", TypeCode::UInt16, &valueType, true);
    add(SlotLocked(typeid(std::int32_t)), "System.Int32", TypeCode::Int32, &valueType, true);
    add(SlotLocked(typeid(std::uint32_t)), "System.UInt32", TypeCode::UInt32, &valueType, true);
    TypeInfo& i64 = add(SlotLocked(typeid(std::int64_t)), "System.Int64", TypeCode::Int64, &valueType, true);
    TypeInfo& u64 = add(SlotLocked(typeid(std::uint64_t)), "System.UInt64", TypeCode::UInt64, &valueType, true);
    add(SlotLocked(typeid(float)), "System.Single", TypeCode::Single, &valueType, true);
    add(SlotLocked(typeid(double)), "System.Double", TypeCode::Double, &valueType, true);
    add(SlotLocked(typeid(std::string)), "System.String", TypeCode::String, &object, false);
    // long long / unsigned long long are the same 64-bit types under other C++ names.
    if (std::type_index(typeid(long long)) != std::type_index(typeid(std::int64_t))) slots_[typeid(long long)] = &i64;
    // Where std::uint64_t is unsigned long, unsigned long long has its own type_index and needs an
    // alias; where they are the same type, the slot already exists.
    if (std::type_index(typeid(unsigned long long)) != std::type_index(typeid(std::uint64_t)))
        slots_[typeid(unsigned long long)] = &u64;
    TypeInfo& list = add(SlotLocked(typeid(GenericListDefinition)), "System.Collections.Generic.List`1",
                         TypeCode::Other, &object, false);
    list.isGenericDefinition_ = true;
    list.arity_ = 1;
    TypeInfo& dict = add(SlotLocked(typeid(GenericDictionaryDefinition)), "System.Collections.Generic.Dictionary`2",
                         TypeCode::Other, &object, false);
    dict.isGenericDefinition_ = true;
    dict.arity_ = 2;
    // The add helper marks each type serializable, so exceptions are switched off afterwards.
    dict.serializable_ = false;
    TypeInfo& callbacks = add(SlotLocked(typeid(ISerializationCallbacks)),
                              "System.Runtime.Serialization.ISerializationCallbacks", TypeCode::Other, nullptr, false);
    callbacks.interface_ = true;
    callbacks.serializable_ = false;
}

// The caller must hold the lock exclusively, except during construction. Descriptions are owned
// through unique_ptr, so references to them stay valid when owned_ grows, and several keys in
// slots_ may point to one description.
TypeInfo& TypeRegistry::SlotLocked(std::type_index cpp) {
    auto it = slots_.find(cpp);
    if (it != slots_.end()) return *it->second;
    auto& owned = owned_.emplace_back(std::make_unique<TypeInfo>(cpp));
    slots_.emplace(cpp, owned.get());
    return *owned;
}

TypeInfo& TypeRegistry::SlotFor(std::type_index cpp) {
    {
        std::shared_lock lock(mutex_);
        auto it = slots_.find(cpp);
        if (it != slots_.end()) return *it->second;
    }
    // A shared lock cannot be upgraded, so another thread may add the slot between the two locks.
    // SlotLocked searches again and returns that slot instead of creating a second one.
    std::unique_lock lock(mutex_);
    return SlotLocked(cpp);
}

void TypeRegistry::Publish(TypeInfo& type, Module* module) {
    std::unique_lock lock(mutex_);
    // The first publication wins; sorting and listing below therefore happen once per type.
    if (type.registered_) return;
    type.name_ = detail::SimpleNameOf(type.fullName_);
    if (!type.enumValues_.empty()) {
        // Ascending by value; names sharing a value keep their declaration order.
        std::vector<std::size_t> order(type.enumValues_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Sorts positions rather than values so that both parallel lists can be reordered alike.
        // Values {2, 0, 2} named A, B, C give the order {1, 0, 2}, hence B, A, C; stability keeps
        // A ahead of C.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return type.enumValues_[a] < type.enumValues_[b]; });
        std::vector<std::string> names;
        std::vector<std::int64_t> values;
        for (std::size_t i : order) {
            names.push_back(type.enumNames_[i]);
            values.push_back(type.enumValues_[i]);
        }
        type.enumNames_ = std::move(names);
        type.enumValues_ = std::move(values);
    }
    type.module_ = module;
    type.registered_ = true;
    module->types_.push_back(&type);
    // emplace keeps an existing entry, so if two types share a full name, the lookup by name keeps
    // returning the one published first.
    byFullName_.emplace(type.fullName_, &type);
}

void TypeRegistry::PublishConstructed(TypeInfo& type) {
    std::unique_lock lock(mutex_);
    if (type.registered_) return;
    type.registered_ = true;
    constructed_.push_back(&type);
}

Module& TypeRegistry::DefineModule(std::string_view name, std::string_view version) {
    std::unique_lock lock(mutex_);
    for (auto& m : modules_)
        if (m->Name() == name) return *m;
    // The version counts only when the module is created; a later call with the same name returns
    // the existing module unchanged.
    return *modules_.emplace_back(std::make_unique<Module>(std::string(name), std::string(version)));
}

const Module& TypeRegistry::CoreModule() const { return *modules_.front(); }

std::vector<const Module*> TypeRegistry::GetModules() const {
    std::shared_lock lock(mutex_);
    std::vector<const Module*> out;
    for (auto& m : modules_) out.push_back(m.get());
    return out;
}

const Module* TypeRegistry::FindModule(std::string_view name) const {
    name = Trim(name);
    std::shared_lock lock(mutex_);
    for (auto& m : modules_)
        if (m->Name() == name || m->FullName() == name) return m.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::FindByFullName(std::string_view fullName) const {
    std::vector<const TypeInfo*> constructed;
    {
        std::shared_lock lock(mutex_);
        auto it = byFullName_.find(std::string(fullName));
        if (it != byFullName_.end()) return it->second;
        // Copies the list so that the names can be built and compared after the lock is released.
        constructed = constructed_;
    }
    // Constructed names depend on their arguments' names, so they are compared when asked.
    for (const TypeInfo* t : constructed)
        if (t->FullName() == fullName) return t;
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::FindBySimpleName(std::string_view name) const {
    std::vector<const TypeInfo*> out;
    std::shared_lock lock(mutex_);
    // Constructed types are in no module's list, so they are not found here.
    for (auto& m : modules_)
        for (const TypeInfo* t : m->types_)
            if (t->name_ == name) out.push_back(t);
    return out;
}

const TypeInfo* TypeRegistry::GetType(std::string_view name) const {
    auto [typeName, moduleName] = SplitQualified(Trim(name));
    typeName = Trim(typeName);
    if (typeName.empty()) return nullptr;
    // Without a module part, every module and the constructed types are searched.
    if (moduleName.empty()) return FindByFullName(typeName);
    // The module part is "Name[, Version=..., ...]"; its simple name picks the module.
    const Module* m = FindModule(moduleName.substr(0, moduleName.find(',')));  // FindModule trims
    if (!m) return nullptr;
    if (const TypeInfo* t = m->GetType(typeName)) return t;
    // Constructed types belong to no module; accept them through their definition's module.
    const TypeInfo* t = FindByFullName(typeName);
    // "System.Collections.Generic.List`1[System.Int32], mscorlib" is accepted here, once that list
    // type has been used, because its definition belongs to mscorlib.
    if (t && t->GetGenericTypeDefinition() && t->GetGenericTypeDefinition()->GetModule() == m) return t;
    return nullptr;
}

const TypeInfo* TypeRegistry::FindByCppType(std::type_index cpp) const {
    std::shared_lock lock(mutex_);
    auto it = slots_.find(cpp);
    // The slot may exist before its type is registered, so callers must check IsRegistered(), as
    // Object::GetType does.
    return it == slots_.end() ? nullptr : it->second;
}

void RegisterRuntimeTypes() { (void)TypeRegistry::Instance(); }

const TypeInfo& ListDefinition() { return TypeOf<GenericListDefinition>(); }
const TypeInfo& DictionaryDefinition() { return TypeOf<GenericDictionaryDefinition>(); }

[[noreturn]] void ThrowInvalidCast(const Value& from, const TypeInfo& to) {
    throw InvalidCastException("Invalid cast from '" + DescribeValueType(from) + "' to '" + to.FullName() + "'.");
}

// ---- Object ----

const TypeInfo& Object::GetType() const {
    // typeid(*this) gives the dynamic class. If that class is not registered, the result is
    // System.Object, not its nearest registered base.
    const TypeInfo* t = TypeRegistry::Instance().FindByCppType(typeid(*this));
    return t && t->IsRegistered() ? *t : TypeOf<Object>();
}

std::string Object::ToString() const { return GetType().FullName(); }

// ---- Module ----

Module::Module(std::string name, std::string version)
    : name_(std::move(name)),
      fullName_(name_ + ", Version=" + version + ", Culture=neutral, PublicKeyToken=" +
                (name_ == kCoreModule ? "b77a5c561934e089" : "null")) {}

std::vector<const TypeInfo*> Module::GetTypes() const {
    // Returns a copy, since a later Publish may grow the list.
    std::shared_lock lock(TypeRegistry::Instance().mutex_);
    return types_;
}

const TypeInfo* Module::GetType(std::string_view fullName) const {
    std::shared_lock lock(TypeRegistry::Instance().mutex_);
    for (const TypeInfo* t : types_)
        if (t->fullName_ == fullName) return t;
    return nullptr;
}

}  // namespace rt
