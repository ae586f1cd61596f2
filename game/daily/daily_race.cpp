/*
 * Turns a finish time into a true percentage and then into the score shown to the player, and
 * keeps the day's progress in the local store. Init loads that progress and hands over to SetDay,
 * which resets it when the day differs. After a try, GetPourcentWithTime comes first because it
 * counts the try and raises the best score; points and tiers are then worked out from its result.
 * Changes stay in memory until QuickSave runs.
 */
#include "game/daily/daily_race.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "data/local/data_cache_local.h"
#include "foundation/ordered_dictionary.h"
#include "game/neighbours/shop.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/random.h"
#include "platform/runtime/number_format.h"
#include "services/core/services_manager.h"

namespace Quorim {

using DataCacheLocalNS::DataCacheLocal;

namespace {

using SavedProgress = OrderedDictionary<std::string, int>;

std::string TwoDecimals(float value) { return rt::FormatDouble(value, "F2", rt::Culture::Invariant()); }

// A key missing from the stored dictionary reads as 0, the same value a fresh day starts with.
int Read(const SavedProgress& saved, const char* key) {
    const auto it = saved.find(key);
    return it == saved.end() ? 0 : it->second;
}

}  // namespace

// Looked up on first use and kept afterwards. Throws std::logic_error without the service, so
// Init, QuickSave and CheckSave can all throw.
DataCacheLocal& DailyRace::Store() {
    if (!_dataCacheLocal) _dataCacheLocal = ServicesManager::Instance().GetService<DataCacheLocal>();
    if (!_dataCacheLocal) throw std::logic_error("DailyRace: the local store is not available");
    return *_dataCacheLocal;
}

IShopItem* DailyRace::GetRewardItem(int index) const {
    if (index < 0) return nullptr;
    // A null entry in ShopItems falls through to the lookup by id, so a partly resolved list still
    // works.
    if (index < static_cast<int>(ShopItems.size()) && ShopItems[index]) return ShopItems[index];
    ISubShopController* shop = SubShop();
    if (!shop || index >= static_cast<int>(ShopItemIds.size())) return nullptr;
    return shop->GetSubShopItem(ShopItemIds[index]);
}

bool DailyRace::IsRewardUnlocked(int index) const {
    const IShopItem* item = GetRewardItem(index);
    return item && item->IsUnlocked();
}

int DailyRace::UnlockedRewardCount() const {
    int count = 0;
    for (int i = 0; i < 3; ++i) count += IsRewardUnlocked(i) ? 1 : 0;
    return count;
}

void DailyRace::Init(int dayIndex) {
    DataCacheLocal& store = Store();
    PlayerLastTime = 0;
    PlayerLastPourcent = 0;
    CanPlay = store.GetBool(CanPlayKey(), true);
    if (auto saved = store.GetDictionary<std::string, int, SavedProgress>(ArrayKey())) {
        // A stored set without a day gets -1, so SetDay below treats it as another day and resets
        // it.
        DayIndex = saved->contains("DayIndex") ? saved->at("DayIndex") : -1;
        CurrentNbTry = Read(*saved, "CurrentNbTry");
        PlayerPoint = Read(*saved, "PlayerPoint");
        PlayerBestScore = static_cast<float>(Read(*saved, "PlayerBestScore")) / 100.0f;
        NbRewardGet = Read(*saved, "NbRewardGet");
        NbSkinGet = Read(*saved, "NbSkinGet");
        NbCoinsReward = Read(*saved, "NbCoinsReward");
    } else {
        PlayerBestScore = 0;
        PlayerPoint = NbRewardGet = NbSkinGet = CurrentNbTry = NbCoinsReward = 0;
        DayIndex = -1;
        CanPlay = true;
    }
    // Reward items owned already count as tiers reached, in order.
    for (int i = 0; i < 3; ++i)
        if (IsRewardUnlocked(i) && NbRewardGet == i) NbRewardGet = i + 1;
    SetDay(dayIndex);
}

bool DailyRace::SetDay(int dayIndex) {
    if (dayIndex == DayIndex) return false;
    DayIndex = dayIndex;
    Reset();
    return true;
}

// Tiers restart at 0, but NbSkinGet starts at the number of reward items already owned, which is
// how the payment knows to give coins for them. DayIndex is left to SetDay.
void DailyRace::Reset() {
    CurrentNbTry = 0;
    CanPlay = true;
    PlayerLastTime = PlayerLastPourcent = PlayerBestScore = 0;
    PlayerBestTime = UNSET_BEST_TIME;
    PlayerPoint = NbRewardGet = 0;
    NbSkinGet = UnlockedRewardCount();
    NbCoinsReward = NbSkinGet;
}

void DailyRace::QuickSave() {
    DataCacheLocal& store = Store();
    store.SetBool(CanPlayKey(), CanPlay);
    SavedProgress progress;
    progress.insert_or_assign("DayIndex", DayIndex);
    progress.insert_or_assign("CurrentNbTry", CurrentNbTry);
    progress.insert_or_assign("PlayerPoint", PlayerPoint);
    // Stored as whole hundredths, cutting the rest: 98.456 is kept as 9845 and loads as 98.45.
    progress.insert_or_assign("PlayerBestScore", static_cast<int>(PlayerBestScore * 100.0f));
    progress.insert_or_assign("NbRewardGet", NbRewardGet);
    progress.insert_or_assign("NbSkinGet", NbSkinGet);
    progress.insert_or_assign("NbCoinsReward", NbCoinsReward);
    store.SetDictionary(ArrayKey(), progress);
}

void DailyRace::CheckSave() {
    if (auto saved = Store().GetDictionary<std::string, int, SavedProgress>(ArrayKey()))
        for (const auto& [key, value] : *saved)
            engine::Debug::Log("Save : " + key + " Value: " + rt::ToText(value, rt::Culture::Invariant()));
}

float DailyRace::GetPourcentWithTime(float playerTime, bool withNerf) {
    float t = playerTime;
    const bool helped = withNerf && t < BestRewardTime;
    if (DebugMode && helped) {
        BestRewardTime = t + 0.5f;
        SecondRewardTime = 1.33f * BestRewardTime;
        ThirdRewardTime = 1.66f * BestRewardTime;
        FourthRewardTime = 2.0f * BestRewardTime;
    }
    // The help grows with the tries already made, up to 5 seconds: with a best reward time of 20,
    // a 19 second run on the fourth try counts as 16.
    if (helped) t -= static_cast<float>(std::min(CurrentNbTry, 5));
    // Must precede the call below, which compares t with PlayerBestTime to recognise a new best.
    if (t <= PlayerBestTime) PlayerBestTime = t;
    float p = GetTruePourcentWithTime(t);
    engine::Debug::Log("True pourcent : " + TwoDecimals(p));
    // A first try at or under the best time stays below 99, so it cannot take the third tier by
    // percentage. Times between the bands keep their true value: 22 seconds gives 95.4 with the
    // default times.
    if (CurrentNbTry == 0) {
        if (t > ThirdRewardTime) p = engine::Random::Range(75.0f, 78.4f);
        else if (t <= BestRewardTime) p = engine::Random::Range(96.0f, 98.8f);
    } else if (CurrentNbTry == 1) {
        if (t > ThirdRewardTime && t < PlayerLastTime) p = engine::Random::Range(75.0f, 77.8f);
        else if (t <= BestRewardTime) p = engine::Random::Range(PlayerBestScore > 95 ? PlayerBestScore : 95.0f, 98.8f);
    } else if (t <= BestRewardTime && t <= PlayerBestTime) {
        p = engine::Random::Range(PlayerBestScore, 99.88f);
    }
    // Updated last, because the bands above read the previous try's count, time and best score.
    CurrentNbTry += 1;
    PlayerLastTime = t;
    PlayerLastPourcent = p;
    engine::Debug::Log("Fake pourcent : " + TwoDecimals(p));
    if (p > PlayerBestScore) PlayerBestScore = p;
    return p;
}

float DailyRace::GetTruePourcentWithTime(float playerTime) {
    const float B = BestRewardTime, S = SecondRewardTime, T = ThirdRewardTime, F = FourthRewardTime;
    const float C = 2.0f * F;
    // The cap stops the last formula at 0: with a fourth time of 40, 60 seconds gives 25 and 80 or
    // more gives 0.
    const float t = std::min(playerTime, C);
    // A day's best time rises from the best score, but never below the top band's 99.
    if (t <= B)
        return t <= PlayerBestTime ? engine::Random::Range(std::max(PlayerBestScore, 99.0f), 99.88f)
                                   : engine::Random::Range(99.0f, 99.72f);
    if (T < t && t <= F) return 50.0f + (F - t) / (F - T) * 25.0f;
    if (S < t && t <= T) return 75.0f + (T - t) / (T - S) * 15.0f;
    if (B < t && t <= S) return 90.0f + (S - t) / (S - B) * 9.0f;
    return (C - t) / (C - F) * 50.0f;
}

int DailyRace::GetNbRewardByPourcent(float pourcent) {
    return (pourcent >= 75 ? 1 : 0) + (pourcent >= 90 ? 1 : 0) + (pourcent >= 99 ? 1 : 0);
}

int DailyRace::GetPointByPourcent(float pourcent) {
    const int points = pourcent >= 99 ? 2000 : pourcent >= 90 ? 400 : pourcent >= 75 ? 300 : 200;
    // Only the day's total is capped. At 1900 points a 92 percent try makes it 2000 but still
    // returns 400.
    PlayerPoint = std::min(PlayerPoint + points, MAX_POINTS);
    return points;
}

int DailyRace::GetNbRewardByPoint(float point) {
    return (point >= 300 ? 1 : 0) + (point >= 700 ? 1 : 0) + (point >= 2000 ? 1 : 0);
}

int DailyRace::SetNbReward(int nb) {
    nb = std::clamp(nb, 0, 3);
    const int newlyReached = std::max(0, nb - NbRewardGet);
    NbRewardGet = std::max(NbRewardGet, nb);
    NbSkinGet = std::max(NbSkinGet, nb);
    return newlyReached;
}

}  // namespace Quorim
