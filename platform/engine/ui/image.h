#pragma once
// engine::Image shows a sprite (tinted by its colour, optionally filled in part);
// engine::RawImage shows a texture as is, e.g. the render texture of a 3D preview.
// Main thread only.
#include <memory>

#include "platform/engine/rendering/sprite.h"
#include "platform/engine/rendering/texture.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool preserveAspect = false;
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }

private:
    float fillAmount_ = 1;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
