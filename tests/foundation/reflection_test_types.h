/*
 * Supplies small classes covering the shapes that reflection has to handle, such as interfaces,
 * abstract and generic bases, nested types, engine objects and members of several kinds, and
 * describes them to the runtime type registry. RegisterProbeTypes states each base, interface and
 * member again by hand, so a change to a class has to be repeated there. Instances of the two
 * templates are described by the AutoType specialisations instead, which tie them to an empty
 * definition struct. Tests compare results in registration order, which makes the sequence of
 * entries part of the contract.
 */
#pragma once
// Small reflected types shared by the type-reflection and introspection tests.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"

namespace Quorim::Probe {

// An interface need not derive from rt::Object; objects are cast to it across the hierarchy.
class IHandler {
public:
    virtual ~IHandler() = default;
};
class AbstractHandler : public rt::Object, public IHandler {
public:
    virtual void Handle() = 0;
};
class HandlerA : public AbstractHandler {
public:
    void Handle() override {}
};
class HandlerB : public HandlerA {};
// Declaring the int constructor suppresses the implicit default one, so creation through
// reflection fails for this type while it still counts as a concrete IHandler.
class NoDefaultCtor : public rt::Object, public IHandler {
public:
    explicit NoDefaultCtor(int) {}
};

// Stands for the open generic, because a template without arguments is not a type that TypeOf
// could take.
struct NumberFieldDefinition {};
template <class T> class NumberField : public rt::Object {
public:
    T value{};
};
class IntField : public NumberField<int> {};
class DeepIntField : public IntField {};
class FloatField : public NumberField<float> {};  // generic base, no interfaces
class FieldWithHandler : public NumberField<int>, public IHandler {};

struct ValueHandlerDefinition {};
// The base is virtual so that MultiHandler, which inherits two instances of this template, holds
// one rt::Object and converts to it without ambiguity.
template <class T> class IValueHandler : public virtual rt::Object {};
class MultiHandler : public IValueHandler<int>, public IValueHandler<float> {};

class Outer : public rt::Object {
public:
    class Inner : public rt::Object {};
};
class Item : public rt::Object {};

// Settings assets: engine objects.
class AssetBase : public engine::Object {};
class AssetA : public AssetBase {};
class AssetB : public AssetBase {};

// Gold is 7 rather than 1, so its value cannot be confused with its position in the list.
enum class Tier : int { Bronze = 0, Gold = 7 };

class ShopItemBase : public rt::Object {
public:
    std::string id = "base";
    int nbRewarded = 3;
    // Stays public in C++ so that the registration can name it; the non-public mark exists only in
    // the registered description.
    int secretBase = 1;  // non-public
    static inline int created = 0;
};

class ShopItem : public ShopItemBase {
public:
    double price = 1.5;
    rt::Value anything;  // a field of the root object type
    Tier tier = Tier::Bronze;
    std::shared_ptr<rt::Object> reference;
    int secret = 2;  // non-public
    int GetCount() const { return count_; }
    void SetCount(int c) { count_ = c; }
    std::shared_ptr<rt::Object> GetLink() const { return link_; }
    void SetLink(std::shared_ptr<rt::Object> l) { link_ = std::move(l); }
    int Buy(int n) { return nbRewarded * n; }
    void Use() {}
    void UseTwice(int) {}

private:
    // Registered only through the Count and Link properties, whose accessors are the way to reach
    // these two private members from outside.
    int count_ = 0;
    std::shared_ptr<rt::Object> link_;
};

}  // namespace Quorim::Probe

// Has to be declared before anything instantiates AutoType for a NumberField, hence its place
// ahead of RegisterProbeTypes, which uses NumberField<int>.
template <class T> struct rt::AutoType<Quorim::Probe::NumberField<T>> {
    static constexpr bool enabled = true;
    static void Describe(rt::TypeBuilder<Quorim::Probe::NumberField<T>>& b) {
        // Records the definition and the argument list, so NumberField<int> and NumberField<float>
        // share a definition and differ in one argument. The template keyword is required because
        // the type of b depends on T.
        b.Constructed(rt::TypeOf<Quorim::Probe::NumberFieldDefinition>(), {&rt::TypeOf<T>()})
            .template Field<&Quorim::Probe::NumberField<T>::value>("value");
    }
};
template <class T> struct rt::AutoType<Quorim::Probe::IValueHandler<T>> {
    static constexpr bool enabled = true;
    static void Describe(rt::TypeBuilder<Quorim::Probe::IValueHandler<T>>& b) {
        b.Constructed(rt::TypeOf<Quorim::Probe::ValueHandlerDefinition>(), {&rt::TypeOf<T>()});
    }
};

