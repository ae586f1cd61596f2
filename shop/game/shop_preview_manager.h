#pragma once
// The large preview of the shop screen: the runner wearing the selected skin, trail and tag,
// rendered by the renderer "ShopPreview" into one raw image. ShopPreviewManager drives it from
// the shop's selection; SkinPreview, at the root of the preview's model, dresses the skin.
// Main thread only.
#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "shop/renderer3d/renderer3d_controller.h"

namespace engine {
class Animator;
class Prefab;
class RawImage;
}  // namespace engine

namespace Quorim {

class SkinReferences;

class SkinPreview : public engine::Behaviour {
public:
    void UpdateSkin();
    void EquipSkin(const std::shared_ptr<engine::Prefab>& skin);
    void UpdateTrail();
    void UpdateTag();
    void ChangeAnimationPerCategory(const std::string& category);
    engine::Animator* GetAnimator() const { return _currentAnimator.Get(); }
    engine::GameObject* GetSkin() const { return _currentPlayerSkin.Get(); }

private:
    engine::Ref<engine::GameObject> _currentPlayerSkin;
    engine::Ref<engine::Animator> _currentAnimator;
    engine::Ref<SkinReferences> _currentSkinReferences;
};

class ShopPreviewManager : public engine::Behaviour {
public:
    static constexpr const char* RENDERER_ID = "ShopPreview";
    static constexpr const char* PREVIEW_ID = "preview";

    engine::RawImage* rawImg = nullptr;
    std::shared_ptr<engine::Prefab> previewTemplate;
    Tools::UI::CameraSettings previewCameraSettings;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Bound to the shop's item-selected event.
    void OnItemSelected(const std::string& id);
    void SetAnimatorTriggerForCategory(const std::string& category);
    SkinPreview* PreviewInstance() const { return _previewInstance.Get(); }
    Tools::UI::Renderer3DController* PreviewRenderer() const { return _previewRenderer.Get(); }

private:
    std::shared_ptr<Tools::UI::CameraSettings> Settings();
    engine::Ref<SkinPreview> _previewInstance;
    engine::Ref<Tools::UI::Renderer3DController> _previewRenderer;
    std::shared_ptr<Tools::UI::CameraSettings> settings_;
};

}  // namespace Quorim
