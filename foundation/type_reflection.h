#pragma once
// Scans of the program's registered types: every type of every module, the concrete types that
// implement an interface or derive from a class, the types built on a generic class or interface,
// instances made of such types (plain objects or settings assets), short display names, and the
// raw-generic subclass test. Nothing is cached: every call scans again.
//
// Threading: no state of its own; the scans may run on any thread once registration is done.
// GetAssetInstances touches engine objects and runs on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/runtime/task_errors.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

class ReflectionVersion {
public:
    static inline const std::string Version = "2.1.2";
};

// What the engine provides to GetAssetInstances; set by the engine layer at start.
struct AssetInstanceHooks {
    // Every object of the type the engine has loaded (assets included), in the engine's order.
    // Unset: there are none.
    std::function<std::vector<std::shared_ptr<rt::Object>>(const rt::TypeInfo&)> findObjectsOfType;
    // A new settings asset of the type in memory, not saved. Unset: the type's own factory.
    std::function<std::shared_ptr<rt::Object>(const rt::TypeInfo&)> createSettingsAsset;
};

class TypeReflection {
public:
    using Types = std::vector<const rt::TypeInfo*>;

    static Types GetAllTypes();
    // Concrete types assignable to `type` (itself, derived and implementing types).
    static Types GetTypesThatImplementsInterface(const rt::TypeInfo& type);
    template <class T> static Types GetTypesThatImplementsInterface() {
        return GetTypesThatImplementsInterface(rt::TypeOf<T>());
    }
    template <class T> static Types GetTypesThatInheritFrom() { return GetTypesThatImplementsInterface(rt::TypeOf<T>()); }
    // One entry per implemented interface that passes the test (so a type may repeat).
    static Types GetAllTypesImplementingOpenGenericInterface(const rt::TypeInfo& openGenericType);
    // Types whose direct base is constructed from the generic class definition `type`.
    static Types GetTypesThatImplementsGenericClass(const rt::TypeInfo& type);
    template <class T> static Types GetTypesThatImplementsGenericClass() {
        return GetTypesThatImplementsGenericClass(rt::TypeOf<T>());
    }

    // Instances made by the parameterless constructor; a type without one fails the whole call.
    template <class T> static std::vector<std::shared_ptr<T>> GetClassesThatImplementsInterface() {
        return Create<T>(GetTypesThatImplementsInterface<T>());
    }
    template <class T> static std::vector<std::shared_ptr<T>> GetClassesThatInheritFrom() {
        return Create<T>(GetTypesThatImplementsInterface<T>());
    }
    template <class T> static std::vector<std::shared_ptr<T>> GetClassesThatImplementsGenericClass() {
        return Create<T>(GetTypesThatImplementsGenericClass<T>());
    }

    // One instance of each concrete type assignable to T in every module whose display name begins
    // with the prefix (every module without one). Creation errors are logged and skipped.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetInstances(std::optional<std::string_view> assemblyNamePrefix = {}) {
        std::vector<std::shared_ptr<T>> instances;
        instances.reserve(16);
        for (const rt::Module* m : ModulesWithPrefix(assemblyNamePrefix)) GetInstancesFromAssembly<T>(*m, instances);
        return instances;
    }
    template <class T>
    static void GetInstancesFromAssembly(const rt::Module& assembly, std::vector<std::shared_ptr<T>>& instances) {
        const rt::TypeInfo& target = rt::TypeOf<T>();
        for (const rt::TypeInfo* t : assembly.GetTypes()) {
            if (!target.IsAssignableFrom(*t) || t->IsAbstract() || t->IsInterface()) continue;
            try {
                auto made = std::dynamic_pointer_cast<T>(t->CreateInstance());
                if (!made) throw rt::InvalidCastException("Instance of '" + t->FullName() + "' is not a '" +
                                                          target.FullName() + "'.");
                instances.push_back(std::move(made));
            } catch (const std::exception& e) {
                engine::Debug::LogException(e);
            }
        }
    }

    // Settings assets of the concrete types assignable to T (T itself excluded): the first loaded
    // object of each type, or a new one in memory. A type is skipped when `alreadyFoundClasses`
    // holds a live engine object of exactly that type. `pathToSaveAsset` is not used.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetAssetInstances(
        std::string_view pathToSaveAsset, const std::vector<std::shared_ptr<T>>* alreadyFoundClasses = nullptr,
        std::optional<std::string_view> assemblyNamePrefix = {}) {
        (void)pathToSaveAsset;
        std::vector<std::shared_ptr<rt::Object>> already;
        if (alreadyFoundClasses)
            for (const auto& a : *alreadyFoundClasses) already.push_back(std::dynamic_pointer_cast<rt::Object>(a));
        std::vector<std::shared_ptr<T>> result;
        for (auto& o : AssetInstances(rt::TypeOf<T>(), already, assemblyNamePrefix, [](const std::shared_ptr<rt::Object>& c) {
                 return std::dynamic_pointer_cast<T>(c) != nullptr;
             }))
            result.push_back(std::dynamic_pointer_cast<T>(o));
        return result;
    }
    static void SetAssetInstanceHooks(AssetInstanceHooks hooks);

    // "List<Item>" for a list of Ns.Item; otherwise the last "."- then "+"-separated piece of the
    // type's text form ("Inner" for Ns.Outer+Inner).
    static std::string GetSimpleName(const rt::TypeInfo& t);
    // Whether `toCheck` or one of its base classes (below the root object type) is built on the
    // generic definition of `generic`. InvalidOperationException when a generic class is met and
    // `generic` is not generic.
    static bool IsSubclassOfRawGeneric(const rt::TypeInfo* toCheck, const rt::TypeInfo& generic);

private:
    static std::vector<const rt::Module*> ModulesWithPrefix(std::optional<std::string_view> prefix);
    static std::vector<std::shared_ptr<rt::Object>> AssetInstances(
        const rt::TypeInfo& target, const std::vector<std::shared_ptr<rt::Object>>& alreadyFound,
        std::optional<std::string_view> prefix, const std::function<bool(const std::shared_ptr<rt::Object>&)>& isT);
    template <class T> static std::vector<std::shared_ptr<T>> Create(const Types& types) {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(types.size());
        for (const rt::TypeInfo* t : types) {
            auto made = std::dynamic_pointer_cast<T>(t->CreateInstance());
            if (!made) throw rt::InvalidCastException("Instance of '" + t->FullName() + "' is not a '" +
                                                      rt::TypeOf<T>().FullName() + "'.");
            out.push_back(std::move(made));
        }
        return out;
    }
};

}  // namespace Quorim
