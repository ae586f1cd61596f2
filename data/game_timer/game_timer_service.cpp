/*
 * Turns focus reports into play time: a loss opens an absence, the gain after it closes it and
 * adds its length to two running totals, and handlers hear of the change last. A reset starts a
 * new period but keeps the recorded absences and reset times. Queries without an argument use the
 * running totals; those given a moment recompute from the recorded lists.
 */
#include "data/game_timer/game_timer_service.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace Quorim::GameTimer {

namespace {
float Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

rt::Task<ServiceInitializationResponse::Ptr> GameTimerService::AsyncInit() {
    // The quit handler is an empty lambda rather than an empty std::function because the forwarder
    // calls it unchecked.
    focusHook_ = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
        "GameTimerService", [this](bool hasFocus) { OnApplicationFocus(hasFocus); }, [] {});
    co_return ServiceInitializationResponse::Success();
}

void GameTimerService::ResetService() {
    const float now = Now();
    // An absence going on at the reset counts for the new period from the reset on; the start-up
    // total still takes it whole (from its own start) when focus returns.
    _timeAtLostFocus = AbsenceIsOpen() ? now : 0;
    _timeAtRefocus = 0;
    _timeOffFocusSinceReset = 0;
    _timeAtReset = now;
    // Appended in time order, which lets ResetTimeAt stop at the first later reset.
    _timesAtReset.push_back(now);
    focusHook_.reset();
}

void GameTimerService::OnApplicationFocus(bool hasFocus) {
    const FOCUS_STATE state = hasFocus ? FOCUS_STATE::ON : FOCUS_STATE::OFF;
    // Without this, a repeated loss would open a second absence and a repeated gain would add the
    // same one twice.
    if (state == _lastFocusState) return;
    _lastFocusState = state;
    const float now = Now();
    if (!hasFocus) {
        _timeAtLostFocus = now;
        _offFocusTimespans.emplace_back(now);
    } else {
        // The first gain at start-up follows no absence: booked as ON, not announced.
        if (_offFocusTimespans.empty()) return;
        _timeAtRefocus = now;
        OffFocusTimespan& absence = _offFocusTimespans.back();
        absence.end = now;
        _timeOffFocusSinceStartup += now - absence.start;
        // Lost at 10, reset at 25, back at 40: the start-up total gains 30, while this one gains
        // 15 because the reset moved _timeAtLostFocus to 25.
        _timeOffFocusSinceReset += now - _timeAtLostFocus;
    }
    RaiseFocusChanged(hasFocus);
}

float GameTimerService::GetPlaytimeSinceStartup() const { return Now() - _timeOffFocusSinceStartup; }

float GameTimerService::GetPlaytimeSinceReset() const { return Now() - _timeAtReset - _timeOffFocusSinceReset; }

float GameTimerService::GetRealtimeSinceReset() const { return Now() - _timeAtReset; }

float GameTimerService::GetPlaytimeSinceStartup(float timeSinceStartup) const {
    return timeSinceStartup - TimeOffFocusBetween(0, timeSinceStartup);
}

// With a reset at 100, an absence from 90 to 110 and the moment 130, this gives 130 - 100 - 10 =
// 20.
float GameTimerService::GetPlaytimeSinceReset(float timeSinceStartup) const {
    const float reset = ResetTimeAt(timeSinceStartup);
    return timeSinceStartup - reset - TimeOffFocusBetween(reset, timeSinceStartup);
}

float GameTimerService::ResetTimeAt(float t) const {
    float reset = 0;
    for (float r : _timesAtReset) {
        if (r > t) break;
        reset = r;
    }
    return reset;
}

bool GameTimerService::AbsenceIsOpen() const {
    return _lastFocusState == FOCUS_STATE::OFF && !_offFocusTimespans.empty();
}

// Sums the parts of absences inside the range, relying on their time order. Absences 10-20 and
// 50-60 over 15 to 55 give 5 + 5 = 10.
float GameTimerService::TimeOffFocusBetween(float from, float to) const {
    float total = 0;
    const bool lastIsOpen = AbsenceIsOpen();
    for (size_t i = 0; i < _offFocusTimespans.size(); ++i) {
        const OffFocusTimespan& absence = _offFocusTimespans[i];
        const bool open = lastIsOpen && i + 1 == _offFocusTimespans.size();
        // An open absence still holds end 0, so the range's end stands in for it.
        const float end = open ? to : absence.end;
        if (end < from) continue;
        if (absence.start > to) break;
        total += std::min(to, end) - std::max(absence.start, from);
    }
    return total;
}

int GameTimerService::AddOnFocusChanged(GameTimerDelegate::OnFocusChanged handler) {
    std::lock_guard lock(handlersMutex_);
    // The list is copied and replaced, never edited, so a snapshot being walked stays valid.
    auto next = std::make_shared<HandlerList>(*handlers_);
    const int id = nextHandlerId_++;
    next->emplace_back(id, std::move(handler));
    handlers_ = std::move(next);
    return id;
}

void GameTimerService::RemoveOnFocusChanged(int handlerId) {
    std::lock_guard lock(handlersMutex_);
    auto next = std::make_shared<HandlerList>(*handlers_);
    std::erase_if(*next, [&](const auto& entry) { return entry.first == handlerId; });
    handlers_ = std::move(next);
}

// Handlers run outside the lock, so one may add or remove handlers without deadlock; the change
// takes effect from the next raise.
void GameTimerService::RaiseFocusChanged(bool focusIsOn) {
    std::shared_ptr<const HandlerList> handlers;
    {
        std::lock_guard lock(handlersMutex_);
        handlers = handlers_;
    }
    // The snapshot keeps every handler alive even when one removes another meanwhile.
    for (const auto& [id, handler] : *handlers)
        if (handler) handler(focusIsOn);
}

}  // namespace Quorim::GameTimer
