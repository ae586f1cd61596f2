/*
 * Writes a save in the old preference format, runs DataConverter by hand and checks what each key
 * holds afterwards. Old entries wrap their value in a small JSON object, and the converter
 * replaces them under the keys named in key_for_keys. A marker key, AlreadyConvertNewStack, makes
 * the conversion happen once, and the tests reload the preferences to prove that the marker
 * reached the disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/preferences.h"
#include "services/first_scene/data_converter.h"
#include "services/services_types.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace {

using engine::Preferences;
using Quorim::DataConverter;

// The value goes in unquoted: Legacy("12") gives {"data":[{"value":12}]}. A text value must
// therefore bring its own quotes, as in Legacy("\"B\"").
std::string Legacy(const std::string& value) { return R"({"data":[{"value":)" + value + "}]}"; }

class DataConverterTest : public testing::Test {
protected:
    void SetUp() override { Quorim::RegisterServicesTypes(); }

    // A converter whose start-up sequence has not run (its object is off), to drive by hand.
    DataConverter* IdleConverter() {
        engine::GameObject* g = engine::GameObject::Create("DataConverter");
        g->SetActive(false);
        return g->AddComponent<DataConverter>();
    }
    // Covers each value kind the tests expect to be converted (integer, flag, text, long
    // timestamp, fraction, integer array) next to entries that must be skipped. The key list and
    // the entries are separate preferences, so an entry can exist without being listed.
    void WriteLegacySave() {
        Preferences::SetString("key_for_keys", R"(["SaveCurrentStage","SaveCurrentCoins","SaveDailyRaceArray0",)"
                                               R"("SaveDailyRaceArrayBroken","SaveDailyRaceCanPlay0",)"
                                               R"("QuorimShopItemUnlocked-Skin1","QuorimShopShowUnlockNotificationUI-Skin1",)"
                                               R"("QuorimShopSelectedItem-Runner","QuorimShopSelectedItem-Track",)"
                                               R"("FirstLoginTime","LastTimeStamp","user_data_NbChestRoomOpened",)"
                                               R"("AB_GROUP_ChestSensi","OtherKey"])");
        Preferences::SetString("SaveCurrentStage", Legacy("12"));
        Preferences::SetString("SaveCurrentCoins", Legacy("-2147483648"));
        Preferences::SetString("SaveDailyRaceArray0", Legacy("[3,1,250,300,0,1,50]"));
        Preferences::SetString("SaveDailyRaceArrayBroken", R"({"data":[{"value":"3,1]}])");  // open quotes
        Preferences::SetString("SaveDailyRaceCanPlay0", Legacy("true"));
        Preferences::SetString("QuorimShopItemUnlocked-Skin1", Legacy("true"));
        Preferences::SetString("QuorimShopShowUnlockNotificationUI-Skin1", Legacy("false"));
        Preferences::SetString("QuorimShopSelectedItem-Runner", Legacy("\"Ninja\""));
        Preferences::SetString("QuorimShopSelectedItem-Track", Legacy("\"\""));
        Preferences::SetString("FirstLoginTime", Legacy("1700000000123"));
        Preferences::SetString("LastTimeStamp", Legacy("1700000000.5"));
        Preferences::SetString("user_data_NbChestRoomOpened", Legacy("4"));
        Preferences::SetString("AB_GROUP_ChestSensi", Legacy("\"B\""));
        Preferences::SetString("ChestRoomKeys", Legacy("7"));  // written, but missing from the key list
    }

    // Declared before env, so it is created first and removed last, and the folder exists for as
    // long as the engine world does.
    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
};

TEST_F(DataConverterTest, ConvertsEveryLegacyEntryIntoTheCurrentForm) {
    WriteLegacySave();
    ASSERT_TRUE(IdleConverter()->ConvertOnce());

    struct IntCase {
        const char* key;
        int expected;
    };
    // Flags become the integers 1 and 0. The fallback of -99 below keeps a missing key from
    // passing as the expected 0.
    const IntCase ints[] = {{"SaveCurrentStage", 12},
                            {"SaveDailyRaceCanPlay0", 1},
                            {"QuorimShopItemUnlocked-Skin1", 1},
                            {"QuorimShopShowUnlockNotificationUI-Skin1", 0},
                            {"NbChestRoomOpened", 4},
                            {"AlreadyConvertNewStack", 1}};
    for (const IntCase& c : ints) EXPECT_EQ(Preferences::GetInt(c.key, -99), c.expected) << c.key;

    struct TextCase {
        const char* key;
        std::string expected;
    };
    // The seven numbers of the daily race array are paired with names by position: 3 becomes
    // DayIndex, 250 PlayerPoint and 50 NbCoinsReward. The order of the names is thus part of the
    // format. FirstLoginTime becomes text, since its value does not fit a 32-bit integer.
    const TextCase texts[] = {
        {"SaveDailyRaceArray0",
         R"({"keys":["DayIndex","CurrentNbTry","PlayerPoint","PlayerBestScore","NbRewardGet","NbSkinGet","NbCoinsReward"],"values":[3,1,250,300,0,1,50]})"},
        {"QuorimShopSelectedItem-Runner", "Ninja"},
        {"FirstLoginTime", "1700000000123"},
        {"AB_GROUP_ChestSensi", "B"},
        // Skipped entries keep their legacy text: the smallest integer, an empty text, bad JSON, an
        // unlisted key, and the old key of a renamed entry.
        {"SaveCurrentCoins", Legacy("-2147483648")},
        {"QuorimShopSelectedItem-Track", Legacy("\"\"")},
        {"SaveDailyRaceArrayBroken", R"({"data":[{"value":"3,1]}])"},
        {"ChestRoomKeys", Legacy("7")},
        {"user_data_NbChestRoomOpened", Legacy("4")},
    };
    for (const TextCase& c : texts) EXPECT_EQ(Preferences::GetString(c.key, "(none)"), c.expected) << c.key;
    // A float near 1.7 billion moves in steps of 128, so the half second is lost and the stored
    // value is 1700000000. The expectation goes through the same cast for that reason.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("LastTimeStamp"), static_cast<float>(1700000000.5));

    EXPECT_TRUE(env.log().Contains("[DATA CONVERTER] Found already converted value False"));
    EXPECT_TRUE(env.log().Contains("[DATA CONVERTER] Done converting"));
    EXPECT_TRUE(env.log().Contains("[DATA CONVERTER] key ChestRoomKeys not found in keys list SaveCurrentStage - SaveCurrentCoins - "));
    EXPECT_TRUE(env.log().Contains(R"([DATA CONVERTER] Could not parse key SaveDailyRaceArrayBroken with data {"data":[{"value":"3,1]}])"));
    // Four entries were skipped but two warnings are expected, so at least two of the skips happen
    // without one.
    EXPECT_EQ(env.log().Count(engine::LogType::Warning), 2u);
}

TEST_F(DataConverterTest, ConvertsOncePerInstallationEvenWhenTheLegacySaveStays) {
    WriteLegacySave();
    ASSERT_TRUE(IdleConverter()->ConvertOnce());
    Preferences::Reload();  // a restart: the marker was saved to disk
    // Puts one key back into the old form after the first conversion. If the second call converted
    // again, this text would turn into a plain C.
    Preferences::SetString("AB_GROUP_ChestSensi", Legacy("\"C\""));
    EXPECT_FALSE(IdleConverter()->ConvertOnce());
    EXPECT_EQ(Preferences::GetString("AB_GROUP_ChestSensi"), Legacy("\"C\""));
    EXPECT_EQ(Preferences::GetInt("SaveCurrentStage"), 12);
    EXPECT_TRUE(env.log().Contains("[DATA CONVERTER] Found already converted value True"));
}

TEST_F(DataConverterTest, AFreshInstallationOnlyWritesTheMarker) {
    // The key list is absent, not JSON, or JSON that is not an array. None of these is an error:
    // the call still returns true and sets the marker, and SaveCurrentStage keeps its old text
    // because no list names it.
    for (const char* keyList : {"", "not json", R"({"a":1})"}) {
        SCOPED_TRACE(keyList);
        // Also removes the marker from the round before, without which ConvertOnce would return
        // false.
        Preferences::DeleteAll();
        if (*keyList) Preferences::SetString("key_for_keys", keyList);
        Preferences::SetString("SaveCurrentStage", Legacy("12"));
        EXPECT_TRUE(IdleConverter()->ConvertOnce());
        EXPECT_EQ(Preferences::GetInt("AlreadyConvertNewStack"), 1);
        EXPECT_EQ(Preferences::GetString("SaveCurrentStage"), Legacy("12"));
    }
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("AlreadyConvertNewStack"), 1);
}

}  // namespace
