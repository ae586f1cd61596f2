/*
 * Registers the two start-up components with the engine's behaviour as their base; the converter
 * also registers its object list and splash reference, so both can be filled by name.
 */
#include "services/first_scene/first_scene_types.h"

#include "platform/runtime/type_registry.h"
#include "services/first_scene/data_converter.h"
#include "services/first_scene/quorim_splashscreen.h"

namespace Quorim {

void detail::RegisterFirstSceneTypesIn(rt::Module& m) {
    RT_CLASS(m, QuorimSplashscreen, "Quorim.QuorimSplashscreen") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, DataConverter, "Quorim.DataConverter")
        RT_BASE(engine::Behaviour) RT_FIELD(objectsToEnable) RT_FIELD(splash)
    RT_END();
}

}  // namespace Quorim
