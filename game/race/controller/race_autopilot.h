#pragma once
// The built-in player of headless runs (the executable, the whole-race tests, the benchmark): in
// the menu it taps the screen through the engine's input, as a finger would; during the race it
// keeps the finger down and drags it so that the player's runner heads for the middle of the
// track (x = 0); on the end panel it taps the continue button (which the scene wires to the way
// back), or the chest room's button when the room is unlocked, and waits for the menu (a screen
// opened on the way, such as the chest room, is left to whoever drives it). One RaceResult per
// race.
// Main thread only: call BeforeFrame before and AfterFrame after each world frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {
class Component;
}

namespace Quorim {

// A finger tap on a UI widget (a button, a toggle) as a player makes it: down on the middle of
// the widget's rectangle for one frame, up in the next, so that the event system turns it into
// the widget's click. Uses finger 0, like the steering.
class WidgetTap {
public:
    // The middle of the widget's rectangle on screen, when a finger there lands on the widget (it
    // is shown, its canvas is on and nothing covers it); none otherwise.
    static std::optional<engine::Vector2> PointOn(const engine::Component* widget);
    // Queues the finger down on the widget for the coming frame; false, with nothing queued, when
    // a finger cannot land on it.
    bool Down(const engine::Component* widget);
    // Queues the lift of the finger put down (for a frame after the one that took the press).
    void Up();
    bool IsDown() const { return down_; }
    // Down, a frame, up, a frame; false (no frame run) when a finger cannot land on the widget.
    static bool Tap(const engine::Component* widget, const std::function<void()>& stepFrame);

private:
    bool down_ = false;
    engine::Vector2 at_;
};

struct RaceResult {
    int index = 0;        // 1, 2, ...
    std::string mode;     // "classic" or "daily"
    int stage = 0;        // the stage counter the race was run at
    int place = 0;
    double seconds = 0;   // game time from the start to the finish
    int coins = 0;        // wallet balance after the race
    int keys = 0;         // chest-room keys after the race
    bool finished = false;
};

// Drags the finger during a race, toward x = 0 on the track. Usable by any headless driver that
// starts the race its own way (the daily race's play button).
class RaceSteering {
public:
    // Queues the touch for the coming frame: down and following the course while a race runs,
    // lifted otherwise.
    void Step();
    bool FingerDown() const { return down_; }
    // Lifts the finger (queued for the coming frame).
    void Lift();
    // Where a tap goes: the middle of the lower half of the screen, away from the buttons.
    static engine::Vector2 TapPoint();

private:
    bool down_ = false;
    engine::Vector2 last_;
};

class RaceAutopilot {
public:
    struct Options {
        int races = 3;
        // A race that has not ended after this much game time is given up.
        double maxRaceSeconds = 300;
        // Frames the end panel stays before its continue path is taken.
        int endPanelFrames = 90;
    };

    RaceAutopilot() = default;
    explicit RaceAutopilot(Options options) : options_(options) {}

    void BeforeFrame();
    void AfterFrame();
    bool Done() const { return done_; }
    // A race was given up (stuck, or too long).
    bool Failed() const { return failed_; }
    const std::string& FailureReason() const { return failure_; }
    const std::vector<RaceResult>& Results() const { return results_; }
    // Called with each race once it is over and the menu is back.
    std::function<void(const RaceResult&)> onRace;
    // Called before each frame in the settled menu, ahead of the tap that starts a race; while it
    // answers true another driver is using the menu (the shop, say) and the race waits.
    std::function<bool()> menuStep;

private:
    enum class Phase { WaitGame, Menu, Launching, Racing, EndPanel, Returning };
    void Fail(const std::string& why);
    void Next(Phase phase);

    Options options_;
    Phase phase_ = Phase::WaitGame;
    int framesInPhase_ = 0;
    RaceSteering steering_;
    WidgetTap tap_;
    RaceResult current_;
    std::vector<RaceResult> results_;
    bool done_ = false;
    bool failed_ = false;
    std::string failure_;
};

// Chest-room keys: the chest room's count, or the stored count when the scene has no chest room.
int CurrentChestRoomKeys();

}  // namespace Quorim
