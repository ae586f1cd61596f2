#pragma once
// engine::Sprite: a named area of a texture, shown by UI images. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/rendering/texture.h"

namespace engine {

class Sprite : public Object {
public:
    // A sprite over `area` of `texture` (the whole texture when the area is empty).
    static std::shared_ptr<Sprite> Create(const std::string& name, std::shared_ptr<Texture> texture = nullptr, Rect area = {});

    std::shared_ptr<Texture> texture;
    Rect rect;
    // Where the sprite is anchored, as a fraction of its area: (0.5, 0.5) is its middle.
    Vector2 pivot{0.5f, 0.5f};
};

}  // namespace engine
