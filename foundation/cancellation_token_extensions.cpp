/*
 * Cancels or disposes cancellation sources, skipping null ones and logging a warning when a source
 * turns out to be disposed already; other exceptions still reach the caller.
 */
#include "foundation/cancellation_token_extensions.h"

#include "platform/engine/debug_log.h"

namespace Quorim {

void CancellationTokenExtensions::SafeCancel(rt::CancellationTokenSource* source) {
    if (!source) return;
    try {
        if (!source->IsCancellationRequested()) source->Cancel();
    } catch (const rt::ObjectDisposedException&) {
        engine::Debug::LogWarning("Attempt to request cancellation when the token is already disposed.");
    }
}

void CancellationTokenExtensions::SafeDispose(rt::CancellationTokenSource* source) {
    if (!source) return;
    try {
        // Cancelling has to come before Dispose, as a disposed source can no longer be cancelled.
        if (!source->IsCancellationRequested()) source->Cancel();
        source->Dispose();
    } catch (const rt::ObjectDisposedException&) {
        engine::Debug::LogWarning("Attempt to cancel and dispose cancellation token when the it's already disposed.");
    }
}

}  // namespace Quorim
