#pragma once
// GameController: the game scene's conductor. It starts the scene's controllers in a fixed order,
// keeps the saved stage counter ("SaveCurrentStage"), drives the race's per-frame and per-physics-
// step loop, turns a tap in the menu into a race, ends the race with its win or loss bookkeeping,
// and runs the way back from the end panel to the menu (at most one reward popup, the "endgame"
// interstitial, the rebuilt stage, the rating prompt). It also switches between the classic and
// the daily race and sells the daily retry.
//
// Robustness rules kept here:
//   - one race per menu visit: a second tap, a second LaunchGame or a second Play before the game
//     is back in the menu does nothing; EndGame acts once per race;
//   - the back key quits only from the menu (not during a race, the launch animation, the end
//     panel or the way back);
//   - a neighbour call (analytics, ads, rating prompt, chest room, popups) that cannot be made
//     (service missing or throwing) is logged and skipped; the state change after it still happens;
//   - an exception on the way back to the menu ends that routine, but the menu is still brought
//     back.
// Main thread only (frame callbacks, animation events, buttons, one asynchronous routine).
#include <functional>
#include <optional>
#include <string>

#include "game/neighbours/ads_types.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/world.h"

namespace Quorim {

class PlayerController;
class PatternController;
class UiController;
class CameraController;
class CoinsController;
class DailyRaceController;

class GameController : public engine::Behaviour {
public:
    static constexpr const char* TAG = "[GameController] ";
    static constexpr const char* SAVE_CURRENT_STAGE_KEY = "SaveCurrentStage";
    static constexpr const char* RATING_LOCATION = "FourthGame";
    static constexpr const char* RATING_TITLE = "Enjoying Vaultro Race?";
    static constexpr const char* RATING_MESSAGE =
        "Please, let us know and rate it on the store! This would really help us making Vaultro Race even better!";

    // Set when the object wakes; before that (another behaviour's Awake), the scene's controller.
    static GameController* Instance() {
        if (GameController* c = instance_.Get()) return c;
        engine::World* world = engine::World::Current();
        return world ? world->FindObjectOfType<GameController>() : nullptr;
    }

    // Editor references.
    PlayerController* _playerController = nullptr;
    PatternController* _patternController = nullptr;
    UiController* _uiController = nullptr;
    CameraController* _cameraController = nullptr;
    CoinsController* _coinsController = nullptr;
    DailyRaceController* _dailyRaceController = nullptr;

    int GetCurrentStage() const { return _currentStage; }
    bool IsDailyModeActive() const { return _dailyRaceMode; }
    bool IsInGame() const { return _inGame; }
    float GetFps() const { return _fps; }
    // The menu is shown and waits for a tap: no race, no launch, no end panel, no way back.
    bool IsInMenu() const { return !_inGame && !_launched; }
    bool IsLost() const { return _lost; }
    bool IsUpdatingCamera() const { return _updateCam; }
    bool IsReturningToMenu() const { return _returning; }
    bool IsPopupShown() const { return _popupShown; }
    bool IsChestRoomOpened() const { return _chestRoomOpened; }
    bool HasWatchedRewarded() const { return _watchedRewarded; }
    int GetChestRoomVisits() const { return _nbTimeChestRoomOpened; }
    float GetFixedDeltaTime() const { return _fixedDeltaTime; }
    // The last race: its place and its duration in game seconds (from Play to EndGame).
    int GetLastPlace() const { return _lastPlace; }
    double GetLastRaceSeconds() const { return _lastRaceSeconds; }
    // Races started by Play since the scene began.
    int GetRacesStarted() const { return _racesStarted; }

    // The start-up order: wallet, UI, track, camera, physics step, runners, daily race.
    void Init();
    // The menu tap (or the daily screen's play button): closes the menu; its animation's end
    // calls Play.
    void LaunchGame();
    // Starts the race.
    void Play();
    // The player's runner crossed the finish line at that place (1 is a win).
    void EndGame(int place);
    // Back from the end panel (or a popup, the shop, the chest room); returns at once.
    void ReturnToMenu(bool goToDaily);
    void SetDailyMode(bool active);
    void ApplyDailyMode(bool active);
    void BuyDailyChance();
    void RewardedDailyChance();
    // The rewarded daily retry's reward.
    void TempAction();
    void SetPopupShown(bool shown) { _popupShown = shown; }
    void OpenChestroom() { _chestRoomOpened = true; }
    void SetWatchedRewarded(bool watched) { _watchedRewarded = watched; }
    void ReloadScene();
    void DebugDesactiveActive(engine::GameObject* target);

    // Engine callbacks. Runs after the scene's other controllers have woken.
    int ExecutionOrder() const override { return 10; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // The way back's routine stops with the object; a later ReturnToMenu may start it again.
    void OnDisable() override { _returning = false; }
    void OnDestroy() override;

    // The rewarded daily retry.
    AdData _rewardedAdData{"DailyRetry", AD_TYPE::REWARDED, ACTION::DISPLAY, "", nullptr, false};

private:
    bool PopupHandler();
    void GoToMenu();
    // What is left of GoToMenu when the way back failed before reaching it.
    void RecoverToMenu();
    engine::Routine ReturnToMenuRoutine(bool goToDaily);
    engine::Routine DebugDesactiveActiveRoutine(engine::Ref<engine::GameObject> target);
    void RestoreTime();
    void StartGameAnalytics();
    void EndGameAnalytics(int place, bool win);
    // The shop's selected skin; none without a shop or a selection (the event then says "NONE").
    std::optional<std::string> SelectedSkinName() const;

    static inline engine::Ref<GameController> instance_;

    int _currentStage = 0;
    float _fixedDeltaTime = 0.02f;
    float _fps = 60;
    float _timerFps = 0;
    float _totalUnscaledDeltaTime = 0;
    int _frameCounter = 0;
    int _nbTimeChestRoomOpened = 0;
    bool _inGame = false;
    bool _updateCam = false;
    bool _lost = false;
    bool _dailyRaceMode = false;
    bool _watchedRewarded = false;
    bool _popupShown = false;
    bool _chestRoomOpened = false;
    // This menu visit's race was launched (reset when the menu is back).
    bool _launched = false;
    // This menu visit's race was started by Play.
    bool _played = false;
    // The way back to the menu is running (waiting for the interstitial).
    bool _returning = false;
    bool _initDone = false;
    double _raceStartTime = 0;
    double _lastRaceSeconds = 0;
    int _lastPlace = 0;
    int _racesStarted = 0;
};

// Runs a neighbour call; an exception is logged (with what was being done) and swallowed, so
// the state change that follows still happens. Returns whether the call ran to its end.
bool GuardedCall(const char* what, const std::function<void()>& call);

}  // namespace Quorim
