/*
 * Turns the patch list that the fetch stored locally into local writes. ApplyPatches reads the
 * list, leaves out ids already applied, sorts the rest by time, writes each item and marks its key
 * for upload, then stores the grown applied list. Acknowledgement is a separate record:
 * GetNonAcknowledgedPatches reads the same list and filters it by the acknowledged ids, whether or
 * not a patch has been applied. The fetch has to come before ApplyPatches for new patches to be
 * seen.
 */
#include "data/online/cloud/data_cache_patcher.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/local/data_cache_local.h"
#include "data/local/login_store_keys.h"
#include "data/online/cloud/data_cache_controller.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"

namespace Quorim {

// Keys are compared whole, not by prefix. The bookkeeping keys are closed to patches because the
// patcher steers by them: a patch writing the acknowledged or refused list would change which
// patches are returned or reported later.
bool DataCachePatcher::IsProtectedKey(const std::string& key) {
    if (DataCacheLocalNS::IsLoginStoreKey(key)) return true;
    static const char* const kProtected[] = {DataCacheController::DIRTY_KEYS_CACHE_KEY,
                                             SERVER_PATCHES_CACHE_KEY,
                                             CLIENT_APPLIED_PATCHES_CACHE_KEY,
                                             CLIENT_ACKNOWLEDGED_PATCHES_KEY,
                                             CLIENT_REFUSED_PATCHES_CACHE_KEY,
                                             DataCacheLocalNS::DataCacheLocal::CACHE_KEYS_KEY};
    return std::any_of(std::begin(kProtected), std::end(kProtected), [&](const char* k) { return key == k; });
}

std::vector<ServerPatch> DataCachePatcher::ReadPatches(std::vector<std::string>* refused) {
    std::vector<ServerPatch> patches;
    const std::string text = local_->GetStringFromFile(SERVER_PATCHES_CACHE_KEY, "");
    if (text.empty()) return patches;
    // With exceptions switched off, a parse error yields a discarded value, which the next test
    // catches together with a wrong shape.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("value") || !doc["value"].is_array()) {
        if (refused) engine::Debug::LogError("[DataCachePatcher] The stored patch list is malformed; no patch applied.");
        return patches;
    }
    for (const auto& record : doc["value"]) {
        const bool hasId = record.is_object() && record.contains("patchId") && record["patchId"].is_string();
        const std::string id = hasId ? record["patchId"].get<std::string>() : std::string();
        try {
            // Thrown inside the try so that a wrong shape and a failed conversion share one
            // handler. A record with id "p1" and no "data" is logged as "no data list", and "p1"
            // joins the refused ids.
            if (!hasId || !record.contains("data") || !record["data"].is_array()) throw std::runtime_error("no data list");
            patches.push_back(rt::JsonUtility::FromJson<ServerPatch>(record.dump()));
        } catch (const std::exception& e) {
            if (!refused) continue;
            if (!id.empty() && std::find(refused->begin(), refused->end(), id) != refused->end()) continue;
            engine::Debug::LogError("[DataCachePatcher] Skipping malformed patch '" + id + "': " + e.what());
            // A record without a usable id cannot be remembered, so it is logged again at each
            // pass that reports.
            if (!id.empty()) refused->push_back(id);
        }
    }
    return patches;
}

// Starts the mark and does not wait for it; saveNow is false, so a run of patch writes can share
// one upload. Without a controller the values are only written locally.
void DataCachePatcher::MarkDirty(const std::string& key, int type) {
    if (controller_) TasksExtensions::HandleBackgroundException(controller_->SetDirty(key, type, false));
}

