/*
 * Runs the daily race in the scene, from waiting for the clock to paying for finished tries and
 * moving on to the next race. Each placement goes through SpawnDailyRace, which loads the race's
 * progress, builds its track section and refreshes the panels and banners. Play stamps the start
 * of a try and FinishRace scores, pays and saves it, leaving the bar to a coroutine. UpdateTime
 * watches for a change of day, and ReSetup puts the move off while a daily try is running.
 * _raceLoaded guards the stored progress, and _waitTillNewGame marks a move that is pending.
 */
#include "game/daily/daily_race_controller.h"

#include <algorithm>
#include <cmath>

#include "foundation/collection_extensions.h"
#include "game/clock/clock.h"
#include "game/daily/daily_race.h"
#include "game/daily/screens/banniere_behaviour.h"
#include "game/daily/screens/preview_ref.h"
#include "game/neighbours/chest_room.h"
#include "game/neighbours/shop.h"
#include "game/race/camera/background_controller.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/my_ab_test_controller.h"
#include "game/race/controller/player_controller.h"
#include "game/race/patterns/pattern_controller.h"
#include "game/race/track/pattern_behaviour.h"
#include "game/race/ui/ui_controller.h"
#include "game/statics/static_wait_for_seconds.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/number_format.h"
#include "services/core/services_manager.h"

