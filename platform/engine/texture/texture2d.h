#pragma once
// engine::Texture2D: a texture with its pixels in memory, RGBA 8 bits a channel, rows from the
// bottom up (pixel (0,0) is the lower-left one). The format name is a label: pixels are always
// held decoded, whatever format the texture came in as.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/rendering/texture.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend constexpr bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class Texture2D : public Texture {
public:
    Texture2D() = default;
    // A texture of that size, every pixel transparent black.
    Texture2D(int width, int height, std::string format = "RGBA32");
    static std::shared_ptr<Texture2D> Make(int width, int height, const std::string& name = "",
                                           const std::string& format = "RGBA32");

    std::string format = "RGBA32";

    // The pixels of the area (row by row from its lower edge). An area outside the texture or of
    // negative size throws rt::ArgumentException.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color> GetPixels() const { return GetPixels(0, 0, width, height); }
    // Writes the area; the colour count must be blockWidth * blockHeight (else rt::ArgumentException).
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    void SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width, height, colors); }
    Color GetPixel(int x, int y) const { return GetPixels(x, y, 1, 1)[0]; }
    void SetPixel(int x, int y, Color c) { SetPixels(x, y, 1, 1, {c}); }

    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    void SetPixels32(std::vector<Color32> pixels);  // size must be width * height
    // Resizes to the new size, clearing every pixel.
    void Reinitialize(int newWidth, int newHeight);

    // Decodes PNG bytes into the texture, taking the image's size and "RGBA32" as format. On bad
    // bytes the texture is left unchanged, false is returned and `error` (when given) says why.
    bool LoadImage(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    // PNG bytes of the texture; empty (with `error` set) when it cannot be encoded (an empty texture).
    std::vector<uint8_t> EncodeToPNG(std::string* error = nullptr) const;

    // Copies the area of the active render target (the one RenderTexture::set_active chose) to
    // (destX, destY) of this texture. No active target, or an area outside either, throws
    // rt::InvalidOperationException / rt::ArgumentException.
    void ReadPixels(Rect source, int destX, int destY);
    // Kept for callers that upload pixels to a device; nothing to do headless.
    void Apply() {}

private:
    void CheckArea(int x, int y, int w, int h) const;
    std::vector<Color32> pixels_;
};

}  // namespace engine
