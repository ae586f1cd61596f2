#pragma once
// engine::Addressables: assets reached by address through a catalogue, loaded and instantiated
// asynchronously through operation handles that must be released.
//
// The catalogue is "<resources>/Addressables/Catalogue.json", read on first use:
//   { "entries": [ { "address": "TestMenuPage", "kind": "Template", "path": "UI/TestMenuPage",
//                    "labels": ["ui"], "guid": "optional reference id" },
//                  { "address": "Click", "kind": "AudioClip", "length": 0.4 },
//                  { "address": "Icon", "kind": "Sprite" },
//                  { "address": "Icons", "kind": "SpriteAtlas", "sprites": ["a", "b"] },
//                  { "address": "Level", "kind": "Scene", "path": "Scenes/Level" } ] }
// Tests may add entries in code (Register). An asset reference names an entry by its guid (its
// address when it has none).
//
// Every operation completes in a later pass of the main queue (never inside the call). An address
// that is not in the catalogue fails the operation with an error naming it (logged too); the
// handle's result is then null. Each successful load holds one reference on its asset; Release
// drops it, and the asset is forgotten when no handle holds it. Instantiations are tracked by
// their scene object: ReleaseInstance destroys the object and releases its template.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/runtime/task.h"

namespace engine {

class GameObject;
class Transform;

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };
enum class MergeMode { None = 0, UseFirst = 0, Union = 1, Intersection = 2 };

namespace detail {
struct HandleState;
}

// A resource location: where an address's asset is found.
struct ResourceLocation {
    std::string PrimaryKey;
    std::string kind;
};

class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<detail::HandleState> s) : state_(std::move(s)) {}

    // False for an empty handle and once released.
    bool IsValid() const;
    bool IsDone() const;
    AsyncOperationStatus Status() const;
    std::exception_ptr OperationException() const;
    // The loaded asset (single loads, instantiations: the new scene object), or null.
    std::shared_ptr<Object> Result() const;
    template <class T> T* ResultAs() const { return dynamic_cast<T*>(Result().get()); }
    // Multi loads: every asset loaded.
    std::vector<std::shared_ptr<Object>> Results() const;
    // Locations lookups.
    std::vector<ResourceLocation> Locations() const;
    // Completes (never faults) once the operation is done.
    rt::Task<void> Task() const;
    void OnCompleted(std::function<void(const AsyncOperationHandle&)> handler) const;
    const std::string& Key() const;
    bool operator==(const AsyncOperationHandle& o) const { return state_ == o.state_; }

private:
    friend class Addressables;
    std::shared_ptr<detail::HandleState> state_;
};

// The editor's serialisable reference to one asset: its id (and optional sub-object); it can load
// its asset through a handle of its own.
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string guid) : AssetGUID(std::move(guid)) {}
    virtual ~AssetReference() = default;

    std::string AssetGUID;
    std::string SubObjectName;

    const std::string& RuntimeKey() const { return AssetGUID; }
    bool RuntimeKeyIsValid() const { return !AssetGUID.empty(); }
    // A load through the reference's own handle (an earlier one still held is an error).
    AsyncOperationHandle LoadAssetAsync();
    void ReleaseAsset();
    // The asset of the own handle once it loaded, else null.
    std::shared_ptr<Object> Asset() const;
    bool IsValid() const { return handle_.IsValid(); }
    const AsyncOperationHandle& OperationHandle() const { return handle_; }
    virtual bool ValidateAsset(const std::string& path) const { return !path.empty(); }
    std::string ToString() const { return "[" + AssetGUID + "]"; }

private:
    AsyncOperationHandle handle_;
};

// The result of an addressable scene load: the loaded scene and its activation.
class SceneInstance : public Object {
public:
    Scene scene;
    // Completes in a later main-queue pass (the scene's objects are built by the load already).
    std::shared_ptr<AsyncOperation> ActivateAsync();
};

class Addressables {
public:
    struct Entry {
        std::string address;
        std::string kind;  // Template, AudioClip, Sprite, SpriteAtlas, Scene, Object
        std::string path;
        std::string guid;
        std::vector<std::string> labels;
        float length = 0;
        std::vector<std::string> sprites;
        // Builds the asset (tests); when empty the kind decides.
        std::function<std::shared_ptr<Object>()> factory;
    };

    static void Register(Entry entry);
    // Forgets the catalogue and every loaded asset (the file is read again on next use).
    static void ResetForTests();
    static bool HasAddress(const std::string& address);

    static AsyncOperationHandle LoadAssetAsync(const std::string& address);
    // Every asset at any of the keys (addresses or labels), merged as the mode says.
    static AsyncOperationHandle LoadAssetsAsync(const std::vector<std::string>& keys, MergeMode mode);
    static AsyncOperationHandle LoadResourceLocationsAsync(const AssetReference& reference);
    static AsyncOperationHandle LoadResourceLocationsAsync(const std::string& key);
    static AsyncOperationHandle InstantiateAsync(const std::string& address, Transform* parent = nullptr,
                                                 bool instantiateInWorldSpace = false, bool trackHandle = true);
    static AsyncOperationHandle InstantiateAsync(const std::string& address, Vector3 position, Quaternion rotation,
                                                 Transform* parent = nullptr, bool trackHandle = true);
    static AsyncOperationHandle InstantiateAsync(const AssetReference& reference, Transform* parent = nullptr,
                                                 bool instantiateInWorldSpace = false, bool trackHandle = true);
    static AsyncOperationHandle InstantiateAsync(const AssetReference& reference, Vector3 position,
                                                 Quaternion rotation, Transform* parent = nullptr,
                                                 bool trackHandle = true);
    // A scene of the catalogue, built as a loaded scene named after its address, single or additive;
    // the result is a SceneInstance. Scenes load in the engine's scene-load pass (end of frame).
    static AsyncOperationHandle LoadSceneAsync(const std::string& address, LoadSceneMode mode,
                                               bool activateOnLoad = true, int priority = 100);
    static void Release(const AsyncOperationHandle& handle);
    // Destroys a tracked instance and releases its template; false for an untracked object.
    static bool ReleaseInstance(GameObject* instance);

    // Bookkeeping, for tests and benchmarks.
    static int ReferenceCount(const std::string& address);
    static int LoadCount(const std::string& address);
    static size_t LiveHandleCount();
    static size_t TrackedInstanceCount();
};

}  // namespace engine
