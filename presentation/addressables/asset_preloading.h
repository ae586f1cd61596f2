#pragma once
// The rest of the addressable helpers: a preloader that loads several addresses as one union
// load and holds the handles until cleared; a sprite library mapping keys to sprite addresses,
// loaded for a requester; the handler that answers the engine's requests for late-bound sprite
// atlases; and an asset reference restricted to scenes. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/addressables/addressables.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/rendering/sprite_atlas.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/task.h"

namespace Quorim {

class AddressableAssetsPreloader {
public:
    ~AddressableAssetsPreloader() { Clear(); }
    rt::Task<void> PreLoadAssetsAsync(std::vector<std::string> addresses);
    // Ends when the preload or `cancellation` ends, whichever is first; the preload goes on.
    rt::Task<void> PreLoadAssetsAsync(std::vector<std::string> addresses, rt::Task<void> cancellation);
    void PreLoadAssets(std::vector<std::string> addresses, std::function<void()> callback);
    // Releases the finished preloads and forgets all (a running one is dropped unreleased).
    void Clear();
    void Dispose() { Clear(); }
    size_t HandleCount() const { return _preloadHandles.size(); }

private:
    std::vector<engine::AsyncOperationHandle> _preloadHandles;
};

struct AtlasedSpriteReferenceEntry {
    std::string key;
    std::string spriteAddress;
};

class AtlasedSpriteLibrary : public engine::ScriptableObject {
public:
    std::vector<AtlasedSpriteReferenceEntry> sprites;
    AtlasedSpriteReferenceEntry defaultMissingSprite;

    std::string GetSpriteAddress(const std::string& key) const;
    rt::Task<std::shared_ptr<engine::Sprite>> LoadSpriteAsync(std::string key, engine::GameObject* requester);
    void LoadSprite(const std::string& key, engine::GameObject* requester,
                    std::function<void(std::shared_ptr<engine::Sprite>)> callback);
};

class SpriteAtlasRequestHandler {
public:
    // Registers the handler with the engine exactly once.
    static void Initialize();
    static void OnAtlasRequested(const std::string& atlasName, engine::SpriteAtlasManager::AtlasCallback callback);
};

class AssetReferenceScene : public engine::AssetReference {
public:
    using engine::AssetReference::AssetReference;
    bool ValidateAsset(const std::string& path) const override {
        return path.size() >= 6 && path.compare(path.size() - 6, 6, ".scene") == 0;
    }
};

}  // namespace Quorim
