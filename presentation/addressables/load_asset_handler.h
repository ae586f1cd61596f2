#pragma once
// Loads for a requester: the handle of a successful load is recorded on the requester (its
// RequesterReleaser) and released when the requester is destroyed; a load whose requester is gone
// by then is released at once. Errors go straight to the engine's log. Main thread only.
#include <memory>
#include <string>

#include "foundation/tasks_extensions.h"
#include "platform/engine/addressables/addressables.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "presentation/addressables/asset_releasers.h"

namespace Quorim {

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
        engine::Ref<engine::GameObject> owner(requester);
        if (address.empty()) {
            engine::Debug::LogError("Address is null or empty!");
            co_return nullptr;
        }
        auto handle = engine::Addressables::LoadAssetAsync(address);
        co_await handle.Task();
        auto asset = std::dynamic_pointer_cast<T>(handle.Result());
        if (!asset) {
            engine::Debug::LogError("Addressables failed loading asset at address [" + address + "]");
            // A failed load holds nothing; a load of the wrong type gives its reference back.
            if (handle.IsValid() && handle.Result()) engine::Addressables::Release(handle);
            co_return nullptr;
        }
        engine::GameObject* live = owner.Get();
        if (!live) {
            engine::Addressables::Release(handle);
            co_return nullptr;
        }
        auto* releaser = live->GetComponent<RequesterReleaser>();
        if (!releaser) releaser = live->AddComponent<RequesterReleaser>();
        releaser->AddHandler(handle);
        co_return asset;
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
};

}  // namespace Quorim
