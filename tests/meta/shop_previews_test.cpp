// The 3D previews: render textures are taken from the engine's pool, shared between the states
// of an item that show one model, given back when their last user lets them go, and re-pointed
// on every display when a larger one replaces them.
#include "shop_fixture.h"

#include <functional>

#include "platform/engine/camera.h"
#include "platform/runtime/json_utility.h"
#include "shop/renderer/shop_renderer_controller.h"

namespace shoptests {
namespace {

using Quorim::Tavo::Shop::ShopRendererController;
using Quorim::Tavo::Shop::ShopSpecificRenderItem;
using Quorim::Tools::UI::CameraSettings;
using Quorim::Tools::UI::Renderer3DController;

class PreviewTest : public ShopTest {
protected:
    // The tests below leave destroyNonrendered at false, and one of them expects a preview to stay
    // registered under its id after its last display has gone.
    Renderer3DController& Renderer(bool destroyNonrendered = false) {
        return *Renderer3DController::GetOrCreate3DRenderer("TestRenderer", true, destroyNonrendered, false);
    }
};

// The side of the square texture is the smallest power of two that holds the longer requested
// side: {100, 60} gives 128 x 128, although 60 alone would fit in 64. The larger side decides for
// both dimensions.
TEST_F(PreviewTest, TexturesArePowersOfTwoThatOnlyGrowAndFollowTheirDisplays) {
    Renderer3DController& renderer = Renderer();
    auto model = Model("Runner");
    engine::RawImage* display = Display("Cell");
    renderer.StartRendering("runner", model, {100, 60}, display, false, nullptr);
    auto preview = renderer.GetRenderer("runner");
    ASSERT_NE(preview, nullptr);
    const auto first = preview->renderTexture;
    EXPECT_EQ(first->width, 128);
    EXPECT_EQ(first->height, 128);
    EXPECT_EQ(display->texture, first);
    EXPECT_TRUE(first->IsCreated());

    // 200 no longer fits in 128, so a 256 texture takes over. Nothing is called on the display
    // here, so the preview itself has to re-point it; otherwise the display would keep showing a
    // texture that is already back in the pool.
    preview->CreateRenderTextureIfNeeded({200, 50});
    EXPECT_EQ(preview->renderTexture->width, 256);
    EXPECT_EQ(display->texture, preview->renderTexture);
    EXPECT_FALSE(first->IsCreated());  // back to the pool

    const auto second = preview->renderTexture;
    // 64 fits in the 256 already held, so the very same texture must stay. Comparing pointers
    // rather than widths also catches a needless swap for another texture of equal size.
    preview->CreateRenderTextureIfNeeded({64, 64});
    EXPECT_EQ(preview->renderTexture, second);
}

TEST_F(PreviewTest, ThePreviewOfALastDisplayIsDisabledAFrameLaterAndComesBackWithANewTexture) {
    Renderer3DController& renderer = Renderer();
    auto model = Model("Runner");
    engine::RawImage* display = Display("Cell");
    renderer.StartRendering("runner", model, {100, 100}, display, false, nullptr);
    auto preview = renderer.GetRenderer("runner");
    // The raw pointer is kept across the disabling: the same instance is expected to be active
    // again after the second StartRendering, so the model must be switched off and not destroyed.
    engine::GameObject* instance = preview->object3D.Get();
    ASSERT_TRUE(instance->activeSelf());
    // This shared pointer keeps the texture object readable after the preview has dropped it, so
    // that IsCreated can be asked once preview->renderTexture is null.
    const auto texture = preview->renderTexture;

    // Stopping has two stages. The display loses its texture at once, while the model stays active
    // until a later frame has found that no display came back.
    renderer.StopRendering("runner", display);
    EXPECT_EQ(display->texture, nullptr);
    EXPECT_TRUE(instance->activeSelf());  // decided a frame later
    Frame();
    Frame();
    EXPECT_FALSE(instance->activeSelf());
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(preview->renderTexture, nullptr);
    // The disabled preview is still found under its id, so the next StartRendering wakes it
    // instead of building another, and only its texture has to be taken anew.
    EXPECT_EQ(renderer.GetRenderer("runner"), preview);

    renderer.StartRendering("runner", model, {100, 100}, display, false, nullptr);
    EXPECT_TRUE(instance->activeSelf());
    ASSERT_NE(display->texture, nullptr);
    EXPECT_TRUE(preview->renderTexture->IsCreated());
}

TEST_F(PreviewTest, ADisplayMovingToAnotherPreviewOfTheSameModelInOneFrameKeepsTheModel) {
    StartShop({{"SkinDefault"}, {"SkinCoins1", "Skins", ShopItemType::Normal, TownType::Coins},
               {"TrailDefault", "Trails"}, {"TagDefault", "Tags"}}, /*withViews=*/false);
    SubShopItem& item = Item("SkinCoins1");
    shop_->UnlockItem(static_cast<Quorim::Tavo::Shop::ShopItem*>(&item), false);
    // Both states are asked for at the same size, and the previews they get are separate objects
    // that stand on one root object and one texture.
    auto unlocked = item.GetRendererFor(ShopItemStatus::Unlocked, {64, 64}, false);
    auto selected = item.GetRendererFor(ShopItemStatus::Selected, {64, 64}, false);
    ASSERT_NE(unlocked, nullptr);
    ASSERT_NE(selected, nullptr);
    // One model, one texture for both states.
    EXPECT_EQ(unlocked->rootObject(), selected->rootObject());
    EXPECT_EQ(unlocked->renderTexture, selected->renderTexture);
    // Each of the two states counts as one holder. The count decides when the texture goes back,
    // so a state that was not counted would lose its picture when the other lets go.
    EXPECT_EQ(unlocked->TextureHolders(), 2);

    engine::RawImage* display = Display("Cell");
    // All three calls fall in one frame. The removal leaves the unlocked preview without a
    // display, which would switch the model off a frame later; but that model also belongs to the
    // selected preview, which has a display by then. The frames that follow give the delayed check
    // time to go wrong.
    unlocked->AddRenderDisplay(display->rectTransform());
    unlocked->RemoveRenderDisplay(display->rectTransform());
    selected->AddRenderDisplay(display->rectTransform());
    Frame();
    Frame();
    EXPECT_TRUE(selected->rootObject()->activeInHierarchy());

    // One state letting the shared texture go leaves it to the other.
    const auto shared = selected->renderTexture;
    // The first Disable takes the holders from 2 to 1 and the texture stays created; the second
    // takes them to 0 and it goes back. The local pointer in shared is no holder, so it does not
    // delay this.
    unlocked->Disable();
    EXPECT_TRUE(shared->IsCreated());
    EXPECT_EQ(selected->renderTexture, shared);
    selected->Disable();
    EXPECT_FALSE(shared->IsCreated());
}

TEST_F(PreviewTest, ClearingTheRendererGivesBackEveryTexture) {
    Renderer3DController& renderer = Renderer();
    // The pointers are copied before ClearAll, because afterwards no preview is left to ask for
    // its texture.
    std::vector<std::shared_ptr<engine::RenderTexture>> textures;
    for (const char* id : {"a", "b", "c"}) {
        // Each id has its own model, so no texture is shared and each preview has to give back its
        // own.
        renderer.StartRendering(id, Model(id), {32, 32}, Display(id), false, nullptr);
        textures.push_back(renderer.GetRenderer(id)->renderTexture);
    }
    renderer.ClearAll();
    EXPECT_TRUE(renderer.GetAllRenderers().empty());
    for (const auto& t : textures) EXPECT_FALSE(t->IsCreated());
}

TEST_F(PreviewTest, AMissingTemplateIsReportedAndMakesNoPreview) {
    Renderer3DController& renderer = Renderer();
    engine::RawImage* display = Display("Cell");
    // With neither a model nor a container there is nothing to show, so the result is null and
    // callers have to check it. StartRendering meets the same case and must leave the display
    // without a texture.
    EXPECT_EQ(renderer.GetOrCreateRendererFor("none", nullptr, {32, 32}, false, nullptr), nullptr);
    renderer.StartRendering("none", nullptr, {32, 32}, display, false, nullptr);
    EXPECT_EQ(display->texture, nullptr);
    // The message carries the id of the preview, which tells a maintainer which entry lacks its
    // model.
    EXPECT_TRUE(log_.Contains("no model template for the preview \"none\""));
    // Unknown ids do nothing.
    renderer.StartRendering("unknown", display);
    EXPECT_EQ(display->texture, nullptr);
}

TEST_F(PreviewTest, AModelInAContainerShowsWithTheContainer) {
    StartShop(Catalogue(), /*withViews=*/false);
    ShopRendererController* renderer = shop_->renderer3D();
    auto pedestal = engine::Resources::LoadPrefab("Game/Shop/UI/Pedestal");
    ASSERT_NE(pedestal, nullptr);
    // With a container, the root object of the preview is the container and the model hangs under
    // its holder. Only the root needs switching: it starts inactive and takes the model along.
    auto preview = renderer->GetOrCreateRendererFor("boxed", Model("Runner"), pedestal, {64, 64}, false, nullptr);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->container.Get(), nullptr);
    EXPECT_EQ(preview->rootObject(), preview->container.Get()->gameObject());
    EXPECT_FALSE(preview->rootObject()->activeSelf());
    EXPECT_EQ(preview->object3D.Get()->transform()->parent(), preview->container.Get()->holder);

