/*
 * Switches a listener reference's disposed mark, setting it before OnDispose runs so that a nested
 * Dispose returns early.
 */
#include "services/events/listener_ref.h"

namespace Quorim::Services::DevTools::Event {

void ListenerRef::Dispose(bool disposing) {
    if (!disposing) {
        disposed = false;
        return;
    }
    if (disposed) return;
    disposed = true;
    OnDispose();
}

}  // namespace Quorim::Services::DevTools::Event
