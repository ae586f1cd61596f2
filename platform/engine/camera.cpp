#include "platform/engine/camera.h"

#include "platform/engine/screen.h"
#include "platform/engine/world.h"

namespace engine {

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (Camera* c : w->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace engine
