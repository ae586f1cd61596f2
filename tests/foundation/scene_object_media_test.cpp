// Texture, archive, animator and pointer helpers over scene objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scene_object_extensions_media.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/texture/render_target.h"
#include "platform/engine/texture/texture_types.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace {

using namespace engine;
using Quorim::AnimatorUtils;
using Quorim::AssetArchiveExtensions;
using Quorim::EventSystemExtensions;
using Quorim::ImageExtensions;

// A 4x2 atlas whose pixel (x, y) has red x/255 and green y/255.
std::shared_ptr<Texture2D> Atlas(const std::string& format = "RGBA32") {
    // Dividing by 255 makes the red byte equal x and the green byte equal y, so a copied pixel
    // reveals where it came from: (2, 1) reads back as 2, 1, 128, 255. The texture's name matters
    // too, since an expected error message quotes it.
    auto t = Texture2D::Make(4, 2, "atlas", format);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, {x / 255.0f, y / 255.0f, 0.5f, 1});
    return t;
}

class MediaTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the engine world already exists when the
    // texture types are registered, although env is declared last.
    MediaTest() { RegisterTextureTypes(); }
    std::vector<std::string> Errors() { return env.log().Messages(LogType::Error); }
    // Logged exceptions count as well as errors, so expecting zero rules out both.
    size_t Faults() { return Errors().size() + env.log().Messages(LogType::Exception).size(); }
    testsupport::EngineWorld env;
};

