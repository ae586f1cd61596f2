#pragma once
// UiController: switches the game scene's screens: the menu (stage counter, shop and daily-race
// entries, chest-room keys), the race panel, the classic end panel (place with its ordinal suffix,
// win or lose view, key progress, chest-room or continue buttons), the daily race's end panel and
// the buttons that start or retry a daily try. The menu's and end panels' "Close" animations end
// with events ("LaunchGame", "LaunchMenu") handled by the game controller's animator events.
// When the application gains focus or resumes, the panels on screen are switched off and on again.
// Every reference is editor data and may be missing: what it would show is skipped.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace engine {
class Animator;
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}
class DailyRaceController;
class EndgameKeyUI;

class UiController : public engine::Behaviour {
public:
    static constexpr const char* CHEST_ROOM_KEYS_KEY = "ChestRoomKeys";
    static const int CloseTrigger;  // "Close"
    static const int SwapeTrigger;  // "Swape"

    void Init(int currentStage);
    void MenuPanel(int currentStage);
    void GamePanel();
    void EndGamePanel(bool win, int place, int keys, bool chestRoomUnlocked);
    void DailyEndGamePanel(DailyRaceController* daily);
    void ClickOnPlay();
    void ClickOnReturnToMenu();
    void SetButtonDailyGo(bool active);
    void SetDailyCanvasActive(bool active);
    void TriggerSwape();
    void SetDailyCoinsRetry(bool active);
    void ActiveByABTest(bool withPoint);
    bool IsDailyRaceEndPanelActive() const;
    void CloseEndGame();

    // "n/cap": the stage shown to the player (counter + 1) over the next multiple of 100 above it.
    static std::string StageText(int currentStage);

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    // Editor data: the menu.
    engine::GameObject* _menuPanel = nullptr;
    engine::Animator* _menuAnimator = nullptr;
    engine::Text* _textStageMenu = nullptr;
    engine::Text* _textStageInGame = nullptr;
    engine::Text* _textStageEndGame = nullptr;
    engine::GameObject* _shopGO = nullptr;   // the shop entry
    engine::GameObject* _dailyGO = nullptr;  // the daily-race entry
    engine::GameObject* _dailyCanvas = nullptr;
    engine::Button* _dailyRaceButton = nullptr;
    engine::Button* _buttonPlayDaily = nullptr;
    engine::Button* _buttonCoinsRetry = nullptr;            // menu
    engine::GameObject* _goCoinsRetry = nullptr;            // menu
    engine::Button* _buttonRewardedRetry = nullptr;         // menu
    engine::GameObject* _goRewardedRetry = nullptr;         // menu
    engine::Button* _buttonCoinsRetryDailyEnd = nullptr;    // daily end panel
    engine::Button* _buttonRewardedRetryDailyEnd = nullptr; // daily end panel
    engine::Text* _textDailyPrice = nullptr;                // menu
    engine::Text* _textDailyPriceDailyEnd = nullptr;        // daily end panel
    engine::Image* _imgDailyLock = nullptr;
    engine::GameObject* _activePartGO = nullptr;
    engine::GameObject* _goTextRemaining = nullptr;
    std::vector<engine::Image*> _imgKeys;
    std::shared_ptr<engine::Sprite> _spriteKeyOn;
    std::shared_ptr<engine::Sprite> _spriteKeyOff;
    // The race.
    engine::GameObject* _gamePanel = nullptr;
    engine::Image* _imgCityFlag = nullptr;
    // The classic end panel.
    engine::GameObject* _endPanel = nullptr;
    engine::Animator* _endPanelAnimator = nullptr;
    engine::GameObject* _loseGO = nullptr;
    engine::GameObject* _winGO = nullptr;
    engine::GameObject* _endBackground = nullptr;
    engine::Text* _textRankNumber = nullptr;
    engine::Text* _textRankSuffix = nullptr;
    std::vector<EndgameKeyUI*> _keySteps;
    engine::GameObject* _chestRoomButtonGO = nullptr;
    engine::Button* _chestRoomButton = nullptr;
    engine::GameObject* _rewardedChestRoomButtonGO = nullptr;
    engine::GameObject* _continueButtonGO = nullptr;
    // The daily end panel.
    engine::GameObject* _dailyEndPanel = nullptr;
    engine::Animator* _dailyEndPanelAnimator = nullptr;
    // The daily race's A/B display variants.
    std::vector<engine::GameObject*> _goTestWithoutPoint;
    std::vector<engine::GameObject*> _goTestWithPoint;

private:
    DataCacheLocalNS::DataCacheLocal* Store();
    void ShowKeyImages(int keys);
    void RefreshPanels();

    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
};

}  // namespace Quorim