namespace Quorim {

namespace {

std::string Percent(float value) {
    return rt::FormatDouble(value, "F2", rt::Culture::Invariant()) + "%";
}

// Null for an index outside the list, so a scene with fewer widgets than tiers just skips the
// absent ones.
template <class T>
T* At(const std::vector<T*>& list, int index) {
    return ListExtension::IsInRange(list, index) ? list[index] : nullptr;
}

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetInteractable(engine::Button* button, bool on) {
    if (button) button->interactable = on;
}

bool ActiveInHierarchy(const engine::Component* c) {
    return c && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// The chest room's coin amounts: the first draw, the display variant's four, then four small ones.
std::vector<int> ChestRoomCoinAmounts(bool withPoint) {
    // Nine amounts in draw order. They add up to 420 with points (250 + 120 + 50) and to 450
    // without (250 + 150 + 50).
    std::vector<int> amounts{250};
    const std::vector<int> middle =
        withPoint ? std::vector<int>{40, 40, 20, 20} : std::vector<int>{50, 50, 25, 25};
    amounts.insert(amounts.end(), middle.begin(), middle.end());
    amounts.insert(amounts.end(), {15, 15, 10, 10});
    return amounts;
}

}  // namespace

// ---- Readers and small helpers ----

GameController* DailyRaceController::Game() const {
    // The scene's own reference wins over the global instance. Both may be null, in which case the
    // readers below answer false or 0.
    return _gameController ? _gameController : GameController::Instance();
}
bool DailyRaceController::InDailyMode() const {
    GameController* game = Game();
    return game && game->IsDailyModeActive();
}
bool DailyRaceController::InRace() const {
    GameController* game = Game();
    return game && game->IsInGame();
}
int DailyRaceController::StageCounter() const {
    GameController* game = Game();
    return game ? game->GetCurrentStage() : 0;
}

Clock* DailyRaceController::GetClock() {
    // Without the initialised check: a clock that timed out its start still settles later, and
    // isInit tells when it has.
    if (!_clock) _clock = ServicesManager::Instance().GetService<Clock>(true);
    return _clock;
}

PatternBehaviour* DailyRaceController::GetDailyPatternBehaviour() const {
    return _currentDailyPatternBehaviour.Get();
}

std::vector<BanniereBehaviour*> DailyRaceController::GetBanniereBehaviours() const {
    // A separate list of the banners still alive, so a banner that registers or leaves while a
    // caller loops over the result does not disturb that loop.
    std::vector<BanniereBehaviour*> live;
    for (const auto& b : _bannieres)
        if (BanniereBehaviour* banniere = b.Get()) live.push_back(banniere);
    return live;
}

void DailyRaceController::AddBanniere(BanniereBehaviour* banniere) {
    if (!banniere) return;
    // Dead references are dropped on the way, which keeps the list from growing as banners come
    // and go. Adding the same banner twice has no effect.
    std::erase_if(_bannieres, [](const engine::Ref<BanniereBehaviour>& b) { return !b.Get(); });
    for (const auto& b : _bannieres)
        if (b.Get() == banniere) return;
    _bannieres.emplace_back(banniere);
}

void DailyRaceController::RemoveBanniere(BanniereBehaviour* banniere) {
    std::erase_if(_bannieres, [banniere](const engine::Ref<BanniereBehaviour>& b) {
        return !b.Get() || b.Get() == banniere;
    });
}

IShopItem* DailyRaceController::GetShopitemByIndex(int index) {
    return At(_currentShopItems, index);
}

void DailyRaceController::CheckSave() {
    if (_currentDailyRace) _currentDailyRace->CheckSave();
}

std::shared_ptr<engine::Sprite> DailyRaceController::TownSprite(
    const std::vector<std::shared_ptr<engine::Sprite>>& sprites, int townType) {
    // The sprite lists begin at NewYork, so towns that come before it in the enum give a negative
    // index and no sprite.
    const int index = townType - static_cast<int>(TownType::NewYork);
    if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
    return sprites[index];
}

std::shared_ptr<engine::Sprite> DailyRaceController::GetCurrentLogo() const {
    if (!_currentDailyRace) return nullptr;
    return TownSprite(_logoTowns, static_cast<int>(_currentDailyRace->TownType));
}

std::string DailyRaceController::FormatRemaining(double seconds) {
    // Fractions are cut and negative or non-finite input counts as 0: 3725.9 becomes 3725 and
    // shows as 01:02:05. Hours are not wrapped at 24.
    long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    const long long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(h) + ":" + two(m) + ":" + two(s);
}

// ---- Slider mappings ----

float DailyRaceController::GetSliderValueByPourcent(float pourcent) {
    // Three straight pieces that meet at the tier marks: 75 percent sits at 0.225, 90 at 0.63 and
    // 99 at 1. For example 82.5 is halfway through the middle piece and gives 0.4275.
    float value;
    if (pourcent <= 75)
        value = pourcent / 100.0f * 0.225f;
    else if (pourcent <= 90)
        value = (pourcent - 75) / 15.0f * 0.405f + 0.225f;
    else
        value = (pourcent - 90) / 9.0f * 0.37f + 0.63f;
    // The best scores go up to 99.88: the bar ends full.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

float DailyRaceController::GetSliderValueByPoint(int point) {
    // The third tier's long stretch is squeezed into the last 0.3 of the bar: 300 points give 0.3,
    // 700 give 0.7, 1350 give 0.85 and 2000 give 1.
    float value;
    if (point <= 700)
        value = static_cast<float>(point) / 1000.0f;
    else
        value = static_cast<float>(point - 700) / 1300.0f * 0.3f + 0.7f;
    return std::clamp(value, 0.0f, 1.0f);
}

void DailyRaceController::SetSliderWithPourcent(engine::Slider* slider, float pourcent) {
    if (slider) slider->set_value(GetSliderValueByPourcent(pourcent));
}

void DailyRaceController::SetSliderWithPoint(engine::Image* image, int point) {
    if (image) image->set_fillAmount(GetSliderValueByPoint(point));
}

void DailyRaceController::SetCheckMarkWithIndex(int n) {
    // Also turns off the marks from n upwards, so a newly placed race does not keep those of the
    // race before.
    for (int i = 0; i < TIER_COUNT; ++i) {
        if (engine::Image* mark = At(_imgCheckmark, i)) mark->set_enabled(i < n);
        if (engine::Image* mark = At(_imgMainCheckmark, i)) mark->set_enabled(i < n);
    }
}

void DailyRaceController::AnimUnlockDailyReward(int k) {
    if (engine::Image* mark = At(_imgCheckmark, k)) mark->set_enabled(true);
    // AnimFinishBar switches the preview animators off before the bar moves, so the one for this
    // tier has to be enabled again here.
    if (engine::Animator* animator = At(_previewAnimator, k)) {
        animator->set_enabled(true);
        animator->Rebind();
    }
}

// ---- Start-up and placing the race of the day ----

void DailyRaceController::Init() {
    instance_ = this;
    // Without a test controller the flags keep the values they already have. They are read first
    // because the coin amounts and the panel choice below depend on _withPoint.
    if (MyABTestController* ab = MyABTestController::Instance()) {
        _haveBanner = ab->HaveBanner();
        _withPoint = ab->WithPoint();
        _withNerf = ab->WithNerf();
    }
    if (IChestRoomWrapper* chestRoom = ChestRoom())
        chestRoom->SetCoinAmounts(ChestRoomCoinAmounts(_withPoint));
    // Banners made before this controller woke register now.
    if (engine::World* world = engine::World::Current())
        for (BanniereBehaviour* banniere : world->FindObjectsOfType<BanniereBehaviour>(true))
            banniere->Register();
    // Stays off until WaitForClock has placed the race of the day.
    SetInteractable(_dailyRaceButton, false);
    // A second start-up (the scene started again) replaces the first one's routines.
    if (_waitForClockRoutine) StopCoroutine(_waitForClockRoutine);
    if (_updateTimeRoutine) StopCoroutine(_updateTimeRoutine);
    _ready = false;
    _waitForClockRoutine = StartCoroutine(WaitForClock());
    if (_uiController) _uiController->ActiveByABTest(_withPoint);
    // Clears the races in memory only; nothing is written to the store here.
    if (StageCounter() == 0)
        for (const auto& race : _listDailyRaces)
            if (race) race->Reset();
}

engine::Routine DailyRaceController::WaitForClock() {
    SetText(_textRemainingTimeMain, NO_TIME_TEXT);
    _remainingTimeText = NO_TIME_TEXT;
    // The first race stands in until the day is known, so there is a current race to show. Its
    // progress is not loaded, hence the false flag on the next line, which keeps SaveRace from
    // writing it.
    if (!_listDailyRaces.empty()) _currentDailyRace = _listDailyRaces.front();
    _raceLoaded = false;
    // Polls once a frame with no time limit, so a clock that settles late still gets the race
    // placed.
    for (;;) {
        Clock* clock = GetClock();
        if (clock && Clock::isInit()) break;
        SetInteractable(_dailyRaceButton, false);
        co_await engine::NextFrame{};
    }
    SetInteractable(_shopButton, true);
    _currentDayIndex = GetClock()->GetDayIndex();
    SpawnDailyRace(_currentDayIndex);
    _ready = true;
    // Started after the race is placed, so the first tick already has a remembered live day to
    // compare with.
    _updateTimeRoutine = StartCoroutine(UpdateTime());
    // The daily race opens from stage counter 4 onwards.
    SetInteractable(_dailyRaceButton, StageCounter() > 3);
}

void DailyRaceController::SaveRace() {
    // Before the clock has answered, the race shown is the list's first one with its progress not
    // loaded yet (a banner or a popup may still enter the daily mode): saving it then would write
    // that empty progress over the stored one.
    if (_currentDailyRace && _raceLoaded) _currentDailyRace->QuickSave();
}

void DailyRaceController::DestroyPattern(float delay) {
    if (engine::GameObject* go = _currentDailyPatternObject.Get()) engine::Object::Destroy(go, delay);
    // The references are cleared at once even when the destruction is delayed, so a new section
    // can be stored while the old one is still in the scene.
    _currentDailyPatternObject = nullptr;
    _currentDailyPatternBehaviour = nullptr;
}

// Puts the race of dayIndex in place of the current one. The race being left is not saved here, so
// callers that want its progress kept call SaveRace first. With an empty list or a missing race it
// logs and returns early.
void DailyRaceController::SpawnDailyRace(int dayIndex) {
    const int n = static_cast<int>(_listDailyRaces.size());
    if (n == 0) {
        engine::Debug::LogWarning("[DailyRaceController] no daily race in the list");
        return;
    }
    // A bar still animating belongs to the race left (a skip straight after a try): it must not
    // run on into the next race's panel.
    if (_animFinishBarRoutine) StopCoroutine(_animFinishBarRoutine);
    _animFinishBarRoutine = {};
    // The list repeats: with 3 races, day 7 gives index 1. The remainder of a negative day is
    // negative or 0 in C++, and the next line turns that into the first race.
    int index = dayIndex % n;
    if (index < 0) index = 0;
    _currentDailyRaceIndex = index;
    _currentDailyRace = _listDailyRaces[index];
    _raceLoaded = false;
    if (!_currentDailyRace) {
        engine::Debug::LogError("[DailyRaceController] daily race " + std::to_string(index) + " is missing");
        return;
    }
    // Gets the full day index, not the wrapped one, so the same race coming round again on a later
    // day starts fresh. _raceLoaded is set only after this returns, so a throw here leaves saving
    // blocked.
    _currentDailyRace->Init(dayIndex);
    _raceLoaded = true;

    // The race's track section, at (0, 0, z of the spawn point) under the daily parent.
    DestroyPattern(0);
    engine::Transform* parent = _dailyParentTransf;
    if (!parent && _patternController) parent = _patternController->_dailyParentTransf;
    if (auto prefab = _currentDailyRace->Pattern.empty()
                          ? nullptr
                          : engine::Resources::LoadPrefab(_currentDailyRace->Pattern)) {
        if (engine::GameObject* go = prefab->Instantiate(parent)) {
            const engine::Vector3 spawn = _initSpawnPoint ? _initSpawnPoint->position() : engine::Vector3{};
            go->transform()->set_position(spawn);
            go->transform()->set_rotation(engine::Quaternion::identity());
            go->transform()->set_localPosition(engine::Vector3::forward() * spawn.z);
            _currentDailyPatternObject = go;
            _currentDailyPatternBehaviour = go->GetComponent<PatternBehaviour>();
        }
    } else {
        engine::Debug::LogError("[DailyRaceController] no track template \"" + _currentDailyRace->Pattern +
                                "\"");
    }
    // Also reached when the template did not load; the reference is null by then, and the previous
    // section is not passed on.
    if (_playerController) _playerController->SetDailyPattern(_currentDailyPatternBehaviour.Get());
    SetupUIDailyRace();
    // Without this the next tick of UpdateTime would still compare with the old day and move the
    // race again.
    RememberLiveDay();
}

// Needs a current race, which is dereferenced without a check. It copies the race's progress to
// both panels and tells the banners last, once the items, marks and _canRace they may read are up
// to date.
void DailyRaceController::SetupUIDailyRace() {
    DailyRace& race = *_currentDailyRace;
    for (int i = 0; i < TIER_COUNT; ++i) {
        // Hidden for the new race; DisplayItemRender shows the labels again for tiers paid in
        // coins.
        SetActive(At(_coinRewardTextGo, i), false);
        SetActive(At(_coinRewardMainTextGo, i), false);
    }
    _currentShopItems.clear();
    // Null items are kept in the list so that an item's position remains its tier index.
    for (int i = 0; i < TIER_COUNT; ++i) _currentShopItems.push_back(race.GetRewardItem(i));
    // A town without a flag (Default, Rewarded, ...) shows none.
    const int town = static_cast<int>(race.TownType);
    if (_imgFlagDailyRace) _imgFlagDailyRace->sprite = TownSprite(_flagTowns, town);
    if (_imgFlagDailyRaceInGame) _imgFlagDailyRaceInGame->sprite = TownSprite(_flagTownsIngame, town);
    if (_withPoint) {
        SetSliderWithPoint(_imgSliderWith, race.PlayerPoint);
        SetSliderWithPoint(_imgSliderMainWith, race.PlayerPoint);
    } else {
        SetSliderWithPourcent(_sliderProgress, race.PlayerBestScore);
        SetSliderWithPourcent(_sliderBestProgress, race.PlayerBestScore);
    }
    SetCheckMarkWithIndex(race.NbRewardGet);
    SetText(_textFasterThanMainWithout, Percent(race.PlayerBestScore));
    _canRace = race.CanPlay;
    for (BanniereBehaviour* banniere : GetBanniereBehaviours()) banniere->OnRacePlaced();
}

// ---- Countdown and change of day ----

void DailyRaceController::RememberLiveDay() {
    Clock* clock = GetClock();
    // With no settled clock nothing is remembered, and CheckDayChange does nothing until a race
    // has been placed with one.
    if (!clock || !Clock::isInit()) return;
    _placedLiveDay = clock->GetLiveDay();
    _hasPlacedLiveDay = true;
}

void DailyRaceController::CheckDayChange() {
    Clock* clock = GetClock();
    // While a move is already waiting for the try to end, further ticks must not ask for another
    // one.
    if (!clock || !Clock::isInit() || !_hasPlacedLiveDay || _waitTillNewGame) return;
    // The race placed today moves on once the live day has passed the day it was placed on;
    // placing the next race remembers the new day, so one midnight moves it once.
    if (clock->GetLiveDay() > _placedLiveDay) ReSetup();
}

engine::Routine DailyRaceController::UpdateTime() {
    for (;;) {
        Clock* clock = GetClock();
        if (clock && Clock::isInit()) {
            // Kept in the member even when the main text is hidden, so the latest value is there
            // for other readers.
            _remainingTimeText = FormatRemaining(clock->GetRemainingDayTime().TotalSeconds());
            if (ActiveInHierarchy(_textRemainingTimeMain)) _textRemainingTimeMain->text = _remainingTimeText;
            for (BanniereBehaviour* banniere : GetBanniereBehaviours())
                if (banniere->Parent && banniere->Parent->activeInHierarchy())
                    SetText(banniere->RemainingText, _remainingTimeText);
            CheckDayChange();
        } else {
            // Without a clock the banners show the last known text, which is the placeholder until
            // a first time has been worked out.
            for (BanniereBehaviour* banniere : GetBanniereBehaviours())
                SetText(banniere->RemainingText, _remainingTimeText);
        }
        co_await StaticWaitForSeconds::wfs1;
    }
}

// ---- A daily try ----

void DailyRaceController::SetCanRace(bool canRace) {
    _canRace = canRace;
    if (!_currentDailyRace) return;
    _currentDailyRace->SetCanPlay(canRace);
    // Stored at once: a bought retry survives a quit, and so does a started try.
    SaveRace();
}

void DailyRaceController::Play() {
    // FinishRace measures from this stamp, so it must be set at the start of each try; otherwise
    // the time would run from the previous start.
    _startTimer = engine::Time::time();
}

// Scores the try just ended, pays the tiers it newly reached, then saves and updates the panels.
// The order matters: the score changes the race, the payment reads the tiers as they were before
// the try, and only then are the tiers raised.
void DailyRaceController::FinishRace() {
    if (!_currentDailyRace) return;
    DailyRace& race = *_currentDailyRace;
    const float t = engine::Time::time() - _startTimer;
    // Call this once per try: it counts the try and may raise the best score, which the texts and
    // sliders below then show.
    const float p = race.GetPourcentWithTime(t, _withNerf);
    engine::Debug::Log("pourcent : " + rt::ToText(p, rt::Culture::Invariant()));

    const int previous = race.NbRewardGet;
    int tiers;
    if (_withPoint) {
        // Adds to the day's total and returns this try's share. The panel shown follows the share
        // and the tiers follow the total: two tries worth 200 each show panel 0, but the total of
        // 400 reaches the first tier.
        const int points = race.GetPointByPourcent(p);
        const int shown = points >= 2000 ? 3 : points >= 400 ? 2 : points >= 300 ? 1 : 0;
        for (int i = 0; i < 4; ++i) {
            if (i == shown) SetText(At(_textFasterThanWith, i), Percent(p));
            SetActive(At(_goFasterThanWith, i), i == shown);
        }
        tiers = DailyRace::GetNbRewardByPoint(static_cast<float>(race.PlayerPoint));
        SetSliderWithPoint(_imgSliderMainWith, race.PlayerPoint);
    } else {
        SetText(_textBestScore, Percent(p));
        SetText(_textFasterThanWithout, Percent(race.PlayerBestScore));
        SetText(_textFasterThanMainWithout, Percent(race.PlayerBestScore));
        tiers = DailyRace::GetNbRewardByPourcent(p);
        SetSliderWithPourcent(_sliderBestProgress, race.PlayerBestScore);
    }

    if (tiers > previous) {
        ISubShopController* shop = SubShop();
        // Pays every tier between the old and the new one, so a jump from 0 to 3 pays tiers 0, 1
        // and 2 in one go.
        for (int k = previous; k < tiers; ++k) {
            IShopItem* item = At(_currentShopItems, k);
            // NbSkinGet still holds its value from before the try. A tier below it, or one whose
            // item is already unlocked, is paid in coins.
            const bool owned = k < race.NbSkinGet || (item && item->IsUnlocked());
            // An item that cannot be unlocked (no shop, no item) is paid in coins instead.
            const bool unlocked = !owned && shop && item && shop->UnlockItem(item, false);
            if (unlocked) {
                // ReturnToMenu opens the shop on this item. When several are unlocked at once, the
                // highest tier remains.
                _lastShopItemReward = item;
            } else if (k < static_cast<int>(_coinReward.size())) {
                if (CoinsController* wallet = CoinsController::Instance()) wallet->AddCoins(_coinReward[k]);
            }
        }
        // Must come after the payment loop: it raises NbSkinGet, which would make every new tier
        // look owned and turn its item into coins.
        race.SetNbReward(tiers);
    }

    if (tiers <= previous) {
        SetCheckMarkWithIndex(previous);
        if (_withPoint) SetSliderWithPoint(_imgSliderWith, race.PlayerPoint);
    } else {
        if (_animFinishBarRoutine) StopCoroutine(_animFinishBarRoutine);
        // The old tier count is passed along because NbRewardGet has already been raised by now.
        _animFinishBarRoutine = StartCoroutine(AnimFinishBar(previous, p, race.PlayerPoint));
    }
    // Saved without waiting for the bar, so leaving during the animation loses neither the try nor
    // its tiers.
    SaveRace();
    ShowReplayOrSkip();
}

void DailyRaceController::ShowReplayOrSkip() {
    // With all three tiers won there is nothing left to replay for, so the replay buttons make way
    // for the skip buttons. The main skip button is only turned on here; ClickOnDailyRaces and
    // SkipDay turn it off.
    const bool allWon = _currentDailyRace && _currentDailyRace->NbRewardGet > 2;
    if (allWon) {
        SetActive(_skipDayButtonGO, true);
        SetActive(_endGameSkipDayButtonGO, true);
    } else {
        SetActive(_endGameSkipDayButtonGO, false);
    }
    SetActive(_replayRewardButtonGO, !allWon);
    SetActive(_replayCoinButtonGO, !allWon);
    SetActive(_endGameReplayRewardButtonGO, !allWon);
    SetActive(_endGameReplayCoinButtonGO, !allWon);
}

engine::Routine DailyRaceController::AnimFinishBar(int previous, float pourcent, int points) {
    if (!_currentDailyRace) co_return;
    // The best score already includes this try, so being below it means a weaker try, for which
    // the bar stays put. An equal score goes on and is animated.
    if (!_withPoint && pourcent < _currentDailyRace->PlayerBestScore) {
        co_await engine::NextFrame{};
        co_return;
    }
    const float step = _endAnimSpeed * engine::Time::fixedUnscaledDeltaTime();
    // Held still until the bar reaches their tier and AnimUnlockDailyReward starts them.
    for (engine::Animator* animator : _previewAnimator)
        if (animator) animator->set_enabled(false);
    co_await StaticWaitForSeconds::wfs1;
    co_await StaticWaitForSeconds::wfs1;
    co_await StaticWaitForSeconds::wfs0_15;

    // The bar: the end panel's fill image or slider, or a stand-in value when the scene has none.
    float standIn = 0;
    auto read = [&]() -> float {
        if (_withPoint) return _imgSliderWith ? _imgSliderWith->fillAmount() : standIn;
        return _sliderProgress ? _sliderProgress->value() : standIn;
    };
    auto write = [&](float v) {
        // Kept on every write so that read() moves on even without a widget, and the loop below
        // can still reach its target.
        standIn = v;
        if (_withPoint) {
            if (_imgSliderWith) _imgSliderWith->set_fillAmount(v);
        } else if (_sliderProgress) {
            _sliderProgress->set_value(v);
        }
    };
    // Clamped to the bar's end, and the tier marks taken from the same mapping, so the bar always
    // reaches its target and passes every tier on it.
    const float target = _withPoint ? GetSliderValueByPoint(points) : GetSliderValueByPourcent(pourcent);
    // The marks come out at 0.3, 0.7 and 1 with points, and at 0.225, 0.63 and 1 without.
    const float marks[TIER_COUNT] = {_withPoint ? GetSliderValueByPoint(300) : GetSliderValueByPourcent(75),
                                     _withPoint ? GetSliderValueByPoint(700) : GetSliderValueByPourcent(90),
                                     _withPoint ? GetSliderValueByPoint(2000) : GetSliderValueByPourcent(99)};
    bool passed[TIER_COUNT];
    bool played[TIER_COUNT] = {false, false, false};
    // Tiers the bar already covers at the start are not unlocked by the loop; those won by this
    // try are caught up after it.
    for (int i = 0; i < TIER_COUNT; ++i) passed[i] = read() >= marks[i];

    // A step of 0 (or a bar that does not move) would never get there: jump to the end instead.
    if (step > 0 && std::isfinite(step)) {
        while (read() < target) {
            const float before = read();
            // The last step is cut to land exactly on the target, so a mark lying on the target is
            // reached too.
            write(std::min(before + step, target));
            for (int i = 0; i < TIER_COUNT; ++i) {
                if (passed[i] || read() < marks[i]) continue;
                passed[i] = true;
                // Only tiers won by this try play: with one tier held before, passing mark 0 again
                // does nothing, while marks 1 and 2 animate.
                if (i + 1 > previous) {
                    AnimUnlockDailyReward(i);
                    played[i] = true;
                }
            }
            if (read() <= before) break;
            co_await engine::EndOfFrame{};
        }
    }
    write(target);
    // Checked again because the routine was suspended several times since the first check.
    if (!_currentDailyRace) co_return;
    const int reached = _currentDailyRace->NbRewardGet;
    // Plays the new tiers whose mark was never crossed in the loop, such as those already covered
    // at the start, so no won tier goes without its animation.
    for (int i = previous; i < std::min(reached, static_cast<int>(TIER_COUNT)); ++i)
        if (!played[i]) AnimUnlockDailyReward(i);
    SetCheckMarkWithIndex(reached);
}

// ---- Mode toggle, next race, skip ----

void DailyRaceController::ClickOnDailyRaces() {
    ISubShopController* shop = SubShop();
    if (shop && shop->shopViewCanvas() && shop->shopViewCanvas()->activeInHierarchy()) shop->CloseShop();
    const bool daily = InDailyMode();
    if (daily) {
        if (_backgroundController) _backgroundController->ChangeOnBackGroundIndex(0);
        SetActive(_skipDayButtonGO, false);
    } else {
        if (_currentDailyRace && _currentDailyRace->NbRewardGet > 2) {
            SetActive(_skipDayButtonGO, true);
            SetActive(_replayRewardButtonGO, false);
            SetActive(_replayCoinButtonGO, false);
        }
        // Background 0 belongs to the normal mode, so the races' backgrounds start at 1.
        if (_backgroundController) _backgroundController->ChangeOnBackGroundIndex(_currentDailyRaceIndex + 1);
        if (PatternBehaviour* section = GetDailyPatternBehaviour(); section && _patternController)
            _patternController->SetEndGameZPosition(section->GetEndPointPosition());
    }
    if (GameController* game = Game()) game->SetDailyMode(!daily);
    if (_currentDailyRace) SetSliderWithPourcent(_sliderBestProgress, _currentDailyRace->PlayerBestScore);
}

// Moves on to the next race, or waits if a daily try is running. The flag lets a single waiting
// routine start, however often this is called meanwhile.
void DailyRaceController::ReSetup() {
    if (InDailyMode() && InRace()) {
        if (!_waitTillNewGame) {
            _waitTillNewGame = true;
            StartCoroutine(WaitForNextGame());
        }
        return;
    }
    _waitTillNewGame = false;
    // Has to precede PlaceNextRace, which replaces the current race.
    SaveRace();
    // In daily mode the toggle leaves it, so the new race is placed from the normal mode.
    if (InDailyMode()) ClickOnDailyRaces();
    PlaceNextRace();
}

void DailyRaceController::PlaceNextRace() {
    // Lets the old section stay for another second. It also clears the references, so the
    // immediate destruction inside SpawnDailyRace finds nothing left to remove.
    DestroyPattern(1.0f);
    _currentDayIndex += 1;
    SpawnDailyRace(_currentDayIndex);
}

engine::Routine DailyRaceController::WaitForNextGame() {
    static const engine::WaitForSeconds settle{0.35f};
    // Waits for the end of the try and for the daily button to be visible again; a scene without
    // the button waits for the try alone.
    while (InRace() || (_dailyRaceButton && !_dailyRaceButton->gameObject()->activeInHierarchy()))
        co_await StaticWaitForSeconds::wfs0_15;
    co_await settle;
    // Cleared before the call: if another daily try began during the pause, ReSetup would
    // otherwise take a routine to be waiting already and never start a new one.
    _waitTillNewGame = false;
    ReSetup();
}

void DailyRaceController::SkipDay(bool endgame) {
    CoinsController* wallet = CoinsController::Instance();
    // Payment comes first, so without a wallet or when the purchase is refused nothing else
    // changes.
    if (!wallet || !wallet->BuyCoins(_skipDayPrice, SKIP_DAILY_LOCATION)) return;
    SaveRace();
    PlaceNextRace();
    // From the end panel the player remains in the current mode, so the track end is moved to the
    // new section here. Otherwise ClickOnDailyRaces toggles the mode and sets the end when
    // entering the daily one.
    if (endgame) {
        if (_backgroundController) _backgroundController->SkipBackground();
        if (_uiController) _uiController->SetButtonDailyGo(true);
        if (PatternBehaviour* section = GetDailyPatternBehaviour(); section && _patternController)
            _patternController->SetEndGameZPosition(section->GetEndPointPosition());
    } else {
        ClickOnDailyRaces();
    }
    _waitTillNewGame = InDailyMode() && InRace();
    // Comes after ClickOnDailyRaces, which can turn this button on again.
    SetActive(_skipDayButtonGO, false);
    // The next start counts from a day earlier, so it finds the race just placed; the live day of
    // this run does not move, and the race placed now stays until the next midnight.
    if (Clock* clock = GetClock()) clock->SkipDay();
}

// Opens the shop on the item last won, once: the reference is cleared afterwards, even when there
// is no shop to open.
void DailyRaceController::ReturnToMenu() {
    if (!_lastShopItemReward) return;
    if (ISubShopController* shop = SubShop()) {
        shop->OpenShopOnItem(_lastShopItemReward);
        _lastShopItemReward->Select();
    }
    _lastShopItemReward = nullptr;
}

void DailyRaceController::ChangeInRunTimeNewDailyRace(int dayIndex) {
    if (InDailyMode()) ClickOnDailyRaces();
    DestroyPattern(0);
    // Later moves count on from here: after a change to day 20, PlaceNextRace goes to 21.
    _currentDayIndex = dayIndex;
    SpawnDailyRace(dayIndex);
}

// ---- Banners ----

void DailyRaceController::DisplayItemRender(BanniereBehaviour* banniere) {
    ISubShopController* shop = SubShop();
    if (!shop || !banniere || !_currentDailyRace) return;
    const int coins = std::max(0, _currentDailyRace->NbCoinsReward);
    for (int i = coins; i < static_cast<int>(_currentShopItems.size()); ++i) {
        IShopItem* item = _currentShopItems[i];
        PreviewRef* slot = At(banniere->PreviewRefs, i);
        if (item && slot)
            shop->StartRendering(item, item->status(), slot->Image, slot->RawImage, false, nullptr, "", "",
                                 false);
    }
    for (int i = 0; i < std::min(coins, static_cast<int>(TIER_COUNT)); ++i) {
        banniere->SetCoinImage(i, _coinSprite);
        engine::GameObject* label = At(_coinRewardTextGo, i);
        engine::GameObject* mainLabel = At(_coinRewardMainTextGo, i);
        // Both labels of a tier are shown together or not at all.
        if (label && mainLabel) {
            label->SetActive(true);
            mainLabel->SetActive(true);
        }
    }
}

void DailyRaceController::StopItemRender(BanniereBehaviour* banniere) {
    ISubShopController* shop = SubShop();
    if (!shop || !banniere) return;
    // Must start at the same slot as DisplayItemRender, so that the renders stopped are the ones
    // it started. Without a race, all the items in the list are gone through.
    const int coins = _currentDailyRace ? std::max(0, _currentDailyRace->NbCoinsReward) : 0;
    for (int i = coins; i < static_cast<int>(_currentShopItems.size()); ++i) {
        IShopItem* item = _currentShopItems[i];
        PreviewRef* slot = At(banniere->PreviewRefs, i);
        if (item && slot) shop->StopRendering(item, slot->RawImage);
    }
}

void DailyRaceController::OnDestroy() {
    // Another controller may have taken over the instance in its own Init; its registration must
    // survive the end of this one.
    if (instance_.Get() == this) instance_ = nullptr;
}

}  // namespace Quorim
