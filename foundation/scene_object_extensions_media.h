#pragma once
// Helpers over textures, sprites, render targets, asset archives, animators and UI pointer hits.
// All run on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/assets/asset_archive.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/routine.h"
#include "platform/engine/texture/texture2d.h"

namespace Quorim {

class AnimatorUtils {
public:
    // Plays the state on the layer from its start, waits one frame, then waits until the layer's
    // current state is another one or has reached normalized time 1 (or the animator is gone).
    static engine::Routine PlayAndWaitAnimationEnd(engine::Animator* animator, std::string stateName, int layer = 0);
};

class AssetArchiveExtensions {
public:
    // Loads the asset as a T when the archive has the name (asset is null when it is not a T) and
    // returns true; otherwise asset is null and the result false.
    template <class T>
    static bool TryGetObject(engine::AssetArchive* archive, const std::string& name, T*& asset) {
        asset = nullptr;
        if (!archive || !archive->Contains(name)) return false;
        asset = archive->LoadAsset<T>(name);
        return true;
    }
    // Starts an asynchronous load when the archive has the name; otherwise request is null.
    static bool TryGetObjectAsync(engine::AssetArchive* archive, const std::string& name,
                                  std::shared_ptr<engine::AssetArchiveRequest>& request);
};

// Raised by ImageExtensions::GetBytes when a texture cannot be encoded.
class ImageEncodingException : public std::runtime_error {
public:
    ImageEncodingException() : std::runtime_error("Problem with image. Go to the Console to get details.") {}
};

class ImageExtensions {
public:
    // PNG bytes; the reason of a failure goes to the log and ImageEncodingException is raised.
    static std::vector<uint8_t> GetBytes(const engine::Texture2D* texture);
    // Null for absent bytes, and for bytes that are not an image (logged as an error).
    static std::shared_ptr<engine::Texture2D> LoadTexture(const std::vector<uint8_t>* bytes);
    // The sprite's own pixels as a texture: its whole texture when it spans the texture's width;
    // a compressed ("PVRTC") texture only decompressed when canDecompress; null on any error.
    static std::shared_ptr<engine::Texture2D> GetSpecificTexture(const engine::Sprite* sprite, bool canDecompress);
    // The area (default: all) copied through a temporary linear render target into a new texture;
    // the active render target is restored and the temporary released.
    static std::shared_ptr<engine::Texture2D> DecompressTexture2D(const engine::Texture2D* texture,
                                                                  std::optional<engine::Rect> area = std::nullopt);
    static std::shared_ptr<engine::Texture2D> DecompressTexture2D(const engine::Sprite* sprite,
                                                                  std::optional<engine::Rect> area = std::nullopt);
    static std::shared_ptr<engine::Texture2D> DecompressFullTexture2D(const engine::Sprite* sprite);
    // A new texture with red, green and blue multiplied by the colour's, alpha kept; null for a
    // missing texture; on error the error is logged and the given texture returned.
    static std::shared_ptr<engine::Texture2D> Colorize(const std::shared_ptr<engine::Texture2D>& texture, engine::Color color);
    // The whole render target read into a new texture; the active render target is restored.
    static std::shared_ptr<engine::Texture2D> GetTexture2D(engine::RenderTexture* renderTarget);
};

class EventSystemExtensions {
public:
    // Whether a UI ray at the pointer (the mouse position, which the first touch drives) hits an
    // object whose own active flag is set and that carries a button.
    static bool IsTouchOverUIObject();
};

}  // namespace Quorim
