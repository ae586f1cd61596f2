/*
 * Coroutines that suspend on the engine's wait objects and then run a callback; an empty callback
 * is skipped, so each also serves as a plain wait.
 */
#include "shop/shop_routines.h"

#include <utility>

namespace Quorim::ShopRoutines {

engine::Routine AfterFrames(int frames, std::function<void()> action) {
    // Zero or a negative count still waits one frame: frames = -3 gives a bound of 1.
    for (int i = 0; i < (frames < 1 ? 1 : frames); ++i) co_await engine::NextFrame{};
    if (action) action();
}

engine::Routine AfterSeconds(float seconds, std::function<void()> action, bool realTime) {
    if (realTime) {
        co_await engine::WaitForSecondsRealtime{seconds};
    } else {
        co_await engine::WaitForSeconds{seconds};
    }
    if (action) action();
}

engine::Routine PollThen(float periodSeconds, std::function<bool()> condition, std::function<void()> action,
                         std::function<bool()> keepGoing) {
    while (!condition()) {
        if (keepGoing && !keepGoing()) co_return;
        co_await engine::WaitForSecondsRealtime{periodSeconds};
    }
    co_await engine::NextFrame{};
    // Asked again, since the view can close during the extra frame.
    if (keepGoing && !keepGoing()) co_return;
    if (action) action();
}

}  // namespace Quorim::ShopRoutines
