/*
 * Describes the progression, batch and timer types to the type registry under the names given
 * here. Engine and batch types are registered first, and a base declared here comes before the
 * types derived from it, as AGameProgression does before UserInventoryProgression.
 */
#include "data/progression/progression_types.h"

#include "data/batch/batch_types.h"
#include "data/game_timer/game_timer_service.h"
#include "data/progression/game_progression_service.h"
#include "data/progression/user_inventory_progression.h"
#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterProgressionTypes() {
    engine::RegisterEngineTypes();
    RegisterBatchTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Data");

    using GameTimer::FOCUS_STATE;
    RT_ENUM(m, FOCUS_STATE, "Quorim.GameTimer.FOCUS_STATE")
        RT_ENUM_VALUE(UNKNOWN) RT_ENUM_VALUE(ON) RT_ENUM_VALUE(OFF)
    RT_END();
    RT_CLASS(m, GameTimer::GameTimerService, "Quorim.GameTimer.GameTimerService") RT_IMPLEMENTS(IService) RT_END();

    using namespace Data;
    RT_RECORD(m, ResourceItem, "Quorim.Data.ResourceItem") RT_FIELD(resourceId) RT_FIELD(quantity) RT_END();
    // dirty and savesLocked are not registered as fields, so reading a text into a record leaves
    // both unchanged.
    RT_CLASS(m, AGameProgression, "AGameProgression") RT_SERIALIZABLE() RT_END();
    // Only items is registered, so the counts, order and callbacks stay out of the JSON text, and
    // GetSerializedData has to fill items first.
    RT_CLASS(m, UserInventoryProgression, "Quorim.Data.UserInventoryProgression")
        RT_BASE(AGameProgression) RT_SERIALIZABLE() RT_FIELD(items)
    RT_END();
    RT_CLASS(m, AGameProgressionProvider, "Quorim.Data.AGameProgressionProvider")
        RT_BASE(engine::ScriptableObject)
    RT_END();
    RT_CLASS(m, GameProgressionServiceSettings, "Quorim.Data.GameProgressionServiceSettings")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE() RT_FIELD(progressionProvider)
    RT_END();
    RT_CLASS(m, GameProgressionService, "Quorim.Data.GameProgressionService")
        RT_IMPLEMENTS(IServiceWithDependencies)
    RT_END();
}

}  // namespace Quorim
