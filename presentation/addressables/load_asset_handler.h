#pragma once
// Loads for a requester: the handle of a successful load is recorded on the requester (its
// RequesterReleaser) and released when the requester is destroyed; a load whose requester is gone
// by then is released at once. Template loads hand back a component of the loaded template's
// root. Errors go straight to the engine's log. Main thread only.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/tasks_extensions.h"
#include "platform/engine/addressables/addressables.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefab.h"
#include "presentation/addressables/asset_releasers.h"

namespace Quorim {

// A reference restricted to object templates whose root carries the component T.
template <class T> class AssetReferenceTemplate : public engine::AssetReference {
public:
    explicit AssetReferenceTemplate(std::string guid) : engine::AssetReference(std::move(guid)) {}
    bool ValidateAsset(const std::string&) const override { return false; }

    // Loads the template through the reference's own handle, which stays held by the reference
    // until its ReleaseAsset; fails when no template root came back.
    template <class TComp> rt::Task<TComp*> LoadAssetAsync() {
        auto handle = engine::AssetReference::LoadAssetAsync();
        co_await handle.Task();
        engine::GameObject* root = handle.TemplateRoot();
        if (!root) throw std::runtime_error(ToString() + ": the template could not be loaded");
        co_return root->GetComponent<TComp>();
    }
};

class LoadAssetHandler {
public:
    // The address of the reference's first resource location, or "".
    static rt::Task<std::string> GetAddressFromAssetReferenceAsync(engine::AssetReference reference) {
        auto handle = engine::Addressables::LoadResourceLocationsAsync(reference);
        co_await handle.Task();
        auto locations = handle.Locations();
        engine::Addressables::Release(handle);
        co_return locations.empty() ? std::string() : locations.front().PrimaryKey;
    }

    template <class T>
    static rt::Task<std::shared_ptr<T>> LoadAssetAsync(std::string address, engine::GameObject* requester) {
        auto handle = co_await RecordedLoadAsync<T>(std::move(address), requester);
        co_return std::dynamic_pointer_cast<T>(handle.Result());
    }

    template <class T>
    static rt::Task<std::shared_ptr<T>> LoadAssetAsync(engine::AssetReference reference, engine::GameObject* requester) {
        engine::Ref<engine::GameObject> owner(requester);
        std::string address = co_await GetAddressFromAssetReferenceAsync(reference);
        // A requester lost during the lookup counts as absent, as one lost during the load.
        engine::GameObject* live = owner.Get();
        if (!live && requester && !address.empty()) co_return nullptr;
        co_return co_await LoadAssetAsync<T>(address, live);
    }

    // The component T of the loaded template's root (the template itself, not an instance). The
    // load stays recorded on the requester also when the root lacks T.
    template <class T>
    static rt::Task<T*> LoadTemplateAsync(std::string address, engine::GameObject* requester) {
        auto handle = co_await RecordedLoadAsync<engine::Prefab>(std::move(address), requester);
        engine::GameObject* root = handle.TemplateRoot();
        co_return root ? root->GetComponent<T>() : nullptr;
    }
    template <class T>
    static rt::Task<T*> LoadTemplateAsync(AssetReferenceTemplate<T> reference, engine::GameObject* requester) {
        engine::Ref<engine::GameObject> owner(requester);
        std::string address = co_await GetAddressFromAssetReferenceAsync(reference);
        engine::GameObject* live = owner.Get();
        if (!live && requester && !address.empty()) co_return nullptr;
        co_return co_await LoadTemplateAsync<T>(address, live);
    }

    template <class T, class Key>
    static void LoadTemplate(Key key, engine::GameObject* requester, std::function<void(T*)> callback) {
        TasksExtensions::HandleBackgroundException(LoadTemplateBridge<T>(std::move(key), requester, std::move(callback)));
    }
    template <class T, class Key>
    static rt::Task<void> LoadTemplateBridge(Key key, engine::GameObject* requester, std::function<void(T*)> callback) {
        engine::Ref<engine::GameObject> owner(requester);
        T* value = co_await LoadTemplateAsync<T>(std::move(key), requester);
        if (!owner.Get()) co_return;
        if (callback) callback(value);
    }

    template <class T, class Key>
    static void LoadAsset(Key key, engine::GameObject* requester, std::function<void(std::shared_ptr<T>)> callback) {
        TasksExtensions::HandleBackgroundException(LoadAssetBridge<T>(std::move(key), requester, std::move(callback)));
    }

    template <class T, class Key>
    static rt::Task<void> LoadAssetBridge(Key key, engine::GameObject* requester,
                                          std::function<void(std::shared_ptr<T>)> callback) {
        engine::Ref<engine::GameObject> owner(requester);
        auto value = co_await LoadAssetAsync<T>(std::move(key), requester);
        if (!owner.Get()) co_return;
        if (callback) callback(value);
    }

private:
    // Loads the address as a T and records the handle on the requester; the handle is empty when
    // nothing was loaded or the requester is gone (its load then released).
    template <class T>
    static rt::Task<engine::AsyncOperationHandle> RecordedLoadAsync(std::string address, engine::GameObject* requester) {
        engine::Ref<engine::GameObject> owner(requester);
        if (address.empty()) {
            engine::Debug::LogError("Address is null or empty!");
            co_return engine::AsyncOperationHandle();
        }
        auto handle = engine::Addressables::LoadAssetAsync(address);
        co_await handle.Task();
        if (!std::dynamic_pointer_cast<T>(handle.Result())) {
            engine::Debug::LogError("Addressables failed loading asset at address [" + address + "]");
            // A failed load holds nothing; a load of the wrong type gives its reference back.
            if (handle.IsValid() && handle.Result()) engine::Addressables::Release(handle);
            co_return engine::AsyncOperationHandle();
        }
        engine::GameObject* live = owner.Get();
        if (!live) {
            engine::Addressables::Release(handle);
            co_return engine::AsyncOperationHandle();
        }
        auto* releaser = live->GetComponent<RequesterReleaser>();
        if (!releaser) releaser = live->AddComponent<RequesterReleaser>();
        releaser->AddHandler(handle);
        co_return handle;
    }
};

}  // namespace Quorim
