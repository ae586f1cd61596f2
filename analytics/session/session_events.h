#pragma once
// The process-wide session events: focus changed (after the session tracker booked it) and a
// session begun inside the running process, with its cause. The session tracker raises them; the
// analytics hub and other trackers listen.
//
// Threading: subscribing is safe from any thread; the events are raised on the raising thread
// (the main thread in the program).
#include <string>

#include "analytics/center/handler_list.h"

namespace Quorim::Analytics {

struct Session_eventsVersion {
    static constexpr const char* Version = "1.0.0";
};

class SessionEvents {
public:
    static HandlerList<bool>& OnFocusChanged();
    static HandlerList<const std::string&>& OnSessionRestart();

    static void TriggerFocusChanged(bool isFocusOn) { OnFocusChanged().Invoke(isFocusOn); }
    static void TriggerSessionRestart(const std::string& restartReason) { OnSessionRestart().Invoke(restartReason); }
};

}  // namespace Quorim::Analytics
