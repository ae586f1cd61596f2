#pragma once
// BackgroundController: dresses the scene for the classic race (background 0) or for the city of
// the daily race (backgrounds 1 and up): each background has a colour palette (fog, skybox,
// buildings) and a background and front background object. A switch runs a two-second transition:
// the colours blend toward the new palette, and after half a second the objects swap, the chased
// opponents move under the entered mode's animator and the runners are placed again.
//
// With fewer than two background objects there is no city to cycle through: SkipBackground and
// the transition stay on background 0. Missing palettes, materials, animators or objects are
// skipped. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {
class Animator;
class Button;
class Material;
class MeshRenderer;
}  // namespace engine

namespace Quorim {

class ColorPalette;
class PlayerController;

class BackgroundController : public engine::Behaviour {
public:
    static constexpr float TRANSITION_SECONDS = 2;
    static constexpr float SWAP_SECONDS = 0.5f;

    void Init();
    // The scene starts on the classic background.
    void Awake() override { Init(); }
    void SetBackground(int i);
    // Cycles through the city backgrounds 1 to n - 1.
    void SkipBackground();
    // Starts the transition routine toward the background of that daily index (0: classic).
    void ChangeOnBackGroundIndex(int index);
    // Toggles the scene fog.
    void DisableFog();
    ColorPalette* GetCurrentBackground() const { return _currentBg.get(); }
    void DebugTransition();
    // Editor validation: with _applyDebug, applies _indexToDebug (clamped to the last palette).
    void OnValidate();

    // The background a transition argument leads to: ((index - 1) mod (n - 1)) + 1, 0 for the
    // classic race (index 0 or below) and whenever there are fewer than two backgrounds.
    static int TargetIndex(int index, int backgroundCount);

    int GetCurrentIndex() const { return _currentIndex; }
    bool IsTransitionRunning() const;

    void OnApplicationQuit() override;

    // Editor data.
    float _transitionSpeed = 1;
    std::vector<std::shared_ptr<ColorPalette>> _colorPalettes;
    std::vector<engine::GameObject*> _backgrounds;       // one per background; 0 is the classic race
    std::vector<engine::GameObject*> _frontBackgrounds;  // one per background
    engine::GameObject* _normalParent = nullptr;
    engine::GameObject* _dailyParent = nullptr;
    PlayerController* _playerController = nullptr;
    engine::MeshRenderer* _verticalFogRenderer = nullptr;
    std::shared_ptr<engine::Material> _skyboxMaterial;
    std::shared_ptr<engine::Material> _buildingMaterial;
    std::vector<engine::Animator*> _bgAnimators;
    std::vector<engine::Animator*> _bgFrontAnimators;
    engine::Animator* _normalAnimator = nullptr;
    engine::Animator* _dailyAnimator = nullptr;
    engine::Button* _dailyRaceButton = nullptr;
    int _indexToDebug = 0;
    bool _applyDebug = false;

private:
    engine::Routine Transition(int index);
    void SwapObjects(int k);
    void BlendToward(const ColorPalette& target, float factor);
    engine::GameObject* BackgroundAt(int i) const;
    engine::GameObject* FrontAt(int i) const;
    engine::Animator* AnimatorAt(const std::vector<engine::Animator*>& list, int i) const;
    void SetDailyButtonInteractable(bool on);

    std::shared_ptr<ColorPalette> _currentBg;
    engine::Ref<engine::GameObject> _currentBgGO;
    engine::Ref<engine::GameObject> _currentFrontBgGO;
    int _currentIndex = 0;
    engine::Coroutine _transition;
};

}  // namespace Quorim
