/*
 * Plays races without a person by queueing touches and reading the game's state back. BeforeFrame
 * acts on the current phase, mostly by queueing input for the coming frame; AfterFrame looks at
 * what that frame did and moves the phase on. The two steps that follow directly from a press,
 * menu to launch and end panel to return, are taken in BeforeFrame. The phases loop until enough
 * races are recorded or Fail stops the run. Steering and widget taps share finger 0, so one has to
 * lift before the other presses.
 */
#include "game/race/controller/race_autopilot.h"

#include <algorithm>

#include "data/local/data_cache_local.h"
#include "game/neighbours/chest_room.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/player_controller.h"
#include "game/race/runner/player_behaviour.h"
#include "game/race/ui/ui_controller.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/world.h"
#include "services/core/services_manager.h"

namespace Quorim {

namespace {

// How hard the finger pulls toward the middle: the sideways joystick share per unit of x.
constexpr float kPullPerUnit = 0.08f;
// The height of the finger on the screen (viewport units).
constexpr float kFingerHeight = 0.3f;
// Frames allowed for the launch and for the way back to the menu.
constexpr int kLaunchFrames = 600;
constexpr int kReturnFrames = 3600;

PlayerBehaviour* PlayerRunner(GameController* game) {
    if (!game || !game->_playerController) return nullptr;
    return game->_playerController->GetPlayer();
}

// Without a main camera the viewport is taken as the whole screen: (0.5, 0.3) on 1000 x 2000
// pixels gives (500, 600).
engine::Vector2 ViewportToScreen(float x, float y) {
    if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Vector3 p = camera->ViewportToScreenPoint({x, y, 0});
        return {p.x, p.y};
    }
    return {x * static_cast<float>(engine::Screen::width()), y * static_cast<float>(engine::Screen::height())};
}

}  // namespace

int CurrentChestRoomKeys() {
    if (IChestRoomWrapper* chestRoom = ChestRoom()) return chestRoom->KeysCount();
    auto* store = ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>(true);
    return store ? store->GetInt(IChestRoomWrapper::CHEST_ROOM_KEYS_KEY, 0) : 0;
}

// ---------------------------------------------------------------------------------------------
// Taps on widgets

std::optional<engine::Vector2> WidgetTap::PointOn(const engine::Component* widget) {
    if (!engine::Object::IsAlive(widget)) return std::nullopt;
    const engine::Graphic* graphic = widget->GetComponent<engine::Graphic>();
    // A selectable may draw through a graphic on another object, so its target graphic supplies
    // the rectangle when it has none itself.
    if (!graphic)
        if (auto* selectable = dynamic_cast<const engine::Selectable*>(widget)) graphic = selectable->targetGraphic;
    if (!engine::Object::IsAlive(graphic)) return std::nullopt;
    const auto rect = graphic->ScreenRect();
    if (!rect) return std::nullopt;
    const engine::Vector2 middle{rect->x + rect->width / 2, rect->y + rect->height / 2};
    // Only the front hit counts: a panel drawn over the widget makes the tap impossible, while a
    // hit on the widget's own label still passes.
    const auto hits = engine::EventSystem::RaycastAll(middle);
    if (hits.empty() || !hits.front()->transform()->IsChildOf(widget->transform())) return std::nullopt;
    return middle;
}

// The point is looked up before the earlier press is lifted, so a failed call leaves that press as
// it was.
bool WidgetTap::Down(const engine::Component* widget) {
    const auto at = PointOn(widget);
    if (!at) return false;
    Up();
    at_ = *at;
    engine::Input::QueueTouch(0, at_, engine::TouchPhase::Began);
    down_ = true;
    return true;
}

// Lifts at the stored point rather than asking the widget again, so the release matches the press
// even if the widget has moved or gone.
void WidgetTap::Up() {
    if (!down_) return;
    engine::Input::QueueTouch(0, at_, engine::TouchPhase::Ended);
    down_ = false;
}

