#pragma once
// GameTimerService: play time, that is the real time since start-up (or since the last reset of the
// services) less the time the application spent without focus, and a re-raised focus event booked
// before it is announced. Keeps nothing on disk.
//
// Threading: main thread only (focus changes arrive there), except the OnFocusChanged handler list,
// which may be changed from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "data/local/application_events_hook.h"
#include "platform/runtime/object.h"
#include "services/core/i_service.h"

namespace Quorim::GameTimer {

struct Game_timerVersion {
    static constexpr const char* Version = "1.0.4";
};

enum class FOCUS_STATE : int32_t { UNKNOWN = 0, ON = 1, OFF = 2 };

// One absence of focus; `end` stays 0 until focus returns.
struct OffFocusTimespan {
    explicit OffFocusTimespan(float inputStart) : start(inputStart) {}
    float start;
    float end = 0;
};

struct GameTimerDelegate {
    using OnFocusChanged = std::function<void(bool focusIsOn)>;
};

class GameTimerService : public rt::Object, public IService {
public:
    GameTimerService() = default;
    GameTimerService(const GameTimerService&) = delete;
    GameTimerService& operator=(const GameTimerService&) = delete;

    // Attaches the focus handler; succeeds at once.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Books a reset and detaches the focus handler until the next AsyncInit.
    void ResetService() override;

    float GetPlaytimeSinceStartup() const;
    float GetPlaytimeSinceReset() const;
    float GetRealtimeSinceReset() const;
    float GetTimeOffFocusSinceStartup() const { return _timeOffFocusSinceStartup; }
    float GetTimeOffFocusSinceReset() const { return _timeOffFocusSinceReset; }
    // Play time from start-up, or from the last reset not after the moment, up to that moment (real
    // seconds since start-up). An absence still going on counts as ending at the moment.
    float GetPlaytimeSinceStartup(float timeSinceStartup) const;
    float GetPlaytimeSinceReset(float timeSinceStartup) const;

    // Handlers run on the main thread, after the totals are booked. Any thread may add or remove.
    int AddOnFocusChanged(GameTimerDelegate::OnFocusChanged handler);
    void RemoveOnFocusChanged(int handlerId);

    // The platform's focus report (what the attached handler calls).
    void OnApplicationFocus(bool hasFocus);

private:
    float ResetTimeAt(float t) const;
    float TimeOffFocusBetween(float from, float to) const;
    bool AbsenceIsOpen() const;
    void RaiseFocusChanged(bool focusIsOn);

    float _timeAtLostFocus = 0;
    float _timeAtRefocus = 0;
    float _timeAtReset = 0;
    float _timeOffFocusSinceStartup = 0;
    float _timeOffFocusSinceReset = 0;
    FOCUS_STATE _lastFocusState = FOCUS_STATE::UNKNOWN;
    std::vector<OffFocusTimespan> _offFocusTimespans;
    std::vector<float> _timesAtReset;

    using HandlerList = std::vector<std::pair<int, GameTimerDelegate::OnFocusChanged>>;
    mutable std::mutex handlersMutex_;
    std::shared_ptr<const HandlerList> handlers_ = std::make_shared<HandlerList>();  // replaced whole
    int nextHandlerId_ = 1;

    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> focusHook_;  // attached while initialized
};

}  // namespace Quorim::GameTimer
