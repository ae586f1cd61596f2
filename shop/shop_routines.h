#pragma once
// The timed steps of the shop's views as routines of their owner, so that each ends with the
// object that started it: a wait of frames or seconds, and a poll of scene state at a fixed
// real-time cadence (the state is read on the main thread, between frames).
// Main thread only.
#include <functional>

#include "platform/engine/routine.h"

namespace Quorim::ShopRoutines {

// The action after n frames (at least one).
engine::Routine AfterFrames(int frames, std::function<void()> action);
// The action after the delay in game seconds, or real seconds when realTime.
engine::Routine AfterSeconds(float seconds, std::function<void()> action, bool realTime = false);
// Checks the condition at once and then every `periodSeconds` of real time; once it holds, the
// action runs on the next frame. `keepGoing` false (the view left the screen, say) ends the poll.
engine::Routine PollThen(float periodSeconds, std::function<bool()> condition, std::function<void()> action,
                         std::function<bool()> keepGoing = nullptr);

}  // namespace Quorim::ShopRoutines
