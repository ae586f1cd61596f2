/*
 * Holds a texture as one decoded array of RGBA bytes and moves those pixels between callers, PNG
 * data and the active render target. Area reads and writes pass CheckArea before an index is
 * formed, and resizing or decoding replaces the array together with width and height, so that its
 * length stays width * height. PNG lists the top row first while the array starts at the bottom,
 * so both PNG directions use a negative row stride. ReadPixels needs a render target to have been
 * made active beforehand.
 */
#include "platform/engine/texture/texture2d.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/texture/render_target.h"
#include "platform/runtime/task_errors.h"
#include "platform/runtime/value.h"

namespace engine {

namespace {
// Clamping comes before scaling, so 1.7 gives 255 instead of wrapping; 0.5 scales to 127.5 and
// rounds to 128. Because it rounds to nearest, a byte sent through ToColor and back keeps its
// value.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}
}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Texture2D::Texture2D(int w, int h, std::string fmt) : Texture(std::max(w, 0), std::max(h, 0)), format(std::move(fmt)) {
    // Alpha is spelled out because a default Color32 is opaque. A negative size was already raised
    // to 0, so -4 x 8 gives an empty array.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{0, 0, 0, 0});
}

std::shared_ptr<Texture2D> Texture2D::Make(int w, int h, const std::string& name, const std::string& fmt) {
    auto t = std::make_shared<Texture2D>(w, h, fmt);
    t->set_name(name);
    return t;
}

void Texture2D::CheckArea(int x, int y, int w, int h) const {
    // Subtracting from the texture size avoids the overflow that x + w could cause; w and h are
    // known to be non-negative by then. On a width of 8, a 3-wide area fits at x = 5 and throws at
    // x = 6. An empty area passes, even at x == width.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > width - w || y > height - h)
        throw rt::ArgumentException("Texture area (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                                    std::to_string(w) + ", " + std::to_string(h) + ") is outside the " +
                                    std::to_string(width) + "x" + std::to_string(height) + " texture");
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    CheckArea(x, y, w, h);
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Rows are width pixels apart, so on a 4-wide texture pixel (1, 2) sits at index 2 * 4 + 1 =
    // 9.
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) out.push_back(pixels_[static_cast<size_t>(row) * width + col].ToColor());
    return out;
}

void Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors) {
    CheckArea(x, y, w, h);
    // Checked before the first write, so a refused call changes no pixel.
    if (colors.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        throw rt::ArgumentException("SetPixels needs " + std::to_string(w * h) + " colours, got " + std::to_string(colors.size()));
    size_t i = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) pixels_[static_cast<size_t>(row) * width + col] = Color32::From(colors[i++]);
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size())
        throw rt::ArgumentException("SetPixels32 needs " + std::to_string(pixels_.size()) + " colours, got " + std::to_string(pixels.size()));
    pixels_ = std::move(pixels);
}

void Texture2D::Reinitialize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{0, 0, 0, 0});
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes, std::string* error) {
    png_image image;
    // libpng expects a zeroed structure with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        SetError(error, bytes.empty() ? std::string("no image bytes") : std::string(image.message));
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, which fills in the file's own format. It makes libpng convert
    // to four bytes a pixel, the layout of Color32, and the stride below is computed from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<size_t>(image.width) * image.height);
    // A negative stride stores the rows bottom up, as the texture keeps them.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        SetError(error, image.message);
        png_image_free(&image);
        return false;
    }
    // Members change only once decoding has succeeded, which keeps the old texture intact on every
    // failure above.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    format = "RGBA32";
    pixels_ = std::move(pixels);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG(std::string* error) const {
    if (width <= 0 || height <= 0) {
        SetError(error, "cannot encode an empty " + std::to_string(width) + "x" + std::to_string(height) + " texture");
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), stride, nullptr)) {
        SetError(error, image.message);
        return {};
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), stride, nullptr)) {
        SetError(error, image.message);
        return {};
    }
    out.resize(size);
    return out;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    RenderTexture* target = RenderTexture::active();
    if (!target) throw rt::InvalidOperationException("ReadPixels needs an active render target");
    // The casts cut toward zero, so a source x of 2.9 reads from column 2.
    int x = static_cast<int>(source.x), y = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > target->width - w || y > target->height - h)
        throw rt::ArgumentException("ReadPixels area is outside the render target");
    // Both areas are checked before copying starts, so an exception leaves this texture untouched.
    CheckArea(destX, destY, w, h);
    const auto& in = RenderTarget::Pixels(*target);
    // Each side is indexed with its own width, since the target and the texture may differ in
    // size.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            pixels_[static_cast<size_t>(destY + row) * width + destX + col] =
                in[static_cast<size_t>(y + row) * target->width + x + col];
}

}  // namespace engine
