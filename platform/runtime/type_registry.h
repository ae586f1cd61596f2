#pragma once
// The type registry: every reflected type, found by its C++ type (TypeOf<T>()), by its full name
// or by its module, plus the registration macros that describe a type.
//
// Registration is explicit. Each library has one function (e.g. RegisterFoundationTypes()) that the
// app calls at start and that runs one block per type:
//
//     rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Foundation");
//     RT_CLASS(m, Quorim::Shop::Item, "Quorim.Shop.Item")
//         RT_BASE(Quorim::Shop::ItemBase)
//         RT_IMPLEMENTS(Quorim::Shop::IItem)
//         RT_FIELD(id)
//         RT_FIELD(price) RT_NONSERIALIZED()
//         RT_PROPERTY(Count, GetCount, SetCount)
//         RT_METHOD(Reset)
//     RT_END();
//
// Blocks: RT_CLASS (reference type; derive from rt::Object to get a factory and GetType()),
// RT_RECORD (a serializable class held by value), RT_STRUCT (a value type), RT_INTERFACE, RT_ENUM
// (with RT_ENUM_VALUE lines), RT_GENERIC_DEFINITION (an open generic type named by a tag struct).
// A class that only names its base is one call: rt::DefineSubclass<T, B>(m, fullName).
// Type lines: RT_BASE, RT_IMPLEMENTS, RT_ABSTRACT, RT_SERIALIZABLE, RT_ENGINE_OBJECT, RT_ATTRIBUTE
// (before any member). Member lines: RT_FIELD (data member or static variable), RT_PROPERTY /
// RT_READONLY_PROPERTY, RT_METHOD; overloaded or renamed members use the builder directly
// (.Method<&T::Reset2>("Reset")). Modifiers of the last member: RT_NONPUBLIC (also not
// serialized), RT_NONSERIALIZED, RT_SERIALIZE_FIELD, RT_ATTRIBUTE. Private members can be
// registered from a static member function of the class, which has access to them.
//
// Every block is idempotent (a type already registered is left as it is), so tests may call the
// registration functions freely. Built-in types ("System.Int32", "System.String", ...) exist from
// the first use of the registry. Generic containers (std::vector -> List`1, rt::Array -> T[],
// std::map / std::unordered_map -> Dictionary`2) describe themselves on first use; a template of the
// system does the same by specialising rt::AutoType (see below).
//
// Threading: run registration on one thread before other threads read types. After that, every
// lookup is safe on any thread (the registry's tables are guarded by a shared lock, and types that
// describe themselves on first use do so once, under the C++ static-initialisation guard).

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/type_info.h"
#include "platform/runtime/value.h"

namespace rt {

// A sequence that prints as an array type ("System.Int32[]"); stored as a vector.
template <class T> struct Array : std::vector<T> {
    using std::vector<T>::vector;
    Array() = default;
    Array(std::vector<T> v) : std::vector<T>(std::move(v)) {}
};

// Optional hooks the plain-object serializer calls around writing and after reading an instance.
class ISerializationCallbacks {
public:
    virtual ~ISerializationCallbacks() = default;
    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize() {}
};

// Tags that stand for types without a C++ type of their own.
struct GenericListDefinition {};
struct GenericDictionaryDefinition {};
struct ValueTypeBase {};
struct EnumBase {};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // The module of that name ("Quorim.Foundation"), created on first call; idempotent.
    Module& DefineModule(std::string_view name, std::string_view version = "0.0.0.0");
    // The module of the built-in types.
    const Module& CoreModule() const;
    // Every module, core first, then in definition order.
    std::vector<const Module*> GetModules() const;
    // By simple name or display name.
    const Module* FindModule(std::string_view name) const;

    // By the type's text form; constructed generic and array types are found once used.
    const TypeInfo* FindByFullName(std::string_view fullName) const;
    // Every registered type with that simple name, in module and registration order.
    std::vector<const TypeInfo*> FindBySimpleName(std::string_view name) const;
    // By full name or module-qualified name ("Ns.Type, Module.Name, Version=...").
    const TypeInfo* GetType(std::string_view name) const;
    const TypeInfo* FindByCppType(std::type_index cpp) const;

