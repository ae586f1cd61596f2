#pragma once
// DailyRace: one daily time-trial race, a settings object made outside the program (its town, its
// track template, its three reward items and the four reward times of its score curve), and the
// player's progress on it for the current day, kept in the local store under two keys suffixed
// with the race's Id.
//
// A finish time becomes a true percentage (piecewise over the four reward times), then a displayed
// score: the first tries of a day are steered into fixed bands, with a few seconds of help. Scores
// and day points give 0 to 3 reward tiers.
//
// The day's best time starts unset (+infinity) on every new day, so the best-time bands apply to
// the first fast try. The tiers reached only ever rise within a day: a weaker try never lowers
// them, so reaching a tier again never pays it again.
//
// Shared for the whole process: its progress fields are the live state of the race.
// Threading: main thread only.
#include <limits>
#include <string>
#include <vector>

#include "game/neighbours/town_type.h"
#include "platform/engine/scriptable_object.h"

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}
class IShopItem;

class DailyRace : public engine::ScriptableObject {
public:
    static constexpr const char* SAVE_CAN_PLAY_KEY = "SaveDailyRaceCanPlay";
    static constexpr const char* SAVE_ARRAY_KEY = "SaveDailyRaceArray";
    static constexpr int MAX_POINTS = 2000;
    static constexpr float UNSET_BEST_TIME = std::numeric_limits<float>::infinity();

    // Settings.
    std::string Id = "0";
    bool DebugMode = false;
    Quorim::TownType TownType = Quorim::TownType::Default;
    std::string Pattern;  // resource path of the race's track template
    float BestRewardTime = 20;
    float SecondRewardTime = 25;
    float ThirdRewardTime = 30;
    float FourthRewardTime = 40;
    float DebugTime = 0;
    // The three reward items' shop ids: skin, trail, tag.
    std::vector<std::string> ShopItemIds;

    // The reward items resolved (skin, trail, tag); when empty they are looked up in the scene's
    // shop by ShopItemIds.
    std::vector<IShopItem*> ShopItems;

    // The day's progress.
    float PlayerLastTime = 200;
    float PlayerLastPourcent = 50;
    float PlayerBestScore = 0;
    float PlayerBestTime = UNSET_BEST_TIME;
    int PlayerPoint = 0;
    int NbRewardGet = 0;
    int NbSkinGet = 0;
    int NbCoinsReward = 0;
    int CurrentNbTry = 0;
    int DayIndex = -1;
    bool CanPlay = true;

    std::string CanPlayKey() const { return SAVE_CAN_PLAY_KEY + Id; }
    std::string ArrayKey() const { return SAVE_ARRAY_KEY + Id; }

    // Loads the stored progress; for another day than the stored one, starts a fresh day (unsaved).
    void Init(int dayIndex);
    // Starts a fresh day when dayIndex differs from the progress' day; whether it did.
    bool SetDay(int dayIndex);
    void Reset();
    void QuickSave();
    void Save() { QuickSave(); }
    void CheckSave();
    void SetCanPlay(bool canPlay) { CanPlay = canPlay; }

    // The displayed score of a finished try (counts the try).
    float GetPourcentWithTime(float playerTime, bool withNerf);
    float GetTruePourcentWithTime(float playerTime);
    static int GetNbRewardByPourcent(float pourcent);
    // The points of this try; adds them to the day's points (capped at MAX_POINTS).
    int GetPointByPourcent(float pourcent);
    static int GetNbRewardByPoint(float point);
    // Raises the day's tiers to nb (never lowers them); the number of tiers newly reached, which
    // are the ones to pay.
    int SetNbReward(int nb);
    void TestCalcul() { GetTruePourcentWithTime(DebugTime); }
    void FakeTestCalcul() { GetPourcentWithTime(DebugTime, false); }
    // The reward item of tier index (skin, trail, tag): the resolved one, else the scene shop's
    // item of that id; none without either.
    IShopItem* GetRewardItem(int index) const;

private:
    DataCacheLocalNS::DataCacheLocal& Store();
    bool IsRewardUnlocked(int index) const;
    int UnlockedRewardCount() const;

    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
};

}  // namespace Quorim
