// Textures with pixels: PNG round trip and bad bytes, area reads and writes, render-target
// read-back; asset archives loaded at once and through a request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine_test_types.h"
#include "platform/engine/assets/asset_archive.h"
#include "platform/engine/resources.h"
#include "platform/engine/texture/render_target.h"
#include "platform/engine/texture/texture2d.h"
#include "platform/engine/texture/texture_types.h"
#include "platform/runtime/task_errors.h"
#include "platform/runtime/value.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace {

using namespace engine;

// A 3x2 texture whose pixel (x, y) is (x/255, y/255, 7/255, 1) but (2,1) half transparent.
std::shared_ptr<Texture2D> Pattern() {
    auto t = Texture2D::Make(3, 2, "pattern");
    // Every channel is a whole number of 255ths, so a colour survives conversion to bytes
    // unchanged: pixel (2,1) reads back as {2, 1, 7, 128}. The tests below rely on this to tell
    // pixels apart by position.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) t->SetPixel(x, y, {x / 255.0f, y / 255.0f, 7 / 255.0f, x == 2 && y == 1 ? 128 / 255.0f : 1});
    return t;
}

TEST(Texture2DTest, PngRoundTripKeepsSizeAndEveryPixel) {
    auto original = Pattern();
    std::string error;
    // A failed encode shows as an empty vector with the reason in `error`; the assertion also
    // guards the indexing of `png[1]` below.
    std::vector<uint8_t> png = original->EncodeToPNG(&error);
    ASSERT_FALSE(png.empty()) << error;
    // The PNG signature carries the letters "PNG" from its second byte on.
    EXPECT_EQ(png[1], 'P');

    // Starts at a size other than the pattern's, so the 3x2 checks prove that LoadImage takes its
    // size from the file.
    Texture2D loaded(2, 2);
    ASSERT_TRUE(loaded.LoadImage(png, &error)) << error;
    EXPECT_EQ(loaded.width, 3);
    EXPECT_EQ(loaded.height, 2);
    EXPECT_EQ(loaded.format, "RGBA32");
    EXPECT_EQ(loaded.GetPixels32(), original->GetPixels32());
}