    preview->AddRenderDisplay(Display("Big")->rectTransform());
    // activeInHierarchy also depends on the parents, so this fails if the model alone is switched
    // on while its container stays off.
    EXPECT_TRUE(preview->object3D.Get()->activeInHierarchy());

    // A container alone is a preview too.
    auto alone = renderer->GetOrCreateRendererFor("pedestal", nullptr, pedestal, {64, 64}, false, nullptr);
    // A null model is accepted here because the pedestal gives the preview something to show, so
    // object3D may be null on a valid preview.
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->object3D.Get(), nullptr);
    EXPECT_NE(alone->container.Get(), nullptr);
}

TEST_F(PreviewTest, ModelsStandApartAndDispatchSpreadsTheRenders) {
    Renderer3DController& renderer = Renderer();
    // The start-up takes an index and the factory the next one.
    ASSERT_EQ(renderer.rendererIndex, 2);
    // A round over the previews is spread over three frames, so that the five models are not all
    // rendered in one.
    renderer.nbDispatch = 3;
    std::vector<engine::GameObject*> models;
    for (int i = 0; i < 5; ++i) {
        const std::string id = "m" + std::to_string(i);
        renderer.StartRendering(id, Model(id), {16, 16}, Display(id), false, nullptr);
        models.push_back(renderer.GetRenderer(id)->object3D.Get());
    }
    // Consecutive models stand 50 apart on x: 250 for the first, 300 for the second. The numbers
    // depend on the index asserted above, so an extra renderer created earlier would shift them.
    EXPECT_EQ(models[0]->transform()->position().x, 250);
    EXPECT_EQ(models[0]->transform()->position().y, 300);
    EXPECT_EQ(models[0]->transform()->position().z, -210);
    EXPECT_EQ(models[1]->transform()->position().x, 300);
    std::vector<int> perFrame;
    // renderCount is a running total, so the difference over one frame is that frame's share. Five
    // previews over three frames give 2 + 2 + 1, and the fourth frame starts the next round with 2
    // again.
    for (int f = 0; f < 4; ++f) {
        const int before = renderer.renderCount();
        Frame();
        perFrame.push_back(renderer.renderCount() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{2, 2, 1, 2}));
    EXPECT_EQ(renderer.renderCamera()->targetTexture->width, 1);  // back on the default target
}

