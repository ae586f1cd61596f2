/*
 * Runs the field of runners: it places them on shuffled starts, ranks them by z, dresses the
 * opponents and turns finish-line crossings into the end of the race. _allPlayers is the shared
 * list: the player at index 0, then the rest of the race group, then from index _nbPlayer the
 * chase group, so loops over opponents start at 1. Init comes first because it builds that list
 * and its counts. Play then opens a race, the frame and physics steps drive it, PassFinishLine
 * reports the player's place to GameController, and Reset lines everyone up for the next stage.
 */
#include "game/race/controller/player_controller.h"

#include <algorithm>
#include <climits>

#include "foundation/random_choice.h"
#include "game/neighbours/shop.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/my_ab_test_controller.h"
#include "game/race/patterns/pattern_controller.h"
#include "game/race/runner/player_behaviour.h"
#include "game/race/track/pattern_behaviour.h"
#include "game/race/ui/ordinal.h"
#include "game/runners/nicknames.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/random.h"

namespace Quorim {

namespace {

constexpr const char* TAG = "[PlayerController] ";

engine::Vector3 PositionOf(const engine::Transform* t) { return t ? t->position() : engine::Vector3{}; }

void SetActive(engine::GameObject* g, bool active) {
    if (g) g->SetActive(active);
}

// The shop's items of one category, in catalogue order.
std::vector<IShopItem*> ItemsOf(ISubShopController& shop, const std::string& category) {
    std::vector<IShopItem*> out;
    for (IShopItem* item : shop.items())
        if (item && item->categoryName() == category) out.push_back(item);
    return out;
}

// The upper bound of Range is exclusive, so the draw is always a valid index. An empty category
// gives null, which ModelOf and PreviewOf accept.
IShopItem* RandomItem(const std::vector<IShopItem*>& items) {
    if (items.empty()) return nullptr;
    return items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}

std::shared_ptr<engine::Prefab> ModelOf(const IShopItem* item) { return item ? item->model() : nullptr; }
std::shared_ptr<engine::Sprite> PreviewOf(const IShopItem* item) { return item ? item->previewImage() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

GameController* PlayerController::Game() const {
    return _gameController ? _gameController : GameController::Instance();
}

// Without a game controller the stage counts as 0, which the code below treats like stage 1: no
// opponents, and the player is first.
int PlayerController::Stage() const {
    GameController* game = Game();
    return game ? game->GetCurrentStage() : 0;
}

PatternController* PlayerController::Patterns() const {
    return _patternController ? _patternController : PatternController::Instance();
}

// 0 also means "no track known"; CheckPositions tests for it before dividing.
float PlayerController::EndZ() const {
    PatternController* patterns = Patterns();
    return patterns ? patterns->GetEndGameZPosition() : 0;
}

// The player's start is the first race spawn and is never shuffled; ShuffleSpawns leaves that
// entry out of the opponents' list.
engine::Vector3 PlayerController::PlayerStart() const {
    return PositionOf(_raceSpawns.empty() ? nullptr : _raceSpawns[0]);
}

void PlayerController::AddChaseSpawnsOf(const PatternBehaviour* section) {
    if (!section) return;
    for (engine::Transform* t : section->GetPlayerSpawnTransform())
        if (t) _chaseSpawns.push_back(t);
}

// Clears first, so a repeated call does not duplicate starts. Only the first two sections supply
// chase starts.
void PlayerController::CollectChaseSpawns() {
    _chaseSpawns.clear();
    for (size_t s = 0; s < 2 && s < _patternSpawneds.size(); ++s) AddChaseSpawnsOf(_patternSpawneds[s]);
}

// Fills a with the race starts after the first and b with a copy of the chase starts, so the
// stored lists keep their order. _chaseSpawns must be up to date before the call.
void PlayerController::ShuffleSpawns(std::vector<engine::Transform*>& a, std::vector<engine::Transform*>& b) const {
    // A fresh generator per shuffle, seeded from the engine's shared one (so --seed replays it).
    a.assign(_raceSpawns.size() > 1 ? _raceSpawns.begin() + 1 : _raceSpawns.end(), _raceSpawns.end());
    rt::Random forA(engine::Random::Range(0, INT_MAX));
    ListExtension::Shuffle(a, &forA);
    b = _chaseSpawns;
    rt::Random forB(engine::Random::Range(0, INT_MAX));
    ListExtension::Shuffle(b, &forB);
}

// Maps a list index to a start; i must be at least 1, since 0 is the player. With _nbPlayer = 4,
// runners 1 to 3 take a[0] to a[2] and runner 4 takes b[0]; if b has two entries, runner 6 wraps
// round to b[0]. An empty list gives the origin.
engine::Vector3 PlayerController::SpawnFor(int i, const std::vector<engine::Transform*>& a,
                                           const std::vector<engine::Transform*>& b) const {
    // Fewer starts than runners is a scene fault: the starts are reused rather than read past
    // their end.
    if (i < _nbPlayer) {
        if (a.empty()) return {};
        return PositionOf(a[static_cast<size_t>(i - 1) % a.size()]);
    }
    if (b.empty()) return {};
    return PositionOf(b[static_cast<size_t>(i - _nbPlayer) % b.size()]);
}

int PlayerController::ListIndexOf(const PlayerBehaviour* runner) const {
    for (size_t i = 0; i < _allPlayers.size(); ++i)
        if (_allPlayers[i] == runner) return static_cast<int>(i);
    return -1;
}

// Both Play and Reset call this. Left-over records or a set flag would make PassFinishLine ignore
// crossings in the next race.
void PlayerController::NewRace() {
    _finishRecords.clear();
    _playerFinished = false;
}

// ---------------------------------------------------------------------------------------------
// Start-up and per race

void PlayerController::Init(std::vector<PatternBehaviour*> sections) {
    _chaseMode = true;
    if (_nameController) _nameController->Init();
    PlayerBehaviour* player = GetPlayer();
    if (player) {
        MyABTestController* ab = MyABTestController::Instance();
        // The flag is inverted because SetABControl takes "normal steering". With no flag holder
        // the new steering is assumed.
        player->SetABControl(!(ab ? ab->NewSensibility() : true));
    }
    _patternSpawneds = std::move(sections);
    _nbPlayer = static_cast<int>(_playerBehaviours.size());
    _nbChasePlayer = static_cast<int>(_playerBehavioursChase.size());
    _nbAllPlayer = _nbPlayer;
    _allPlayers = _playerBehaviours;
    SetActive(_chasedEnemiesGo, _chaseMode);
    const int stage = Stage();
    // Dropping the sections here also keeps the chase starts from being collected below.
    if (stage <= 1) _patternSpawneds.clear();

    std::vector<engine::Transform*> a, b;
    if (_chaseMode) {
        _nbAllPlayer += _nbChasePlayer;
        if (!_patternSpawneds.empty()) CollectChaseSpawns();
        _allPlayers.insert(_allPlayers.end(), _playerBehavioursChase.begin(), _playerBehavioursChase.end());
    }
    ShuffleSpawns(a, b);
    if (player) player->Init(PlayerStart(), false);

    if (stage > 1) {
        // No size check is needed here: _nbAllPlayer is exactly the sum of the two groups just
        // joined in _allPlayers.
        for (int i = 1; i < _nbAllPlayer; ++i)
            if (PlayerBehaviour* runner = _allPlayers[static_cast<size_t>(i)]) runner->Init(SpawnFor(i, a, b), _chaseMode);
        CheckPositions();
        SetIAName();
    } else {
        SetActive(_raceEnemiesGo, false);
        SetActive(_chasedEnemiesGo, false);
        // The opponents are initialised although their groups are hidden, because Reset, which
        // shows them at stage 2, repositions runners without calling Init.
        for (int i = 1; i < _nbAllPlayer; ++i)
            if (PlayerBehaviour* runner = _allPlayers[static_cast<size_t>(i)]) runner->Init(engine::Vector3{}, _chaseMode);
        CheckPositions();
    }
}

void PlayerController::EquipPlayer() {
    PlayerBehaviour* player = GetPlayer();
    ISubShopController* shop = SubShop();
    if (!player || !shop) return;  // no shop: the runner keeps its default skin
    IShopItem* skin = shop->GetSelectedItem(ISubShopController::SKINS);
    if (!skin) {
        engine::Debug::LogWarning(std::string(TAG) + "no skin selected in the shop: the default skin stays.");
        return;
    }
    std::shared_ptr<engine::Prefab> trail;
    // The trail is looked up again through the selected item's id. If either step finds nothing,
    // trail stays null and the skin is still equipped.
    if (IShopItem* selectedTrail = shop->GetSelectedItem(ISubShopController::TRAILS))
        if (IShopItem* item = shop->GetSubShopItem(selectedTrail->id())) trail = item->trail();
    player->EquipSkin(skin->model(), trail, PreviewOf(shop->GetSelectedItem(ISubShopController::TAGS)), _matPlayer1,
                      _matPlayer2);
}

void PlayerController::BeforePlay() {
    if (PlayerBehaviour* player = GetPlayer()) player->BeforePlay();
}

void PlayerController::Play() {
    // Restarting the timer puts the first periodic ranking one RANKING_PERIOD after the start.
    _timer = engine::Time::time();
    NewRace();
    for (PlayerBehaviour* runner : _allPlayers)
        if (runner) runner->Play();
}

void PlayerController::PlayersFrameStep() {
    for (PlayerBehaviour* runner : _allPlayers)
        if (runner) runner->UpdatePlayer();
    // CheckPositions restarts _timer itself, so a ranking made elsewhere also pushes back the next
    // periodic one.
    if (engine::Time::time() > _timer + RANKING_PERIOD) CheckPositions();
}

void PlayerController::PlayersPhysicsStep() {
    for (PlayerBehaviour* runner : _allPlayers)
        if (runner) runner->PhysicsStepPlayer();
}

void PlayerController::ApplyNerf() {
    for (size_t i = 1; i < _allPlayers.size(); ++i)
        if (_allPlayers[i]) _allPlayers[i]->ApplyNerf(true);
}

// ---------------------------------------------------------------------------------------------
// Ranking, names and skins

void PlayerController::CheckPositions() {
    // Set before the player check, so a scene without a player waits a full period between
    // attempts instead of trying on each frame.
    _timer = engine::Time::time();
    PlayerBehaviour* player = GetPlayer();
    if (!player) return;
    // No opponents take part below stage 2, so the place is fixed at 1 without sorting.
    if (Stage() < 2) {
        player->SetPlace(1);
        player->SetCourroneFalseTuto();
    } else {
        _playerOrderBy.clear();
        for (PlayerBehaviour* runner : _allPlayers)
            if (runner) _playerOrderBy.push_back(runner);
        // Stable: runners at the same z keep their list order.
        std::stable_sort(_playerOrderBy.begin(), _playerOrderBy.end(), [](const PlayerBehaviour* x, const PlayerBehaviour* y) {
            // Descending z, so the runner furthest along comes first. For z values 50, 70 and 50
            // in list order the places are 2, 1 and 3: on a tie the player, at index 0, ranks
            // ahead.
            return x->GetZPosition() > y->GetZPosition();
        });
        for (size_t i = 0; i < _playerOrderBy.size(); ++i) _playerOrderBy[i]->SetPlace(static_cast<int>(i) + 1);
        const float playerZ = player->GetZPosition();
        // The rubber band goes by list position, not by rank.
        for (size_t i = 1; i < _allPlayers.size(); ++i)
            if (_allPlayers[i]) _allPlayers[i]->SetSpeedBasedOnPlayerPosition(playerZ);
    }
    const int place = player->GetPlace();
    if (_textPlayerRank) _textPlayerRank->text = std::to_string(place) + OrdinalSuffix(place);
    if (_sliderPlayerZ) {
        const float endZ = EndZ();
        // The slider shows the share of the track covered, measured from z = 0: at z 150 with the
        // end at 600 it is 0.25.
        if (endZ != 0) _sliderPlayerZ->set_value(player->GetZPosition() / endZ);
    }
}

void PlayerController::SetIAName() {
    if (_nameController) {
        const std::vector<std::string> names = _nameController->GetEnemyNames();
        // names[0] belongs to runner 1, since the player has no entry. Surplus names are dropped,
        // and runners beyond the names keep the one they have.
        for (size_t i = 0; i < names.size() && i + 1 < _allPlayers.size(); ++i)
            if (_allPlayers[i + 1]) _allPlayers[i + 1]->SetName(names[i]);
    }
    EquipEnemies();
}

// Gives random looks to some opponents and the catalogue's first skin and tag to the rest. The
// number of random looks grows with the stage until the stage reaches the size of the field.
void PlayerController::EquipEnemies() {
    const int stage = Stage();
    if (stage < 2) return;
    ISubShopController* shop = SubShop();
    if (!shop) return;  // no shop: the opponents keep their default skins
    const std::vector<IShopItem*> skins = ItemsOf(*shop, ISubShopController::SKINS);
    const std::vector<IShopItem*> tags = ItemsOf(*shop, ISubShopController::TAGS);
    if (skins.empty()) return;
    const int n = std::min(_nbAllPlayer, stage);
    // Start of a run of plain opponents within the loop below. With 10 runners at stage 10, n is
    // 10 and the run is 10 / 5 + 1 = 3 long; if a is 5, passes 5 to 7 are plain and passes 1 to 4,
    // 8 and 9 are random.
    const int a = engine::Random::Range(3, _nbAllPlayer);
    std::vector<PlayerBehaviour*> pool;
    for (size_t i = 1; i < _allPlayers.size(); ++i)
        if (_allPlayers[i]) pool.push_back(_allPlayers[i]);
    IShopItem* firstSkin = skins.front();
    IShopItem* firstTag = tags.empty() ? nullptr : tags.front();
    for (int j = 1; j < n && !pool.empty(); ++j) {
        // Drawing from the pool and erasing the pick dresses each opponent once, and spreads the
        // looks regardless of list order.
        const int idx = engine::Random::Range(0, static_cast<int>(pool.size()));
        IShopItem* skin = firstSkin;
        IShopItem* tag = firstTag;
        if (j < a || j >= a + n / 5 + 1) {
            skin = RandomItem(skins);
            tag = RandomItem(tags);
        }
        pool[static_cast<size_t>(idx)]->EquipSkin(ModelOf(skin), nullptr, PreviewOf(tag), _matPlayer1, _matPlayer2);
        pool.erase(pool.begin() + idx);
    }
    // Opponents left over when the stage is below the field size. With 10 runners at stage 4,
    // three were dressed above and the other six get the plain look here.
    while (!pool.empty()) {
        const int idx = engine::Random::Range(0, static_cast<int>(pool.size()));
        pool[static_cast<size_t>(idx)]->EquipSkin(ModelOf(firstSkin), nullptr, PreviewOf(firstTag), _matPlayer1,
                                                  _matPlayer2);
        pool.erase(pool.begin() + idx);
    }
}

void PlayerController::ResetAllSkin() {
    ISubShopController* shop = SubShop();
    if (!shop) return;
    const std::vector<IShopItem*> skins = ItemsOf(*shop, ISubShopController::SKINS);
    const std::vector<IShopItem*> trails = ItemsOf(*shop, ISubShopController::TRAILS);
    const std::vector<IShopItem*> tags = ItemsOf(*shop, ISubShopController::TAGS);
    IShopItem* skin = skins.empty() ? nullptr : skins.front();
    IShopItem* tag = tags.empty() ? nullptr : tags.front();
    for (size_t i = 0; i < _allPlayers.size(); ++i) {
        if (!_allPlayers[i]) continue;
        // Only the player, at index 0, gets a trail; opponents are passed none, as in
        // EquipEnemies.
        std::shared_ptr<engine::Prefab> trail = (i == 0 && !trails.empty()) ? trails.front()->trail() : nullptr;
        _allPlayers[i]->EquipSkin(ModelOf(skin), trail, PreviewOf(tag), _matPlayer1, _matPlayer2);
    }
}

// ---------------------------------------------------------------------------------------------
// The finish line

void PlayerController::PassFinishLine(PlayerBehaviour* runner) {
    if (!runner) return;
    PlayerBehaviour* player = GetPlayer();
    const int listIndex = ListIndexOf(runner);
    if (runner != player) {
        // Once per race: a second collider or a re-entry does not restart the finish routine.
        for (const FinishRecord& r : _finishRecords)
            if (r.runner == runner) return;
        // An opponent's place is the one set by the last ranking; no new ranking is made for its
        // crossing.
        _finishRecords.push_back(FinishRecord{runner, listIndex, engine::Time::timeAsDouble(), runner->GetPlace()});
        // The routine is started on this controller, so StopAllCoroutines in Reset ends it along
        // with the others.
        StartCoroutine(runner->EnemyWin());
        return;
    }
    // The player's crossing ends the race once.
    if (_playerFinished) return;
    // Set before the calls below, so a further crossing during them cannot end the race twice.
    _playerFinished = true;
    const int stage = Stage();
    // The periodic ranking may be up to a period old, so the field is ranked again before the
    // place is read and passed to EndGame.
    if (stage >= 2) CheckPositions();
    const int place = stage < 2 ? 1 : player->GetPlace();
    _finishRecords.push_back(FinishRecord{player, listIndex, engine::Time::timeAsDouble(), place});
    _routine = StartCoroutine(player->Win());
    if (GameController* game = Game()) game->EndGame(place);
    // Only the player's rivals in the race group are stopped this way; the chase group is not in
    // this list.
    for (size_t i = 1; i < _playerBehaviours.size(); ++i)
        if (_playerBehaviours[i]) _playerBehaviours[i]->Death();
}

// ---------------------------------------------------------------------------------------------
// Back to the menu

void PlayerController::Reset(std::vector<PatternBehaviour*> sections, bool dailyMode) {
    _patternSpawneds = std::move(sections);
    // Finish routines are stopped before any runner is moved, so none is still running on a runner
    // that has been put back at its start.
    StopCoroutine(_routine);
    _routine = engine::Coroutine();
    StopAllCoroutines();
    NewRace();
    const int stage = Stage();
    if (stage < 2) {
        _patternSpawneds.clear();
    } else if (stage == 2) {
        // Init hides both groups when the game starts below stage 2, so reaching stage 2 is the
        // moment to show them.
        SetActive(_raceEnemiesGo, true);
        SetActive(_chasedEnemiesGo, _chaseMode);
    }
    if (_chaseMode && !_patternSpawneds.empty()) CollectChaseSpawns();
    std::vector<engine::Transform*> a, b;
    ShuffleSpawns(a, b);
    if (PlayerBehaviour* player = GetPlayer()) player->Reset(PlayerStart());
    // Without sections there are no opponents to place, so only the player is reset. This is the
    // normal path below stage 2.
    if (_patternSpawneds.empty()) return;
    for (int i = 1; i < _nbAllPlayer && i < static_cast<int>(_allPlayers.size()); ++i)
        if (PlayerBehaviour* runner = _allPlayers[static_cast<size_t>(i)]) runner->Reset(SpawnFor(i, a, b));
    CheckPositions();
    SetIAName();
    // Comes last because it overrides the classic starts given just above with those of the daily
    // section.
    if (dailyMode) ReplacePlayer(true);
}

// Swaps the field between the two tracks. The daily race takes its chase starts from _dailyPattern
// alone; the classic race goes back to the first two sections and puts the finish at the end of
// the third, if there is one.
void PlayerController::ReplacePlayer(bool dailyRace) {
    if (dailyRace) {
        _chaseSpawns.clear();
        AddChaseSpawnsOf(_dailyPattern);
    } else {
        CollectChaseSpawns();
        PatternController* patterns = Patterns();
        if (patterns && _patternSpawneds.size() > 2 && _patternSpawneds[2])
            patterns->SetEndGameZPosition(_patternSpawneds[2]->GetEndPointPosition());
    }
    std::vector<engine::Transform*> a, b;
    ShuffleSpawns(a, b);
    if (PlayerBehaviour* player = GetPlayer()) player->SpawnAtPosition(PlayerStart());
    // Only the chase group moves: the race group keeps its starts beside the player.
    for (int i = _nbPlayer; i < _nbAllPlayer && i < static_cast<int>(_allPlayers.size()); ++i)
        if (PlayerBehaviour* runner = _allPlayers[static_cast<size_t>(i)]) runner->SpawnAtPosition(SpawnFor(i, a, b));
    // Shows the opponents again in case SetActivePlayers(false) had hidden them.
    SetActivePlayers(true);
}

// Starts at 1, so the player's own object is never switched here.
void PlayerController::SetActivePlayers(bool active) {
    for (size_t i = 1; i < _allPlayers.size(); ++i)
        if (_allPlayers[i]) SetActive(_allPlayers[i]->gameObject(), active);
}

void PlayerController::SwitchABTestControl() {
    _controlNormal = !_controlNormal;
    if (PlayerBehaviour* player = GetPlayer()) player->SetABControl(_controlNormal);
}

}  // namespace Quorim
