// The game executable spends saved coins: between races it visits the shop (a coin unlock, raced
// in, kept for the next run), and a player back on a day whose daily tries are used buys the retry
// from the menu's daily screen.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/preferences.h"
#include "support/file_text.h"
#include "support/temp_data_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadAll;

class ShopRunTest : public ::testing::Test {
protected:
    ShopRunTest() : saved_(fs::path(data_.path()) / "saved") { fs::create_directories(saved_); }

    // A player past stage 3 (the shop button shows) with coins saved from earlier runs.
    void SavedPlayer(int stage, int coins) {
        engine::Application::SetPersistentDataPath(saved_.string());
        engine::Preferences::Reload();
        engine::Preferences::SetInt("SaveCurrentStage", stage);
        engine::Preferences::SetInt("SaveCurrentCoins", coins);
        ASSERT_TRUE(engine::Preferences::Save());
        engine::Application::SetPersistentDataPath(data_.path());
        engine::Preferences::Reload();
    }
    std::string Racer(const std::string& args) {
        const fs::path out = fs::path(data_.path()) / "out.txt";
        const std::string command = std::string("'") + QR_RACER + "' --fast --offline --seed 7 --max-frames 30000 --data-dir '" +
                                    saved_.string() + "' " + args + " >'" + out.string() + "' 2>/dev/null";
        exit_ = std::system(command.c_str());
        return ReadAll(out);
    }

    test_support::TempDataFolder data_;
    fs::path saved_;
    int exit_ = -1;
};

TEST_F(ShopRunTest, ThePlayerBuysACoinUnlockSelectsItAndRacesInIt) {
    SavedPlayer(3, 150);
    const std::string out = Racer("--races 1");
    ASSERT_TRUE(WIFEXITED(exit_) && WEXITSTATUS(exit_) == 0) << out;
    std::smatch bought;
    ASSERT_TRUE(std::regex_search(out, bought, std::regex("shop: bought (SkinCoins[0-9]) for 100\n"))) << out;
    const std::string id = bought[1];
    const size_t buy = out.find("shop: bought"), select = out.find("shop: selected " + id), race = out.find("race 1:");
    ASSERT_NE(select, std::string::npos) << out;
    ASSERT_NE(race, std::string::npos) << out;
    EXPECT_LT(buy, select);
    EXPECT_LT(select, race);  // the race is run in the new skin
    EXPECT_NE(out.find("coins=50"), std::string::npos) << out;

    // The next run keeps the skin and cannot afford another unlock.
    const std::string again = Racer("--races 1");
    EXPECT_EQ(again.find("shop: bought"), std::string::npos) << again;
    EXPECT_NE(again.find("race 1:"), std::string::npos) << again;
}

TEST_F(ShopRunTest, APlayerBackWithNoDailyTryLeftBuysTheRetryFromTheMenu) {
    SavedPlayer(4, 600);  // the daily race is open; the retry costs 500
    const std::string first = Racer("--daily");
    ASSERT_TRUE(WIFEXITED(exit_) && WEXITSTATUS(exit_) == 0) << first;
    ASSERT_NE(first.find(": try 1 true="), std::string::npos) << first;

    // The same day again: the try is used, the menu's daily screen sells the retry.
    const std::string again = Racer("--daily-retry");
    ASSERT_TRUE(WIFEXITED(exit_) && WEXITSTATUS(exit_) == 0) << again;
    EXPECT_EQ(again.find("cannot be tapped"), std::string::npos) << again;
    EXPECT_NE(again.find(": try 1 true="), std::string::npos) << again;
    EXPECT_NE(again.find("coins=100"), std::string::npos) << again;
}

}  // namespace
