/*
 * Gives the reflection tests a small class family to work on, together with the code that
 * registers it. The classes cover interfaces, an abstract class, a nested class, an enum and a
 * generic record, and RegisterRegistryTestTypes describes them under the module Quorim.Analytics.
 * Box<T> is described separately through AutoType, for whichever T is asked for.
 */
#pragma once
// Small reflected types shared by the registry and plain-object serializer tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/type_registry.h"

namespace Quorim::Analytics {

class IService : public virtual rt::Object {
public:
    virtual int Priority() const = 0;
};

class IUserInteractiveService : public virtual IService {};

// rt::Object is a virtual base here and in IService, so AnalyticsService, which inherits from
// both, holds one rt::Object and converts to it without ambiguity.
class ServiceBase : public virtual rt::Object {
public:
    std::string tag = "base";
    int hidden = 7;  // registered as non-public
    static int instances;
    virtual std::string Describe() const { return "base:" + tag; }
};

class AnalyticsService : public ServiceBase, public IUserInteractiveService {
public:
    int timeoutSeconds = 30;
    double ratio = 0.5;
    std::shared_ptr<rt::Object> payload;
    int Priority() const override { return 3; }
    int GetLevel() const { return level_; }
    void SetLevel(int v) { level_ = v; }
    std::string Describe() const override { return "svc:" + tag; }
    int Add(int a, int b) { return a + b + timeoutSeconds; }
    void Reset() { timeoutSeconds = 0; }
    void Reset2(int v) { timeoutSeconds = v; }

private:
    int level_ = 1;
};

// Leaves both Priority and Run pure, so no object of this class can be made.
class AbstractService : public ServiceBase, public IService {
public:
    virtual void Run() = 0;
};

class Outer : public rt::Object {
public:
    class Inner : public rt::Object {
    public:
        int x = 1;
    };
};

// Alias repeats Slow's 5, and Back is negative yet declared last, which gives the enum tests a
// duplicate and an order to sort.
enum class Mode : std::int32_t { Off = 0, Slow = 5, Fast = 10, Alias = 5, Back = -2 };

// A generic record and its open definition.
struct BoxDefinition {};
template <class T> struct Box {
    T value{};
};

// An attribute the tests attach to a type and to a member.
struct ExposeTag : rt::Attribute {
    explicit ExposeTag(std::string l) : label(std::move(l)) {}
    std::string label;
};

}  // namespace Quorim::Analytics

// Has to be visible before TypeOf is first used on a Box. For Box<int> it names BoxDefinition as
// the open form and int as the one argument.
template <class T> struct rt::AutoType<Quorim::Analytics::Box<T>> {
    static constexpr bool enabled = true;
    static void Describe(rt::TypeBuilder<Quorim::Analytics::Box<T>>& b) {
        b.Constructed(rt::TypeOf<Quorim::Analytics::BoxDefinition>(), {&rt::TypeOf<T>()})
            .template Field<&Quorim::Analytics::Box<T>::value>("value");
    }
};

namespace Quorim::Analytics {
// inline lets several source files include this header and still share one variable.
inline int ServiceBase::instances = 0;

// Interfaces and base classes are registered ahead of the classes that refer to them.
inline void RegisterRegistryTestTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Analytics", "1.2.3.4");
    RT_INTERFACE(m, IService, "Quorim.Analytics.IService")
    RT_END();
    RT_INTERFACE(m, IUserInteractiveService, "Quorim.Analytics.IUserInteractiveService")
        RT_IMPLEMENTS(IService)
    RT_END();
    RT_CLASS(m, ServiceBase, "Quorim.Analytics.ServiceBase")
        RT_FIELD(tag)
        RT_FIELD(hidden) RT_NONPUBLIC()
        RT_FIELD(instances)
        RT_METHOD(Describe)
    RT_END();
    // An attribute belongs to what precedes it: the first to the class, the second to ratio.
    // Reset2 is also registered as Reset, which gives that name two signatures.
    RT_CLASS(m, AnalyticsService, "Quorim.Analytics.AnalyticsService")
        RT_BASE(ServiceBase)
        RT_IMPLEMENTS(IUserInteractiveService)
        RT_ATTRIBUTE(std::make_shared<ExposeTag>("service"))
        RT_FIELD(timeoutSeconds)
        RT_FIELD(ratio) RT_ATTRIBUTE(std::make_shared<ExposeTag>("ratio"))
        RT_FIELD(payload) RT_NONSERIALIZED()
        RT_PROPERTY(Level, GetLevel, SetLevel)
        RT_METHOD(Add)
        RT_METHOD(Describe)
        .Method<&AnalyticsService::Reset>("Reset")
        .Method<&AnalyticsService::Reset2>("Reset")
    RT_END();
    RT_CLASS(m, AbstractService, "Quorim.Analytics.AbstractService")
        RT_BASE(ServiceBase)
        RT_IMPLEMENTS(IService)
    RT_END();
    RT_CLASS(m, Outer, "Quorim.Analytics.Outer")
    RT_END();
    RT_CLASS(m, Outer::Inner, "Quorim.Analytics.Outer+Inner")
        RT_FIELD(x)
    RT_END();
    RT_ENUM(m, Mode, "Quorim.Analytics.Mode")
        RT_ENUM_VALUE(Off) RT_ENUM_VALUE(Slow) RT_ENUM_VALUE(Fast) RT_ENUM_VALUE(Alias) RT_ENUM_VALUE(Back)
    RT_END();
    RT_GENERIC_DEFINITION(m, BoxDefinition, "Quorim.Analytics.Box`1")
    RT_END();
}

}  // namespace Quorim::Analytics