int DataCachePatcher::ApplyPatches() {
    auto refused = local_->GetObject<std::vector<std::string>>(CLIENT_REFUSED_PATCHES_CACHE_KEY, {}, true);
    const std::size_t refusedBefore = refused.size();
    std::vector<ServerPatch> patches = ReadPatches(&refused);
    // Stored before the early return below, since a list holding only malformed patches leaves
    // nothing pending and its refused ids would otherwise be lost.
    if (refused.size() != refusedBefore) local_->SetObject(CLIENT_REFUSED_PATCHES_CACHE_KEY, refused, true);
    auto applied = local_->GetObject<std::vector<std::string>>(CLIENT_APPLIED_PATCHES_CACHE_KEY, {}, true);
    auto isApplied = [&](const std::string& id) { return std::find(applied.begin(), applied.end(), id) != applied.end(); };
    std::vector<ServerPatch> pending;
    for (auto& p : patches)
        if (!isApplied(p.patchId)) pending.push_back(std::move(p));
    if (pending.empty()) return 0;
    // Later patches must write last: if timestamps 20 and 10 both set one key, 10 runs first and
    // the value of 20 stays. Equal timestamps keep the order of the list.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const ServerPatch& a, const ServerPatch& b) { return a.timestamp < b.timestamp; });
    for (const ServerPatch& patch : pending) {
        for (const DataItem& item : patch.data) {
            const std::string& key = item.dataKey;
            if (key.empty() || IsProtectedKey(key)) {
                engine::Debug::LogError("[DataCachePatcher] Patch '" + patch.patchId + "' may not write '" + key + "'");
                continue;
            }
            // Empty data means deletion, the same convention the upload uses. The key is still
            // marked dirty so that the deletion is sent too.
            if (item.data.empty()) {
                local_->DeleteKey(key);
                MarkDirty(key, DirtyKey::FILE_STORAGE_STRING);
                continue;
            }
            const ParsedValue parsed = ParseStoredText(item.data);
            switch (parsed.kind) {
                case ParsedValue::Int:
                    local_->SetInt(key, parsed.intValue);
                    MarkDirty(key, DirtyKey::PLAYER_PREF_INT);
                    break;
                case ParsedValue::Float:
                    local_->SetFloat(key, parsed.floatValue);
                    MarkDirty(key, DirtyKey::PLAYER_PREF_FLOAT);
                    break;
                // Long, WideNumber and Text all keep the original text, so no digits are lost by
                // narrowing. The dirty type must match the storage chosen in each case.
                default:
                    local_->SetStringInFile(key, item.data);
                    MarkDirty(key, DirtyKey::FILE_STORAGE_STRING);
                    break;
            }
        }
        // The id is recorded even when some items were refused for a protected key, so the patch
        // is not tried again.
        applied.push_back(patch.patchId);
    }
    // Written once after the whole pass. The list is itself marked for upload, which is how the
    // server learns what was applied.
    local_->SetObject(CLIENT_APPLIED_PATCHES_CACHE_KEY, applied, true);
    MarkDirty(CLIENT_APPLIED_PATCHES_CACHE_KEY, DirtyKey::FILE_STORAGE_STRING);
    return static_cast<int>(pending.size());
}

std::vector<ServerPatch> DataCachePatcher::GetNonAcknowledgedPatches() {
    auto acknowledged = local_->GetObject<std::vector<std::string>>(CLIENT_ACKNOWLEDGED_PATCHES_KEY, {}, true);
    std::vector<ServerPatch> out;
    // Passing null keeps this read silent and leaves the refused list alone; reporting belongs to
    // ApplyPatches.
    for (auto& p : ReadPatches(nullptr))
        if (std::find(acknowledged.begin(), acknowledged.end(), p.patchId) == acknowledged.end()) out.push_back(std::move(p));
    return out;
}

// Only the id is recorded. It is appended without a lookup, and a repeated id does no harm because
// the filter above only asks whether it is present.
void DataCachePatcher::AcknowledgePatch(const ServerPatch& patch) {
    auto acknowledged = local_->GetObject<std::vector<std::string>>(CLIENT_ACKNOWLEDGED_PATCHES_KEY, {}, true);
    acknowledged.push_back(patch.patchId);
    local_->SetObject(CLIENT_ACKNOWLEDGED_PATCHES_KEY, acknowledged, true);
    MarkDirty(CLIENT_ACKNOWLEDGED_PATCHES_KEY, DirtyKey::FILE_STORAGE_STRING);
}

}  // namespace Quorim
