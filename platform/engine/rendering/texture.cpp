/*
 * Tracks whether a render texture is created and which one is active; no pixel memory is involved.
 */
#include "platform/engine/rendering/texture.h"

namespace engine {

namespace {
// One slot for the whole program, built on first use, so it needs no start-up order.
Ref<RenderTexture>& Active() {
    static Ref<RenderTexture> active;
    return active;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Make(int width, int height, int depth, const std::string& name) {
    auto rt = std::make_shared<RenderTexture>(width, height, depth);
    rt->set_name(name);
    return rt;
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() { created_ = false; }

RenderTexture* RenderTexture::active() { return Active().Get(); }
void RenderTexture::set_active(RenderTexture* rt) { Active() = rt; }

}  // namespace engine
