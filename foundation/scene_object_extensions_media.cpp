#include "foundation/scene_object_extensions_media.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/texture/render_target.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/selectable.h"
#include "platform/runtime/value.h"

namespace Quorim {

engine::Routine AnimatorUtils::PlayAndWaitAnimationEnd(engine::Animator* animator, std::string stateName, int layer) {
    engine::Ref<engine::Animator> a = animator;
    if (!a) co_return;
    a->Play(stateName, layer, 0);
    co_await engine::NextFrame{};
    engine::WaitUntil ended{[a, stateName, layer] {
        if (!a) return true;
        engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(layer);
        return !info.IsName(stateName) || info.normalizedTime >= 1;
    }};
    co_await ended;
}

bool AssetArchiveExtensions::TryGetObjectAsync(engine::AssetArchive* archive, const std::string& name,
                                               std::shared_ptr<engine::AssetArchiveRequest>& request) {
    request = nullptr;
    if (!archive || !archive->Contains(name)) return false;
    request = archive->LoadAssetAsync(name);
    return true;
}

std::vector<uint8_t> ImageExtensions::GetBytes(const engine::Texture2D* texture) {
    std::string error = "no texture";
    std::vector<uint8_t> bytes;
    if (texture) bytes = texture->EncodeToPNG(&error);
    if (bytes.empty()) {
        engine::Debug::LogError("PNG encoding failed: " + error, texture);
        throw ImageEncodingException();
    }
    return bytes;
}

std::shared_ptr<engine::Texture2D> ImageExtensions::LoadTexture(const std::vector<uint8_t>* bytes) {
    if (!bytes) return nullptr;
    auto texture = engine::Texture2D::Make(2, 2);
    std::string error;
    if (!texture->LoadImage(*bytes, &error)) {
        engine::Debug::LogError("Image bytes could not be loaded: " + error);
        return nullptr;
    }
    return texture;
}

std::shared_ptr<engine::Texture2D> ImageExtensions::GetSpecificTexture(const engine::Sprite* sprite, bool canDecompress) {
    if (!sprite) return nullptr;
    try {
        auto texture = std::dynamic_pointer_cast<engine::Texture2D>(sprite->texture);
        if (!texture) throw rt::ArgumentException("Sprite '" + sprite->name() + "' has no readable texture");
        if (sprite->rect.width == static_cast<float>(texture->width)) return texture;
        if (texture->format.find("PVRTC") != std::string::npos) {
            if (canDecompress) return DecompressFullTexture2D(sprite);
            engine::Debug::LogError("Sprite's texture '" + texture->name() + "' is compressed!");
            return nullptr;
        }
        const engine::Rect& r = sprite->rect;
        int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
        auto result = engine::Texture2D::Make(w, h);
        result->SetPixels(texture->GetPixels(static_cast<int>(r.x), static_cast<int>(r.y), w, h));
        result->Apply();
        return result;
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
        return nullptr;
    }
}

std::shared_ptr<engine::Texture2D> ImageExtensions::DecompressTexture2D(const engine::Texture2D* texture,
                                                                        std::optional<engine::Rect> area) {
    if (!texture) return nullptr;
    engine::Rect r = area.value_or(engine::Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)});
    auto temporary = engine::RenderTarget::GetTemporary(texture->width, texture->height, 0, engine::RenderTextureReadWrite::Linear);
    // Released however the read ends.
    struct Release {
        std::shared_ptr<engine::RenderTexture> rt;
        ~Release() { engine::RenderTarget::ReleaseTemporary(rt); }
    } release{temporary};
    engine::RenderTarget::Blit(*texture, *temporary);
    engine::ScopedActiveRenderTarget active(temporary.get());
    auto result = engine::Texture2D::Make(static_cast<int>(r.width), static_cast<int>(r.height));
    result->ReadPixels(r, 0, 0);
    result->Apply();
    return result;
}

std::shared_ptr<engine::Texture2D> ImageExtensions::DecompressTexture2D(const engine::Sprite* sprite,
                                                                        std::optional<engine::Rect> area) {
    if (!sprite) return nullptr;
    return DecompressTexture2D(dynamic_cast<const engine::Texture2D*>(sprite->texture.get()), area);
}

std::shared_ptr<engine::Texture2D> ImageExtensions::DecompressFullTexture2D(const engine::Sprite* sprite) {
    return DecompressTexture2D(sprite);
}

std::shared_ptr<engine::Texture2D> ImageExtensions::Colorize(const std::shared_ptr<engine::Texture2D>& texture, engine::Color color) {
    if (!texture) return nullptr;
    try {
        std::vector<engine::Color> pixels = texture->GetPixels();
        for (auto& p : pixels) p = {p.r * color.r, p.g * color.g, p.b * color.b, p.a};
        auto result = engine::Texture2D::Make(texture->width, texture->height);
        result->SetPixels(pixels);
        result->Apply();
        return result;
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
        return texture;
    }
}

std::shared_ptr<engine::Texture2D> ImageExtensions::GetTexture2D(engine::RenderTexture* renderTarget) {
    if (!renderTarget) return nullptr;
    engine::ScopedActiveRenderTarget active(renderTarget);
    auto result = engine::Texture2D::Make(renderTarget->width, renderTarget->height);
    result->ReadPixels({0, 0, static_cast<float>(renderTarget->width), static_cast<float>(renderTarget->height)}, 0, 0);
    result->Apply();
    return result;
}

bool EventSystemExtensions::IsTouchOverUIObject() {
    for (engine::GameObject* hit : engine::EventSystem::RaycastAll(engine::Input::mousePosition()))
        if (hit->activeSelf() && hit->GetComponent<engine::Button>()) return true;
    return false;
}

}  // namespace Quorim
