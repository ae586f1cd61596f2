#pragma once
// DailyRaceController: the daily race mode of the game scene. Once the game clock is ready it
// picks the race of the day from its list (day index mod the list size), places that race's track
// section, shows the day's progress (city flag, progress bar, reward check marks) and a countdown
// to local midnight. A finished daily try is scored, the reward tiers reached are paid (the item,
// or coins when the item is already owned), the progress bar is animated, and a retry or (all
// three tiers won) a paid skip to the next race is offered. It also toggles the menu between the
// classic and the daily race, and moves to the next race when the day changes.
//
// Day changes: the controller remembers the clock's live day at which the current race was placed
// and moves on only when the live day passes it, so one midnight advances the race exactly once,
// and a paid skip (which already advanced it) is never followed by a second advance. The check
// runs with or without registered banners, so a run across midnight always gets the new race.
//
// What the game scene sets (editor data; every reference may be missing, which skips its use):
//   _listDailyRaces        list of {"resource": "Game/DailyRaces/DailyRace<n>"} (n = 0..4); a race
//                          file that fails to load is left out (reported), the rest play
//   _coinReward            coins per tier 0..2 paid when the tier's item is already owned
//   _logoTowns, _flagTowns, _flagTownsIngame   sprites indexed by TownType - 2 (NewYork first)
//   _coinSprite            the coin picture of the banners' coin slots
//   _initSpawnPoint, _dailyParentTransf        where the daily track section goes
//   _dailyRaceButton, _shopButton              menu buttons (made clickable once ready)
//   _textRemainingTimeMain                     the menu countdown
//   _imgFlagDailyRace, _imgFlagDailyRaceInGame the city flags
//   percent display: _textBestScore, _textFasterThanWithout, _textFasterThanMainWithout,
//                    _sliderProgress (end panel), _sliderBestProgress (menu)
//   points display:  _textFasterThanWith and _goFasterThanWith (4 each: 200, 300, 400, 2000
//                    points), _imgSliderWith (end panel), _imgSliderMainWith (menu)
//   _imgCheckmark, _imgMainCheckmark           3 check marks each (end panel, menu)
//   _coinRewardTextGo, _coinRewardMainTextGo   3 coin-reward labels each
//   _previewAnimator                           3 reward preview animators
//   _skipDayButtonGO, _replayRewardButtonGO, _replayCoinButtonGO and their _endGame... twins
//   _uiController, _patternController, _playerController, _backgroundController, _gameController
//   _endAnimSpeed (1), _skipDayPrice (2500)
// The chest room is reached through its neighbour slot, the wallet through its instance.
// Main thread only; the routines are stepped once per frame by the world.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/runtime/date_time.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace Quorim {

class BackgroundController;
class BanniereBehaviour;
class Clock;
class DailyRace;
class GameController;
class IShopItem;
class PatternBehaviour;
class PatternController;
class PlayerController;
class UiController;

class DailyRaceController : public engine::Behaviour {
  public:
    static constexpr const char* SKIP_DAILY_LOCATION = "skip daily";
    static constexpr const char* NO_TIME_TEXT = "-:-:-";
    static constexpr int TIER_COUNT = 3;

    static DailyRaceController* Instance() { return instance_.Get(); }

    // Editor data (see the header comment).
    std::vector<std::shared_ptr<DailyRace>> _listDailyRaces;
    std::vector<int> _coinReward;
    std::vector<std::shared_ptr<engine::Sprite>> _logoTowns;
    std::vector<std::shared_ptr<engine::Sprite>> _flagTowns;
    std::vector<std::shared_ptr<engine::Sprite>> _flagTownsIngame;
    std::shared_ptr<engine::Sprite> _coinSprite;
    engine::Transform* _initSpawnPoint = nullptr;
    engine::Transform* _dailyParentTransf = nullptr;
    engine::Button* _dailyRaceButton = nullptr;
    engine::Button* _shopButton = nullptr;
    engine::Text* _textRemainingTimeMain = nullptr;
    engine::Image* _imgFlagDailyRace = nullptr;
    engine::Image* _imgFlagDailyRaceInGame = nullptr;
    engine::Text* _textBestScore = nullptr;
    engine::Text* _textFasterThanWithout = nullptr;
    engine::Text* _textFasterThanMainWithout = nullptr;
    engine::Slider* _sliderProgress = nullptr;
    engine::Slider* _sliderBestProgress = nullptr;
    std::vector<engine::Text*> _textFasterThanWith;
    std::vector<engine::GameObject*> _goFasterThanWith;
    engine::Image* _imgSliderWith = nullptr;
    engine::Image* _imgSliderMainWith = nullptr;
    std::vector<engine::Image*> _imgCheckmark;
    std::vector<engine::Image*> _imgMainCheckmark;
    std::vector<engine::GameObject*> _coinRewardTextGo;
    std::vector<engine::GameObject*> _coinRewardMainTextGo;
    std::vector<engine::Animator*> _previewAnimator;
    engine::GameObject* _skipDayButtonGO = nullptr;
    engine::GameObject* _replayRewardButtonGO = nullptr;
    engine::GameObject* _replayCoinButtonGO = nullptr;
    engine::GameObject* _endGameSkipDayButtonGO = nullptr;
    engine::GameObject* _endGameReplayRewardButtonGO = nullptr;
    engine::GameObject* _endGameReplayCoinButtonGO = nullptr;
    UiController* _uiController = nullptr;
    PatternController* _patternController = nullptr;
    PlayerController* _playerController = nullptr;
    BackgroundController* _backgroundController = nullptr;
    GameController* _gameController = nullptr;
    float _endAnimSpeed = 1;
    // The price of skipping to the next race.
    int _skipDayPrice = 2500;