TEST_F(MediaTest, GetSpecificTextureFollowsTheSpriteAndTheFormat) {
    struct Case {
        const char* what;
        const char* format;
        Rect area;
        bool canDecompress;
        // Null means no texture, Same the atlas pointer itself, Copy a new texture holding just
        // the sprite's area, and Whole a new texture holding all of the atlas pixels.
        enum { Null, Same, Copy, Whole } result;
        bool logsError;
    };
    // Full width is enough to get the atlas back: the first two areas cover one of its two rows,
    // and the compressed format makes no difference there. The last area runs from x 3 to 5 in a
    // texture 4 wide.
    const Case cases[] = {
        {"as wide as its texture", "RGBA32", {0, 0, 4, 1}, false, Case::Same, false},
        {"as wide, compressed", "PVRTC_RGB4", {0, 0, 4, 1}, false, Case::Same, false},
        {"part of the texture", "RGBA32", {1, 1, 2, 1}, false, Case::Copy, false},
        {"compressed, may decompress", "PVRTC_RGBA4", {1, 1, 2, 1}, true, Case::Whole, false},
        {"compressed, may not", "PVRTC_RGBA4", {1, 1, 2, 1}, false, Case::Null, true},
        {"area outside the texture", "RGBA32", {3, 1, 2, 1}, false, Case::Null, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Faults counts everything logged since the last clear, so each row starts from an empty
        // log.
        env.log().Clear();
        auto atlas = Atlas(c.format);
        auto sprite = Sprite::Create("icon", atlas, c.area);
        auto out = ImageExtensions::GetSpecificTexture(sprite.get(), c.canDecompress);
        switch (c.result) {
            case Case::Null: EXPECT_EQ(out, nullptr); break;
            case Case::Same: EXPECT_EQ(out, atlas); break;
            case Case::Copy:
                ASSERT_NE(out, nullptr);
                EXPECT_NE(out, atlas);
                EXPECT_EQ(out->width, 2);
                EXPECT_EQ(out->height, 1);
                // The area starts at (1, 1), so the first pixel carries red 1 and green 1 and its
                // right neighbour red 2. Blue is 0.5, which becomes 128 as a byte.
                EXPECT_EQ(out->GetPixels32()[0], (Color32{1, 1, 128, 255}));
                EXPECT_EQ(out->GetPixels32()[1], (Color32{2, 1, 128, 255}));
                break;
            case Case::Whole:
                ASSERT_NE(out, nullptr);
                EXPECT_NE(out, atlas);
                // The sprite covers only 2x1 pixels, yet the decompressed result is compared with
                // the entire 4x2 atlas.
                EXPECT_EQ(out->GetPixels32(), atlas->GetPixels32());
                break;
        }
        EXPECT_EQ(Faults(), c.logsError ? 1u : 0u);
    }
    EXPECT_EQ(ImageExtensions::GetSpecificTexture(nullptr, true), nullptr);
    env.log().Clear();
    // The temporary sprite lives until the end of the full expression, so the raw pointer stays
    // valid during the call.
    EXPECT_EQ(ImageExtensions::GetSpecificTexture(Sprite::Create("x", Atlas("PVRTC_RGBA4"), {0, 0, 1, 1}).get(), false), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Sprite's texture 'atlas' is compressed!"}));
    // Decompression must not leave a temporary render target alive.
    EXPECT_EQ(RenderTarget::LiveCount(), 0u);
}

TEST_F(MediaTest, DecompressAndReadBackRestoreTheActiveTarget) {
    auto previous = RenderTexture::Make(8, 8, 0, "previous");
    // A target that is not null makes restoring visible; with none active, a helper that merely
    // cleared the target would pass as well.
    RenderTexture::set_active(previous.get());
    auto atlas = Atlas("PVRTC_RGBA4");
    // Takes the right half of the atlas, columns 2 and 3 in both rows.
    auto part = ImageExtensions::DecompressTexture2D(atlas.get(), Rect{2, 0, 2, 2});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetPixels(), atlas->GetPixels(2, 0, 2, 2));
    EXPECT_EQ(part->format, "RGBA32");
    EXPECT_EQ(RenderTexture::active(), previous.get());

    RenderTarget::Blit(*atlas, *previous);  // the 4x2 atlas drawn over the 8x8 target
    auto read = ImageExtensions::GetTexture2D(previous.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width, 8);
    // Stretched to 8x8, each atlas pixel covers 2 columns and 4 rows, so target pixel (7, 7) falls
    // on atlas pixel (7 / 2, 7 / 4) = (3, 1).
    EXPECT_EQ(read->GetPixel(7, 7), atlas->GetPixel(3, 1));
    EXPECT_EQ(RenderTexture::active(), previous.get());
    // Done before previous goes out of scope, so the active target does not refer to a texture
    // about to be released.
    RenderTexture::set_active(nullptr);
    EXPECT_EQ(ImageExtensions::GetTexture2D(nullptr), nullptr);
}

TEST_F(MediaTest, ColorizeMultipliesColourAndKeepsAlpha) {
    auto t = Texture2D::Make(1, 1);
    t->SetPixel(0, 0, {1, 0.5f, 0.2f, 0.4f});
    // Channel by channel this gives 1 * 0.5 = 0.5, 0.5 * 1 = 0.5 and 0.2 * 0 = 0. The tint's alpha
    // of 0 is ignored and the source's 0.4 stays.
    auto out = ImageExtensions::Colorize(t, {0.5f, 1, 0, 0});
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, t);
    EXPECT_EQ(out->GetPixels32()[0], Color32::From({0.5f, 0.5f, 0, 0.4f}));
    // The source texture must come through unchanged, since the result is a separate texture.
    EXPECT_EQ(t->GetPixels32()[0], Color32::From({1, 0.5f, 0.2f, 0.4f}));
    EXPECT_EQ(ImageExtensions::Colorize(nullptr, {1, 1, 1, 1}), nullptr);
}