// The framing is applied again every frame: whatever changed since the last render (the settings,
// the model turned by something else, the renderer itself turned) shows in the next one.
TEST_F(PreviewTest, EachRenderFollowsWhatChangedSinceTheLast) {
    // Each row changes one thing only. The checks read the settings after the change, so the same
    // two serve every row: changed settings must be followed, and a turn made outside them must be
    // overruled.
    struct Row {
        const char* name;
        std::function<void(CameraSettings&, engine::Transform& model, engine::Transform& renderer)> change;
    };
    const Row rows[] = {
        {"camera angles", [](CameraSettings& s, engine::Transform&, engine::Transform&) { s.rotation = {10, 20, 30}; }},
        {"model angles", [](CameraSettings& s, engine::Transform&, engine::Transform&) { s.Item3DRotation = {0, 90, 0}; }},
        {"model turned elsewhere",
         [](CameraSettings&, engine::Transform& model, engine::Transform&) {
             model.set_rotation(engine::Quaternion::Euler({45, 0, 0}));
         }},
        {"renderer turned",
         [](CameraSettings&, engine::Transform&, engine::Transform& renderer) {
             renderer.set_rotation(engine::Quaternion::Euler({0, 0, 60}));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Renderer3DController& renderer = Renderer();
        auto settings = std::make_shared<CameraSettings>();
        // The starting angles are not zero, so a camera or a model left unturned fails the checks.
        settings->rotation = {5, 0, 0};
        settings->Item3DRotation = {0, 30, 0};
        const std::string id = std::string("framed ") + row.name;
        renderer.StartRendering(id, Model("Runner"), {16, 16}, Display(id), false, settings);
        auto preview = renderer.GetRenderer(id);
        ASSERT_NE(preview, nullptr);
        engine::Transform* model = preview->rootObject()->transform();
        engine::Transform* camera = renderer.renderCamera()->transform();
        // These frames apply the first framing before anything changes. Without them the change
        // would be part of the first render and would not show that framing is repeated.
        Frame();
        Frame();
        row.change(*settings, *model, *renderer.transform());
        Frame();
        EXPECT_LT(engine::Quaternion::Angle(camera->rotation(), engine::Quaternion::Euler(settings->rotation)), 0.01f);
        EXPECT_LT(engine::Quaternion::Angle(model->rotation(), engine::Quaternion::Euler(settings->Item3DRotation)), 0.01f);
        // The last row turns the renderer itself, so its rotation is put back along with clearing
        // the previews, and no row leaves its turn to the next user.
        renderer.transform()->set_rotation(engine::Quaternion::identity());
        renderer.ClearAll();
    }
}

TEST_F(PreviewTest, FramingFromOldDataTakesTheDefaults) {
    // Data without the initialized flag is replaced as a whole: the written field of view 10
    // becomes 45 and the offset z of 3 becomes -5. With the flag set, the written 10 is kept.
    auto old = rt::JsonUtility::FromJson<CameraSettings>(R"({"offset":{"x":1,"y":2,"z":3},"fieldOfView":10})");
    EXPECT_TRUE(old.initialized);
    EXPECT_EQ(old.fieldOfView, 45);
    EXPECT_EQ(old.offset.z, -5);
    auto current = rt::JsonUtility::FromJson<CameraSettings>(R"({"initialized":true,"fieldOfView":10})");
    EXPECT_EQ(current.fieldOfView, 10);
}

TEST_F(PreviewTest, TheShopsCellsShowTheirItemsPreviews) {
    StartShop();
    OpenShop();
    SubShopItem& skin = Item("SkinDefault");
    Quorim::Tavo::Shop::ShopItemUI* cell = skin.shopItemUi.Get();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->rawImageToDrawTexture, nullptr);
    ASSERT_NE(cell->rawImageToDrawTexture->texture, nullptr);
    // The image holds a texture of a more general type; the cast shows that the cell has a
    // rendered preview and not a plain picture. The pointer also outlives the rebuild below, where
    // the cells themselves must no longer be read.
    auto texture = std::dynamic_pointer_cast<engine::RenderTexture>(cell->rawImageToDrawTexture->texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsCreated());
    // A locked item's cell is tinted dark, an unlocked one white.
    Quorim::Tavo::Shop::ShopItemUI* locked = Item("SkinCoins1").shopItemUi.Get();
    EXPECT_NEAR(locked->rawImageToDrawTexture->color.r, 0.33f, 1e-6);
    EXPECT_EQ(cell->rawImageToDrawTexture->color.r, 1);
    // A rebuild of the cells gives back the previews' textures.
    shop_->CreateItemsUI(true);
    EXPECT_FALSE(texture->IsCreated());
}

}  // namespace
}  // namespace shoptests
