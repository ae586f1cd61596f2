/*
 * Builds a sprite, taking its area from the texture when none is given.
 */
#include "platform/engine/rendering/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(const std::string& name, std::shared_ptr<Texture> texture, Rect area) {
    auto s = std::make_shared<Sprite>();
    s->set_name(name);
    // Both sizes must be zero: a 64 by 32 texture then gives {0, 0, 64, 32}.
    if (texture && area.width == 0 && area.height == 0)
        area = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s->texture = std::move(texture);
    s->rect = area;
    return s;
}

}  // namespace engine
