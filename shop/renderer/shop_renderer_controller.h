/*
 * Extends the general renderer with overloads that take a container template next to the model.
 * Calls run from GetOrCreateRendererFor through a lookup or CreateRendererFor down to
 * SubCreateRendererFor, which does the actual placing. The overloads come in two forms, one keyed
 * by the caller's id and one by the templates and settings themselves. Previews are returned as
 * shared pointers that are null when nothing could be built, so callers need to test them.
 */
#pragma once
// The 3D preview renderer of the shop: every preview it makes is a shop preview, and an item's
// model can stand inside a container model (a pedestal for the selected item, say) placed at the
// container's holder. The shop controller makes it under the name "ShopRenderer".
// Main thread only.
#include <memory>
#include <string>

#include "shop/items/shop_item.h"
#include "shop/renderer3d/renderer3d_controller.h"

namespace Quorim::Tavo::Shop {

// The using-declarations are needed because a member declared here hides the base overloads of the
// same name; without them, calls that pass no container would not be found through this class.
class ShopRendererController : public Tools::UI::Renderer3DController {
public:
    using CameraSettings = Tools::UI::CameraSettings;
    using RenderObjectData = Tools::UI::RenderObjectData;
    using Renderer3DController::GetOrCreateRendererFor;
    using Renderer3DController::CreateRendererFor;
    using Renderer3DController::GetRendererFor;
    using Renderer3DController::SubCreateRendererFor;

    // The id is the name of the scene object that holds the controller, and the call creates that
    // object when no controller has the name.
    static ShopRendererController* GetOrCreateRenderer(const std::string& id, bool reuseExistingObjects,
                                                       bool destroyNonrenderedObjects,
                                                       bool checkIfRawImageIsVisibleOnScreen);

    // The path without a container: a preview that comes in as plain RenderObjectData leaves as a
    // shop preview with the same id.
    std::shared_ptr<RenderObjectData> SubCreateRendererFor(std::shared_ptr<RenderObjectData> preview,
                                                           const std::shared_ptr<engine::Prefab>& model,
                                                           std::shared_ptr<CameraSettings> settings,
                                                           engine::Vector2 size) override;

    // A registered shop preview with that id (unless forceCreate), else a new one.
    virtual std::shared_ptr<ShopSpecificRenderItem> GetOrCreateRendererFor(const std::string& id,
                                                                           const std::shared_ptr<engine::Prefab>& model,
                                                                           const std::shared_ptr<engine::Prefab>& container,
                                                                           engine::Vector2 size, bool forceCreate,
                                                                           std::shared_ptr<CameraSettings> settings);
    // Matches on templates and settings instead of an id; a preview made here gets a random id.
    virtual std::shared_ptr<ShopSpecificRenderItem> GetOrCreateRendererFor(const std::shared_ptr<engine::Prefab>& model,
                                                                           const std::shared_ptr<engine::Prefab>& container,
                                                                           engine::Vector2 size, bool forceCreate,
                                                                           std::shared_ptr<CameraSettings> settings);
    // Only searches: null when nothing matches, and nothing is created.
    std::shared_ptr<ShopSpecificRenderItem> GetRendererFor(const std::shared_ptr<engine::Prefab>& model,
                                                           const std::shared_ptr<engine::Prefab>& container,
                                                           const std::shared_ptr<CameraSettings>& settings) const;
    // Null, with an error line, when neither a model nor a container is given.
    std::shared_ptr<ShopSpecificRenderItem> CreateRendererFor(const std::string& id,
                                                              const std::shared_ptr<engine::Prefab>& model,
                                                              const std::shared_ptr<engine::Prefab>& container,
                                                              std::shared_ptr<CameraSettings> settings, engine::Vector2 size);
    // Draws a random id and forwards to the overload above, so the same null result applies.
    std::shared_ptr<ShopSpecificRenderItem> CreateRendererFor(const std::shared_ptr<engine::Prefab>& model,
                                                              const std::shared_ptr<engine::Prefab>& container,
                                                              std::shared_ptr<CameraSettings> settings, engine::Vector2 size);
    // Fills in the given preview and returns that same object. The result is null without a
    // preview, when both templates are null, or when the model cannot be placed. An override must
    // register the preview itself, since the callers only add the texture.
    virtual std::shared_ptr<ShopSpecificRenderItem> SubCreateRendererFor(std::shared_ptr<ShopSpecificRenderItem> preview,
                                                                         const std::shared_ptr<engine::Prefab>& model,
                                                                         const std::shared_ptr<engine::Prefab>& container,
                                                                         std::shared_ptr<CameraSettings> settings,
                                                                         engine::Vector2 size);
};

}  // namespace Quorim::Tavo::Shop