bool WidgetTap::Tap(const engine::Component* widget, const std::function<void()>& stepFrame) {
    WidgetTap tap;
    if (!tap.Down(widget)) return false;
    stepFrame();
    tap.Up();
    stepFrame();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Steering

engine::Vector2 RaceSteering::TapPoint() { return ViewportToScreen(0.5f, kFingerHeight); }

// Does nothing when the finger is up, so callers may call it every frame.
void RaceSteering::Lift() {
    if (!down_) return;
    engine::Input::QueueTouch(0, last_, engine::TouchPhase::Ended);
    down_ = false;
}

void RaceSteering::Step() {
    GameController* game = GameController::Instance();
    PlayerBehaviour* runner = PlayerRunner(game);
    if (!game || !game->IsInGame() || !runner) {
        Lift();
        return;
    }
    // The first step only presses; the runner's anchor is read from the next step on, when a frame
    // has taken the press.
    if (!down_) {
        last_ = TapPoint();
        engine::Input::QueueTouch(0, last_, engine::TouchPhase::Began);
        down_ = true;
        return;
    }
    engine::Rigidbody* body = runner->GetRigidbody();
    const float x = body ? body->position().x : runner->transform()->position().x;
    // The runner moves sideways by half the drag (h); a drag beyond the joystick length moves the
    // anchor, so the pull stays within it.
    const float joystick = std::max(0.0f, runner->_joystickLength);
    // With x = 2 the pull is -0.16, cut to -0.1 by a joystick length of 0.1. A negative length
    // counts as 0, because std::clamp needs its lower bound not above the upper one.
    const float h = std::clamp(-kPullPerUnit * x, -joystick, joystick);
    const engine::Vector3 anchor = runner->GetMouseDownPosition();
    // Doubling undoes the runner's halving: h = -0.1 from an anchor at 0.5 puts the finger at 0.3.
    // The clamp keeps it on the screen, so an anchor near an edge gets a weaker pull.
    const float fingerX = std::clamp(anchor.x + 2 * h, 0.0f, 1.0f);
    last_ = ViewportToScreen(fingerX, kFingerHeight);
    engine::Input::QueueTouch(0, last_, engine::TouchPhase::Moved);
}

// ---------------------------------------------------------------------------------------------
// The race cycle

void RaceAutopilot::Next(Phase phase) {
    // BeforeFrame counts before it acts, so a phase's first BeforeFrame sees 1; the launch relies
    // on this to lift the finger.
    phase_ = phase;
    framesInPhase_ = 0;
}

// Setting done_ too makes both frame calls return at once from here on, hence the lift now. Races
// already recorded stay; the current one is not added.
void RaceAutopilot::Fail(const std::string& why) {
    failed_ = true;
    done_ = true;
    failure_ = why;
    steering_.Lift();
}

void RaceAutopilot::BeforeFrame() {
    if (done_) return;
    ++framesInPhase_;
    GameController* game = GameController::Instance();
    switch (phase_) {
        case Phase::WaitGame:
            break;
        case Phase::Menu:
            // A tap in the middle of the screen, once the menu has settled; not while a popup shows
            // over it (closing the shop in the menu may bring one; the player answers it first).
            if (game && framesInPhase_ > 10 && game->IsInMenu() && !game->IsReturningToMenu() &&
                !game->IsPopupShown()) {
                // While menuStep answers true, phase and counter stay as they are, so it is asked
                // again next frame.
                if (menuStep && menuStep()) break;
                // This press bypasses steering_, so the Launching case queues its lift.
                engine::Input::QueueTouch(0, RaceSteering::TapPoint(), engine::TouchPhase::Began);
                current_ = RaceResult{};
                // Only recorded races count, so a launch that is tried again keeps its number.
                current_.index = static_cast<int>(results_.size()) + 1;
                current_.mode = game->IsDailyModeActive() ? "daily" : "classic";
                current_.stage = game->GetCurrentStage();
                Next(Phase::Launching);
            }
            break;
        case Phase::Launching:
            if (framesInPhase_ == 1) engine::Input::QueueTouch(0, RaceSteering::TapPoint(), engine::TouchPhase::Ended);
            break;
        case Phase::Racing:
            steering_.Step();
            break;
        case Phase::EndPanel:
            // The race can end with the finger still down, and the button tap needs the same
            // finger.
            steering_.Lift();
            // The panel's continue button, once the panel has been shown a while.
            if (framesInPhase_ >= options_.endPanelFrames) {
                UiController* ui = engine::World::Require().FindObjectOfType<UiController>();
                auto buttonOf = [](engine::GameObject* g) {
                    return engine::Object::IsAlive(g) ? g->GetComponent<engine::Button>() : nullptr;
                };
                // With the chest room unlocked the panel offers the room instead of going on.
                if (!tap_.Down(buttonOf(ui ? ui->_continueButtonGO : nullptr)) &&
                    !tap_.Down(buttonOf(ui ? ui->_chestRoomButtonGO : nullptr))) {
                    // There is one attempt: if neither button takes the finger on this frame, the
                    // run ends.
                    Fail("the end panel's continue button cannot be tapped after race " + std::to_string(current_.index));
                    break;
                }
                Next(Phase::Returning);
            }
            break;
        case Phase::Returning:
            steering_.Lift();
            // Completes the click one frame after the press; later calls do nothing.
            tap_.Up();
            break;
    }
}

void RaceAutopilot::AfterFrame() {
    if (done_) return;
    GameController* game = GameController::Instance();
    if (!game) {
        // If the game object goes away mid-race, that race is dropped and its number is used
        // again.
        if (phase_ != Phase::WaitGame) Next(Phase::WaitGame);
        return;
    }
    switch (phase_) {
        case Phase::WaitGame:
            if (game->isActiveAndEnabled()) Next(Phase::Menu);
            break;
        case Phase::Menu:
            break;
        case Phase::Launching:
            if (game->IsInGame()) {
                Next(Phase::Racing);
            } else if (framesInPhase_ > kLaunchFrames) {
                if (game->IsInMenu())
                    Next(Phase::Menu);  // the tap did not take: tap again
                else
                    Fail("the race did not start");
            }
            break;
        case Phase::Racing:
            // Leaving the in-game state in any way counts as the finish.
            if (!game->IsInGame()) {
                current_.place = game->GetLastPlace();
                current_.seconds = game->GetLastRaceSeconds();
                current_.finished = true;
                Next(Phase::EndPanel);
            } else if (framesInPhase_ > options_.maxRaceSeconds * 60) {
                Fail("race " + std::to_string(current_.index) + " did not end");
            }
            break;
        case Phase::EndPanel:
            break;
        case Phase::Returning:
            // Waiting for the settled menu lets the coin and key counts include what was credited
            // on the way back.
            if (game->IsInMenu() && !game->IsReturningToMenu()) {
                CoinsController* wallet = CoinsController::Instance();
                current_.coins = wallet ? wallet->GetCurrentCoins() : 0;
                current_.keys = CurrentChestRoomKeys();
                // Stored before the callback, so onRace already finds this race in Results().
                results_.push_back(current_);
                if (onRace) onRace(current_);
                // The target is checked only here, so even a target of 0 runs one race.
                if (static_cast<int>(results_.size()) >= options_.races)
                    done_ = true;
                else
                    Next(Phase::Menu);
            } else if (framesInPhase_ > kReturnFrames) {
                Fail("the menu did not come back after race " + std::to_string(current_.index));
            }
            break;
    }
}

}  // namespace Quorim
