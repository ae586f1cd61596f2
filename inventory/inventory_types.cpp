/*
 * Describes the inventory's data records and classes to the runtime type registry: each entry ties
 * a C++ type to its full name, its fields and, for classes, its base or interface. The types of
 * the remote settings layer are registered first, then those of this module.
 */
#include "inventory/inventory_types.h"

#include "inventory/player_inventory_service.h"
#include "platform/runtime/type_registry.h"
#include "remote/remote_types.h"

namespace Quorim {

void RegisterInventoryTypes() {
    RegisterRemoteSettingsTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.PlayerInventory");
    RT_RECORD(m, ResourceItem, "Quorim.ResourceItem") RT_FIELD(resourceId) RT_FIELD(quantity) RT_END();
    RT_RECORD(m, PlayerInventory, "Quorim.PlayerInventory") RT_FIELD(items) RT_END();
    RT_RECORD(m, Resource, "Quorim.Resource")
        RT_FIELD(id) RT_FIELD(allowTracking) RT_FIELD(resourceType) RT_FIELD(initialQuantity)
    RT_END();
    RT_RECORD(m, ResourceCategory, "Quorim.ResourceCategory") RT_FIELD(id) RT_FIELD(categoryName) RT_FIELD(items) RT_END();
    RT_RECORD(m, ShopDto, "Quorim.ShopDto") RT_FIELD(resources) RT_END();
    RT_RECORD(m, ShopRemoteSettingsDto, "Quorim.ShopRemoteSettingsDto") RT_FIELD(shop) RT_END();
    // No fields: the patch call that names this type discards the answer.
    RT_RECORD(m, EmptyResponse, "Quorim.EmptyResponse") RT_END();
    RT_RECORD(m, PatchUserInventoryParams, "Quorim.PatchUserInventoryParams")
        RT_FIELD(entityId) RT_FIELD(inventory) RT_FIELD(resourcesToDelete)
    RT_END();
    // The comparer is registered as a field, so the rule that decides between two copies is part
    // of the settings data.
    RT_CLASS(m, PlayerInventorySettings, "Quorim.PlayerInventorySettings")
        RT_BASE(OverridableRemoteAsset) RT_SERIALIZABLE()
        RT_FIELD(SaveDataOnline) RT_FIELD(DebugApiCalls) RT_FIELD(DebounceWindowMs) RT_FIELD(DebounceMaxDelayMs)
        RT_FIELD(UseInventoryRoutes) RT_FIELD(InventoryComparer)
    RT_END();
    RT_CLASS(m, AInventoryComparer, "Quorim.AInventoryComparer") RT_BASE(engine::ScriptableObject) RT_ABSTRACT() RT_END();
    // Holds no state of its own, unlike MaxResourceInventoryComparer, whose resource id is
    // registered as a field.
    RT_CLASS(m, NbResourceInventoryComparer, "Quorim.NbResourceInventoryComparer") RT_BASE(AInventoryComparer) RT_END();
    RT_CLASS(m, MaxResourceInventoryComparer, "Quorim.MaxResourceInventoryComparer")
        RT_BASE(AInventoryComparer) RT_SERIALIZABLE() RT_FIELD(_resourceId)
    RT_END();
    RT_CLASS(m, PlayerInventoryService, "Quorim.PlayerInventoryService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
}

}  // namespace Quorim
