/*
 * Runs the loop of menu, race, end panel and menu, and passes each step on to the runners, camera,
 * interface, daily race and analytics. A tap reaches LaunchGame, Play starts the race, EndGame
 * scores it, and ReturnToMenu leads through a possible popup or ad to GoToMenu. _launched and
 * _played block a second start until the menu is back, _inGame marks a running race, and
 * _returning blocks a second way back. Calls to outside services mostly go through GuardedCall, so
 * their failure does not stop this loop.
 */
#include "game/race/controller/game_controller.h"

#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "analytics/center/analytics_service.h"
#include "analytics/game_events/arcade_game_events_service.h"
#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"
#include "foundation/scene_object_extensions_media.h"
#include "foundation/tasks_extensions.h"
#include "game/daily/daily_race.h"
#include "game/daily/daily_race_controller.h"
#include "game/neighbours/ads_service.h"
#include "game/neighbours/chest_room.h"
#include "game/neighbours/popups.h"
#include "game/neighbours/shop.h"
#include "game/race/camera/camera_controller.h"
#include "game/race/controller/conversion_events.h"
#include "game/race/controller/player_controller.h"
#include "game/race/patterns/pattern_controller.h"
#include "game/race/ui/ui_controller.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "services/core/services_manager.h"

namespace Quorim {

using Analytics::ArcadeGameEventsService;
using Analytics::COMPLETION_STATUS;

// Catches everything, including exceptions not derived from std::exception, and logs it. The
// result tells whether the call finished, which the popup code uses to decide whether a popup was
// really shown.
bool GuardedCall(const char* what, const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (...) {
        engine::Debug::LogError(std::string(GameController::TAG) + what + " failed; going on without it.");
        engine::Debug::LogException(std::current_exception());
        return false;
    }
}

namespace {

DataCacheLocalNS::DataCacheLocal* LocalStore() {
    return ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>(true);
}

// The analytics services once started (null, with the registry's error line, while still starting
// or after a failure); null, quietly, when the run registers none.
ArcadeGameEventsService* ArcadeEvents() { return FindNeighbourService<ArcadeGameEventsService>(); }
Analytics::AnalyticsService* AnalyticsHub() { return FindNeighbourService<Analytics::AnalyticsService>(); }

AndroidPopUpOptions RatingOptions() {
    AndroidPopUpOptions options;
    options.title = GameController::RATING_TITLE;
    options.message = GameController::RATING_MESSAGE;
    return options;
}

void LogSkipped(const std::string& what) {
    engine::Debug::Log(std::string(GameController::TAG) + what + ": no service, skipped.");
}

// Without a pattern controller the runners get an empty list, so they can still be set up and
// reset.
std::vector<PatternBehaviour*> SpawnedSections(PatternController* patterns) {
    if (!patterns) return {};
    return patterns->GetPatternSpawneds();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and start-up

void GameController::Awake() {
    instance_ = this;
    engine::Time::set_targetFrameRate(60);
    Init();
}

void GameController::OnDestroy() {
    // During a scene reload another controller may already have registered itself; its entry must
    // not be erased by the old one.
    if (instance_.Get() == this) instance_ = nullptr;
}

void GameController::Init() {
    _timerFps = engine::Time::time() + 1;
    if (DataCacheLocalNS::DataCacheLocal* store = LocalStore()) {
        _currentStage = store->GetInt(SAVE_CURRENT_STAGE_KEY, 0);
    } else {
        engine::Debug::LogWarning(std::string(TAG) + "no local store: the stage counter starts at 0.");
        _currentStage = 0;
    }
    if (_coinsController) _coinsController->Init();
    if (_uiController) _uiController->Init(_currentStage);
    if (_patternController) _patternController->Init(_currentStage);
    if (_cameraController) _cameraController->Init();
    // Kept so that RestoreTime can put back the normal physics step after a change of speed.
    _fixedDeltaTime = engine::Time::fixedDeltaTime();
    // Must follow the pattern controller's Init, because the runners are given the sections it has
    // spawned.
    if (_playerController) _playerController->Init(SpawnedSections(_patternController));
    if (_dailyRaceController) _dailyRaceController->Init();
    _updateCam = true;
    _initDone = true;
}

void GameController::Start() {
    // Start comes after Awake, so Init has already prepared the runners when the skin is put on.
    if (_playerController) _playerController->EquipPlayer();
}

// ---------------------------------------------------------------------------------------------
// Frame and physics step

void GameController::Update() {
    const float now = engine::Time::time();
    if (now > _timerFps) {
        // The rate is the frames counted divided by their real time, cut to a whole number: 30
        // frames in 1.02 s give 29. With no time counted the last rate is kept.
        if (_totalUnscaledDeltaTime > 0)
            _fps = std::trunc(static_cast<float>(_frameCounter) / _totalUnscaledDeltaTime);
        _timerFps = now + 1;
        // Starts at 1 because this frame's time is added to the new sum below, so the count and
        // the sum cover the same frames.
        _frameCounter = 1;
        _totalUnscaledDeltaTime = 0;
    } else {
        ++_frameCounter;
    }
    _totalUnscaledDeltaTime += engine::Time::unscaledDeltaTime();

    if (_inGame) {
        if (_playerController) _playerController->PlayersFrameStep();
        // During a race neither the back key nor a launching tap is looked at.
        return;
    }
    // The back key quits from the menu only (not from the launch animation, the end panel or the
    // way back to the menu).
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && IsInMenu()) {
        engine::Debug::Log(std::string(TAG) + "back key in the menu: quitting.");
        engine::Application::Quit();
    }
    // In daily mode a tap on the screen does not launch the race.
    if (_dailyRaceMode) return;
    if (!IsInMenu()) return;
    ISubShopController* shop = SubShop();
    engine::GameObject* shopView = shop ? shop->shopViewCanvas() : nullptr;
    // Without a shop or its canvas there is nothing to cover the menu, so that counts as closed.
    const bool shopClosed = !shop || !shopView || !shopView->activeInHierarchy();
    if (shopClosed && engine::Input::GetMouseButtonDown(0) && !EventSystemExtensions::IsTouchOverUIObject()) LaunchGame();
}

void GameController::FixedUpdate() {
    // The camera also follows in the menu. EndGame clears _updateCam to leave the rig to the win
    // shot, and GoToMenu sets it again.
    if (_updateCam && _cameraController) _cameraController->CameraPhysicsStep();
    if (_inGame && _playerController) _playerController->PlayersPhysicsStep();
}

// ---------------------------------------------------------------------------------------------
// Launch and race

void GameController::LaunchGame() {
    if (_inGame || _launched) {
        engine::Debug::Log(std::string(TAG) + "LaunchGame ignored: a race was already launched from this menu.");
        return;
    }
    _launched = true;
    if (_playerController) {
        _playerController->BeforePlay();
        // _inGame is still false, so Update does not step the runners yet; this one call brings
        // them up to date with BeforePlay.
        _playerController->PlayersFrameStep();
    }
    if (_uiController) _uiController->ClickOnPlay();
    // The daily try is spent at launch, not at the finish.
    if (_dailyRaceMode && _dailyRaceController) _dailyRaceController->SetCanRace(false);
}

std::optional<std::string> GameController::SelectedSkinName() const {
    ISubShopController* shop = SubShop();
    if (!shop) return std::nullopt;
    IShopItem* skin = shop->GetSelectedItem(ISubShopController::SKINS);
    if (!skin) return std::nullopt;
    return skin->id();
}

void GameController::StartGameAnalytics() {
    // A classic race without a shop sends no start event, while a daily one is reported even then.
    if (!_dailyRaceMode && !SubShop()) return;
    const char* mode = _dailyRaceMode ? "dailyrace" : "classic";
    int level = _currentStage;
    if (_dailyRaceMode) level = _dailyRaceController ? _dailyRaceController->GetCurrentDailyRaceIndex() : 0;
    GuardedCall("the \"start game\" event", [&] {
        ArcadeGameEventsService* arcade = ArcadeEvents();
        if (!arcade) return LogSkipped("\"start game\"");
        const std::optional<std::string> skin = SelectedSkinName();
        // The pointer refers to a local string that ends with this lambda. It is null when no skin
        // is selected.
        arcade->StartGame(mode, level, skin ? &*skin : nullptr);
    });
}

void GameController::Play() {
    if (_inGame || _played) {
        engine::Debug::Log(std::string(TAG) + "Play ignored: this menu's race has already started.");
        return;
    }
    _played = true;
    // Play can be called without LaunchGame, so it also sets _launched to keep a later tap from
    // launching again.
    _launched = true;
    ++_racesStarted;
    _raceStartTime = engine::Time::timeAsDouble();
    StartGameAnalytics();
    if (_dailyRaceMode && _dailyRaceController) _dailyRaceController->Play();
    RestoreTime();
    if (_playerController) _playerController->Play();
    if (_uiController) _uiController->GamePanel();
    if (_cameraController) _cameraController->Play();
    // Set only after the runners, panel and camera have started, because Update and FixedUpdate
    // drive the race as soon as it is true.
    _inGame = true;
    // A lost race affects the next one once: the nerf is applied after the runners' Play, and the
    // flag is then cleared.
    if (_lost) {
        if (_playerController) _playerController->ApplyNerf();
        _lost = false;
    }
}

void GameController::EndGameAnalytics(int place, bool win) {
    // The finishing place is sent as the death item, so third place is reported as "3".
    const std::string deathItem = std::to_string(place);
    COMPLETION_STATUS status = win ? COMPLETION_STATUS::COMPLETE : COMPLETION_STATUS::FAIL;
    float score = static_cast<float>(_currentStage);
    int completion = win ? 1 : 0;
    if (_dailyRaceMode) {
        // A daily race always completes; it scores its index and reports the distance run.
        status = COMPLETION_STATUS::COMPLETE;
        score = 0;
        completion = 0;
        if (_dailyRaceController) {
            score = static_cast<float>(_dailyRaceController->GetCurrentDailyRaceIndex());
            if (DailyRace* race = _dailyRaceController->GetCurrentDailyRace())
                completion = static_cast<int>(race->PlayerLastPourcent);
        }
    }
    GuardedCall("the \"end game\" event", [&] {
        ArcadeGameEventsService* arcade = ArcadeEvents();
        if (!arcade) return LogSkipped("\"end game\"");
        arcade->EndGame(status, score, &deathItem, completion);
    });
}

void GameController::EndGame(int place) {
    // The first call ends the race, so a repeated one can neither count a win twice nor send a
    // second event.
    if (!_inGame) {
        engine::Debug::Log(std::string(TAG) + "EndGame ignored: no race is running.");
        return;
    }
    _updateCam = false;
    if (_cameraController) _cameraController->CameraWin();
    _inGame = false;
    _lastPlace = place;
    _lastRaceSeconds = engine::Time::timeAsDouble() - _raceStartTime;

    const bool win = place <= 1;
    if (_dailyRaceMode && _dailyRaceController) _dailyRaceController->FinishRace();
    // Sent before the counter goes up, so a classic win is reported with the stage that was just
    // run.
    EndGameAnalytics(place, win);
    if (!win) {
        // This applies to daily races as well: any place from 2 on makes the next race start with
        // the nerf.
        _lost = true;
    } else if (!_dailyRaceMode) {
        _currentStage += 1;
        // The cloud cache is preferred when its local side exists; otherwise the local store is
        // written directly. Both use the key that Init asks the local store for.
        if (DataCache* cloud = ServicesManager::Instance().GetService<DataCache>(true); cloud && cloud->Local())
            cloud->SetInt(SAVE_CURRENT_STAGE_KEY, _currentStage, true);  // cloud-saved
        else if (DataCacheLocalNS::DataCacheLocal* store = LocalStore())
            store->SetInt(SAVE_CURRENT_STAGE_KEY, _currentStage);
        else
            engine::Debug::LogWarning(std::string(TAG) + "no local store: the new stage counter is not saved.");
        if (IChestRoomWrapper* chestRoom = ChestRoom()) GuardedCall("the chest-room key", [&] { chestRoom->WinKey(); });
        // A win that raises the counter from 1 to 2 is the first to be reported, as level 3.
        if (_currentStage >= 2) {
            GuardedCall("the \"level reached\" event", [&] {
                IConversionEventsService* conversions = FindNeighbourService<IConversionEventsService>();
                if (!conversions) return LogSkipped("\"level reached\"");
                conversions->TriggerLevelReached(_currentStage + 1);
            });
        }
    }

    if (!_uiController) return;
    if (_dailyRaceMode) {
        _uiController->DailyEndGamePanel(_dailyRaceController);
    } else {
        // These values are shown when there is no chest room or when its key count fails.
        int keys = 0;
        bool unlocked = false;
        if (IChestRoomWrapper* chestRoom = ChestRoom()) {
            GuardedCall("the chest-room key count", [&] {
                keys = chestRoom->KeysCount();
                unlocked = chestRoom->ChestRoomUnlocked();
            });
        }
        _uiController->EndGamePanel(place < 2, place, keys, unlocked);
    }
}

// ---------------------------------------------------------------------------------------------
// The way back to the menu

void GameController::RestoreTime() {
    // Undoes any slow motion: both the physics step and the time scale must go back, or the next
    // race would run at the wrong pace.
    engine::Time::set_fixedDeltaTime(_fixedDeltaTime);
    engine::Time::set_timeScale(1);
}

void GameController::ReturnToMenu(bool goToDaily) {
    if (_returning) {
        engine::Debug::Log(std::string(TAG) + "ReturnToMenu ignored: the way back is already running.");
        return;
    }
    StartCoroutine(ReturnToMenuRoutine(goToDaily));
}

// After a classic race the way back may take two calls. The first can show a popup and stop there;
// the next finds _popupShown set, skips the popup and goes on to the menu.
engine::Routine GameController::ReturnToMenuRoutine(bool goToDaily) {
    _returning = true;
    bool reachedMenu = false;
    std::exception_ptr error;
    try {
        const bool dailyEndPanel = _uiController && _uiController->IsDailyRaceEndPanelActive();
        if (!_dailyRaceMode && !_popupShown && !dailyEndPanel && PopupHandler()) {
            _popupShown = true;
            if (_uiController) _uiController->CloseEndGame();
            // The early return bypasses the reset at the end, and with the flag still set every
            // later ReturnToMenu would be ignored.
            _returning = false;
            co_return;
        }
        _popupShown = false;
        _chestRoomOpened = false;
        RestoreTime();
        // No interstitial is shown below stage 2, nor right after a rewarded ad was watched for a
        // daily retry.
        if (_currentStage >= 2 && !_watchedRewarded) {
            std::optional<rt::Task<AD_STATUS>> ad;
            if (IAdsService* ads = FindNeighbourService<IAdsService>()) {
                GuardedCall("the \"endgame\" interstitial", [&] { ad = ads->ShowInterstitial("endgame", "", nullptr, nullptr); });
            }
            // Two checks: the optional is empty when there is no ad service or the call failed,
            // and the task inside it may be empty too.
            if (ad && *ad) {
                rt::Task<AD_STATUS> task = *ad;
                // Whatever the ad's outcome (shown, refused, failed), the menu follows.
                engine::WaitUntil adOver([task] { return task.IsCompleted(); });
                co_await adOver;
            }
        }
        GoToMenu();
        reachedMenu = true;
        if (goToDaily && _dailyRaceController) _dailyRaceController->ClickOnDailyRaces();
    } catch (...) {
        error = std::current_exception();
    }
    // Cleared on the failure path as well, so an exception cannot block later returns.
    _returning = false;
    if (error) {
        engine::Debug::LogException(error);
        // An exception after GoToMenu comes from opening the daily races; the menu is already back
        // then and needs no recovery.
        if (!reachedMenu) RecoverToMenu();
    }
}

// Returns true when the way back should pause, either for a popup that was shown or for an opened
// chest room. Each pause for the chest room also shifts the popup rhythm: at stage 7 with one
// counted, d is 6, which is a free-skin turn.
bool GameController::PopupHandler() {
    if (_chestRoomOpened) {
        ++_nbTimeChestRoomOpened;
        return true;
    }
    const int d = _currentStage - _nbTimeChestRoomOpened;
    // Every fifth value of d offers the daily race, provided a try is left and the current race
    // has earned no coins yet. If it cannot be shown the code goes on, so d = 15 may still offer a
    // skin.
    if (d % 5 == 0 && _dailyRaceController && _dailyRaceController->CanRace()) {
        DailyRace* race = _dailyRaceController->GetCurrentDailyRace();
        if (race && race->NbCoinsReward <= 0) {
            // Without the popup nothing would bring the game back to the menu: go on instead.
            if (ISubPopupDailyRace* popup = NeighbourSlot<ISubPopupDailyRace>::Get()) {
                if (GuardedCall("the daily-race popup", [&] { popup->Show(); })) return true;
            }
        }
    }
    if (d % 3 != 0) return false;
    ISubPopupFreeSkin* freeSkin = NeighbourSlot<ISubPopupFreeSkin>::Get();
    ISubShopController* shop = SubShop();
    if (!freeSkin || !shop) return false;
    bool offer = false;
    GuardedCall("the free-skin offer", [&] {
        IAdsService* ads = FindNeighbourService<IAdsService>();
        // The skin is won by watching an ad, so without a ready one there is no offer.
        if (!ads || !ads->IsAdReady(AD_TYPE::REWARDED)) return;
        for (IShopItem* item : shop->GetAllSubShopItem()) {
            // One locked skin of the rewarded kind is enough; when all are unlocked the popup has
            // nothing to give.
            if (item && item->townType() == TownType::Rewarded && !item->IsUnlocked()) {
                offer = true;
                break;
            }
        }
    });
    if (!offer) return false;
    return GuardedCall("the free-skin popup", [&] { freeSkin->Show(); });
}

void GameController::GoToMenu() {
    // The skipped interstitial counts for one return only.
    _watchedRewarded = false;
    RestoreTime();
    _updateCam = true;
    // The menu is back: the next tap launches a race again.
    _launched = false;
    _played = false;
    // The stage must be built before the runners' Reset, which receives the new sections. In daily
    // mode no classic stage is spawned here.
    if (!_dailyRaceMode && _patternController) _patternController->SpawnStage(_currentStage);
    if (_uiController) _uiController->MenuPanel(_currentStage);
    if (_playerController) _playerController->Reset(SpawnedSections(_patternController), _dailyRaceMode);
    if (_cameraController) _cameraController->Reset();
    // True when the counter is a multiple of 4: 0, 4, 8 and so on.
    if ((_currentStage & 3) == 0) {
        GuardedCall("the rating prompt", [&] {
            IRatingPopUpService* rating = FindNeighbourService<IRatingPopUpService>();
            if (!rating) return;
            // Nobody waits for the answer; a fault goes to the background-exception log.
            TasksExtensions::HandleBackgroundException(
                rating->ShowRatePopUp(RATING_LOCATION, RatingOptions()));
        });
    }
    if (_dailyRaceMode && _uiController) _uiController->TriggerSwape();
}

// Repeats the main steps of GoToMenu, each one guarded, so a part that failed before cannot keep
// the others from running. The flags come first, so the next tap can launch a race even if a later
// step fails; the rating prompt is left out.
void GameController::RecoverToMenu() {
    engine::Debug::LogWarning(std::string(TAG) + "the way back to the menu failed; bringing the menu back.");
    _popupShown = false;
    _chestRoomOpened = false;
    _watchedRewarded = false;
    RestoreTime();
    _updateCam = true;
    _launched = false;
    _played = false;
    _inGame = false;
    if (!_dailyRaceMode && _patternController)
        GuardedCall("rebuilding the stage", [&] { _patternController->SpawnStage(_currentStage); });
    if (_uiController) GuardedCall("the menu panel", [&] { _uiController->MenuPanel(_currentStage); });
    if (_playerController)
        GuardedCall("resetting the runners",
                    [&] { _playerController->Reset(SpawnedSections(_patternController), _dailyRaceMode); });
    if (_cameraController) GuardedCall("resetting the camera", [&] { _cameraController->Reset(); });
}

// ---------------------------------------------------------------------------------------------
// Modes and the daily retry

void GameController::SetDailyMode(bool active) {
    // Guarded on its own, so a failing event cannot stop the mode change below.
    GuardedCall("the mode event", [&] {
        Analytics::AnalyticsService* hub = AnalyticsHub();
        if (!hub) return LogSkipped(active ? "\"click on daily\"" : "\"click on classic\"");
        hub->SendEvent(active ? "click on daily" : "click on classic", 1, nullptr);
    });
    _dailyRaceMode = active;
    if (_uiController) {
        _uiController->SetDailyCanvasActive(active);
        // The go button is enabled only in daily mode and only while a try is left.
        _uiController->SetButtonDailyGo(active && _dailyRaceController && _dailyRaceController->CanRace());
    }
}

void GameController::ApplyDailyMode(bool active) {
    if (!active && _dailyRaceController) _dailyRaceController->ClickOnDailyRaces();
    SetDailyMode(active);
}

void GameController::BuyDailyChance() {
    CoinsController* wallet = _coinsController ? _coinsController : CoinsController::Instance();
    // The price the menu shows and greys the button by.
    if (wallet && wallet->BuyCoins(wallet->GetDailyPrice(), "daily try")) {
        if (_dailyRaceController) _dailyRaceController->SetCanRace(true);
        if (_uiController) _uiController->SetButtonDailyGo(true);
    }
    // Runs whether or not the purchase succeeded; without enough coins the player returns with no
    // new try.
    if (_uiController) _uiController->ClickOnReturnToMenu();
}

void GameController::RewardedDailyChance() {
    IAdsService* ads = FindNeighbourService<IAdsService>();
    if (!ads) return LogSkipped("the rewarded daily retry");
    // The ad may end after this controller is destroyed, for example by a scene reload; the Ref
    // then makes the callback do nothing.
    engine::Ref<GameController> self(this);
    GuardedCall("the rewarded daily retry", [&] {
        ads->ShowRewarded(_rewardedAdData, [self] {
            if (GameController* c = self.Get()) c->TempAction();
        });
    });
}

// Runs from the rewarded ad's callback. It gives back the daily try and sets _watchedRewarded, so
// the following return to the menu shows no second ad.
void GameController::TempAction() {
    _watchedRewarded = true;
    if (_dailyRaceController) _dailyRaceController->SetCanRace(true);
    if (_uiController) {
        _uiController->SetButtonDailyGo(true);
        _uiController->ClickOnReturnToMenu();
    }
}

// ---------------------------------------------------------------------------------------------
// Editor buttons

void GameController::ReloadScene() { engine::SceneManager::LoadScene(0); }

void GameController::DebugDesactiveActive(engine::GameObject* target) {
    if (!target) return;
    StartCoroutine(DebugDesactiveActiveRoutine(engine::Ref<engine::GameObject>(target)));
}

// Waits one real second, so a paused or slowed game does not delay it. The target is looked up
// again afterwards because it may be gone by then.
engine::Routine GameController::DebugDesactiveActiveRoutine(engine::Ref<engine::GameObject> target) {
    if (engine::GameObject* g = target.Get()) g->SetActive(false);
    co_await engine::WaitForSecondsRealtime{1};
    if (engine::GameObject* g = target.Get()) g->SetActive(true);
}

}  // namespace Quorim
