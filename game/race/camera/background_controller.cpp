/*
 * Switches the race scenery between the classic background and the city ones by writing palette
 * values into the fog, skybox and building materials and by toggling background objects.
 * SetBackground applies a palette at once, while ChangeOnBackGroundIndex runs Transition, which
 * blends a little each frame and swaps the objects partway through. Both end in SwapObjects, which
 * remembers the shown pair so that the next switch can hide it. _currentIndex holds the old
 * background until a transition finishes, because the closing animations are looked up with it.
 */
#include "game/race/camera/background_controller.h"

#include "game/race/controller/player_controller.h"
#include "game/race/effects/color_palette.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/render_settings.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/selectable.h"

namespace Quorim {

using engine::Color;
using engine::Mathf;

namespace {

constexpr const char* CLOSE = "Close";

// A missing or destroyed animator is skipped, so a background without one simply has no closing
// animation.
void Trigger(engine::Animator* animator) {
    if (engine::Object::IsAlive(animator)) animator->SetTrigger(CLOSE);
}

void ParentUnder(engine::Transform* t, engine::Animator* animator) {
    if (engine::Object::IsAlive(t) && engine::Object::IsAlive(animator)) t->SetParent(animator->transform());
}

}  // namespace

int BackgroundController::TargetIndex(int index, int backgroundCount) {
    // Index 0 (and anything below) is the classic background. Said explicitly: with two
    // backgrounds the remainder of -1 by 1 is 0, which would send the classic race to the city.
    if (backgroundCount < 2 || index < 1) return 0;
    // With four backgrounds the cities are 1 to 3: index 3 gives (2 % 3) + 1 = 3, and index 4
    // gives (3 % 3) + 1 = 1, back to the first city.
    return ((index - 1) % (backgroundCount - 1)) + 1;
}

// An index outside the list gives null, so the lists may have different lengths and a missing
// entry just shows nothing.
engine::GameObject* BackgroundController::BackgroundAt(int i) const {
    return i >= 0 && i < static_cast<int>(_backgrounds.size()) ? _backgrounds[static_cast<size_t>(i)] : nullptr;
}

engine::GameObject* BackgroundController::FrontAt(int i) const {
    return i >= 0 && i < static_cast<int>(_frontBackgrounds.size()) ? _frontBackgrounds[static_cast<size_t>(i)] : nullptr;
}

engine::Animator* BackgroundController::AnimatorAt(const std::vector<engine::Animator*>& list, int i) const {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

void BackgroundController::SetDailyButtonInteractable(bool on) {
    if (engine::Object::IsAlive(_dailyRaceButton)) _dailyRaceButton->interactable = on;
}

// SwapObjects hides only the pair it recorded earlier, and nothing is recorded yet, so the loops
// must switch the other backgrounds off before background 0 is shown.
void BackgroundController::Init() {
    _currentIndex = 0;
    // Only the classic background shows at start-up, whatever the scene left on.
    for (size_t i = 1; i < _backgrounds.size(); ++i)
        if (engine::Object::IsAlive(_backgrounds[i])) _backgrounds[i]->SetActive(false);
    for (size_t i = 1; i < _frontBackgrounds.size(); ++i)
        if (engine::Object::IsAlive(_frontBackgrounds[i])) _frontBackgrounds[i]->SetActive(false);
    SetBackground(0);
}

// A missing palette leaves the colours and _currentBg as they were, but the objects are still
// swapped. _currentIndex is not touched here: SkipBackground sets it before the call.
void BackgroundController::SetBackground(int i) {
    if (i >= 0 && i < static_cast<int>(_colorPalettes.size()) && _colorPalettes[static_cast<size_t>(i)]) {
        _currentBg = _colorPalettes[static_cast<size_t>(i)];
        const ColorPalette& p = *_currentBg;
        engine::RenderSettings::set_fogColor(p.FogColor);
        if (engine::Object::IsAlive(_verticalFogRenderer)) {
            if (std::shared_ptr<engine::Material> fog = _verticalFogRenderer->sharedMaterial()) {
                fog->SetColor("_Color", p.VerticalFogColor);
                _verticalFogRenderer->set_sharedMaterial(fog);
            }
        }
        if (_skyboxMaterial) {
            _skyboxMaterial->SetColor("_Color2", p.SkyboxTopColor);
            _skyboxMaterial->SetColor("_Color1", p.SkyboxBotColor);
            _skyboxMaterial->SetFloat("_Intensity", p.SkyboxIntensity);
            _skyboxMaterial->SetFloat("_Exponent", p.SkyboxExponent);
        }
        if (_buildingMaterial) _buildingMaterial->SetColor("_EmissionColor", p.BuildingColor);
    }
    SwapObjects(i);
}

// The recorded pair is hidden before the new one is shown, so when both are the same object it
// ends up active. An index without an object records null, and the next swap then has nothing to
// hide.
void BackgroundController::SwapObjects(int k) {
    if (engine::GameObject* g = _currentBgGO.Get()) g->SetActive(false);
    if (engine::GameObject* g = _currentFrontBgGO.Get()) g->SetActive(false);
    engine::GameObject* bg = BackgroundAt(k);
    engine::GameObject* front = FrontAt(k);
    if (engine::Object::IsAlive(bg)) bg->SetActive(true);
    if (engine::Object::IsAlive(front)) front->SetActive(true);
    _currentBgGO = engine::Object::IsAlive(bg) ? bg : nullptr;
    _currentFrontBgGO = engine::Object::IsAlive(front) ? front : nullptr;
}

// Steps through the cities without coming back to 0: with three backgrounds the index goes 0, 1,
// 2, then (2 % 2) + 1 = 1.
void BackgroundController::SkipBackground() {
    const int n = static_cast<int>(_backgrounds.size());
    // With fewer than two backgrounds there is no city to skip to.
    _currentIndex = n < 2 ? 0 : (_currentIndex % (n - 1)) + 1;
    SetBackground(_currentIndex);
}

void BackgroundController::ChangeOnBackGroundIndex(int index) {
    // Two routines at once would blend toward different palettes and both swap objects, so the
    // running one is stopped first. The new one also turns the daily button back on, which the
    // stopped one no longer does.
    if (_transition) StopCoroutine(_transition);
    _transition = StartCoroutine(Transition(index));
}

bool BackgroundController::IsTransitionRunning() const { return _transition && IsCoroutineRunning(_transition); }

// Blends from the current values rather than from the starting ones, so each call covers a
// fraction f of what is left and the change slows down near its goal. With f = 0.1, a value going
// from 0 to 1 reads 0.1, then 0.19.
void BackgroundController::BlendToward(const ColorPalette& p, float f) {
    engine::RenderSettings::set_fogColor(Color::Lerp(engine::RenderSettings::fogColor(), p.FogColor, f));
    if (engine::Object::IsAlive(_verticalFogRenderer))
        if (std::shared_ptr<engine::Material> fog = _verticalFogRenderer->sharedMaterial())
            fog->SetColor("_Color", Color::Lerp(fog->GetColor("_Color"), p.VerticalFogColor, f));
    if (_skyboxMaterial) {
        _skyboxMaterial->SetColor("_Color2", Color::Lerp(_skyboxMaterial->GetColor("_Color2"), p.SkyboxTopColor, f));
        _skyboxMaterial->SetColor("_Color1", Color::Lerp(_skyboxMaterial->GetColor("_Color1"), p.SkyboxBotColor, f));
        _skyboxMaterial->SetFloat("_Intensity", Mathf::Lerp(_skyboxMaterial->GetFloat("_Intensity"), p.SkyboxIntensity, f));
        _skyboxMaterial->SetFloat("_Exponent", Mathf::Lerp(_skyboxMaterial->GetFloat("_Exponent"), p.SkyboxExponent, f));
    }
    if (_buildingMaterial)
        _buildingMaterial->SetColor("_EmissionColor", Color::Lerp(_buildingMaterial->GetColor("_EmissionColor"), p.BuildingColor, f));
}

engine::Routine BackgroundController::Transition(int index) {
    const int k = TargetIndex(index, static_cast<int>(_backgrounds.size()));
    // The front object stays visible until SwapObjects hides it.
    if (engine::GameObject* g = _currentBgGO.Get(); g && g->activeSelf()) g->SetActive(false);
    SetDailyButtonInteractable(false);
    engine::GameObject* chaseGo =
        engine::Object::IsAlive(_playerController) ? _playerController->GetChaseEnemiesGo() : nullptr;
    // Held as a Ref because the routine spans many frames and the opponents' object may be
    // destroyed in between.
    engine::Ref<engine::Transform> chase(engine::Object::IsAlive(chaseGo) ? chaseGo->transform() : nullptr);

    // _currentIndex still names the background being left, so these are the old scenery's closing
    // animations.
    Trigger(AnimatorAt(_bgAnimators, _currentIndex));
    Trigger(AnimatorAt(_bgFrontAnimators, _currentIndex));

    const bool returnToNormal = k == 0;
    if (engine::Object::IsAlive(_normalAnimator)) _normalAnimator->set_enabled(true);
    // The target alone decides the direction: 0 closes the daily animator and enters the normal
    // one, and a city does the reverse.
    engine::Animator* leaving = returnToNormal ? _dailyAnimator : _normalAnimator;
    engine::Animator* entering = returnToNormal ? _normalAnimator : _dailyAnimator;
    Trigger(leaving);
    // The chased opponents move along with the closing animator until the swap hands them to the
    // entered one.
    ParentUnder(chase.Get(), leaving);

    // The shared pointer keeps the palette alive across the frames of the blend. It is null past
    // the end of the list, and then only the objects change.
    std::shared_ptr<ColorPalette> palette =
        k < static_cast<int>(_colorPalettes.size()) ? _colorPalettes[static_cast<size_t>(k)] : nullptr;
    if (palette) _currentBg = palette;
    const double startTime = engine::Time::timeAsDouble();
    const float factor = Mathf::Clamp01(_transitionSpeed * engine::Time::fixedDeltaTime());
    bool swapped = false;
    // The captured locals live in the coroutine's frame, so the references stay valid after each
    // co_await.
    auto swap = [&] {
        swapped = true;
        ParentUnder(chase.Get(), entering);
        SwapObjects(k);
        if (engine::Object::IsAlive(_normalParent)) _normalParent->SetActive(returnToNormal);
        if (engine::Object::IsAlive(_dailyParent)) _dailyParent->SetActive(!returnToNormal);
        // This comes after the new parent is set, since the local position is measured from that
        // parent.
        if (engine::Transform* t = chase.Get()) t->set_localPosition(engine::Vector3::zero());
        if (engine::Object::IsAlive(_playerController)) _playerController->ReplacePlayer(!returnToNormal);
    };

    while (engine::Time::timeAsDouble() - startTime < TRANSITION_SECONDS) {
        if (palette) BlendToward(*palette, factor);
        if (!swapped && engine::Time::timeAsDouble() - startTime > SWAP_SECONDS) swap();
        co_await engine::NextFrame{};
    }
    // One long frame can jump from before SWAP_SECONDS to past TRANSITION_SECONDS, which ends the
    // loop without a swap. Doing it here makes sure the new scenery is shown.
    if (!swapped) swap();
    _currentIndex = k;
    SetDailyButtonInteractable(true);
    _transition = {};
}

void BackgroundController::DisableFog() { engine::RenderSettings::set_fog(!engine::RenderSettings::fog()); }

void BackgroundController::DebugTransition() { ChangeOnBackGroundIndex(_indexToDebug); }

void BackgroundController::OnValidate() {
    if (!_applyDebug) return;
    // Clearing the flag makes it work like a button: each tick applies the background once.
    _applyDebug = false;
    const int last = static_cast<int>(_colorPalettes.size()) - 1;
    // Without palettes the clamp below would have the range 0 to -1.
    if (last < 0) return;
    _indexToDebug = Mathf::Clamp(_indexToDebug, 0, last);
    SetBackground(_indexToDebug);
}

// The palettes are written straight into the materials, so the classic values are put back on them
// before the application ends.
void BackgroundController::OnApplicationQuit() { SetBackground(0); }

}  // namespace Quorim
