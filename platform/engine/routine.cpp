/*
 * Connects the coroutine awaiters to the runner that records a routine chain. The runner holds one
 * leaf, the innermost suspended routine, and one wait for the whole chain. Awaiting a routine
 * moves the leaf down to the child, and its end moves the leaf back up to the parent.
 */
#include "platform/engine/routine.h"

#include "platform/engine/routine_runner.h"
#include "platform/engine/world.h"

namespace engine {
namespace detail {

void SetWait(RoutineRunner* runner, std::coroutine_handle<> leaf, Wait wait) {
    if (!runner) return;
    runner->leaf = leaf;
    runner->wait = std::move(wait);
    World* w = World::Current();
    runner->waitFrame = w ? w->time().frameCount : 0;
    runner->waitInEndOfFrame = w && w->InEndOfFrame();
}

// Stores the wait only; SetWait adds the leaf and the starting frame once the routine has really
// suspended.
void HoldWait(RoutineRunner* runner, Wait wait) {
    if (runner) runner->wait = std::move(wait);
}

void SetLeaf(RoutineRunner* runner, std::coroutine_handle<> leaf) {
    if (runner) runner->leaf = leaf;
}

void Finish(RoutineRunner* runner) {
    if (runner) runner->done = true;
}

void Fail(RoutineRunner* runner, std::exception_ptr error) {
    // The first error wins; later ones are dropped.
    if (runner && !runner->error) runner->error = error;
}

bool Failed(const RoutineRunner* runner) { return runner && runner->error; }

// WaitForSeconds adds to this: at 10.0, a wait of 0.5 gets the deadline 10.5.
double GameTimeNow() {
    World* w = World::Current();
    return w ? w->time().time : 0.0;
}

double RealTimeNow() {
    World* w = World::Current();
    return w ? w->time().unscaledTime : 0.0;
}

}  // namespace detail

void Routine::WaitAwaiter::await_suspend(Handle h) {
    detail::RoutineRunner* r = h.promise().runner;
    if (!r) return;
    detail::SetWait(r, h, std::move(r->wait));
}

bool Routine::NestedAwaiter::await_ready() const noexcept { return !child || child->IsDone(); }

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) {
    auto& cp = child->h_.promise();
    if (cp.runner) {
        // Already running in another chain: wait for it to end.
        Routine* c = child;
        detail::SetWait(parent.promise().runner, parent,
                        detail::Wait{detail::WaitKind::Until, 0, [c] { return c->IsDone(); }});
        return std::noop_coroutine();
    }
    // The child joins the parent's runner, so its own waits and errors are recorded for the whole
    // chain.
    cp.runner = parent.promise().runner;
    cp.parent = parent;
    detail::SetLeaf(cp.runner, child->h_);
    return child->h_;  // starts the nested routine at once
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // After an error the parent is not resumed, which is how a nested failure ends the whole
    // chain.
    if (detail::Failed(p.runner)) return std::noop_coroutine();
    if (p.parent) {
        detail::SetLeaf(p.runner, p.parent);
        return p.parent;
    }
    detail::Finish(p.runner);
    return std::noop_coroutine();
}

}  // namespace engine
