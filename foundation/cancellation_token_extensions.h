#pragma once
// Tolerant cancellation and disposal of cancellation sources: null sources are ignored and use
// after disposal becomes a warning instead of an error. Stateless; call from any thread.
#include <memory>

#include "platform/runtime/cancellation.h"

namespace Quorim {

class CancellationTokenExtensions {
public:
    // Requests cancellation unless it already was.
    static void SafeCancel(rt::CancellationTokenSource* source);
    // Requests cancellation unless it already was, then disposes the source.
    static void SafeDispose(rt::CancellationTokenSource* source);

    static void SafeCancel(const std::shared_ptr<rt::CancellationTokenSource>& source) { SafeCancel(source.get()); }
    static void SafeCancel(const std::unique_ptr<rt::CancellationTokenSource>& source) { SafeCancel(source.get()); }
    static void SafeDispose(const std::shared_ptr<rt::CancellationTokenSource>& source) { SafeDispose(source.get()); }
    static void SafeDispose(const std::unique_ptr<rt::CancellationTokenSource>& source) { SafeDispose(source.get()); }
};

}  // namespace Quorim