    // Used by TypeOf and TypeBuilder.
    TypeInfo& SlotFor(std::type_index cpp);
    void Publish(TypeInfo& type, Module* module);
    void PublishConstructed(TypeInfo& type);

private:
    friend class Module;
    TypeRegistry();
    void AddBuiltins();
    TypeInfo& SlotLocked(std::type_index cpp);

    mutable std::shared_mutex mutex_;
    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::unordered_map<std::type_index, TypeInfo*> slots_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::unordered_map<std::string, const TypeInfo*> byFullName_;
    std::vector<const TypeInfo*> constructed_;
};

// Makes sure the built-in types are registered (they are from the registry's first use); idempotent.
void RegisterRuntimeTypes();

// Customisation point for templates that describe each instantiation on first use. Specialise with
// `static constexpr bool enabled = true;` and `static void Describe(TypeBuilder<T>& b)`, which calls
// b.Constructed(definition, {arguments}) and adds members.
template <class T, class = void> struct AutoType {
    static constexpr bool enabled = false;
};

template <class T> struct TypeHolder {
    static TypeInfo& Get() {
        static TypeInfo& type = Init();
        return type;
    }
    static TypeInfo& Init();
};

namespace detail {
template <class T> struct Declared { using type = T; };
template <class T> struct Declared<std::shared_ptr<T>> { using type = T; };
template <class T> struct Declared<T*> { using type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsVector<Array<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class... R> struct IsMap<std::map<K, V, R...>> : std::true_type {};
template <class K, class V, class... R> struct IsMap<std::unordered_map<K, V, R...>> : std::true_type {};
}  // namespace detail

// The description of T. Smart and raw pointers describe their pointee; void is "System.Void".
template <class T> const TypeInfo& TypeOf() {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    using D = typename detail::Declared<U>::type;
    if constexpr (!std::is_same_v<D, U>)
        return TypeOf<D>();
    else
        return TypeHolder<U>::Get();
}

// ---- Values of C++ types ----------------------------------------------------------------------

[[noreturn]] void ThrowInvalidCast(const Value& from, const TypeInfo& to);

template <class S> Value ToValue(const S& v);
// Strict unboxing: the value must be of S's type (numbers of exactly that width, the same
// enumeration, an object of S's class, a list of convertible elements); InvalidCastException
// otherwise. A null value gives "" for texts and a null pointer for references.
template <class S> S ValueCast(const Value& v);

namespace detail {
template <class S> using Canonical = std::conditional_t<
    std::is_same_v<S, bool>, bool,
    std::conditional_t<
        std::is_integral_v<S>,
        std::conditional_t<
            std::is_signed_v<S>,
            std::conditional_t<sizeof(S) == 1, std::int8_t,
                               std::conditional_t<sizeof(S) == 2, std::int16_t,
                                                  std::conditional_t<sizeof(S) == 4, std::int32_t, std::int64_t>>>,
            std::conditional_t<sizeof(S) == 1, std::uint8_t,
                               std::conditional_t<sizeof(S) == 2, std::uint16_t,
                                                  std::conditional_t<sizeof(S) == 4, std::uint32_t, std::uint64_t>>>>,
        S>>;
}  // namespace detail

template <class S> Value ToValue(const S& v) {
    if constexpr (std::is_same_v<S, Value>) {
        return v;
    } else if constexpr (std::is_arithmetic_v<S>) {
        return Value(static_cast<detail::Canonical<S>>(v));
    } else if constexpr (std::is_same_v<S, std::string>) {
        return Value(v);
    } else if constexpr (std::is_enum_v<S>) {
        return Value(EnumValue{&TypeOf<S>(), static_cast<std::int64_t>(v)});
    } else if constexpr (detail::IsSharedPtr<S>::value) {
        return Value(std::static_pointer_cast<Object>(v));
    } else if constexpr (std::is_pointer_v<S>) {
        static_assert(std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<S>>>,
                      "raw pointers are reflected only to objects");
        return Value::Borrowed(const_cast<Object*>(static_cast<const Object*>(v)));
    } else if constexpr (detail::IsVector<S>::value) {
        Value::List list;
        list.reserve(v.size());
        for (const auto& e : v) list.push_back(ToValue(e));
        return Value(std::move(list));
    } else {
        static_assert(std::is_copy_constructible_v<S>, "reflected values must be copyable");
        return Value(BoxedValue{&TypeOf<S>(), std::any(v)});
    }
}

template <class S> S ValueCast(const Value& v) {
    if constexpr (std::is_same_v<S, Value>) {
        return v;
    } else if constexpr (std::is_arithmetic_v<S>) {
        if (auto* p = v.TryGet<detail::Canonical<S>>()) return static_cast<S>(*p);
        ThrowInvalidCast(v, TypeOf<S>());
    } else if constexpr (std::is_same_v<S, std::string>) {
        if (v.IsNull()) return std::string();
        if (auto* p = v.TryGet<std::string>()) return *p;
        ThrowInvalidCast(v, TypeOf<S>());
    } else if constexpr (std::is_enum_v<S>) {
        if (auto* p = v.TryGet<EnumValue>(); p && p->type == &TypeOf<S>()) return static_cast<S>(p->value);
        ThrowInvalidCast(v, TypeOf<S>());
    } else if constexpr (detail::IsSharedPtr<S>::value) {
        using T = typename S::element_type;
        if (v.IsNull()) return S();
        if (auto* p = v.TryGet<std::shared_ptr<Object>>()) {
            if (auto cast = std::dynamic_pointer_cast<T>(*p)) return cast;
        }
        ThrowInvalidCast(v, TypeOf<T>());
    } else if constexpr (std::is_pointer_v<S>) {
        using T = std::remove_pointer_t<S>;
        if (v.IsNull()) return nullptr;
        if (auto* p = v.TryGet<std::shared_ptr<Object>>()) {
            if (auto* cast = dynamic_cast<T*>(p->get())) return cast;
        }
        ThrowInvalidCast(v, TypeOf<T>());
    } else if constexpr (detail::IsVector<S>::value) {
        if (auto* p = v.TryGet<BoxedValue>()) {
            if (auto* s = std::any_cast<S>(&p->data)) return *s;
        }
        if (v.IsNull()) return S();
        if (auto* list = v.TryGet<Value::List>()) {
            S out;
            out.reserve(list->size());
            for (const auto& e : *list) out.push_back(ValueCast<typename S::value_type>(e));
            return out;
        }
        ThrowInvalidCast(v, TypeOf<S>());
    } else {
        if (auto* p = v.TryGet<BoxedValue>()) {
            if (auto* s = std::any_cast<S>(&p->data)) return *s;
        }
        ThrowInvalidCast(v, TypeOf<S>());
    }
}

// ---- Raw storage, for serializers -------------------------------------------------------------

enum class StorageKind {
    Scalar,     // bool, numbers, text, enumerations, Value
    Inline,     // a record or object held by value; its type's fields describe it
    Reference,  // shared_ptr<T> / T* to an object
    Sequence,   // std::vector<E> / rt::Array<E>
    Opaque      // anything else (dictionaries): boxed whole, not serialized
};

struct Storage {
    StorageKind kind;
    const TypeInfo& (*type)();          // the declared type
    Value (*get)(const void* p);        // p points to the C++ storage
    void (*set)(void* p, const Value& v);
    // Sequence
    const Storage& (*element)() = nullptr;
    std::size_t (*size)(const void* p) = nullptr;
    void* (*at)(void* p, std::size_t i) = nullptr;
    void (*resize)(void* p, std::size_t n) = nullptr;
    // Reference: the object, and a new default instance put in place (false when impossible).
    Object* (*deref)(const void* p) = nullptr;
    bool (*create)(void* p) = nullptr;
};

template <class S> const Storage& StorageOf() {
    static const Storage storage = [] {
        Storage s{};
        s.type = &TypeOf<S>;
        s.get = [](const void* p) { return ToValue(*static_cast<const S*>(p)); };
        s.set = [](void* p, const Value& v) { *static_cast<S*>(p) = ValueCast<S>(v); };
        if constexpr (std::is_arithmetic_v<S> || std::is_enum_v<S> || std::is_same_v<S, std::string> ||
                      std::is_same_v<S, Value>) {
            s.kind = StorageKind::Scalar;
        } else if constexpr (detail::IsSharedPtr<S>::value) {
            using T = typename S::element_type;
            s.kind = StorageKind::Reference;
            s.deref = [](const void* p) -> Object* { return static_cast<const S*>(p)->get(); };
            s.create = [](void* p) {
                if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                    *static_cast<S*>(p) = std::make_shared<T>();
                    return true;
                } else {
                    (void)p;
                    return false;
                }
            };
        } else if constexpr (std::is_pointer_v<S>) {
            s.kind = StorageKind::Reference;
            s.deref = [](const void* p) -> Object* { return *static_cast<S const*>(p); };
            s.create = [](void*) { return false; };
        } else if constexpr (detail::IsVector<S>::value) {
            using E = typename S::value_type;
            s.kind = StorageKind::Sequence;
            s.element = &StorageOf<E>;
            s.size = [](const void* p) { return static_cast<const S*>(p)->size(); };
            s.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<S*>(p))[i]; };
            s.resize = [](void* p, std::size_t n) { static_cast<S*>(p)->resize(n); };
        } else if constexpr (detail::IsMap<S>::value) {
            s.kind = StorageKind::Opaque;
        } else {
            s.kind = StorageKind::Inline;
        }
        return s;
    }();
    return storage;
}

