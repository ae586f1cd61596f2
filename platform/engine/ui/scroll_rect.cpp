/*
 * Stores the clamped scroll position and notifies listeners when the clamped value differs from
 * before.
 */
#include "platform/engine/ui/scroll_rect.h"

namespace engine {

void ScrollRect::set_normalizedPosition(Vector2 p) {
    Vector2 next{Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
    if (next == position_) return;
    position_ = next;
    onValueChanged.Invoke(position_);
}

}  // namespace engine
