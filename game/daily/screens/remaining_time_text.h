#pragma once
// RemainingTimeText: a self-updating countdown to local midnight on its own object's text:
// "HH:MM:SS" once the game clock is ready, "-:-:-" before. The routine runs while the object is
// enabled and active; a change of the clock's live day raises onDayChange.
// Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {
class Text;
}

namespace Quorim {

class Clock;

class RemainingTimeText : public engine::Behaviour {
  public:
    // Editor-bound: raised once per change of the live day seen by the countdown.
    engine::UiEvent<> onDayChange;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine UpdateTime();
    bool IsRunning() const;
    engine::Text* GetText() const { return _text; }

  private:
    Clock* GetClock();

    engine::Text* _text = nullptr;
    engine::Coroutine _routine;
    Clock* _clock = nullptr;
};

}  // namespace Quorim