// ---- Registration -----------------------------------------------------------------------------

enum class TypeShape {
    Class,      // a reference type (usually derived from rt::Object)
    Record,     // a serializable class held by value in C++ (a reference type to reflection)
    Struct,     // a value type
    Interface,
    Enum,
    GenericDefinition  // an open generic type ("Ns.Box`1"), named by a tag type
};

namespace detail {
template <class F> struct Callable;
template <class R, class C, class... A> struct Callable<R (C::*)(A...)> {
    using Return = R; using Class = C; using Args = std::tuple<A...>; static constexpr bool member = true;
};
template <class R, class C, class... A> struct Callable<R (C::*)(A...) const> {
    using Return = R; using Class = C; using Args = std::tuple<A...>; static constexpr bool member = true;
};
template <class R, class... A> struct Callable<R (*)(A...)> {
    using Return = R; using Class = void; using Args = std::tuple<A...>; static constexpr bool member = false;
};
template <class F> struct FieldPointer;
template <class F, class C> struct FieldPointer<F C::*> { using Type = F; };

// Simple name and namespace of a full name ("Ns.Outer+Inner" -> "Inner", "Ns").
std::string SimpleNameOf(std::string_view fullName);
int ArityOf(std::string_view fullName);
}  // namespace detail

template <class T> class TypeBuilder {
public:
    // A type defined by a module. Does nothing when the type is registered already.
    TypeBuilder(Module& module, std::string fullName, TypeShape shape)
        : type_(const_cast<TypeInfo&>(TypeOf<T>())), module_(&module), active_(!type_.registered_) {
        if (!active_) return;
        type_.fullName_ = std::move(fullName);
        Shape(shape);
    }
    // Boxed values of the type show its ToString() (a value type with its own text form).
    TypeBuilder& TextForm() {
        if (active_) type_.text_ = [](const std::any& a) -> std::string { return std::any_cast<const T&>(a).ToString(); };
        return *this;
    }
    // A constructed or array type describing itself on first use (see AutoType).
    explicit TypeBuilder(TypeInfo& slot) : type_(slot), active_(!slot.registered_) {
        if (active_) Shape(TypeShape::Class);
    }

    TypeBuilder& Constructed(const TypeInfo& definition, std::vector<const TypeInfo*> arguments) {
        if (!active_) return *this;
        type_.genericDefinition_ = &definition;
        type_.arity_ = static_cast<int>(arguments.size());
        type_.arguments_ = std::move(arguments);
        return *this;
    }
    TypeBuilder& ArrayOf(const TypeInfo& element) {
        if (active_) type_.element_ = &element;
        return *this;
    }
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "the base must be a C++ base class");
        if (!active_) return *this;
        type_.base_ = &TypeOf<B>();
        type_.toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }
    template <class I> TypeBuilder& Implements() {
        if (active_) type_.interfaces_.push_back(&TypeOf<I>());
        return *this;
    }
    TypeBuilder& Abstract() {
        if (active_) {
            type_.abstract_ = true;
            type_.factory_ = nullptr;
        }
        return *this;
    }
    TypeBuilder& Serializable(bool on = true) {
        if (active_) type_.serializable_ = on;
        return *this;
    }
    // Marks the engine's object base type; types deriving from it report IsEngineObject().
    TypeBuilder& EngineObject() {
        if (active_) type_.engineObject_ = true;
        return *this;
    }

    // A data member (&T::field) or a static variable (&T::staticField).
    template <auto M> TypeBuilder& Field(const char* name) {
        if (!active_) return *this;
        auto f = std::make_unique<FieldInfo>();
        if constexpr (std::is_member_object_pointer_v<decltype(M)>) {
            using F = typename detail::FieldPointer<decltype(M)>::Type;
            f->typeFn_ = &TypeOf<F>;
            f->storageFn_ = &StorageOf<F>;
            f->address_ = [](void* p) -> void* { return &(static_cast<T*>(p)->*M); };
        } else {
            using F = std::remove_pointer_t<decltype(M)>;
            f->typeFn_ = &TypeOf<F>;
            f->storageFn_ = &StorageOf<F>;
            f->address_ = [](void*) -> void* { return M; };
            f->static_ = true;
        }
        Member(*f, name);
        last_ = f.get();
        lastField_ = f.get();
        type_.fields_.push_back(std::move(f));
        return *this;
    }
    // A property from a getter (&T::Get, or a free/static function) and an optional setter.
    template <auto G, auto S = nullptr> TypeBuilder& Property(const char* name) {
        if (!active_) return *this;
        using GC = detail::Callable<decltype(G)>;
        using R = std::remove_cv_t<std::remove_reference_t<typename GC::Return>>;
        auto p = std::make_unique<PropertyInfo>();
        p->typeFn_ = &TypeOf<R>;
        p->static_ = !GC::member;
        p->getter_ = [](const void* self) -> Value {
            if constexpr (GC::member)
                return ToValue<R>((static_cast<T*>(const_cast<void*>(self))->*G)());  // getters need not be const
            else
                return (void)self, ToValue<R>(G());
        };
        if constexpr (!std::is_same_v<decltype(S), std::nullptr_t>) {
            using SC = detail::Callable<decltype(S)>;
            using A = std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<0, typename SC::Args>>>;
            p->setter_ = [](void* self, const Value& v) {
                if constexpr (SC::member)
                    (static_cast<T*>(self)->*S)(ValueCast<A>(v));
                else
                    (void)self, S(ValueCast<A>(v));
            };
        }
        Member(*p, name);
        last_ = p.get();
        lastField_ = nullptr;
        type_.properties_.push_back(std::move(p));
        return *this;
    }
    // A member function (&T::Method) or a static function.
    template <auto M> TypeBuilder& Method(const char* name) {
        if (!active_) return *this;
        using C = detail::Callable<decltype(M)>;
        using R = typename C::Return;
        auto m = std::make_unique<MethodInfo>();
        if constexpr (std::is_void_v<R>)
            m->typeFn_ = &TypeOf<void>;
        else
            m->typeFn_ = &TypeOf<std::remove_cv_t<std::remove_reference_t<R>>>;
        m->static_ = !C::member;
        AddParameters(*m, static_cast<typename C::Args*>(nullptr));
        m->invoke_ = [](void* self, const std::vector<Value>& args) -> Value {
            return Call<M>(self, args, std::make_index_sequence<std::tuple_size_v<typename C::Args>>());
        };
        Member(*m, name);
        last_ = m.get();
        lastField_ = nullptr;
        type_.methods_.push_back(std::move(m));
        return *this;
    }
    TypeBuilder& Enumerator(const char* name, T value) {
        if (!active_) return *this;
        type_.enumNames_.emplace_back(name);
        type_.enumValues_.push_back(static_cast<std::int64_t>(value));
        return *this;
    }

    // Modifiers of the member added last.
    TypeBuilder& NonPublic() {
        if (active_ && last_) last_->public_ = false;
        if (active_ && lastField_) lastField_->serialized_ = false;
        return *this;
    }
    TypeBuilder& NonSerialized() {
        if (active_ && lastField_) lastField_->serialized_ = false;
        return *this;
    }
    TypeBuilder& SerializeField() {
        if (active_ && lastField_) lastField_->serialized_ = true;
        return *this;
    }
    // Attaches an attribute to the member added last, or to the type before any member.
    TypeBuilder& WithAttribute(std::shared_ptr<const Attribute> a) {
        if (!active_) return *this;
        (last_ ? last_->attributes_ : type_.attributes_).push_back(std::move(a));
        return *this;
    }

    void Done();

