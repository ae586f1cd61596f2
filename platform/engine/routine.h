#pragma once
// Routines: resumable per-frame work owned by a behaviour, written as C++20 coroutines.
//
//   engine::Routine Blink(Lamp* lamp) {
//       lamp->on = true;
//       co_await engine::WaitForSeconds{0.5f};   // game seconds (scaled)
//       lamp->on = false;
//   }
//   behaviour->StartCoroutine(Blink(lamp));
//
// A routine does nothing until a behaviour starts it; it then runs synchronously up to its first
// wait. The world resumes it (Routines phase of the frame, or EndOfFrame) on the first frame after
// the wait began whose condition holds. Waits:
//   NextFrame               the next frame
//   EndOfFrame              the end of the current frame (after LateUpdate)
//   WaitForSeconds{s}       game time (scaled) advanced by s; at least one frame
//   WaitForSecondsRealtime{s} unscaled time advanced by s; at least one frame
//   WaitUntil{pred}         pred() true: checked at once, then once per frame
//   WaitWhile{pred}         pred() false: checked at once, then once per frame
//   another Routine         runs nested (started at once) and the caller continues when it ends
//   a task (anything with IsCompleted() and Result()) continues once completed; yields Result()
//   a std::shared_ptr<AsyncOperation> (scene load, web request) continues once it is done
// Wait values are immutable and may be shared. Build a WaitUntil/WaitWhile whose lambda captures
// anything not trivially copyable as a named local before awaiting it: g++ 12 mishandles closure
// temporaries inside a co_await expression (the capture is copied from the wrong place). An exception escaping a routine ends the whole
// routine (nested ones included) and is reported through engine::Debug::LogException.
// Main thread only.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/async_operation.h"

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitUntil {
    WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until, While };

struct RoutineRunner;

// What the current wait of a routine chain needs to resume.
struct Wait {
    WaitKind kind = WaitKind::None;
    double deadline = 0;
    std::function<bool()> predicate;
};

// Called by the awaiters; defined with the world.
void SetWait(RoutineRunner* runner, std::coroutine_handle<> leaf, Wait wait);
// Stores the wait about to begin; the suspension that follows (SetLeaf) starts it.
void HoldWait(RoutineRunner* runner, Wait wait);
void SetLeaf(RoutineRunner* runner, std::coroutine_handle<> leaf);
void Finish(RoutineRunner* runner);
void Fail(RoutineRunner* runner, std::exception_ptr error);
bool Failed(const RoutineRunner* runner);
double GameTimeNow();
double RealTimeNow();

}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Trivial on purpose: the wait itself is stored with the routine's runner by await_transform,
    // so nothing with a destructor lives in the awaiter (some compilers copy awaiters bitwise).
    struct WaitAwaiter {
        bool ready = false;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        Routine* child;  // the awaited routine, kept alive by the awaiting frame
        bool await_ready() const noexcept;
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };

    // Keeps an awaited temporary routine alive in the awaiting frame.
    struct OwnedNestedAwaiter : NestedAwaiter {
        std::unique_ptr<Routine> owned;
        explicit OwnedNestedAwaiter(std::unique_ptr<Routine> r) : NestedAwaiter{r.get()}, owned(std::move(r)) {}
    };

    template <class T>
    struct TaskAwaiter {
        T task;
        bool await_ready() { return task.IsCompleted(); }
        void await_suspend(Handle h) {
            auto* t = &task;  // lives in the awaiting frame until resumption
            detail::SetWait(h.promise().runner, h, detail::Wait{detail::WaitKind::Until, 0, [t] { return t->IsCompleted(); }});
        }
        decltype(auto) await_resume() { return task.Result(); }
    };

    struct promise_type {
        detail::RoutineRunner* runner = nullptr;
        Handle parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { detail::Fail(runner, std::current_exception()); }

        WaitAwaiter await_transform(NextFrame) { return Hold({detail::WaitKind::NextFrame, 0, {}}); }
        WaitAwaiter await_transform(EndOfFrame) { return Hold({detail::WaitKind::EndOfFrame, 0, {}}); }
        WaitAwaiter await_transform(const WaitForSeconds& w) {
            return Hold({detail::WaitKind::GameTime, detail::GameTimeNow() + w.seconds, {}});
        }
        WaitAwaiter await_transform(const WaitForSecondsRealtime& w) {
            return Hold({detail::WaitKind::RealTime, detail::RealTimeNow() + w.seconds, {}});
        }
        WaitAwaiter await_transform(const WaitUntil& w) {
            if (!w.predicate || w.predicate()) return {true};
            return Hold({detail::WaitKind::Until, 0, w.predicate});
        }
        WaitAwaiter await_transform(const WaitWhile& w) {
            if (!w.predicate || !w.predicate()) return {true};
            return Hold({detail::WaitKind::While, 0, w.predicate});
        }
        WaitAwaiter await_transform(const std::shared_ptr<AsyncOperation>& op) {
            if (!op || op->isDone()) return {true};
            return Hold({detail::WaitKind::Until, 0, [op] { return op->isDone(); }});
        }
        // Stores the wait with the runner; the awaiter that follows only suspends.
        WaitAwaiter Hold(detail::Wait wait) {
            detail::HoldWait(runner, std::move(wait));
            return {false};
        }
        OwnedNestedAwaiter await_transform(Routine&& r) {
            return OwnedNestedAwaiter(std::make_unique<Routine>(std::move(r)));
        }
        NestedAwaiter await_transform(Routine& r) { return NestedAwaiter{&r}; }
        template <class T>
            requires requires(T& t) {
                t.IsCompleted();
                t.Result();
            }
        TaskAwaiter<T> await_transform(T&& task) {  // an lvalue task is awaited by reference
            return TaskAwaiter<T>{std::forward<T>(task)};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    // Ran to its end (an empty routine counts as ended).
    bool IsDone() const { return !h_ || h_.done(); }
    bool IsStarted() const { return h_ && h_.promise().runner != nullptr; }

private:
    friend struct detail::RoutineRunner;
    friend class World;
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Handle of a started routine, for StopCoroutine. Empty when the start failed.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(long long id) : id_(id) {}
    long long id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    long long id_ = 0;
};

}  // namespace engine
