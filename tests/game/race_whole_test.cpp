// The game scene as shipped (resources/Scenes/Game.json) run headless by the built-in player: the
// scene builds cleanly, a whole classic race with all eleven runners replays identically from a
// seed, and the tutorial race ends in a win.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/race/controller/game_controller.h"
#include "game/race/controller/player_controller.h"
#include "game/race/controller/race_autopilot.h"
#include "game/race/runner/player_behaviour.h"
#include "game_scene_fixture.h"
#include "platform/engine/time.h"

namespace gametests {
namespace {

using Quorim::GameController;
using Quorim::PlayerController;

// What a race leaves behind, to compare two runs.
struct RaceOutcome {
    std::vector<std::string> crossings;  // "list index @ game time" in crossing order
    std::vector<int> rankingAtFinish;    // list indexes, leader first
    std::string positionsAtFinish;       // every runner's position, in list order
    int place = 0;
    double seconds = 0;
    int stageAfter = 0;
    bool finished = false;

    std::string Describe() const {
        std::ostringstream s;
        s << "place " << place << " in " << seconds << " s; crossings:";
        for (const auto& c : crossings) s << " " << c;
        s << "; ranking:";
        for (int i : rankingAtFinish) s << " " << i;
        return s.str();
    }
};

class RaceWholeTest : public GameSceneTest {
protected:
    // Game time allowed for one race (the rubber band can hold opponents, never the player).
    static constexpr int kMaxFrames = 60 * 240;

    RaceOutcome RunOneRace(int stage) {
        StartScene(stage);
        RaceOutcome outcome;
        Quorim::RaceAutopilot::Options options;
        options.races = 1;
        Quorim::RaceAutopilot driver(options);
        GameController* game = GameController::Instance();
        if (!game) {
            ADD_FAILURE() << "no game controller in the scene";
            return outcome;
        }
        PlayerController* players = game->_playerController;
        for (int i = 0; i < kMaxFrames && !driver.Done(); ++i) {
            driver.BeforeFrame();
            Frame();
            driver.AfterFrame();
            if (outcome.rankingAtFinish.empty() && players->HasPlayerFinished()) {
                for (auto* runner : players->GetPlayerOrder())
                    for (size_t k = 0; k < players->GetAllPlayers().size(); ++k)
                        if (players->GetAllPlayers()[k] == runner) outcome.rankingAtFinish.push_back(static_cast<int>(k));
                for (const auto& r : players->GetFinishRecords()) {
                    std::ostringstream c;
                    c.precision(10);
                    c << r.listIndex << "@" << r.gameTime;
                    outcome.crossings.push_back(c.str());
                }
                std::ostringstream p;
                p.precision(9);
                for (auto* runner : players->GetAllPlayers()) {
                    const engine::Vector3 at = runner->transform()->position();
                    p << " (" << at.x << "," << at.y << "," << at.z << ")";
                }
                outcome.positionsAtFinish = p.str();
            }
        }
        EXPECT_FALSE(driver.Failed()) << driver.FailureReason();
        if (!driver.Results().empty()) {
            outcome.place = driver.Results()[0].place;
            outcome.seconds = driver.Results()[0].seconds;
            outcome.finished = driver.Results()[0].finished;
        }
        outcome.stageAfter = game->GetCurrentStage();
        return outcome;
    }

};

TEST_F(RaceWholeTest, TheGameSceneBuildsWithNoErrorLine) {
    StartScene(2);
    Frames(30);
    EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsInMenu());
    ASSERT_NE(game->_playerController, nullptr);
    EXPECT_EQ(game->_playerController->GetAllPlayers().size(), 11u);
    EXPECT_EQ(game->_playerController->GetPatternSpawneds().size(), 3u);
    EXPECT_EQ(game->_playerController->GetChaseSpawns().size() >= 6, true);
}

TEST_F(RaceWholeTest, AWholeClassicRaceReplaysIdenticallyFromASeed) {
    const RaceOutcome first = RunOneRace(2);
    ASSERT_TRUE(first.finished) << first.Describe();
    EXPECT_GE(first.place, 1);
    EXPECT_LE(first.place, 11);
    EXPECT_EQ(first.rankingAtFinish.size(), 11u);
    EXPECT_GT(first.seconds, 5.0);

    std::printf("first race: %s\n", first.Describe().c_str());
    const RaceOutcome second = RunOneRace(2);
    ASSERT_TRUE(second.finished) << second.Describe();
    EXPECT_EQ(second.crossings, first.crossings) << first.Describe() << "\n" << second.Describe();
    EXPECT_EQ(second.rankingAtFinish, first.rankingAtFinish);
    EXPECT_EQ(second.positionsAtFinish, first.positionsAtFinish);
    EXPECT_EQ(second.place, first.place);
    EXPECT_DOUBLE_EQ(second.seconds, first.seconds);
    EXPECT_EQ(second.stageAfter, first.stageAfter);
    EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
}

// The seed's race as it ran before the engine kept its main camera and static shapes between
// calls: what the engine keeps must not change a single step of it. (Recorded again once the scene
// held the shop: the opponents' shop skins take their own draws.)
TEST_F(RaceWholeTest, TheSeedsClassicRaceEndsAsRecorded) {
    const RaceOutcome race = RunOneRace(2);
    EXPECT_EQ(race.Describe(),
              "place 3 in 70.28 s; crossings: 0@70.87999842 5@70.87999842 9@70.87999842 10@70.87999842; "
              "ranking: 9 10 0 5 8 3 7 4 1 2 6");
    EXPECT_EQ(race.positionsAtFinish,
              " (-5.23791288e-10,0.5,359.118896) (0.115547165,0.5,356.99353) (-0.00478326995,0.5,356.849854)"
              " (-0.218301803,0.5,357.938843) (-0.00654190872,0.5,357.778931) (-0.0374225639,0.5,359.061737)"
              " (-0.00448604533,0.5,352.677734) (0.205990478,0.5,357.804596) (-0.00404426549,0.5,358.933777)"
              " (-0.211875454,0.5,359.132812) (0.138568759,0.5,359.130005)");
    EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
}

TEST_F(RaceWholeTest, TheTutorialRaceIsAlwaysAWin) {
    const RaceOutcome race = RunOneRace(0);
    ASSERT_TRUE(race.finished) << race.Describe();
    EXPECT_EQ(race.place, 1);
    EXPECT_EQ(race.stageAfter, 1);
    EXPECT_EQ(store_->GetInt(GameController::SAVE_CURRENT_STAGE_KEY, -1), 1);
    EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
}

}  // namespace
}  // namespace gametests