TEST_F(MediaTest, BytesAndLoadingRoundTrip) {
    auto atlas = Atlas();
    std::vector<uint8_t> png = ImageExtensions::GetBytes(atlas.get());
    auto loaded = ImageExtensions::LoadTexture(&png);
    ASSERT_NE(loaded, nullptr);
    // PNG is lossless, so exact equality of the pixels can be expected.
    EXPECT_EQ(loaded->GetPixels32(), atlas->GetPixels32());
    EXPECT_EQ(ImageExtensions::LoadTexture(nullptr), nullptr);
    // Bytes that are not an image give null, just as a null pointer does, rather than an
    // exception.
    const std::vector<uint8_t> junk{0, 1, 2};
    EXPECT_EQ(ImageExtensions::LoadTexture(&junk), nullptr);

    env.log().Clear();
    // A texture without pixels cannot be encoded, which is reported twice: one logged error and
    // one exception.
    Texture2D empty(0, 0);
    try {
        ImageExtensions::GetBytes(&empty);
        // Reached only if nothing was thrown; the explicit try block is there so that the message
        // text can be checked too.
        ADD_FAILURE() << "no error raised";
    } catch (const Quorim::ImageEncodingException& e) {
        EXPECT_STREQ(e.what(), "Problem with image. Go to the Console to get details.");
    }
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(MediaTest, TryGetObjectLoadsOnlyNamesTheArchiveHas) {
    test_support::TempDataFolder folder;
    // The resource root is shared by the whole process, so the old value is kept and put back at
    // the end.
    std::string previousRoot = Resources::Root();
    Resources::SetRoot(folder.path());
    std::filesystem::create_directories(folder.File("art"));
    // The temporary stream is closed at the end of the statement, so the manifest is fully written
    // before the archive is loaded. The file name in it must match the image written below.
    std::ofstream(folder.File("art/manifest.json")) << R"({"assets": {"atlas": {"path": "atlas.png", "type": "Engine.Texture2D"}}})";
    auto png = Atlas()->EncodeToPNG();
    // Binary mode keeps newline translation from altering the PNG bytes on platforms that do it.
    std::ofstream(folder.File("art/atlas.png"), std::ios::binary) << std::string(png.begin(), png.end());
    auto archive = AssetArchive::LoadFromFile("art");
    ASSERT_NE(archive, nullptr);

    Texture2D* texture = nullptr;
    EXPECT_TRUE(AssetArchiveExtensions::TryGetObject(archive.get(), "atlas", texture));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 4);
    // Starts out as a valid pointer so that the null afterwards proves the call wrote to it. The
    // result tells only whether the name exists: an asset of another type still gives true.
    AssetArchive* wrongType = archive.get();
    EXPECT_TRUE(AssetArchiveExtensions::TryGetObject(archive.get(), "atlas", wrongType));
    EXPECT_EQ(wrongType, nullptr);
    // The texture pointer is still set from the first lookup, so this also shows that a missing
    // name clears the output.
    EXPECT_FALSE(AssetArchiveExtensions::TryGetObject(archive.get(), "gem", texture));
    EXPECT_EQ(texture, nullptr);

    // Begins with a real request for the same reason: the failed call below has to reset it.
    std::shared_ptr<AssetArchiveRequest> request = archive->LoadAssetAsync("atlas");
    EXPECT_FALSE(AssetArchiveExtensions::TryGetObjectAsync(archive.get(), "gem", request));
    EXPECT_EQ(request, nullptr);
    ASSERT_TRUE(AssetArchiveExtensions::TryGetObjectAsync(archive.get(), "atlas", request));
    ASSERT_NE(request, nullptr);
    // The request completes during a frame, so one has to run before isDone can be expected to
    // hold.
    env.Frame();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), archive->LoadAsset("atlas").get());
    // Assets are released while the root still points at the folder they came from.
    Resources::UnloadAll();
    Resources::SetRoot(previousRoot);
}

