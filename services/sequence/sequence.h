#pragma once
// Sequence: a small fluent builder of timed main-thread work. Steps (an action, a routine, a wait
// in game or real seconds, a wait of frames, a wait until a condition holds, the steps of another
// sequence) run one after another as one routine stepped once per frame on the MainThreadExecutor's
// object, once or in repeated passes with an initial delay and a pause between passes.
//
//     Sequence::Create()->AddAction(ShowHint).AddDelay(2).AddAction(HideHint).Run();
//
// A sequence whose routine ended in any way (last pass, a stop, a step that threw, or its routine
// stopped from outside by StopAllRoutines or the loss of the executor's object) is not running and
// can be run again.
//
// Sequences are shared objects (Create and the static runs give a shared_ptr): a running routine
// keeps its sequence alive. Main thread only.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace Quorim {
class MainThreadExecutor;
}

namespace Quorim::Legacy {

struct SequenceVersion {
    static constexpr const char* Version = "1.0.0-preview-utils-breakdown.1";
};

class Sequence : public std::enable_shared_from_this<Sequence> {
    struct Key {};  // construction goes through Create and the static runs

public:
    using Ptr = std::shared_ptr<Sequence>;
    // A step does its work and gives the routine to wait on, or null for a wait of one frame.
    using Step = std::function<std::shared_ptr<engine::Routine>()>;

    // Fetches the executor from the service registry (checked: null, with the registry's error
    // line, while it has not initialized; a later run asks again).
    explicit Sequence(Key);

    // A new empty sequence, not started.
    static Ptr Create();
    static Ptr Run(engine::Routine routine, float delay = 0) { return RunRepeat(std::move(routine), 1, delay, 0); }
    template <std::invocable F>
    static Ptr Run(F&& action, float delay = 0) {
        return RunRepeat(std::forward<F>(action), 1, delay, 0);
    }
    static Ptr RunRepeat(engine::Routine routine, int passes, float initialDelay, float repeatRate);
    // An action (returning nothing) or a Step (returning the routine to wait on), started at once.
    template <std::invocable F>
    static Ptr RunRepeat(F&& f, int passes, float initialDelay, float repeatRate) {
        if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
            return Start(ActionStep(std::function<void()>(std::forward<F>(f))), passes, initialDelay, repeatRate);
        } else {
            return Start(Step(std::forward<F>(f)), passes, initialDelay, repeatRate);
        }
    }

    // Builders: each appends a step and returns this sequence.
    Sequence& AddAction(std::function<void()> action);  // then one frame
    Sequence& AddAction(engine::Routine routine);       // the same routine on every pass
    Sequence& AddDelay(float seconds);                  // scaled game time
    Sequence& AddRealTimeDelay(float seconds);          // unscaled real time
    Sequence& AddFrameDelay(int frameCount);            // none for 0 or less
    Sequence& WaitUntil(std::function<bool()> condition);  // checked once per frame; none when empty
    Sequence& AddSequence(const Sequence& other);       // its steps, as they are now

    // Removes every step; a running pass ends at its next step.
    void Clear();
    // Ends after the pass under way.
    void Stop();
    // Starts no further step; the wait under way finishes first.
    void StopNow();

    // Ignored while running: one pass after `delay` seconds of game time.
    void Run(float delay = 0);
    // Ignored while running. `passes` -1 runs for ever; 0 and 1 both run once. `repeatRate`
    // seconds of game time pass between passes when above 0.
    void RunRepeat(int passes, float initialDelay = 0, float repeatRate = 0);
    // Starts the routine at once on the executor's object: with no initial delay the first step
    // runs before this returns. Nothing runs without an executor.
    void RunOn(MainThreadExecutor* executor, float initialDelay, float repeatRate, int passes);

    bool IsRunning() const;

private:
    // A new sequence with that one step, started at once with RunOn.
    static Ptr Start(Step step, int passes, float initialDelay, float repeatRate);
    static Step ActionStep(std::function<void()> action);
    static engine::Routine GlobalRoutine(Ptr self, float initialDelay, float repeatRate, int passes, long long run);
    void Ended(long long run);
    MainThreadExecutor* Executor();

    std::vector<Step> registeredSteps;
    bool _stopNow = false;
    bool _stop = false;
    engine::Ref<MainThreadExecutor> _mainThreadExecutor;
    engine::Ref<MainThreadExecutor> runningOn_;
    engine::Coroutine routine_;
    long long run_ = 0;       // counts runs, so the end of an old routine leaves a newer run alone
    bool running_ = false;
    bool starting_ = false;   // inside the synchronous first part, before the routine's handle is known
};

}  // namespace Quorim::Legacy
