#pragma once
namespace engine {
// Registers Texture2D and AssetArchive with the type registry, module "Engine" (and the rendering
// types they derive from); idempotent.
void RegisterTextureTypes();
}  // namespace engine