namespace Quorim::Probe {

// Inline because several test sources include this header.
inline void RegisterProbeTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.ReflectionProbe");
    RT_INTERFACE(m, IHandler, "Quorim.Probe.IHandler") RT_END();
    RT_CLASS(m, AbstractHandler, "Quorim.Probe.AbstractHandler") RT_IMPLEMENTS(IHandler) RT_END();
    // IHandler is not repeated here: it comes through AbstractHandler, and the tests expect
    // HandlerA among its implementations.
    RT_CLASS(m, HandlerA, "Quorim.Probe.HandlerA") RT_BASE(AbstractHandler) RT_END();
    RT_CLASS(m, HandlerB, "Quorim.Probe.HandlerB") RT_BASE(HandlerA) RT_END();
    RT_CLASS(m, NoDefaultCtor, "Quorim.Probe.NoDefaultCtor") RT_IMPLEMENTS(IHandler) RT_END();
    // The suffix `1 follows the .NET convention of giving the number of type parameters.
    RT_GENERIC_DEFINITION(m, NumberFieldDefinition, "Quorim.Probe.NumberField`1") RT_END();
    RT_CLASS(m, IntField, "Quorim.Probe.IntField") RT_BASE(NumberField<int>) RT_END();
    RT_CLASS(m, DeepIntField, "Quorim.Probe.DeepIntField") RT_BASE(IntField) RT_END();
    RT_CLASS(m, FloatField, "Quorim.Probe.FloatField") RT_BASE(NumberField<float>) RT_END();
    RT_CLASS(m, FieldWithHandler, "Quorim.Probe.FieldWithHandler")
        RT_BASE(NumberField<int>) RT_IMPLEMENTS(IHandler)
    RT_END();
    RT_GENERIC_DEFINITION(m, ValueHandlerDefinition, "Quorim.Probe.IValueHandler`1") RT_END();
    RT_CLASS(m, MultiHandler, "Quorim.Probe.MultiHandler")
        RT_IMPLEMENTS(IValueHandler<int>) RT_IMPLEMENTS(IValueHandler<float>)
    RT_END();
    RT_CLASS(m, Outer, "Quorim.Probe.Outer") RT_END();
    // The plus sign separates a nested type from its outer type, as in .NET names.
    RT_CLASS(m, Outer::Inner, "Quorim.Probe.Outer+Inner") RT_END();
    RT_CLASS(m, Item, "Quorim.Probe.Item") RT_END();
    RT_CLASS(m, AssetBase, "Quorim.Probe.AssetBase") RT_ENGINE_OBJECT() RT_END();
    RT_CLASS(m, AssetA, "Quorim.Probe.AssetA") RT_BASE(AssetBase) RT_END();
    RT_CLASS(m, AssetB, "Quorim.Probe.AssetB") RT_BASE(AssetBase) RT_END();
    RT_ENUM(m, Tier, "Quorim.Probe.Tier") RT_ENUM_VALUE(Bronze) RT_ENUM_VALUE(Gold) RT_END();
    // RT_NONPUBLIC belongs to the field just before it, so keep each pair together.
    RT_CLASS(m, ShopItemBase, "Quorim.Probe.ShopItemBase")
        RT_FIELD(id) RT_FIELD(nbRewarded)
        RT_FIELD(secretBase) RT_NONPUBLIC()
        RT_FIELD(created)
    RT_END();
    // UseTwice is registered under the name Use as well, giving one name with two signatures, one
    // without arguments and one taking an int. The builder is called directly there because the
    // C++ name and the registered name differ.
    RT_CLASS(m, ShopItem, "Quorim.Probe.ShopItem")
        RT_BASE(ShopItemBase)
        RT_FIELD(price) RT_FIELD(anything) RT_FIELD(tier) RT_FIELD(reference)
        RT_FIELD(secret) RT_NONPUBLIC()
        RT_PROPERTY(Count, GetCount, SetCount)
        RT_PROPERTY(Link, GetLink, SetLink)
        RT_METHOD(Buy)
        RT_METHOD(Use)
        .Method<&ShopItem::UseTwice>("Use")
    RT_END();
}

}  // namespace Quorim::Probe
