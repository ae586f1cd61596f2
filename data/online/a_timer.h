#pragma once
// ATimer<T>: a countdown in whole UTC seconds of a date service T (its TimestampSecondsUtc scale)
// that raises started, updated and finished events while it runs. A duration of 0 or less makes
// an endless timer. The update loop runs as a task loop on the current clock, or as a routine on a
// runner component when one is set.
//
// Threading: main thread only. The timer must stay alive while it runs; Stop (or Dispose, or the
// destructor) ends its loop without touching the timer again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/connectivity/event_handlers.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/task.h"

namespace Quorim {

template <class T>
class ATimer {
public:
    ATimer(T& service, float updateInterval) : _service(&service), _updateInterval(updateInterval) {}
    ATimer(T& service, std::int64_t startTime, std::int64_t duration, float updateInterval)
        : StartTime(startTime), Duration(duration), _service(&service), _updateInterval(updateInterval) {}
    virtual ~ATimer() { Dispose(); }
    ATimer(const ATimer&) = delete;
    ATimer& operator=(const ATimer&) = delete;

    std::int64_t StartTime = 0;  // UTC seconds since 1970
    std::int64_t Duration = 0;   // seconds; 0 or less: endless
    bool HasBeenStarted = false;

    EventHandlers<> StartedEvent;
    EventHandlers<> UpdatedEvent;
    EventHandlers<> FinishedEvent;

    std::int64_t EndTime() const { return StartTime + Duration; }
    int TimeLeft() const { return static_cast<int>(EndTime() - _service->TimestampSecondsUtc()); }
    // 1 - TimeLeft / Duration; a timer without length counts as complete.
    float ProgressionRatio() const {
        if (Duration == 0) return 1.0f;
        return 1.0f - static_cast<float>(TimeLeft()) / static_cast<float>(Duration);
    }
    bool IsInfinite() const { return Duration <= 0; }
    bool IsFinished() const { return !IsInfinite() && EndTime() < _service->TimestampSecondsUtc(); }
    bool IsInProgress() const {
        const std::int64_t now = _service->TimestampSecondsUtc();
        if (IsInfinite()) return StartTime < now;
        return StartTime < now && now <= EndTime();
    }
    bool IsWaitingToStart() const {
        if (IsInfinite()) return false;
        return StartTime >= _service->TimestampSecondsUtc();
    }

    // Nothing when already started, or finished without `forceIfFinished`.
    void Start(bool forceIfFinished = false) {
        if (HasBeenStarted || (IsFinished() && !forceIfFinished)) return;
        HasBeenStarted = true;
        _loop = std::make_shared<rt::CancellationTokenSource>();
        if (_runner) {
            _routine = _runner->StartCoroutine(RoutineLoop(_loop));
        } else {
            TaskLoop(_loop);
        }
    }
    void Stop() {
        EndLoop();
        if (_runner && _routine) _runner->StopCoroutine(_routine);
        _routine = engine::Coroutine();
    }
    // Moves the start back by the seconds, at most by the time left: a finished timer keeps its end.
    void RemoveTime(int seconds) {
        StartTime -= std::min<std::int64_t>(std::max(TimeLeft(), 0), seconds);
    }
    void UseRoutineForUpdate(engine::Behaviour* runner) { _runner = runner; }

    void SetTimer() { StartTime = _service->TimestampSecondsUtc(); }
    void SetTimer(rt::DateTime start) { StartTime = T::GetTimestampSecondsForDateUtc(start); }
    void SetTimer(rt::DateTime start, std::int64_t duration) {
        SetTimer(start);
        Duration = duration;
    }
    void SetTimer(std::int64_t startTime, std::int64_t duration) {
        StartTime = startTime;
        Duration = duration;
    }
    void SetTimer(std::int64_t startTime) { StartTime = startTime; }

    void Dispose() {
        Stop();
        _runner = nullptr;
    }

    std::string ToString() {
        return "[Timer StartTime=" + std::to_string(StartTime) + ", Duration=" + std::to_string(Duration) +
               ", HasBeenStarted=" + rt::ToText(HasBeenStarted) + ", IsInProgress=" + rt::ToText(IsInProgress()) +
               ", IsFinished=" + rt::ToText(IsFinished()) + "]";
    }

private:
    int IntervalMs() const { return static_cast<int>(std::lround(_updateInterval * 1000.0f)); }

    // Clears the started flag and ends the running loop (it touches the timer no more).
    void EndLoop() {
        HasBeenStarted = false;
        if (_loop) _loop->Cancel();
        _loop.reset();
    }
    // Whether the loop started with `source` is still this timer's running loop.
    bool Running(const rt::CancellationToken& token) const { return HasBeenStarted && !token.IsCancellationRequested(); }

    rt::Task<void> TaskLoop(std::shared_ptr<rt::CancellationTokenSource> source) {
        const rt::CancellationToken token = source->Token();
        bool started = false;
        while (Running(token) && !IsFinished()) {
            if (!started && IsInProgress()) {
                started = true;
                StartedEvent.Invoke();
            }
            co_await rt::Delay(IntervalMs(), token);  // a Stop meanwhile ends the loop here
            UpdatedEvent.Invoke();
        }
        if (Running(token)) {
            Stop();
            FinishedEvent.Invoke();
        }
    }

    engine::Routine RoutineLoop(std::shared_ptr<rt::CancellationTokenSource> source) {
        const rt::CancellationToken token = source->Token();
        const engine::WaitForSecondsRealtime wait{_updateInterval};
        bool started = false;
        while (Running(token)) {
            if (IsFinished()) {
                // The routine ends by itself: only the state is stopped.
                EndLoop();
                _routine = engine::Coroutine();
                FinishedEvent.Invoke();
                co_return;
            }
            if (!started && IsInProgress()) {
                started = true;
                StartedEvent.Invoke();
            }
            co_await wait;
            if (!Running(token)) co_return;
            UpdatedEvent.Invoke();
        }
    }

    T* _service;
    float _updateInterval;
    engine::Behaviour* _runner = nullptr;
    engine::Coroutine _routine;
    std::shared_ptr<rt::CancellationTokenSource> _loop;
};

}  // namespace Quorim