private:
    template <auto M, std::size_t... I>
    static Value Call(void* self, const std::vector<Value>& args, std::index_sequence<I...>) {
        using C = detail::Callable<decltype(M)>;
        using Args = typename C::Args;
        if (args.size() != sizeof...(I)) throw ArgumentException("Parameter count mismatch.");
        auto invoke = [&]() -> decltype(auto) {
            if constexpr (C::member)
                return (static_cast<T*>(self)->*M)(
                    ValueCast<std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<I, Args>>>>(args[I])...);
            else
                return (void)self, M(ValueCast<std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<I, Args>>>>(args[I])...);
        };
        if constexpr (std::is_void_v<typename C::Return>) {
            invoke();
            return Value();
        } else {
            return ToValue<std::remove_cv_t<std::remove_reference_t<typename C::Return>>>(invoke());
        }
    }
    template <class... A> static void AddParameters(MethodInfo& m, std::tuple<A...>*) {
        (m.parameters_.push_back(&TypeOf<std::remove_cv_t<std::remove_reference_t<A>>>()), ...);
    }
    void Member(MemberInfo& m, const char* name) {
        m.name_ = name;
        m.declaring_ = &type_;
    }
    void Shape(TypeShape shape);

    TypeInfo& type_;
    Module* module_ = nullptr;
    bool active_;
    MemberInfo* last_ = nullptr;
    FieldInfo* lastField_ = nullptr;
};

