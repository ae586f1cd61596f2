/*
 * Forwards each call unchanged to LoadAssetHandler or InstantiateAssetHandler and holds no state
 * of its own. Loads yield shared pointers and tie the handle to the requester, while
 * instantiations yield a plain pointer to a component that belongs to the new scene object. The
 * handlers do the waiting, logging and ownership work, so behaviour is changed there and not here.
 */
#pragma once
// The entry point of the presentation services into the addressable-asset system: loads held by
// a requester object, and instantiations that release themselves when destroyed. Each operation
// has a task form and a callback form (fire and forget; failures are logged).
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "presentation/addressables/instantiate_asset_handler.h"
#include "presentation/addressables/load_asset_handler.h"

namespace Quorim {

struct AddressablesEssentialsVersion {
    static constexpr const char* Version = "1.2.9";
};

class AddressableAssetsUtility {
public:
    template <class T>
    static rt::Task<std::shared_ptr<T>> LoadAssetAsync(const std::string& address, engine::GameObject* requester) {
        // The handler is a coroutine that takes the address by value, so the caller's string may
        // die before the load ends. A null result means an empty address, a failed load, an asset
        // of another type, or a requester that is null or gone.
        return LoadAssetHandler::LoadAssetAsync<T>(address, requester);
    }
    template <class T>
    static rt::Task<std::shared_ptr<T>> LoadAssetAsync(const engine::AssetReference& reference,
                                                       engine::GameObject* requester) {
        // This form waits twice: first for the address of the reference's first location, then for
        // the load by that address. A reference without locations gives an empty address, which is
        // logged and yields null.
        return LoadAssetHandler::LoadAssetAsync<T>(reference, requester);
    }
    template <class T>
    static void LoadAsset(const std::string& address, engine::GameObject* requester,
                          std::function<void(std::shared_ptr<T>)> callback) {
        // The callback is skipped if the requester is gone when the load ends. If the load fails
        // while the requester lives, it runs with null.
        LoadAssetHandler::LoadAsset<T>(address, requester, std::move(callback));
    }
    template <class T>
    static void LoadAsset(const engine::AssetReference& reference, engine::GameObject* requester,
                          std::function<void(std::shared_ptr<T>)> callback) {
        LoadAssetHandler::LoadAsset<T>(reference, requester, std::move(callback));
    }

    template <class T>
    static rt::Task<T*> InstantiateAssetAsync(const std::string& address, engine::Transform* parent,
                                              bool worldPositionStays) {
        return InstantiateAssetHandler::InstantiateAssetAsync<T>(address, parent, worldPositionStays);
    }
    template <class T>
    static rt::Task<T*> InstantiateAssetAsync(const std::string& address, engine::Vector3 position,
                                              engine::Quaternion rotation, engine::Transform* parent) {
        return InstantiateAssetHandler::InstantiateAssetAsync<T>(address, position, rotation, parent);
    }
    template <class T>
    static rt::Task<T*> InstantiateAssetAsync(const engine::AssetReference& reference, engine::Transform* parent,
                                              bool worldPositionStays) {
        return InstantiateAssetHandler::InstantiateAssetAsync<T>(reference, parent, worldPositionStays);
    }
    template <class T>
    static void InstantiateAsset(const std::string& address, engine::Transform* parent, bool worldPositionStays,
                                 std::function<void(T*)> callback) {
        // The callback moves to the front because the handler takes the remaining arguments as a
        // trailing pack, whose types select the overload.
        InstantiateAssetHandler::InstantiateAsset<T>(std::move(callback), address, parent, worldPositionStays);
    }
    template <class T>
    static rt::Task<T*> InstantiateTemplateAsync(const std::string& address, engine::Transform* parent,
                                                 bool worldPositionStays) {
        return InstantiateAssetHandler::InstantiateTemplateAsync<T>(address, parent, worldPositionStays);
    }
};

}  // namespace Quorim
