// Loads held by their requester, instantiations that release themselves, and the failure texts.
#include <gtest/gtest.h>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/ui/canvas_group.h"
#include "presentation/addressables/addressable_assets_utility.h"
#include "presentation_fixture.h"

namespace {

using engine::Addressables;
using Quorim::AddressableAssetsUtility;

// Every test starts with one clip and two templates. Panel has a CanvasGroup and Plain has no
// component, so asking Plain for one makes an instantiation fail late, after the instance exists.
class AddressablesTest : public presentationtest::PresentationTest {
protected:
    void SetUp() override {
        AddClip("Click", 0.5f, "guid-click");
        AddTemplate("Panel", {{"name", "Panel"}, {"components", {{{"type", "Engine.CanvasGroup"}}}}});
        AddTemplate("Plain", {{"name", "Plain"}});
    }
};

TEST_F(AddressablesTest, LoadsAreHeldByTheirRequesterAndReleasedOnceEachWhenItIsDestroyed) {
    auto* requester = engine::GameObject::Create("requester");
    // Two loads of one address share the asset but count separately, so the reference count below
    // is 2 although both results are the same pointer.
    auto a = AddressableAssetsUtility::LoadAssetAsync<engine::AudioClip>("Click", requester);
    auto b = AddressableAssetsUtility::LoadAssetAsync<engine::AudioClip>("Click", requester);
    EXPECT_FALSE(a.IsCompleted());  // never inside the call
    RunUntil(b);
    ASSERT_NE(a.Result(), nullptr);
    EXPECT_EQ(a.Result(), b.Result());
    EXPECT_FLOAT_EQ(a.Result()->length, 0.5f);
    EXPECT_EQ(Addressables::ReferenceCount("Click"), 2);
    // The second load reuses the releaser added by the first, so one component holds both handles
    // and frees them together.
    EXPECT_EQ(requester->GetComponents<Quorim::RequesterReleaser>().size(), 1u);
    EXPECT_EQ(requester->GetComponent<Quorim::RequesterReleaser>()->Handles().size(), 2u);

    // The frame lets the destruction run before the counts are read; the releases follow from it,
    // with no explicit call here.
    engine::Object::Destroy(requester);
    Frame();
    EXPECT_EQ(Addressables::ReferenceCount("Click"), 0);
    EXPECT_EQ(Addressables::LiveHandleCount(), 0u);
    EXPECT_EQ(env.log().Count(engine::LogType::Error), 0u);
}

TEST_F(AddressablesTest, ARequesterGoneDuringTheLoadGetsNothingAndTheHandleIsReleased) {
    auto* requester = engine::GameObject::Create("requester");
    int calls = 0;
    AddressableAssetsUtility::LoadAsset<engine::AudioClip>("Click", requester,
                                                          [&](std::shared_ptr<engine::AudioClip>) { ++calls; });
    auto task = AddressableAssetsUtility::LoadAssetAsync<engine::AudioClip>("Click", requester);
    // Destroyed immediately, so the requester is already gone when the loads complete. The
    // callback is then never called, while the awaited form still completes, with a null result.
    engine::Object::DestroyImmediate(requester);
    RunUntil(task);
    // RunUntil waits only for the awaited load; these frames give the callback form time to
    // finish, so that zero calls means something.
    Frames(2);
    EXPECT_EQ(task.Result(), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Addressables::ReferenceCount("Click"), 0);
    EXPECT_EQ(Addressables::LiveHandleCount(), 0u);

    // Without any requester the load is released at once too.
    auto none = AddressableAssetsUtility::LoadAssetAsync<engine::AudioClip>("Click", nullptr);
    RunUntil(none);
    EXPECT_EQ(none.Result(), nullptr);
    EXPECT_EQ(Addressables::ReferenceCount("Click"), 0);
}

TEST_F(AddressablesTest, BadKeysLogTheirTextAndYieldNothing) {
    // Each row lists texts the log must contain. The empty address is refused with one message,
    // while the unknown one must leave both the key and the failing address in the log.
    struct Case {
        std::string address;
        std::vector<std::string> logged;
    } cases[] = {
        {"", {"Address is null or empty!"}},
        {"Nowhere", {"'Nowhere'", "Addressables failed loading asset at address [Nowhere]"}},
    };
    for (auto& c : cases) {
        // Clears the log so that a message from the previous row can't satisfy this one.
        env.log().Clear();
        auto* requester = engine::GameObject::Create("r");
        auto t = AddressableAssetsUtility::LoadAssetAsync<engine::AudioClip>(c.address, requester);
        RunUntil(t);
        // A bad key doesn't fault the task: callers get a normal completion and must test the
        // result for null.
        ASSERT_TRUE(t.IsCompletedSuccessfully()) << c.address;
        EXPECT_EQ(t.Result(), nullptr);
        for (auto& text : c.logged) EXPECT_TRUE(env.log().Contains(text)) << text;
        EXPECT_EQ(requester->GetComponent<Quorim::RequesterReleaser>(), nullptr) << "nothing recorded";
    }
    // A reference the catalogue does not know has no location, so no address.
    env.log().Clear();
    // A reference is first resolved to an address, so an unknown one ends with the same message as
    // an empty address.
    auto byRef = AddressableAssetsUtility::LoadAssetAsync<engine::AudioClip>(engine::AssetReference("nope"),
                                                                             engine::GameObject::Create("r"));
    RunUntil(byRef);
    EXPECT_EQ(byRef.Result(), nullptr);
    EXPECT_TRUE(env.log().Contains("Address is null or empty!"));
    // A known reference loads through its address.
    auto known = AddressableAssetsUtility::LoadAssetAsync<engine::AudioClip>(engine::AssetReference("guid-click"),
                                                                             engine::GameObject::Create("r"));
    RunUntil(known);
    EXPECT_NE(known.Result(), nullptr);
    // The count covers the whole test, so 1 also shows that the failed loads above left no handle
    // behind.
    EXPECT_EQ(Addressables::LiveHandleCount(), 1u) << "the locations handle is released";
}

TEST_F(AddressablesTest, InstancesCarryAReleaserThatFreesThemAndMissingComponentsAreReported) {
    auto* parent = engine::GameObject::Create("parent");
    // The result is the requested component, not the object, so the instance is reached through
    // gameObject().
    auto ok = AddressableAssetsUtility::InstantiateAssetAsync<engine::CanvasGroup>("Panel", parent->transform(), false);
    RunUntil(ok);
    ASSERT_NE(ok.Result(), nullptr);
    engine::GameObject* panel = ok.Result()->gameObject();
    EXPECT_EQ(panel->transform()->parent(), parent->transform());
    EXPECT_NE(panel->GetComponent<Quorim::InstanceReleaser>(), nullptr);
    EXPECT_EQ(Addressables::ReferenceCount("Panel"), 1);
    // Destroying the instance is enough to drop its reference, because the releaser it carries
    // does so.
    engine::Object::Destroy(panel);
    Frame();
    EXPECT_EQ(Addressables::ReferenceCount("Panel"), 0);
    EXPECT_EQ(Addressables::TrackedInstanceCount(), 0u);

    auto lacking = AddressableAssetsUtility::InstantiateAssetAsync<engine::CanvasGroup>("Plain", parent->transform(), false);
    // Two different failures: Plain is instantiated but lacks the component, Ghost has no asset at
    // all. The "Valid Result?" flag in the log tells them apart.
    auto unknown = AddressableAssetsUtility::InstantiateAssetAsync<engine::CanvasGroup>("Ghost", parent->transform(), false);
    RunUntil(unknown);
    RunUntil(lacking);
    EXPECT_EQ(lacking.Result(), nullptr);
    EXPECT_EQ(unknown.Result(), nullptr);
    EXPECT_TRUE(env.log().Contains("Plain failed: Valid Result? True, Found component of type CanvasGroup? False"));
    EXPECT_TRUE(env.log().Contains("Ghost failed: Valid Result? False, Found component of type CanvasGroup? False"));
    // The instance without the component stays, without a releaser.
    auto* plain = parent->transform()->Find("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->gameObject()->GetComponent<Quorim::InstanceReleaser>(), nullptr);

    // A callback form with no callback fails in the background after creating the instance.
    env.log().Clear();
    // The missing callback is only noticed once the instance is there, so the exception appears in
    // the log and not at this call. The background work is drained before the log is read.
    AddressableAssetsUtility::InstantiateAsset<engine::CanvasGroup>("Panel", parent->transform(), false, nullptr);
    Frames(3);
    DrainBackground();
    // The children are the leftover Plain and this new Panel; the first Panel was destroyed and
    // Ghost never made one.
    EXPECT_EQ(parent->transform()->childCount(), 2);
    EXPECT_EQ(env.log().Count(engine::LogType::Exception), 1u);
}

TEST_F(AddressablesTest, UnionLoadsGatherAddressesAndLabels) {
    engine::Addressables::Entry e;
    e.address = "Jump";
    e.kind = "AudioClip";
    e.labels = {"sfx"};
    Addressables::Register(e);
    // Only the address changes, so Land is registered with the same kind and the same "sfx" label
    // as Jump.
    e.address = "Land";
    Addressables::Register(e);
    // The label brings Jump and Land and the address brings Click, three results in all. The
    // unknown key adds nothing and doesn't fail the load.
    auto h = Addressables::LoadAssetsAsync({"sfx", "Click", "Missing"}, engine::MergeMode::Union);
    Frame();
    ASSERT_TRUE(h.IsDone());
    EXPECT_EQ(h.Results().size(), 3u);
    EXPECT_EQ(Addressables::ReferenceCount("Jump"), 1);
    // One release covers the whole group and makes the handle invalid.
    Addressables::Release(h);
    EXPECT_EQ(Addressables::ReferenceCount("Jump"), 0);
    EXPECT_FALSE(h.IsValid());
}

}  // namespace

#include "presentation/addressables/asset_preloading.h"

namespace {

// Inherits the clip and the two templates, which the preloads below use as addresses.
class PreloadTest : public AddressablesTest {};

TEST_F(PreloadTest, PreloadsHoldTheirHandlesUntilClearedAndRunningOnesAreDropped) {
    Quorim::AddressableAssetsPreloader preloader;
    auto done = preloader.PreLoadAssetsAsync({"Click", "Panel"});
    RunUntil(done);
    EXPECT_EQ(Addressables::ReferenceCount("Click"), 1);
    // A cancellation task already complete ends the wait at once; the preload goes on.
    auto quick = preloader.PreLoadAssetsAsync({"Plain"}, rt::CompletedTask());
    EXPECT_TRUE(quick.IsCompleted());
    // One handle is kept per call, not per address: three addresses were preloaded by two calls.
    EXPECT_EQ(preloader.HandleCount(), 2u);
    preloader.Clear();  // the running one is dropped without a release
    // The finished preload is released by Clear, unlike the running one, so Click falls back to
    // zero.
    EXPECT_EQ(Addressables::ReferenceCount("Click"), 0);
    EXPECT_EQ(preloader.HandleCount(), 0u);
    Frame();
    EXPECT_EQ(Addressables::ReferenceCount("Plain"), 1) << "forgotten, still loaded";
}

TEST_F(PreloadTest, TheSpriteLibraryMatchesKeysExactlyAndFallsBackToTheMissingSprite) {
    engine::Addressables::Entry e;
    e.kind = "Sprite";
    for (auto a : {"Sprites/coin", "Sprites/gem", "Sprites/missing"}) {
        e.address = a;
        Addressables::Register(e);
    }
    Quorim::AtlasedSpriteLibrary library;
    // "coin" is listed twice and the first entry wins. "Coin" differs only in case, yet it gets
    // the missing sprite, as does the empty key.
    library.sprites = {{"coin", "Sprites/coin"}, {"coin", "Sprites/gem"}, {"gem", "Sprites/gem"}};
    library.defaultMissingSprite = {"missing", "Sprites/missing"};
    struct Case {
        const char* key;
        const char* address;
    } cases[] = {{"coin", "Sprites/coin"}, {"Coin", "Sprites/missing"}, {"gem", "Sprites/gem"}, {"", "Sprites/missing"}};
    for (auto& c : cases) EXPECT_EQ(library.GetSpriteAddress(c.key), c.address) << c.key;
    auto* requester = engine::GameObject::Create("r");
    // The fallback sprite is held by the requester like any other load, so destroying the
    // requester brings its count back to zero.
    auto sprite = library.LoadSpriteAsync("Coin", requester);
    RunUntil(sprite);
    ASSERT_NE(sprite.Result(), nullptr);
    EXPECT_EQ(sprite.Result()->name(), "Sprites/missing");
    engine::Object::Destroy(requester);
    Frame();
    EXPECT_EQ(Addressables::ReferenceCount("Sprites/missing"), 0);
}

TEST_F(PreloadTest, LateBoundAtlasesAreLoadedOnRequestAndKept) {
    // The manager is reached through static calls and its handlers outlast a test, so it is reset
    // both here and at the end.
    engine::SpriteAtlasManager::ResetForTests();
    engine::Addressables::Entry e;
    e.address = "Icons";
    e.kind = "SpriteAtlas";
    e.sprites = {"a", "b"};
    Addressables::Register(e);
    Quorim::SpriteAtlasRequestHandler::Initialize();
    // A second call must not add another handler, or each request would be answered twice.
    Quorim::SpriteAtlasRequestHandler::Initialize();
    EXPECT_EQ(engine::SpriteAtlasManager::HandlerCount(), 1u);
    std::vector<engine::SpriteAtlas*> got;
    // Both requests are made before any frame runs, so the second arrives while the first is still
    // loading. Each must still get its own callback.
    engine::SpriteAtlasManager::RequestAtlas("Icons", [&](engine::SpriteAtlas* a) { got.push_back(a); });
    engine::SpriteAtlasManager::RequestAtlas("Icons", [&](engine::SpriteAtlas* a) { got.push_back(a); });
    Frames(2);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_NE(got[0]->GetSprite("b"), nullptr);
    EXPECT_EQ(Addressables::ReferenceCount("Icons"), 2) << "each request holds its own load";
    engine::SpriteAtlasManager::ResetForTests();
}

}  // namespace