template <class T> void TypeBuilder<T>::Shape(TypeShape shape) {
    type_.interface_ = shape == TypeShape::Interface;
    type_.abstract_ = std::is_abstract_v<T>;
    type_.enum_ = shape == TypeShape::Enum;
    type_.valueType_ = shape == TypeShape::Struct || shape == TypeShape::Enum;
    type_.serializable_ = shape == TypeShape::Record || shape == TypeShape::Struct;
    if (shape == TypeShape::GenericDefinition) {
        type_.isGenericDefinition_ = true;
        type_.arity_ = detail::ArityOf(type_.fullName_);
    }
    if (shape == TypeShape::Enum) {
        if constexpr (std::is_enum_v<T>) type_.underlying_ = &TypeOf<std::underlying_type_t<T>>();
        type_.base_ = &TypeOf<EnumBase>();
    } else if (shape == TypeShape::Struct) {
        type_.base_ = &TypeOf<ValueTypeBase>();
    } else if (shape != TypeShape::Interface) {
        type_.base_ = &TypeOf<Object>();
        if constexpr (std::is_convertible_v<T*, Object*>)
            type_.toBase_ = [](void* p) -> void* { return static_cast<Object*>(static_cast<T*>(p)); };
    }
    if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Object, T>)
        type_.fromObject_ = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    if constexpr (std::is_convertible_v<T*, Object*> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        if (shape == TypeShape::Class || shape == TypeShape::Record)
            type_.factory_ = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
    }
    if constexpr (std::is_base_of_v<ISerializationCallbacks, T>) {
        type_.beforeSerialize_ = [](void* p) { static_cast<T*>(p)->OnBeforeSerialize(); };
        type_.afterDeserialize_ = [](void* p) { static_cast<T*>(p)->OnAfterDeserialize(); };
        if (!std::is_same_v<T, ISerializationCallbacks>) type_.interfaces_.push_back(&TypeOf<ISerializationCallbacks>());
    }
}

