/*
 * Reads and writes polyline points, checking the signed index before its cast to size_t would turn
 * negatives huge.
 */
#include "platform/engine/rendering/line_renderer.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
}

}  // namespace engine
