/*
 * Keeps the pixel buffers of render textures in one map keyed by instance id, each with a weak
 * reference to its texture. Pixels() creates or resizes a buffer on demand, and both it and
 * LiveCount() first prune the buffers whose texture is gone.
 */
#include "platform/engine/texture/render_target.h"

#include <map>

namespace engine {

namespace {
struct Surface {
    std::weak_ptr<const Object> owner;
    std::vector<Color32> pixels;
};
std::map<long long, Surface>& Surfaces() {
    static std::map<long long, Surface> surfaces;
    return surfaces;
}
// Forgets the pixels of surfaces that no longer exist.
void Prune() {
    auto& s = Surfaces();
    for (auto it = s.begin(); it != s.end();) it = it->second.owner.expired() ? s.erase(it) : std::next(it);
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTarget::GetTemporary(int width, int height, int depth, RenderTextureReadWrite) {
    auto rt = RenderTexture::Make(width, height, depth, "TempBuffer");
    rt->Create();
    return rt;
}

void RenderTarget::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt) return;
    if (RenderTexture::active() == rt.get()) RenderTexture::set_active(nullptr);
    rt->Release();
    Surfaces().erase(rt->GetInstanceID());
}

// The reference stays valid while other surfaces are added, since std::map does not move its
// elements; it ends when this surface is pruned or released.
std::vector<Color32>& RenderTarget::Pixels(const RenderTexture& rt) {
    Prune();
    auto& s = Surfaces()[rt.GetInstanceID()];
    size_t n = static_cast<size_t>(std::max(rt.width, 0)) * static_cast<size_t>(std::max(rt.height, 0));
    if (s.owner.expired()) s.owner = rt.weak_from_this();
    // A changed pixel count discards the old contents, and the buffer starts transparent again.
    if (s.pixels.size() != n) s.pixels.assign(n, Color32{0, 0, 0, 0});
    return s.pixels;
}

void RenderTarget::Blit(const Texture2D& source, RenderTexture& destination) {
    auto& out = Pixels(destination);
    const auto& in = source.GetPixels32();
    if (source.width <= 0 || source.height <= 0) return;
    for (int y = 0; y < destination.height; ++y) {
        int sy = static_cast<int>(static_cast<long long>(y) * source.height / destination.height);
        for (int x = 0; x < destination.width; ++x) {
            // Multiplying in 64 bits before dividing avoids overflow and keeps the scale: a source
            // 2 wide drawn 4 wide reads columns 0, 0, 1, 1.
            int sx = static_cast<int>(static_cast<long long>(x) * source.width / destination.width);
            out[static_cast<size_t>(y) * destination.width + x] = in[static_cast<size_t>(sy) * source.width + sx];
        }
    }
}

size_t RenderTarget::LiveCount() {
    Prune();
    return Surfaces().size();
}

}  // namespace engine
