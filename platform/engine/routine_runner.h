#pragma once
// The world's record of one started routine chain (the root routine and its nested ones).
// Main thread only; internal to the engine.
#include <coroutine>
#include <exception>

#include "platform/engine/routine.h"

namespace engine {

class Behaviour;

namespace detail {

struct RoutineRunner {
    long long id = 0;
    Behaviour* owner = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait is over
    Wait wait;
    int waitFrame = 0;        // frame in which the wait began
    bool waitInEndOfFrame = false;
    std::exception_ptr error;
    bool done = false;
    bool stopped = false;
};

}  // namespace detail
}  // namespace engine
