#pragma once
// Pixel storage of render textures. engine::RenderTexture is a plain surface description; the
// pixels drawn into one live here, keyed to it by instance id and dropped when it is freed or
// released through ReleaseTemporary. Only render textures held by a std::shared_ptr (as
// RenderTexture::Make gives them) keep their pixels between calls. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/rendering/texture.h"
#include "platform/engine/texture/texture2d.h"

namespace engine {

enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };

class RenderTarget {
public:
    // A created render texture of that size, for short use; give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                      RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    // Releases the surface and drops its pixels; clears the active slot when it held it.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

    // The surface's pixels (width * height, rows bottom up), made transparent black on first use.
    static std::vector<Color32>& Pixels(const RenderTexture& rt);
    // Draws the texture over the whole surface, scaled with the nearest pixel.
    static void Blit(const Texture2D& source, RenderTexture& destination);
    // How many surfaces hold pixels (for leak checks in tests).
    static size_t LiveCount();
};

// Sets the active render target for a scope and puts the previous one back at its end.
class ScopedActiveRenderTarget {
public:
    explicit ScopedActiveRenderTarget(RenderTexture* rt) : previous_(RenderTexture::active()) { RenderTexture::set_active(rt); }
    ~ScopedActiveRenderTarget() { RenderTexture::set_active(previous_.Get()); }
    ScopedActiveRenderTarget(const ScopedActiveRenderTarget&) = delete;
    ScopedActiveRenderTarget& operator=(const ScopedActiveRenderTarget&) = delete;

private:
    Ref<RenderTexture> previous_;
};

}  // namespace engine
