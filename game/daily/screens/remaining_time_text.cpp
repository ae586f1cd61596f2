/*
 * Rewrites the countdown about once a second in a coroutine that lives from enable to disable.
 * Awake caches the text first; without one, the loop still watches for day changes.
 */
#include "game/daily/screens/remaining_time_text.h"

#include "game/clock/clock.h"
#include "game/daily/daily_race_controller.h"
#include "game/statics/static_wait_for_seconds.h"
#include "platform/engine/ui/text.h"
#include "services/core/services_manager.h"

namespace Quorim {

void RemainingTimeText::Awake() {
    _text = GetComponent<engine::Text>();
}

void RemainingTimeText::OnEnable() {
    _routine = StartCoroutine(UpdateTime());
}

void RemainingTimeText::OnDisable() {
    if (_routine) StopCoroutine(_routine);
    _routine = {};
}

bool RemainingTimeText::IsRunning() const {
    return _routine && IsCoroutineRunning(_routine);
}

Clock* RemainingTimeText::GetClock() {
    if (!_clock) _clock = ServicesManager::Instance().GetService<Clock>(true);
    return _clock;
}

engine::Routine RemainingTimeText::UpdateTime() {
    static const engine::WaitForSeconds notReadyWait{1.0f};
    bool haveDay = false;
    rt::DateTime day;
    for (;;) {
        // Ends this run for good; only another OnEnable starts a new one.
        if (!gameObject()->activeInHierarchy()) co_return;
        Clock* clock = GetClock();
        if (!clock || !Clock::isInit()) {
            if (_text) _text->text = DailyRaceController::NO_TIME_TEXT;
            co_await notReadyWait;
            continue;
        }
        const rt::DateTime liveDay = clock->GetLiveDay();
        // The first day read is just the baseline, so enabling raises nothing. Since haveDay is
        // local to the coroutine, a day change while disabled goes unreported.
        if (haveDay && liveDay != day && onDayChange.GetListenerCount() > 0) onDayChange.Invoke();
        day = liveDay;
        haveDay = true;
        if (_text)
            _text->text = DailyRaceController::FormatRemaining(clock->GetRemainingDayTime().TotalSeconds());
        co_await StaticWaitForSeconds::wfs1;
    }
}

}  // namespace Quorim
