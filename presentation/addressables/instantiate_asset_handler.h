/*
 * Starts an instantiation, waits for it, then looks up the requested component and attaches the
 * releaser. The awaitable forms other than the template one share Finish, which does the waiting
 * and the failure log. The callback form passes through InstantiateAssetBridge, whose exceptions
 * go to the background handler. Coroutine parameters are taken by value because the callers'
 * arguments may be gone when the wait ends.
 */
#pragma once
// Instantiations of object templates: the caller gets the component it asks for on the new
// instance's root, and the instance gets an InstanceReleaser so that destroying it releases it.
// An instance without that component stays in the scene, unreleased; the caller gets null.
// Main thread only.
#include <functional>
#include <string>

#include "foundation/tasks_extensions.h"
#include "platform/engine/addressables/addressables.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/type_registry.h"
#include "presentation/addressables/asset_releasers.h"

namespace Quorim {

class InstantiateAssetHandler {
public:
    template <class T>
    static rt::Task<T*> InstantiateAssetAsync(std::string address, engine::Transform* parent, bool worldPositionStays) {
        auto handle = engine::Addressables::InstantiateAsync(address, parent, worldPositionStays);
        co_return co_await Finish<T>(handle, address);
    }
    template <class T>
    static rt::Task<T*> InstantiateAssetAsync(std::string address, engine::Vector3 position, engine::Quaternion rotation,
                                              engine::Transform* parent) {
        auto handle = engine::Addressables::InstantiateAsync(address, position, rotation, parent);
        co_return co_await Finish<T>(handle, address);
    }
    template <class T>
    static rt::Task<T*> InstantiateAssetAsync(engine::AssetReference reference, engine::Transform* parent,
                                              bool worldPositionStays) {
        auto handle = engine::Addressables::InstantiateAsync(reference, parent, worldPositionStays);
        // The reference's text serves only as the key in the failure message; the instantiation
        // uses the reference itself.
        co_return co_await Finish<T>(handle, reference.ToString());
    }
    template <class T>
    static rt::Task<T*> InstantiateAssetAsync(engine::AssetReference reference, engine::Vector3 position,
                                              engine::Quaternion rotation, engine::Transform* parent) {
        auto handle = engine::Addressables::InstantiateAsync(reference, position, rotation, parent);
        co_return co_await Finish<T>(handle, reference.ToString());
    }
    // The template forms differ only in their failure text.
    template <class T>
    static rt::Task<T*> InstantiateTemplateAsync(std::string address, engine::Transform* parent, bool worldPositionStays) {
        auto handle = engine::Addressables::InstantiateAsync(address, parent, worldPositionStays);
        co_await handle.Task();
        T* component = nullptr;
        if (!TryReturnComponent<T>(handle.ResultAs<engine::GameObject>(), component))
            engine::Debug::LogError(address + " failed: Component [" + TypeName<T>() + "] is null");
        co_return component;
    }

    // Callback forms; the callback gets the component or null.
    template <class T, class... Args>
    static void InstantiateAsset(std::function<void(T*)> callback, Args... args) {
        // The arguments are copied into the bridge's frame, so temporaries at the call site are
        // fine.
        TasksExtensions::HandleBackgroundException(InstantiateAssetBridge<T>(std::move(callback), args...));
    }
    template <class T, class... Args>
    static rt::Task<void> InstantiateAssetBridge(std::function<void(T*)> callback, Args... args) {
        // The argument types pick the overload: an address, a parent and a bool choose the parent
        // form, while an address, a position, a rotation and a parent choose the placed form.
        T* value = co_await InstantiateAssetAsync<T>(args...);
        // Checked only after the instantiation, so with an empty callback the instance already
        // exists when this throws.
        if (!callback) throw rt::NullReferenceException("Object reference not set to an instance of an object (callback)");
        callback(value);
    }

    // Clears the output first, so a false return leaves null there, whether the instance or its
    // component is missing. The releaser is attached only once the component is found, and whether
    // it was newly added does not affect the result.
    template <class T> static bool TryReturnComponent(engine::GameObject* instance, T*& component) {
        component = nullptr;
        if (!instance) return false;
        component = instance->GetComponent<T>();
        if (!component) return false;
        TryAddInstanceReleaser(component);
        return true;
    }
    // Keeps at most one releaser per object, since each one would release the instance again on
    // destruction. False means that one was already present, not that something failed.
    template <class T> static bool TryAddInstanceReleaser(T* component) {
        engine::GameObject* go = component->gameObject();
        if (go->GetComponent<InstanceReleaser>()) return false;
        go->AddComponent<InstanceReleaser>();
        return true;
    }

private:
    // A type without a registered name falls back to the typeid text, whose form depends on the
    // compiler; it is meant for logs, not for comparisons.
    template <class T> static std::string TypeName() {
        const std::string& name = rt::TypeOf<T>().Name();
        return name.empty() ? std::string(typeid(T).name()) : name;
    }
    template <class T> static rt::Task<T*> Finish(engine::AsyncOperationHandle handle, std::string key) {
        co_await handle.Task();
        auto* go = handle.ResultAs<engine::GameObject>();
        T* component = nullptr;
        // The first flag in the message tells the two failures apart: False means that no object
        // was produced, True that the object exists but lacks the component.
        if (!TryReturnComponent<T>(go, component)) {
            engine::Debug::LogError(key + " failed: Valid Result? " + (go ? "True" : "False") + ", " +
                                    "Found component of type " + TypeName<T>() + "? " + (component ? "True" : "False"));
        }
        co_return component;
    }
};

}  // namespace Quorim
