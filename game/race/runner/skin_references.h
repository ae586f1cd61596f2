#pragma once
// SkinReferences: the reference holder on every skin model (the runners' skins and the shop's
// previews): the two hands the trail objects hang from, the skinned mesh whose materials take the
// player's colours and tag, the trail pair currently equipped, the objects hidden while the model
// is previewed, and the trail effect switched on for races.
// When the model is built from data, a missing hand is taken from the model's object named
// "mixamorig:LeftHand" / "mixamorig:RightHand" (then from the scene, though never from another
// skin model), and a missing skinned mesh from the model's children. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/load_validation.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rendering/line_renderer.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/rendering/sprite.h"

namespace Quorim {

class SkinReferences : public engine::Behaviour, public engine::ILoadValidated {
public:
    static constexpr const char* LEFT_HAND_NAME = "mixamorig:LeftHand";
    static constexpr const char* RIGHT_HAND_NAME = "mixamorig:RightHand";
    static constexpr const char* MAIN_TEXTURE = "_MainTex";

    // Editor data.
    engine::Transform* _leftHand = nullptr;
    engine::Transform* _rightHand = nullptr;
    engine::SkinnedMeshRenderer* _skinnedMeshRenderer = nullptr;
    std::vector<engine::GameObject*> _tempGoToDesactivate;
    engine::TrailRenderer* _trailEffect = nullptr;

    // The tag's texture goes onto the last material of the skinned mesh (this renderer's copies).
    void EquipTag(std::shared_ptr<engine::Sprite> tag);
    // Replaces the current trail pair with copies of the template under each hand.
    void EquipTrail(std::shared_ptr<engine::Prefab> trail);
    void ActivateTrailEffect();
    // The preview-hidden objects are active exactly when enter is true.
    void TempChestRoom(bool enter);

    engine::GameObject* GetCurrentLeftBracelet() const { return _currentLeftBracelet.Get(); }
    engine::GameObject* GetCurrentRightBracelet() const { return _currentRightBracelet.Get(); }
    engine::Transform* GetRightHandTransform() const { return _rightHand; }
    engine::Transform* GetLeftHandTransform() const { return _leftHand; }
    engine::SkinnedMeshRenderer* GetSkinnedMeshRenderer() const { return _skinnedMeshRenderer; }

    // Fills the missing hands and skinned mesh (see above).
    void FillMissingReferences();
    void OnLoadValidate(const std::string& file) override;

private:
    engine::Ref<engine::GameObject> _currentLeftBracelet;
    engine::Ref<engine::GameObject> _currentRightBracelet;
};

// RendererMaterials: gives the renderer on its object new materials with the listed names when
// the object wakes (materials cannot be written as data; skins name theirs, e.g. "BC1", "BC2" and
// a last one carrying the tag texture "_MainTex"). A renderer that already has materials keeps them.
class RendererMaterials : public engine::Behaviour {
public:
    std::vector<std::string> _materialNames;
    // The last material gets an (empty) "_MainTex" property.
    bool _lastHasMainTexture = true;

    void Awake() override;
    void Apply();
};

}  // namespace Quorim
