/*
 * Describes the cloud save's records, enums, settings, debug panel and service to the type
 * registry under one module. The JSON conversion and the debug editor work from these
 * descriptions, so a member left out here is unknown to them. The last step names DataCache as the
 * store that the game progression uses.
 */
#include "data/online/cloud/data_cache_records.h"

#include "data/online/cloud/data_cache.h"
#include "data/online/cloud/data_cache_debug.h"
#include "data/online/cloud/data_cache_online_config.h"
#include "data/progression/game_progression_service.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim {

void RegisterCloudSaveTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.DataCache");
    // Fields are registered under their member names, which are also the wire names. Fetched items
    // use data_key while uploaded ones use dataKey, so renaming a member to match the other
    // changes the format.
    RT_RECORD(m, StoredDataItem, "Quorim.StoredDataItem") RT_FIELD(app_entity_id) RT_FIELD(data_key) RT_FIELD(user_id) RT_FIELD(data) RT_END();
    // hasItems is left out on purpose: it tells whether the answer held an array and is not part
    // of the answer.
    RT_RECORD(m, GetPlayerDataResponse, "Quorim.GetPlayerDataResponse") RT_FIELD(items) RT_END();
    RT_RECORD(m, DataItem, "Quorim.DataItem") RT_FIELD(dataKey) RT_FIELD(data) RT_END();
    RT_RECORD(m, UpsertPlayerDataParams, "Quorim.UpsertPlayerDataParams") RT_FIELD(entityId) RT_FIELD(items) RT_END();
    RT_RECORD(m, UpsertPlayerDataResponse, "Quorim.UpsertPlayerDataResponse")
        RT_FIELD(inserted_count) RT_FIELD(modified_count) RT_FIELD(deleted_count)
    RT_END();
    RT_RECORD(m, DeletePlayerDataResponse, "Quorim.DeletePlayerDataResponse") RT_FIELD(deleted_count) RT_END();
    // The dirty list is persisted, so its type numbers 1, 2 and 3 outlive a run; renumbering the
    // constants would make stored entries mean another storage.
    RT_RECORD(m, DirtyKey, "Quorim.DirtyKey") RT_FIELD(key) RT_FIELD(type) RT_END();
    // DataCachePatcher converts each stored patch through this record. The getters of ServerPatch
    // need no entry, as they only return these fields.
    RT_RECORD(m, ServerPatch, "Quorim.ServerPatch")
        RT_FIELD(patchId) RT_FIELD(timestamp) RT_FIELD(titleKey) RT_FIELD(titleFallback) RT_FIELD(messageKey)
        RT_FIELD(messageFallback) RT_FIELD(data)
    RT_END();
    RT_RECORD(m, StoredDataKeyValueItem, "Quorim.StoredDataKeyValueItem") RT_FIELD(data_key) RT_FIELD(data) RT_END();
    RT_RECORD(m, StoredDataDto, "Quorim.StoredDataDto") RT_FIELD(items) RT_END();
    RT_ENUM(m, OnlineDataAuthorityType, "Quorim.OnlineDataAuthorityType")
        RT_ENUM_VALUE(CLIENT_AUTHORITY) RT_ENUM_VALUE(SERVER_AUTHORITY)
    RT_END();
    RT_ENUM(m, OverrideAuthorityType, "Quorim.OverrideAuthorityType")
        RT_ENUM_VALUE(CLIENT_AUTHORITY) RT_ENUM_VALUE(SERVER_AUTHORITY) RT_ENUM_VALUE(CUSTOM_AUTHORITY)
    RT_END();
    // Abstract because ShouldKeepRemote has no body here; the concrete comparers come from the
    // game, and a KeyComparerEntry refers to one through this base.
    RT_CLASS(m, AKeyComparer, "Quorim.AKeyComparer") RT_BASE(engine::ScriptableObject) RT_ABSTRACT() RT_END();
    RT_RECORD(m, KeyComparerEntry, "Quorim.KeyComparerEntry")
        RT_FIELD(Key) RT_FIELD(AuthorityOverride) RT_FIELD(Comparer) RT_FIELD(IsReadOnly)
    RT_END();
    RT_CLASS(m, DataCacheOnlineConfig, "Quorim.DataCacheOnlineConfig")
        RT_BASE(OverridableRemoteAsset) RT_SERIALIZABLE()
        RT_FIELD(OfflineMode) RT_FIELD(FetchOnlineDataAtStart) RT_FIELD(UploadDataAfterUnfocus) RT_FIELD(DebounceWindowMs)
        RT_FIELD(DebounceMaxDelayMs) RT_FIELD(IgnoreInventory) RT_FIELD(AuthorityType) RT_FIELD(GameKeyComparers)
    RT_END();
    // The snapshot panel, listed by the debug editor.
    auto command = [] {
        auto a = std::make_shared<ExposeMethodAttribute>();
        a->AutoCloseEditor = true;  // each command closes the editor once invoked from its row
        return a;
    };
    // Each attribute follows the entry it belongs to, so the order within this block matters. The
    // last three methods carry none: they are registered but not marked as editor commands. names_
    // is not registered, since Awake rebuilds it from the files.
    RT_CLASS(m, DataCacheDebug, "Quorim.DataCacheDebug")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_FIELD(NewSnapshotName) RT_ATTRIBUTE(std::make_shared<ExposeFieldAttribute>())
        RT_FIELD(SelectedSnapsot) RT_ATTRIBUTE(std::make_shared<ExposeFieldAttribute>())
        RT_METHOD(DeleteCurrentAccountAndRestart) RT_ATTRIBUTE(command())
        RT_METHOD(RefreshSavedSnapshots) RT_ATTRIBUTE(command())
        RT_METHOD(ResetSavedSnapshots) RT_ATTRIBUTE(command())
        RT_METHOD(SaveSnapshot) RT_ATTRIBUTE(command())
        RT_METHOD(RestoreSelectedSnapshot) RT_ATTRIBUTE(command())
        RT_METHOD(DeleteSelectedSnapshot) RT_ATTRIBUTE(command())
        RT_METHOD(DeleteCurrentAccount) RT_METHOD(GetSnapshots) RT_METHOD(LoadSavedSnapshots)
    RT_END();
    RT_CLASS(m, DataCache, "Quorim.DataCache") RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IServiceTimeoutOverride) RT_END();
    // The game progression keeps its records through the cloud save.
    Data::GameProgressionService::SetStoreService(&rt::TypeOf<DataCache>());
}

}  // namespace Quorim
