/*
 * Finds or builds the previews that show shop items as 3D objects. The controller itself is looked
 * up by object name; the GetOrCreateRendererFor overloads then reuse a preview or go on to
 * CreateRendererFor, which hands a new item to the container-aware SubCreateRendererFor. That step
 * places the objects, switches their root off and passes the preview to AddRenderer, after which
 * the callers ask for the render texture. Lookups by template search activeRenderers.
 */
#include "shop/renderer/shop_renderer_controller.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/prefab.h"
#include "platform/engine/world.h"

namespace Quorim::Tavo::Shop {

// The object name is the key, and the first controller found under it is reused. SetupRenderer
// runs in both cases, so a reused controller is set up again with the flags of the latest call. A
// new one takes the count after the increment as its index: with 2 counted so far, it gets 3.
ShopRendererController* ShopRendererController::GetOrCreateRenderer(const std::string& id, bool reuseExistingObjects,
                                                                    bool destroyNonrenderedObjects,
                                                                    bool checkIfRawImageIsVisibleOnScreen) {
    engine::World& world = engine::World::Require();
    ShopRendererController* found = nullptr;
    for (ShopRendererController* c : world.FindObjectsOfType<ShopRendererController>())
        if (c->gameObject()->name() == id) {
            found = c;
            break;
        }
    if (!found) {
        engine::GameObject* holder = world.CreateGameObject(id);
        found = holder->AddComponent<ShopRendererController>();
        found->rendererIndex = ++currentRenderersCount;
    }
    found->SetupRenderer(reuseExistingObjects, destroyNonrenderedObjects, checkIfRawImageIsVisibleOnScreen);
    return found;
}

// Swaps the given preview for a ShopSpecificRenderItem before the base builds it, because the
// lookups here skip any other type. Only the id is carried over, so callers must go on with the
// returned object and not the one they passed in.
std::shared_ptr<Tools::UI::RenderObjectData> ShopRendererController::SubCreateRendererFor(
    std::shared_ptr<RenderObjectData> preview, const std::shared_ptr<engine::Prefab>& model,
    std::shared_ptr<CameraSettings> settings, engine::Vector2 size) {
    if (preview) preview = std::make_shared<ShopSpecificRenderItem>(preview->id, this);
    auto made = Renderer3DController::SubCreateRendererFor(preview, model, std::move(settings), size);
    if (made) made->CreateRenderTextureIfNeeded(size);
    return made;
}

// On a hit by id, the model, container and settings arguments are not compared; only the texture
// is requested again for size. A preview with that id but of another type fails the cast, and a
// new one is made.
std::shared_ptr<ShopSpecificRenderItem> ShopRendererController::GetOrCreateRendererFor(
    const std::string& id, const std::shared_ptr<engine::Prefab>& model, const std::shared_ptr<engine::Prefab>& container,
    engine::Vector2 size, bool forceCreate, std::shared_ptr<CameraSettings> settings) {
    if (!settings) settings = std::make_shared<CameraSettings>();
    if (!forceCreate)
        if (auto existing = std::dynamic_pointer_cast<ShopSpecificRenderItem>(GetRenderer(id))) {
            existing->CreateRenderTextureIfNeeded(size);
            return existing;
        }
    auto made = CreateRendererFor(id, model, container, std::move(settings), size);
    if (made) made->CreateRenderTextureIfNeeded(size);
    return made;
}

std::shared_ptr<ShopSpecificRenderItem> ShopRendererController::GetOrCreateRendererFor(
    const std::shared_ptr<engine::Prefab>& model, const std::shared_ptr<engine::Prefab>& container, engine::Vector2 size,
    bool forceCreate, std::shared_ptr<CameraSettings> settings) {
    if (!settings) settings = std::make_shared<CameraSettings>();
    if (!forceCreate)
        if (auto existing = GetRendererFor(model, container, settings)) {
            existing->CreateRenderTextureIfNeeded(size);
            return existing;
        }
    auto made = CreateRendererFor(model, container, std::move(settings), size);
    if (made) made->CreateRenderTextureIfNeeded(size);
    return made;
}

// Templates and settings are compared by pointer, so two separate CameraSettings with equal values
// do not match. Null settings match any, while a null container matches only previews that have no
// container template. The first match in list order wins.
std::shared_ptr<ShopSpecificRenderItem> ShopRendererController::GetRendererFor(
    const std::shared_ptr<engine::Prefab>& model, const std::shared_ptr<engine::Prefab>& container,
    const std::shared_ptr<CameraSettings>& settings) const {
    for (const auto& p : activeRenderers) {
        auto shop = std::dynamic_pointer_cast<ShopSpecificRenderItem>(p);
        if (shop && shop->object3DTemplate == model && shop->containerTemplate == container &&
            (!settings || shop->cameraSettings == settings))
            return shop;
    }
    return nullptr;
}

std::shared_ptr<ShopSpecificRenderItem> ShopRendererController::CreateRendererFor(
    const std::string& id, const std::shared_ptr<engine::Prefab>& model, const std::shared_ptr<engine::Prefab>& container,
    std::shared_ptr<CameraSettings> settings, engine::Vector2 size) {
    if (!model && !container) {
        engine::Debug::LogError("[ShopRenderer] no model or container template for the preview \"" + id +
                                "\": nothing to render.");
        return nullptr;
    }
    // The ShopSpecificRenderItem argument and the container select the overload that leaves size
    // unused, hence the texture request that follows here.
    auto made = SubCreateRendererFor(std::make_shared<ShopSpecificRenderItem>(id, this), model, container,
                                     std::move(settings), size);
    if (made) made->CreateRenderTextureIfNeeded(size);
    return made;
}

std::shared_ptr<ShopSpecificRenderItem> ShopRendererController::CreateRendererFor(
    const std::shared_ptr<engine::Prefab>& model, const std::shared_ptr<engine::Prefab>& container,
    std::shared_ptr<CameraSettings> settings, engine::Vector2 size) {
    return CreateRendererFor(NewRandomId(), model, container, std::move(settings), size);
}

std::shared_ptr<ShopSpecificRenderItem> ShopRendererController::SubCreateRendererFor(
    std::shared_ptr<ShopSpecificRenderItem> preview, const std::shared_ptr<engine::Prefab>& model,
    const std::shared_ptr<engine::Prefab>& container, std::shared_ptr<CameraSettings> settings, engine::Vector2 /*size*/) {
    if (!preview || (!model && !container)) return nullptr;
    if (!settings) settings = std::make_shared<CameraSettings>();
    preview->cameraSettings = settings;
    preview->enabled = true;
    Shop3DItemContainer* box = nullptr;
    if (container) {
        engine::GameObject* placed =
            Place(container, transform(), GetPositionToCreateObject(), settings->Item3DRotation, preview->id + " Container");
        box = placed ? placed->GetComponent<Shop3DItemContainer>() : nullptr;
        // A container model that lacks the component gets one, so the code below can treat every
        // placed container alike.
        if (placed && !box) box = placed->AddComponent<Shop3DItemContainer>();
        preview->container = box;
        preview->containerTemplate = container;
        // A container alone is a complete preview: it is registered with object3D left untouched.
        if (!model) {
            if (placed) placed->SetActive(false);
            AddRenderer(preview);
            return preview;
        }
    }
    // The model hangs under the container's holder, or under the container itself when no holder
    // is set. Without a container it goes under this controller, at a position obtained for it.
    engine::Transform* holder = box ? (box->holder ? box->holder : box->transform()) : transform();
    const engine::Vector3 at = box ? holder->position() : GetPositionToCreateObject();
    engine::GameObject* made = Place(model, holder, at, settings->Item3DRotation, preview->id);
    if (!made) return nullptr;
    preview->object3D = made;
    preview->object3DTemplate = model;
    // A model inside a container stays on: the container is the root that the displays switch.
    if (box)
        box->gameObject()->SetActive(false);
    else
        made->SetActive(false);
    // Registration comes last, so a preview whose model could not be placed is never registered.
    AddRenderer(preview);
    return preview;
}

}  // namespace Quorim::Tavo::Shop