    // Start-up (called by the game controller).
    void Init();
    // False when a daily try starts; true after a bought or watched retry (saved at once, so a
    // paid retry survives a quit).
    void SetCanRace(bool canRace);
    void Play();
    // Scores the finished daily try.
    void FinishRace();
    // Toggles the classic and the daily race.
    void ClickOnDailyRaces();
    // Pays the skip price and moves to the next race; nothing without enough coins.
    void SkipDay(bool endgame);
    // Moves to the next race (after the current daily race when one is running).
    void ReSetup();
    // Opens the shop on the last item won.
    void ReturnToMenu();
    void ChangeInRunTimeNewDailyRace(int dayIndex);
    void switchABTest() { _withPoint = !_withPoint; }
    IShopItem* GetShopitemByIndex(int index);
    void CheckSave();

    DailyRace* GetCurrentDailyRace() const { return _currentDailyRace.get(); }
    int GetCurrentDailyRaceIndex() const { return _currentDailyRaceIndex; }
    int GetCurrentDayIndex() const { return _currentDayIndex; }
    PatternBehaviour* GetDailyPatternBehaviour() const;
    bool WithPoint() const { return _withPoint; }
    bool WithNerf() const { return _withNerf; }
    bool CanRace() const { return _canRace; }
    bool HaveBanner() const { return _haveBanner; }
    bool IsWaitingTillNewGame() const { return _waitTillNewGame; }
    // The clock has been read and the race of the day is placed.
    bool IsReady() const { return _ready; }
    // The current race's progress is loaded for its day (a race has been placed).
    bool HasRaceOfTheDay() const { return _currentDailyRace && _raceLoaded; }
    // The live registered banners, in registration order.
    std::vector<BanniereBehaviour*> GetBanniereBehaviours() const;
    IShopItem* GetLastShopItemReward() const { return _lastShopItemReward; }
    // The countdown text currently shown ("HH:MM:SS", or "-:-:-" before the clock).
    const std::string& GetRemainingTimeText() const { return _remainingTimeText; }

    // Banners register themselves once.
    void AddBanniere(BanniereBehaviour* banniere);
    void RemoveBanniere(BanniereBehaviour* banniere);
    // The current race's city logo; none without a race or for a town outside the logo list.
    std::shared_ptr<engine::Sprite> GetCurrentLogo() const;
    void DisplayItemRender(BanniereBehaviour* banniere);
    void StopItemRender(BanniereBehaviour* banniere);

    // Slider mappings: percent 75 -> 0.16875, 90 -> 0.63, 99 -> 1; points 300 -> 0.3, 700 -> 0.7,
    // 2000 -> 1. Both are clamped to 0..1.
    static float GetSliderValueByPourcent(float pourcent);
    static float GetSliderValueByPoint(int point);
    static void SetSliderWithPourcent(engine::Slider* slider, float pourcent);
    static void SetSliderWithPoint(engine::Image* image, int point);
    // Check marks 0..2 of both sets: enabled when their index is below n.
    void SetCheckMarkWithIndex(int n);
    void AnimUnlockDailyReward(int k);

    // Sprite at TownType - 2 of a list, none when outside it.
    static std::shared_ptr<engine::Sprite> TownSprite(
        const std::vector<std::shared_ptr<engine::Sprite>>& sprites, int townType);
    // "HH:MM:SS" of a span (total hours, so a full day shows "24:00:00").
    static std::string FormatRemaining(double seconds);

    void OnDestroy() override;

  private:
    Clock* GetClock();
    engine::Routine WaitForClock();
    engine::Routine UpdateTime();
    engine::Routine AnimFinishBar(int previous, float pourcent, int points);
    engine::Routine WaitForNextGame();
    void SpawnDailyRace(int dayIndex);
    // Removes the current track section (after a second) and places the race of the next day.
    void PlaceNextRace();
    void SetupUIDailyRace();
    void DestroyPattern(float delay);
    // QuickSave of the current race, once its progress has been loaded.
    void SaveRace();
    void RememberLiveDay();
    void CheckDayChange();
    void ShowReplayOrSkip();
    bool InDailyMode() const;
    bool InRace() const;
    int StageCounter() const;
    GameController* Game() const;

    static inline engine::Ref<DailyRaceController> instance_;

    std::vector<engine::Ref<BanniereBehaviour>> _bannieres;
    std::shared_ptr<DailyRace> _currentDailyRace;
    int _currentDailyRaceIndex = 0;
    int _currentDayIndex = 0;
    std::vector<IShopItem*> _currentShopItems;
    engine::Ref<PatternBehaviour> _currentDailyPatternBehaviour;
    engine::Ref<engine::GameObject> _currentDailyPatternObject;
    IShopItem* _lastShopItemReward = nullptr;
    float _startTimer = 0;
    bool _withPoint = true;
    bool _withNerf = false;
    bool _haveBanner = false;
    bool _canRace = true;
    bool _waitTillNewGame = false;
    bool _ready = false;
    bool _raceLoaded = false;  // the current race's progress has been loaded for its day
    bool _hasPlacedLiveDay = false;
    rt::DateTime _placedLiveDay;
    std::string _remainingTimeText = NO_TIME_TEXT;
    Clock* _clock = nullptr;
    engine::Coroutine _waitForClockRoutine;
    engine::Coroutine _updateTimeRoutine;
    // The end panel's bar animation of the last try; stopped when another race is placed.
    engine::Coroutine _animFinishBarRoutine;
};

}  // namespace Quorim