template <class T> void TypeBuilder<T>::Done() {
    if (!active_) return;
    active_ = false;
    if (module_)
        TypeRegistry::Instance().Publish(type_, module_);
    else
        TypeRegistry::Instance().PublishConstructed(type_);
}

template <class T> TypeInfo& TypeHolder<T>::Init() {
    TypeInfo& slot = TypeRegistry::Instance().SlotFor(typeid(T));
    if constexpr (AutoType<T>::enabled) {
        if (!slot.IsRegistered()) {
            TypeBuilder<T> b(slot);
            AutoType<T>::Describe(b);
            b.Done();
        }
    }
    return slot;
}

// A class whose description is its name and its base alone (with the factory every class gets):
// the one-call form of RT_CLASS(m, T, fullName) RT_BASE(B) RT_END().
template <class T, class B> void DefineSubclass(Module& module, std::string fullName) {
    TypeBuilder<T>(module, std::move(fullName), TypeShape::Class).template Base<B>().Done();
}

const TypeInfo& ListDefinition();        // System.Collections.Generic.List`1
const TypeInfo& DictionaryDefinition();  // System.Collections.Generic.Dictionary`2

template <class E, class A> struct AutoType<std::vector<E, A>> {
    static constexpr bool enabled = true;
    static void Describe(TypeBuilder<std::vector<E, A>>& b) { b.Constructed(ListDefinition(), {&TypeOf<E>()}); }
};
template <class E> struct AutoType<Array<E>> {
    static constexpr bool enabled = true;
    static void Describe(TypeBuilder<Array<E>>& b) { b.ArrayOf(TypeOf<E>()); }
};
template <class M> struct AutoType<M, std::enable_if_t<detail::IsMap<M>::value>> {
    static constexpr bool enabled = true;
    static void Describe(TypeBuilder<M>& b) {
        b.Constructed(DictionaryDefinition(), {&TypeOf<typename M::key_type>(), &TypeOf<typename M::mapped_type>()});
    }
};

}  // namespace rt

