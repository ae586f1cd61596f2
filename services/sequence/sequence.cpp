#include "services/sequence/sequence.h"

#include "platform/engine/time.h"
#include "services/core/services_manager.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Legacy {

namespace {

using RoutinePtr = std::shared_ptr<engine::Routine>;

engine::Routine RoutineDelay(float seconds) { co_await engine::WaitForSeconds{seconds}; }

engine::Routine RoutineRealTimeDelay(float seconds) { co_await engine::WaitForSecondsRealtime{seconds}; }

engine::Routine RoutineFrameDelay(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
}

engine::Routine WaitUntilRoutine(std::function<bool()> condition) { co_await engine::WaitUntil{std::move(condition)}; }

template <class F>
Sequence::Step NewRoutineStep(F make) {
    return [make] { return std::make_shared<engine::Routine>(make()); };
}

// A step that gives the same routine object at every pass.
Sequence::Step HeldRoutineStep(engine::Routine routine) {
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    return [held] { return held; };
}

// Clears the run's flag however its routine ends: after the last pass, by a throwing step (the
// frame unwinds) or stopped from outside (the world destroys the frame).
struct RunGuard {
    std::function<void()> onEnd;
    ~RunGuard() { onEnd(); }
};

}  // namespace

Sequence::Sequence(Key) : _mainThreadExecutor(ServicesManager::Instance().GetService<MainThreadExecutor>()) {}

Sequence::Ptr Sequence::Create() { return std::make_shared<Sequence>(Key{}); }

Sequence::Ptr Sequence::Start(Step step, int passes, float initialDelay, float repeatRate) {
    Ptr sequence = Create();
    sequence->registeredSteps.push_back(std::move(step));
    sequence->RunOn(sequence->Executor(), initialDelay, repeatRate, passes);
    return sequence;
}

Sequence::Ptr Sequence::RunRepeat(engine::Routine routine, int passes, float initialDelay, float repeatRate) {
    return RunRepeat(HeldRoutineStep(std::move(routine)), passes, initialDelay, repeatRate);
}

Sequence::Step Sequence::ActionStep(std::function<void()> action) {
    return [action = std::move(action)]() -> RoutinePtr {
        if (action) action();
        return nullptr;
    };
}

Sequence& Sequence::AddAction(std::function<void()> action) {
    registeredSteps.push_back(ActionStep(std::move(action)));
    return *this;
}

Sequence& Sequence::AddAction(engine::Routine routine) {
    registeredSteps.push_back(HeldRoutineStep(std::move(routine)));
    return *this;
}

Sequence& Sequence::AddDelay(float seconds) {
    registeredSteps.push_back(NewRoutineStep([seconds] { return RoutineDelay(seconds); }));
    return *this;
}

Sequence& Sequence::AddRealTimeDelay(float seconds) {
    registeredSteps.push_back(NewRoutineStep([seconds] { return RoutineRealTimeDelay(seconds); }));
    return *this;
}

Sequence& Sequence::AddFrameDelay(int frameCount) {
    registeredSteps.push_back(NewRoutineStep([frameCount] { return RoutineFrameDelay(frameCount); }));
    return *this;
}

Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
    registeredSteps.push_back(NewRoutineStep([condition] { return WaitUntilRoutine(condition); }));
    return *this;
}

Sequence& Sequence::AddSequence(const Sequence& other) {
    // A copy first: a sequence may be appended to itself.
    const std::vector<Step> steps = other.registeredSteps;
    registeredSteps.insert(registeredSteps.end(), steps.begin(), steps.end());
    return *this;
}

void Sequence::Clear() { registeredSteps.clear(); }

void Sequence::Stop() { _stop = true; }

void Sequence::StopNow() { _stopNow = true; }

void Sequence::Run(float delay) { RunRepeat(1, delay, 0); }

void Sequence::RunRepeat(int passes, float initialDelay, float repeatRate) {
    if (IsRunning()) return;
    _stopNow = false;
    _stop = false;
    RunOn(Executor(), initialDelay, repeatRate, passes);
}

MainThreadExecutor* Sequence::Executor() {
    if (!_mainThreadExecutor) _mainThreadExecutor = ServicesManager::Instance().GetService<MainThreadExecutor>();
    return _mainThreadExecutor.Get();
}

void Sequence::RunOn(MainThreadExecutor* executor, float initialDelay, float repeatRate, int passes) {
    if (!engine::Object::IsAlive(executor)) return;
    const long long run = ++run_;
    runningOn_ = executor;
    routine_ = {};
    running_ = true;
    starting_ = true;
    engine::Coroutine started = executor->StartCoroutine(GlobalRoutine(shared_from_this(), initialDelay, repeatRate, passes, run));
    if (run_ != run) return;  // the first part started another run
    starting_ = false;
    routine_ = started;
    if (!started) running_ = false;  // the object was inactive: nothing ran
}

bool Sequence::IsRunning() const {
    if (!running_) return false;
    if (starting_) return true;
    MainThreadExecutor* on = runningOn_.Get();
    return on && on->IsCoroutineRunning(routine_);
}

void Sequence::Ended(long long run) {
    if (run == run_) running_ = false;
}

engine::Routine Sequence::GlobalRoutine(Ptr self, float initialDelay, float repeatRate, int passes, long long run) {
    RunGuard guard{[self, run] { self->Ended(run); }};
    int remaining = passes;
    if (initialDelay > 0) co_await engine::WaitForSeconds{initialDelay};
    for (;;) {
        const int frameAtStart = engine::Time::frameCount();
        // By index, re-read at each step: steps added during the pass run in it, Clear ends it.
        for (size_t i = 0; i < self->registeredSteps.size() && !self->_stopNow; ++i) {
            const Step step = self->registeredSteps[i];  // a copy: the step may change the list
            RoutinePtr wait = step ? step() : nullptr;
            if (wait) {
                co_await *wait;
            } else {
                co_await engine::NextFrame{};
            }
        }
        if (self->_stop || self->_stopNow) co_return;
        const bool more = passes == -1 || --remaining > 0;
        if (more && repeatRate > 0) {
            co_await engine::WaitForSeconds{repeatRate};
        } else if (passes == -1 && engine::Time::frameCount() == frameAtStart) {
            // Endless passes that never wait (no steps left, or none that waits) would hold the
            // frame for ever: such a pass takes one frame.
            co_await engine::NextFrame{};
        }
        if (passes != -1 && remaining <= 0) co_return;
    }
}

}  // namespace Quorim::Legacy