TEST(Texture2DTest, BadBytesLeaveTheTextureAndSayWhy) {
    std::vector<uint8_t> png = Pattern()->EncodeToPNG();
    // Half of a real PNG still opens with the right signature, so this case has to fail later in
    // decoding than the two before it.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const std::vector<std::vector<uint8_t>> cases = {{}, {1, 2, 3, 4}, truncated};
    for (const auto& bytes : cases) {
        Texture2D t(2, 2);
        // A marker pixel: a failed load that cleared or partly overwrote the texture would lose
        // this red.
        t.SetPixel(1, 1, {1, 0, 0, 1});
        std::string error;
        EXPECT_FALSE(t.LoadImage(bytes, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(t.width, 2);
        EXPECT_EQ(t.GetPixel(1, 1), (Color{1, 0, 0, 1}));
    }
    std::string error;
    // With a width of 0 there are no pixels to encode, and the failure is reported like the
    // others: an empty result and a message.
    EXPECT_TRUE(Texture2D(0, 4).EncodeToPNG(&error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(Texture2DTest, AreasReadRowByRowAndAreCheckedAgainstTheSize) {
    auto t = Pattern();
    // Start (1,0), size 2x2: columns 1 and 2 of rows 0 and 1.
    auto area = t->GetPixels(1, 0, 2, 2);
    ASSERT_EQ(area.size(), 4u);
    // Red holds x and green holds y, so each pair is the coordinate the pixel came from, with x
    // running fastest.
    const int expected[4][2] = {{1, 0}, {2, 0}, {1, 1}, {2, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Color32::From(area[i]).r, expected[i][0]);
        EXPECT_EQ(Color32::From(area[i]).g, expected[i][1]);
    }
    struct Bad {
        int x, y, w, h;
    };
    // In order: a negative start, columns 2..3 of a texture 3 wide, rows 1..2 of one 2 high, and a
    // negative width.
    for (Bad b : {Bad{-1, 0, 1, 1}, Bad{2, 0, 2, 1}, Bad{0, 1, 1, 2}, Bad{0, 0, -1, 1}})
        EXPECT_THROW(t->GetPixels(b.x, b.y, b.w, b.h), rt::ArgumentException);
    // The area fits, but one colour is given for its four pixels.
    EXPECT_THROW(t->SetPixels(0, 0, 2, 2, {Color{}}), rt::ArgumentException);
}

TEST(Texture2DTest, RenderTargetReadBackRestoresTheActiveOne) {
    auto screenTarget = RenderTexture::Make(4, 4, 0, "shop preview");
    // The active target is set as a raw pointer, while `screenTarget` goes on owning the object.
    RenderTexture::set_active(screenTarget.get());
    {
        auto temp = RenderTarget::GetTemporary(3, 2);
        EXPECT_TRUE(temp->IsCreated());
        RenderTarget::Blit(*Pattern(), *temp);
        {
            // Makes `temp` active for this block and puts the earlier target back when the block
            // ends, which the check after it confirms.
            ScopedActiveRenderTarget active(temp.get());
            EXPECT_EQ(RenderTexture::active(), temp.get());
            Texture2D out(2, 1);
            // Copies source pixels (1,1) and (2,1) to the start of `out`, so index 1 holds the
            // half-transparent one.
            out.ReadPixels({1, 1, 2, 1}, 0, 0);
            EXPECT_EQ(out.GetPixels32()[1], (Color32{2, 1, 7, 128}));
            // Columns 2..3 reach past the target's width of 3.
            EXPECT_THROW(out.ReadPixels({2, 1, 2, 1}, 0, 0), rt::ArgumentException);
        }
        EXPECT_EQ(RenderTexture::active(), screenTarget.get());
        // Releasing frees the target's surface at once, although the `temp` handle still exists
        // and can be asked about it.
        RenderTarget::ReleaseTemporary(temp);
        EXPECT_FALSE(temp->IsCreated());
    }
    // Cleared before `screenTarget` is dropped, so no pointer to a destroyed target stays active;
    // it also leaves ReadPixels without a source, hence the exception.
    RenderTexture::set_active(nullptr);
    Texture2D out(1, 1);
    EXPECT_THROW(out.ReadPixels({0, 0, 1, 1}, 0, 0), rt::InvalidOperationException);
    // The temporary's handle ended with its block, so this is the last one the test holds and the
    // live count must fall to zero.
    screenTarget.reset();
    EXPECT_EQ(RenderTarget::LiveCount(), 0u);
}

class AssetArchiveTest : public ::testing::Test {
protected:
    // The old root is captured in the initialiser list, before the body replaces it. The manifest
    // refers to types by registered name, so both registrations come ahead of any load.
    AssetArchiveTest() : previousRoot_(Resources::Root()) {
        enginetest::RegisterTestTypes();
        RegisterTextureTypes();
        Resources::SetRoot(folder_.path());
        std::filesystem::create_directories(folder_.File("icons"));
        Write("icons/manifest.json", R"({"assets": {
            "coin": {"path": "coin.png", "type": "Engine.Texture2D"},
            "broken": {"path": "broken.png", "type": "Engine.Texture2D"},
            "rules": {"path": "rules.json", "type": "Tests.GameSettings"}}})");
        auto png = Pattern()->EncodeToPNG();
        Write("icons/coin.png", std::string(png.begin(), png.end()));
        // The manifest lists this entry like the others, so the archive opens and the fault
        // appears when the asset itself is loaded.
        Write("icons/broken.png", "not a png");
        Write("icons/rules.json", R"({"lives": 3})");
    }
    // Runs before the members are destroyed, so the folder and the engine world still exist while
    // assets are unloaded.
    ~AssetArchiveTest() override {
        Resources::UnloadAll();
        Resources::SetRoot(previousRoot_);
    }
    // Binary mode keeps PNG bytes from being altered as line endings, and the temporary stream
    // closes the file at the end of the statement. The target directory must exist already.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder_.File(path), std::ios::binary) << text; }

    testsupport::EngineWorld w;
    test_support::TempDataFolder folder_;
    std::string previousRoot_;
};

TEST_F(AssetArchiveTest, LoadsByNameAndKeepsWhatItLoaded) {
    auto archive = AssetArchive::LoadFromFile("icons");
    ASSERT_TRUE(archive) << AssetArchive::LastError();
    // Names come back sorted; the manifest lists "coin" first.
    EXPECT_EQ(archive->GetAllAssetNames(), (std::vector<std::string>{"broken", "coin", "rules"}));
    EXPECT_TRUE(archive->Contains("coin"));
    EXPECT_FALSE(archive->Contains("gem"));

    auto* coin = archive->LoadAsset<Texture2D>("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width, 3);
    EXPECT_EQ(coin->name(), "coin");
    // A second load returns the same object, not another decoded copy.
    EXPECT_EQ(archive->LoadAsset<Texture2D>("coin"), coin);
    ASSERT_NE(archive->LoadAsset<enginetest::GameSettings>("rules"), nullptr);
    EXPECT_EQ(archive->LoadAsset<enginetest::GameSettings>("rules")->lives, 3);
    EXPECT_EQ(archive->LoadAsset<Texture2D>("rules"), nullptr);  // not a texture
    EXPECT_EQ(archive->LoadAsset("gem"), nullptr);
    // Checked before the broken asset is touched: a wrong type or an unknown name gives null
    // without an error, so the one counted below belongs to the undecodable file.
    EXPECT_TRUE(w.log().Messages(LogType::Error).empty());
    EXPECT_EQ(archive->LoadAsset("broken"), nullptr);
    EXPECT_EQ(w.log().Messages(LogType::Error).size(), 1u);
}

TEST_F(AssetArchiveTest, AsyncLoadCompletesOnTheNextQueuePass) {
    auto archive = AssetArchive::LoadFromFile("icons");
    ASSERT_TRUE(archive);
    auto request = archive->LoadAssetAsync("coin");
    int completed = 0;
    request->OnCompleted([&] { ++completed; });
    EXPECT_FALSE(request->isDone());
    w.Frame();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(completed, 1);
    // Both ways of loading hand out the same object.
    EXPECT_EQ(request->asset(), archive->LoadAsset("coin").get());

    // An unknown name still completes the request, with a null asset, so a waiter is not left
    // hanging.
    auto missing = archive->LoadAssetAsync("gem");
    w.Frame();
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(AssetArchiveTest, MissingOrFaultyManifestGivesNull) {
    EXPECT_EQ(AssetArchive::LoadFromFile("nothing-here"), nullptr);
    EXPECT_NE(AssetArchive::LastError().find("manifest"), std::string::npos);
    std::filesystem::create_directories(folder_.File("bad"));
    // The path is a number where the other manifests have a string.
    Write("bad/manifest.json", R"({"assets": {"x": {"path": 1}}})");
    EXPECT_EQ(AssetArchive::LoadFromFile("bad"), nullptr);
    // The log covers the whole test, so the two failed loads together leave one error.
    EXPECT_EQ(w.log().Messages(LogType::Error).size(), 1u);
}

}  // namespace
