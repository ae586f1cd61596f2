#pragma once
// engine::Texture and engine::RenderTexture: image data as the rest of the program sees it
// headless: a name and a size. A render texture is a surface a camera draws into (a shop preview,
// say); it also has a depth-buffer size and a created flag. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/object.h"

namespace engine {

class Texture : public Object {
public:
    Texture() = default;
    Texture(int width, int height) : width(width), height(height) {}
    int width = 0;
    int height = 0;
};

class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth) : Texture(width, height), depth(depth) {}
    static std::shared_ptr<RenderTexture> Make(int width, int height, int depth, const std::string& name = "");

    int depth = 0;  // depth-buffer bits: 0, 16, 24 or 32
    // A surface exists only between Create and Release; Create on a created texture is a no-op.
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // The surface that reads and draws go to; null is the screen. Held weakly.
    static RenderTexture* active();
    static void set_active(RenderTexture* rt);

private:
    bool created_ = false;
};

}  // namespace engine
