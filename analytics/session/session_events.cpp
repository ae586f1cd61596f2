/*
 * Creates each handler list on first use, so subscribers do not depend on the order of static
 * initialisation.
 */
#include "analytics/session/session_events.h"

namespace Quorim::Analytics {

HandlerList<bool>& SessionEvents::OnFocusChanged() {
    static HandlerList<bool> list;
    return list;
}

HandlerList<const std::string&>& SessionEvents::OnSessionRestart() {
    static HandlerList<const std::string&> list;
    return list;
}

}  // namespace Quorim::Analytics
