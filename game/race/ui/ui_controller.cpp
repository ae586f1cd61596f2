/*
 * Switches the race UI between the menu, game, end and daily end panels and fills in their texts,
 * key images and buttons. Init shows the menu first, then adds the daily price from the coins
 * controller and the key count from the local store. The play and return clicks fire "Close"
 * triggers on animators rather than hiding panels themselves. References go through the small
 * helpers below, which ignore null or destroyed objects, so a scene may leave widgets out. On
 * regaining focus or resuming, the visible panels are switched off and on again.
 */
#include "game/race/ui/ui_controller.h"

#include "data/local/data_cache_local.h"
#include "game/race/camera/camera_controller.h"
#include "game/race/controller/game_controller.h"
#include "game/race/ui/endgame_key_ui.h"
#include "game/race/ui/ordinal.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "services/core/services_manager.h"

namespace Quorim {

using DataCacheLocalNS::DataCacheLocal;
using engine::Object;

// Hashed once so that Trigger can pass an int; both spellings must match the animators' parameter
// names exactly.
const int UiController::CloseTrigger = engine::Animator::StringToHash("Close");
const int UiController::SwapeTrigger = engine::Animator::StringToHash("Swape");

namespace {

void SetActive(engine::GameObject* g, bool on) {
    if (Object::IsAlive(g)) g->SetActive(on);
}
// The component overload switches the whole object the component sits on, not just the component.
void SetActive(engine::Component* c, bool on) {
    if (Object::IsAlive(c)) c->gameObject()->SetActive(on);
}
void SetText(engine::Text* t, const std::string& text) {
    if (Object::IsAlive(t)) t->text = text;
}
void SetInteractable(engine::Button* b, bool on) {
    if (Object::IsAlive(b)) b->interactable = on;
}
void Trigger(engine::Animator* a, int hash) {
    if (Object::IsAlive(a)) a->SetTrigger(hash);
}
// A panel that is switched on under an inactive parent counts as inactive here.
bool ActiveInHierarchy(const engine::GameObject* g) { return Object::IsAlive(g) && g->activeInHierarchy(); }

}  // namespace

DataCacheLocal* UiController::Store() {
    // Asked of the registry at each Init: a store kept from an earlier one may have been replaced.
    _dataCacheLocal = ServicesManager::Instance().GetService<DataCacheLocal>(true);
    return _dataCacheLocal;
}

std::string UiController::StageText(int currentStage) {
    const int n = currentStage + 1;
    // The cap is the next multiple of 100 strictly above n: stage index 0 gives "1/100", 98 gives
    // "99/100" and 99 gives "100/200".
    const int cap = (n / 100) * 100 + 100;
    return std::to_string(n) + "/" + std::to_string(cap);
}

void UiController::Init(int currentStage) {
    MenuPanel(currentStage);
    if (CoinsController* coins = CoinsController::Instance()) {
        const std::string price = std::to_string(coins->GetDailyPrice());
        SetText(_textDailyPrice, price);
        SetText(_textDailyPriceDailyEnd, price);
    }
    DataCacheLocal* store = Store();
    // Without a store the count is taken as zero, so all key images show the off sprite.
    ShowKeyImages(store ? store->GetInt(CHEST_ROOM_KEYS_KEY, 0) : 0);
}

void UiController::ShowKeyImages(int keys) {
    // The first keys images get the on sprite: with keys = 2, images 0 and 1 are on and the rest
    // off. The index is cast to int so that a negative count turns them all off.
    for (size_t i = 0; i < _imgKeys.size(); ++i)
        if (Object::IsAlive(_imgKeys[i])) _imgKeys[i]->sprite = static_cast<int>(i) < keys ? _spriteKeyOn : _spriteKeyOff;
}

void UiController::MenuPanel(int currentStage) {
    SetActive(_endBackground, false);
    const int n = currentStage + 1;
    const std::string menuText = StageText(currentStage);
    SetText(_textStageMenu, menuText);
    SetText(_textStageInGame, std::to_string(n));
    SetText(_textStageEndGame, menuText);

    SetActive(_menuPanel, true);
    SetActive(_gamePanel, false);
    SetActive(_endPanel, false);
    SetActive(_dailyEndPanel, false);

    // currentStage is zero-based, so these entries first appear at index 2, where n is 3.
    SetActive(_shopGO, n > 2);
    SetActive(_dailyGO, n > 2);

    // The daily race opens at n = 5 (index 4). For n of 3 and 4 its entry is already shown, but
    // with the lock image on and the button not clickable.
    const bool locked = n < 5;
    SetActive(_imgDailyLock, locked);
    SetInteractable(_dailyRaceButton, !locked);
    SetActive(_activePartGO, !locked);
    SetActive(_goTextRemaining, !locked);
}

// Leaves the end panels as they are; MenuPanel is what hides them.
void UiController::GamePanel() {
    SetActive(_menuPanel, false);
    SetActive(_gamePanel, true);
}

void UiController::EndGamePanel(bool win, int place, int keys, bool chestRoomUnlocked) {
    SetActive(_endBackground, true);
    SetText(_textRankNumber, std::to_string(place));
    SetText(_textRankSuffix, OrdinalSuffix(place));

    SetActive(_gamePanel, false);
    SetActive(_endPanel, true);
    SetActive(_loseGO, !win);
    SetActive(_winGO, win);

    // keys is a count and i an index: with keys = 2, steps 0 and 1 show their objects and only
    // step 1 animates.
    for (size_t i = 0; i < _keySteps.size(); ++i) {
        EndgameKeyUI* step = _keySteps[i];
        if (!Object::IsAlive(step)) continue;
        const int index = static_cast<int>(i);
        step->SetState(index < keys);
        // Only the step just earned animates.
        step->ActivateAnim(keys == index + 1);
    }
    ShowKeyImages(keys);

    // The chest room button excludes the other two: either it is shown, or the rewarded and
    // continue buttons are.
    SetActive(_chestRoomButtonGO, chestRoomUnlocked);
    SetInteractable(_chestRoomButton, chestRoomUnlocked);
    SetActive(_rewardedChestRoomButtonGO, !chestRoomUnlocked);
    SetActive(_continueButtonGO, !chestRoomUnlocked);
}

void UiController::DailyEndGamePanel(DailyRaceController* /*daily*/) {
    // Ends in the same button layout as SetButtonDailyGo(false): the play button gives way to the
    // two retry choices.
    SetActive(_buttonPlayDaily, false);
    SetActive(_goCoinsRetry, true);
    SetActive(_goRewardedRetry, true);
    SetActive(_gamePanel, false);
    SetActive(_dailyEndPanel, true);
}

void UiController::ClickOnPlay() {
    GameController* game = GameController::Instance();
    // The flag is hidden when there is no game controller, just as outside daily mode.
    SetActive(_imgCityFlag, game && game->IsDailyModeActive());
    Trigger(_menuAnimator, CloseTrigger);
}

void UiController::ClickOnReturnToMenu() {
    // The normal end panel is tested first; the daily animator gets the trigger in every other
    // case, even when neither panel is showing.
    if (ActiveInHierarchy(_endPanel)) Trigger(_endPanelAnimator, CloseTrigger);
    else Trigger(_dailyEndPanelAnimator, CloseTrigger);
}

void UiController::SetButtonDailyGo(bool active) {
    // The panel test comes before the buttons change, so an open daily end panel is sent its way
    // back to the menu only when the play button is being restored.
    if (active && IsDailyRaceEndPanelActive()) ClickOnReturnToMenu();
    SetActive(_buttonPlayDaily, active);
    SetActive(_goCoinsRetry, !active);
    SetActive(_goRewardedRetry, !active);
}

void UiController::SetDailyCanvasActive(bool active) {
    SetActive(_dailyCanvas, active);
    if (CameraController* camera = CameraController::Instance()) {
        if (active) camera->EnableShopCamera();
        else camera->CloseAllCamera();
    }
    // Fired both when opening and when closing, and also when the scene has no camera controller.
    TriggerSwape();
}

void UiController::TriggerSwape() { Trigger(_menuAnimator, SwapeTrigger); }

void UiController::SetDailyCoinsRetry(bool active) {
    SetInteractable(_buttonCoinsRetry, active);
    SetInteractable(_buttonCoinsRetryDailyEnd, active);
}

void UiController::ActiveByABTest(bool withPoint) {
    // The two lists are complementary: one is switched off whenever the other is on.
    for (engine::GameObject* g : _goTestWithoutPoint) SetActive(g, !withPoint);
    for (engine::GameObject* g : _goTestWithPoint) SetActive(g, withPoint);
}

bool UiController::IsDailyRaceEndPanelActive() const { return ActiveInHierarchy(_dailyEndPanel); }

// Hides the panel at once, without the "Close" trigger, and leaves _endBackground on until
// MenuPanel switches it off.
void UiController::CloseEndGame() { SetActive(_endPanel, false); }

void UiController::RefreshPanels() {
    // Only panels already visible are cycled, so a refresh never opens a hidden one. This test
    // also rules out null, which allows the direct calls below.
    if (ActiveInHierarchy(_menuPanel)) {
        _menuPanel->SetActive(false);
        _menuPanel->SetActive(true);
        // Sent after the menu is active again, and only while the daily canvas is open.
        if (ActiveInHierarchy(_dailyCanvas)) TriggerSwape();
    }
    for (engine::GameObject* panel : {_endPanel, _dailyEndPanel})
        if (ActiveInHierarchy(panel)) {
            panel->SetActive(false);
            panel->SetActive(true);
        }
}

void UiController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) RefreshPanels();
}

void UiController::OnApplicationPause(bool paused) {
    // The flag is false on resume, the opposite sense to hasFocus above.
    if (!paused) RefreshPanels();
}

}  // namespace Quorim
