/*
 * Preloads batches of addresses, resolves sprite keys to addresses and answers atlas requests. A
 * preload's handle enters the shared list before the wait begins, and Clear later releases the
 * finished ones. Sprite loads go through LoadAssetHandler, so their lifetime follows the requester
 * and not the preloader.
 */
#include "presentation/addressables/asset_preloading.h"

#include "foundation/tasks_extensions.h"
#include "platform/runtime/task_combinators.h"
#include "presentation/addressables/load_asset_handler.h"

namespace Quorim {

rt::Task<void> AddressableAssetsPreloader::PreLoadAssetsAsync(std::vector<std::string> addresses) {
    auto handle = engine::Addressables::LoadAssetsAsync(addresses, engine::MergeMode::Union);
    // Recorded before the wait, so a load that fails is still in the list for Clear.
    _preloadHandles.push_back(handle);
    co_await handle.Task();
    // The error reaches the awaiting caller only here, after the operation has ended; the handle
    // stays listed.
    if (auto error = handle.OperationException()) std::rethrow_exception(error);
}

rt::Task<void> AddressableAssetsPreloader::PreLoadAssetsAsync(std::vector<std::string> addresses,
                                                              rt::Task<void> cancellation) {
    rt::Task<void> preload = PreLoadAssetsAsync(std::move(addresses));
    // Either one ending ends the wait; a failure of either is not passed on.
    std::vector<rt::Task<void>> both;
    both.push_back(preload);
    both.push_back(cancellation);
    co_await rt::WhenAny(both);
}

void AddressableAssetsPreloader::PreLoadAssets(std::vector<std::string> addresses, std::function<void()> callback) {
    // The lambda captures nothing on purpose: captures would live in the closure, which is gone
    // when this method returns, while parameters are kept in the coroutine's own frame.
    auto run = [](AddressableAssetsPreloader* self, std::vector<std::string> a, std::function<void()> cb) -> rt::Task<void> {
        co_await self->PreLoadAssetsAsync(std::move(a));
        // An empty callback is noticed only after the preload has succeeded, and then counts as a
        // background failure.
        if (!cb) throw rt::NullReferenceException("Object reference not set to an instance of an object (callback)");
        cb();
    };
    TasksExtensions::HandleBackgroundException(run(this, std::move(addresses), std::move(callback)));
}

// Emptying the list makes a repeated call harmless, as when Dispose is followed by the destructor.
void AddressableAssetsPreloader::Clear() {
    for (auto& h : _preloadHandles)
        if (h.IsValid() && h.IsDone()) engine::Addressables::Release(h);
    _preloadHandles.clear();
}

// Keys are compared exactly and the first match wins, so a later duplicate is never reached. An
// unknown key gives the default entry's address, which makes a missing sprite load the placeholder
// instead of failing.
std::string AtlasedSpriteLibrary::GetSpriteAddress(const std::string& key) const {
    for (auto& e : sprites)
        if (e.key == key) return e.spriteAddress;
    return defaultMissingSprite.spriteAddress;
}

rt::Task<std::shared_ptr<engine::Sprite>> AtlasedSpriteLibrary::LoadSpriteAsync(std::string key,
                                                                                engine::GameObject* requester) {
    return LoadAssetHandler::LoadAssetAsync<engine::Sprite>(GetSpriteAddress(key), requester);
}

void AtlasedSpriteLibrary::LoadSprite(const std::string& key, engine::GameObject* requester,
                                      std::function<void(std::shared_ptr<engine::Sprite>)> callback) {
    LoadAssetHandler::LoadAsset<engine::Sprite>(GetSpriteAddress(key), requester, std::move(callback));
}

void SpriteAtlasRequestHandler::Initialize() {
    // Removing first keeps repeated calls from stacking registrations, which would answer one
    // request several times.
    engine::SpriteAtlasManager::RemoveAtlasRequested(&OnAtlasRequested);
    engine::SpriteAtlasManager::AddAtlasRequested(&OnAtlasRequested);
}

void SpriteAtlasRequestHandler::OnAtlasRequested(const std::string& atlasName,
                                                 engine::SpriteAtlasManager::AtlasCallback callback) {
    auto run = [](std::string name, engine::SpriteAtlasManager::AtlasCallback cb) -> rt::Task<void> {
        // The atlas stays loaded for the rest of the process: its handle is never released.
        auto handle = engine::Addressables::LoadAssetAsync(name);
        co_await handle.Task();
        if (cb) cb(handle.ResultAs<engine::SpriteAtlas>());
    };
    TasksExtensions::HandleBackgroundException(run(atlasName, std::move(callback)));
}

}  // namespace Quorim