// ---- Registration macros (used inside a registration function) --------------------------------

#define RT_TYPE_BLOCK_(module, Type, fullName, shape) \
    {                                                 \
        using RtSelf = Type;                          \
        ::rt::TypeBuilder<RtSelf>((module), (fullName), ::rt::TypeShape::shape)
#define RT_CLASS(module, Type, fullName) RT_TYPE_BLOCK_(module, Type, fullName, Class)
#define RT_RECORD(module, Type, fullName) RT_TYPE_BLOCK_(module, Type, fullName, Record)
#define RT_STRUCT(module, Type, fullName) RT_TYPE_BLOCK_(module, Type, fullName, Struct)
#define RT_INTERFACE(module, Type, fullName) RT_TYPE_BLOCK_(module, Type, fullName, Interface)
#define RT_ENUM(module, Type, fullName) RT_TYPE_BLOCK_(module, Type, fullName, Enum)
#define RT_GENERIC_DEFINITION(module, Tag, fullName) RT_TYPE_BLOCK_(module, Tag, fullName, GenericDefinition)
#define RT_END() \
    .Done();     \
    }

#define RT_BASE(B) .Base<B>()
#define RT_IMPLEMENTS(I) .Implements<I>()
#define RT_ABSTRACT() .Abstract()
#define RT_SERIALIZABLE() .Serializable()
#define RT_TEXT_FORM() .TextForm()
#define RT_ENGINE_OBJECT() .EngineObject()
#define RT_FIELD(f) .Field<&RtSelf::f>(#f)
#define RT_PROPERTY(name, getter, setter) .Property<&RtSelf::getter, &RtSelf::setter>(#name)
#define RT_READONLY_PROPERTY(name, getter) .Property<&RtSelf::getter>(#name)
#define RT_METHOD(m) .Method<&RtSelf::m>(#m)
#define RT_ENUM_VALUE(v) .Enumerator(#v, RtSelf::v)
#define RT_NONPUBLIC() .NonPublic()
#define RT_NONSERIALIZED() .NonSerialized()
#define RT_SERIALIZE_FIELD() .SerializeField()
#define RT_ATTRIBUTE(...) .WithAttribute(__VA_ARGS__)