TEST_F(MediaTest, PlayAndWaitEndsOnStateChangeOrFullPlay) {
    auto controller = ScriptableObject::CreateInstance<AnimatorController>();
    controller->defaultState = "Idle";
    controller->states = {{"Idle", 1, true, 1, {}}, {"Wave", 1, false, 1, {}}, {"Jump", 1, false, 1, {}}, {"Land", 1, false, 1, {}}};
    controller->transitions = {{"Jump", "Land", {}, true, 0.5f}};
    // Wave plays for 1 s, which is 8 frames of 0.125 s, and the routine notices on the next look,
    // giving 9. Jump passes to Land halfway, after 4 frames, and is noticed on the 5th.
    struct Case {
        const char* state;
        int framesToEnd;  // frames of 0.125 s after the start
    };
    // The routine looks one frame after Play, then each frame before the animator advances.
    const Case cases[] = {{"Wave", 9}, {"Jump", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        auto* animator = GameObject::Create("Hero")->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(controller.get());
        Coroutine wait = animator->StartCoroutine(AnimatorUtils::PlayAndWaitAnimationEnd(animator, c.state, 0));
        // Holds before any frame has run, because starting the coroutine already executes it up to
        // its first wait.
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.state));
        int frames = 0;
        // The limit of 100 turns a routine that never ends into a failed comparison instead of a
        // hanging test.
        while (animator->IsCoroutineRunning(wait) && frames < 100) {
            // 0.125 is exact in binary, so eight steps add up to precisely 1 and no rounding can
            // shift the frame count.
            env.Frame(0.125);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToEnd);
        Object::DestroyImmediate(animator->gameObject());
    }
}

TEST_F(MediaTest, TouchIsOverUiOnlyWhenAHitCarriesAButton) {
    // Screen and input state is static, so whatever an earlier test left there is dropped first.
    Screen::Reset();
    Input::Reset();
    auto* es = GameObject::Create("EventSystem");
    auto* events = es->AddComponent<EventSystem>();
    auto* canvasObject = GameObject::Create("Canvas");
    auto* canvasRect = canvasObject->AddComponent<RectTransform>();
    canvasRect->set_sizeDelta({1080, 1920});
    // Centring a 1080x1920 canvas on (540, 960) puts its lower left corner at the origin, so
    // canvas positions can be used directly as pointer positions.
    canvasRect->set_localPosition({540, 960, 0});
    canvasObject->AddComponent<Canvas>();
    // The centre is relative to the parent's centre, and the Image gives the pointer something to
    // hit.
    auto box = [&](const char* name, Vector2 centre, Vector2 size, GameObject* parent) {
        auto* g = GameObject::Create(name, parent->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(centre);
        g->AddComponent<Image>();
        return g;
    };
    box("Play", {0, 0}, {200, 100}, canvasObject)->AddComponent<Button>();  // x 440..640, y 910..1010
    auto* label = box("Label", {0, 0}, {100, 40}, box("Shop", {300, 600}, {200, 100}, canvasObject));
    // The button goes on the Shop box, not on its label. Both are centred on (540 + 300, 960 +
    // 600) = (840, 1560), the position used for the label case.
    label->transform()->parent()->gameObject()->AddComponent<Button>();
    box("Banner", {-300, 600}, {200, 100}, canvasObject);  // an image, no button

    struct Case {
        const char* what;
        Vector2 at;
        bool over;
    };
    const Case cases[] = {
        {"button", {540, 960}, true},
        {"label over a button", {840, 1560}, true},
        {"plain image", {240, 1560}, false},
        {"empty screen", {10, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Input::QueueMousePosition(c.at);
        // A queued position takes effect only when the frame begins, so the order of these two
        // calls matters.
        Input::BeginFrame();
        EXPECT_EQ(EventSystemExtensions::IsTouchOverUIObject(), c.over);
    }
    Input::QueueMousePosition({540, 960});
    Input::BeginFrame();
    // The pointer is back on the Play button, which gave true in the first row, so the disabled
    // event system alone explains the false.
    events->set_enabled(false);
    EXPECT_FALSE(EventSystemExtensions::IsTouchOverUIObject());
    Input::Reset();
}

}  // namespace
