#pragma once
// The meta game in the executable. The game scene's file holds the race alone; the executable's
// game scene is that file plus the template "Meta/MetaGame" (the chest room, its driver and the
// end-of-race popups), built together so that their objects wake with the race's.
// The built-in player's side: once a frame it looks at the screens the race left it (the chest room, the end-of-race popups) and answers them as a player
// would, pressing their buttons: it opens one chest after another while keys remain, watches the
// ad for more keys while one is ready (waiting for it to end), then closes the room, declines the daily-race invitation, watches the free item's ad when an ad
// service is there (else closes), and answers the rating dialog "later". One line per act:
//   "chest: opened 40 coins", "chest: opened <item id>", "popup: DailyRace closed",
//   "popup: FreeSkin watched", "rating: later".
// Main thread only: call AfterFrame after each world frame.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/scene_manager.h"

namespace app {

// The build-list entry of the game scene with the meta game.
engine::SceneEntry GameSceneEntry();

class MetaPlayer {
public:
    using Print = std::function<void(const std::string&)>;
    explicit MetaPlayer(Print print) : print_(std::move(print)) {}
    ~MetaPlayer();
    MetaPlayer(const MetaPlayer&) = delete;
    MetaPlayer& operator=(const MetaPlayer&) = delete;

    // The rating dialog's stand-in, answering as this player does.
    static void InstallRatingDialog();
    void AfterFrame();

private:
    void PlayChestRoom();
    void AnswerPopups();

    Print print_;
    bool subscribed_ = false;
    int waited_ = 0;
    int dialogsSeen_ = 0;
    bool triedAd_ = false;
    int popupAdChecks_ = 0;
    // The chest room's ad for more keys: asked for, on screen, checks since it was asked for.
    bool keysAdAsked_ = false;
    bool adOnScreen_ = false;
    int keysAdChecks_ = 0;
    std::uint64_t adStarted_ = 0, adClosed_ = 0;
};

}  // namespace app
