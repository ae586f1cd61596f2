/*
 * Describes TextAsset to the type registry as a serializable settings object with one field, text.
 */
#include "platform/engine/text_asset.h"

#include "platform/runtime/type_registry.h"

namespace engine {

void RegisterTextAssetType() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    RT_CLASS(m, TextAsset, "Engine.TextAsset") RT_BASE(ScriptableObject) RT_SERIALIZABLE() RT_FIELD(text) RT_END();
}

}  // namespace engine
