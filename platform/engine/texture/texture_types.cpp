/*
 * Describes Texture2D, with its format field, and AssetArchive to the runtime type registry.
 */
#include "platform/engine/texture/texture_types.h"

#include "platform/engine/assets/asset_archive.h"
#include "platform/engine/texture/texture2d.h"
#include "platform/engine/widget_types.h"
#include "platform/runtime/type_registry.h"

namespace engine {

void RegisterTextureTypes() {
    // Comes first so that the base types named below are registered before the classes deriving
    // from them.
    RegisterRenderingTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    RT_CLASS(m, engine::Texture2D, "Engine.Texture2D") RT_BASE(engine::Texture) RT_FIELD(format) RT_END();
    RT_CLASS(m, engine::AssetArchive, "Engine.AssetArchive") RT_BASE(engine::Object) RT_END();
}

}  // namespace engine
