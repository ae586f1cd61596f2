/*
 * Merges the fetched cloud save into the local store and uploads locally changed keys in debounced
 * batches. SetDirty lists a key and sets off the debouncer, which runs PerformSave; that reads the
 * values at upload time and afterwards drops only the keys whose value is still the one sent.
 * FetchData parses each item, lets MustKeepRemoteData choose a side and has StoreMerged write the
 * winner. The dirty list lives in memory and in the local store, so AdoptStoredDirtyKeys can bring
 * back unsent keys. FetchData, SetDirty and PerformSave check a shared alive flag after waiting,
 * since the controller may be gone.
 */
#include "data/online/cloud/data_cache_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "backend/connectivity/online_checker_service.h"
#include "backend/login/drav_login.h"
#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache_api_client.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/number_parse.h"

namespace Quorim {
namespace {

using engine::Debug;
constexpr double kFloatMax = 3.4028234663852886e38;
constexpr double kMinFraction = 4.94e-322;

// Which kind a key holds locally now (reading another kind gives the default).
enum class LocalKind { None, Int, Float, Text };
// Each kind is probed with two different defaults: without an int entry the answers are 0 and 1,
// while a stored 7 answers 7 twice. A key holding only empty text comes out as None, so a caller
// that must tell it from a missing key also has to ask HasDataKey.
LocalKind KindOf(DataCacheLocalNS::DataCacheLocal& local, const std::string& key) {
    if (local.GetInt(key, 0) == local.GetInt(key, 1)) return LocalKind::Int;
    if (local.GetFloat(key, 0) == local.GetFloat(key, 1)) return LocalKind::Float;
    if (!local.GetStringFromFile(key, "").empty() || !local.GetString(key, "").empty()) return LocalKind::Text;
    return LocalKind::None;
}

}  // namespace

void LogWideNumber(const std::string& key, bool integral) {
    if (integral)
        Debug::LogError("ProcessDataMerge Key '" + key +
                        "' in DataCacheLocal was identified as a long, but can't fit as an int, so it will be stored as a string to avoid overflow issues");
    else
        Debug::LogError("ProcessDataMerge Key '" + key +
                        "' in DataCacheLocal was identified as a double, but can't fit as a float, so it will be stored as a string to avoid overflow issues");
}

// Integers are tried first, so "42" is Int and "3000000000", above the int maximum of 2147483647,
// is Long. "2.5" is Float, but a number written with a point and no fraction, such as "3.0",
// becomes WideNumber, as does one outside the float range. Text that is no number keeps the kind
// ParsedValue starts with.
ParsedValue ParseStoredText(const std::string& text) {
    ParsedValue out;
    const auto& inv = rt::Culture::Invariant();
    std::int64_t whole = 0;
    if (rt::ParseNumber(text, whole, rt::NumberStyles::Integer, inv) == rt::ParseStatus::Ok) {
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()) {
            out.kind = ParsedValue::Int;
            out.intValue = static_cast<int>(whole);
        } else {
            out.kind = ParsedValue::Long;
        }
        // Filled for Int as well, because StoreMerged hands longValue to SetLong when a small
        // number arrives for a key held as a 64-bit value.
        out.longValue = whole;
        return out;
    }
    double number = 0;
    if (rt::ParseNumber(text, number, rt::NumberStyles::Float, inv) == rt::ParseStatus::Ok) {
        const double fraction = number - std::trunc(number);
        if (number >= -kFloatMax && number <= kFloatMax && std::fabs(fraction) > kMinFraction) {
            out.kind = ParsedValue::Float;
            out.floatValue = static_cast<float>(number);
        } else {
            out.kind = ParsedValue::WideNumber;
        }
    }
    return out;
}

DataCacheController::DataCacheController(DataCacheLocalNS::DataCacheLocal* local, OnlineCheckerService* onlineChecker,
                                         DravLogin* login, std::shared_ptr<DataCacheAPIClient> apiClient,
                                         std::shared_ptr<DataCacheOnlineConfig> config)
    : local_(local), onlineChecker_(onlineChecker), login_(login), api_(std::move(apiClient)), config_(std::move(config)) {
    if (!config_) config_ = std::make_shared<DataCacheOnlineConfig>();
    // PerformSave's result is dropped here; a request that fails sets up its own retry inside
    // PerformSave.
    debouncer_ = std::make_unique<Debounced::DebouncedProcessor>(
        [this]() -> rt::Task<void> { co_await PerformSave(); }, config_->DebounceWindowMs, config_->DebounceMaxDelayMs);
}

// Waiting coroutines hold their own copy of this pointer, so they can still read the flag once the
// controller is gone and stop before touching its members.
DataCacheController::~DataCacheController() { *alive_ = false; }

void DataCacheController::Dispose() {
    if (debouncer_) debouncer_->Dispose();
}

// A key already listed in memory wins over its stored entry, which keeps every key in the list
// once. Nothing is triggered here: adopted keys go up with the next upload, such as the one a
// successful FetchData sets off.
void DataCacheController::AdoptStoredDirtyKeys() {
    if (!local_->HasDataKey(DIRTY_KEYS_CACHE_KEY)) return;
    for (const DirtyKey& stored : local_->GetObject<std::vector<DirtyKey>>(DIRTY_KEYS_CACHE_KEY, {}, true)) {
        bool known = false;
        for (const DirtyKey& held : dirty_) known = known || held.key == stored.key;
        if (!known) dirty_.push_back(stored);
    }
}

rt::Task<bool> DataCacheController::FetchData() {
    const std::shared_ptr<bool> alive = alive_;
    try {
        // The alive test stands last so that it runs after the wait, during which the controller
        // may have been destroyed.
        if (!onlineChecker_ || !co_await onlineChecker_->IsOnline() || !*alive) co_return false;
        if (!login_ || !login_->IsAuthenticated()) {
            Debug::LogError("[FetchData] DravLogin is not authenticated. Skipping fetching data online.");
            co_return false;
        }
        std::string failure;
        try {
            GetPlayerDataResponse response = co_await api_->GetPlayerData();
            if (!*alive) co_return false;
            if (!response.hasItems) {
                Debug::LogError("[FetchData] Items list is null. Couldn't parse response data.");
                co_return false;
            }
            // Set only when the backend answered with a real but empty list, so a failed fetch is
            // not mistaken for an empty save.
            if (response.items.empty()) HasEmptyRemoteData = true;
            // Items are merged one by one with no rollback: if one throws, those before it stay
            // stored and the fetch still returns false.
            for (const StoredDataItem& item : response.items) ProcessDataMerge(item);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            Debug::LogError("[FetchData] Failed fetching data : " + failure);
            co_return false;
        }
        // Merging marks nothing dirty. This trigger serves keys that were already waiting; with
        // none listed, PerformSave ends without a request.
        TasksExtensions::HandleBackgroundException(debouncer_->Trigger());
        co_return true;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        co_return false;
    }
}

void DataCacheController::StoreMerged(const std::string& key, const ParsedValue& parsed, const std::string& text) {
    // A key that exists locally keeps its kind: the wire's text alone loses it (a float 3.0
    // arrives as "3").
    switch (KindOf(*local_, key)) {
        case LocalKind::Float:
            // Remote text that is no number, or a number past the float range, leaves this case
            // and is stored by its parsed kind below, which changes the kind the key has locally.
            if (parsed.kind != ParsedValue::Text) {
                double number = 0;
                if (rt::ParseNumber(text, number, rt::NumberStyles::Float, rt::Culture::Invariant()) == rt::ParseStatus::Ok &&
                    std::fabs(number) <= kFloatMax) {
                    local_->SetFloat(key, static_cast<float>(number));
                    return;
                }
            }
            break;
        case LocalKind::Text:
            // An empty file string here means KindOf found the value through GetString instead.
            // Text held in a file stays text, even when the remote value is "5".
            if (local_->GetStringFromFile(key, "").empty() && (parsed.kind == ParsedValue::Int || parsed.kind == ParsedValue::Long))
                local_->SetLong(key, parsed.longValue);  // a 64-bit preference value stays one
            else
                local_->SetStringInFile(key, text);
            return;
        // A key held as an int, or not held at all, takes the kind of the remote text: a local int
        // that receives "2.5" becomes a float.
        default: break;
    }
    switch (parsed.kind) {
        case ParsedValue::Int: local_->SetInt(key, parsed.intValue); break;
        case ParsedValue::Float: local_->SetFloat(key, parsed.floatValue); break;
        default: local_->SetStringInFile(key, text); break;
    }
}

void DataCacheController::ProcessDataMerge(const StoredDataItem& item) {
    const std::string& key = item.data_key;
    const std::string& text = item.data;
    if (text.empty()) return;
    const KeyComparerEntry* entry = nullptr;
    for (const KeyComparerEntry& e : config_->GameKeyComparers) {
        if (e.Key == key) {
            entry = &e;
            break;
        }
    }
    const ParsedValue parsed = ParseStoredText(text);
    switch (parsed.kind) {
        case ParsedValue::Int:
            if (MustKeepRemoteData(key, text, ValueKind::Integer, entry)) StoreMerged(key, parsed, text);
            return;
        case ParsedValue::Long:
            if (MustKeepRemoteData(key, text, ValueKind::String, entry)) {
                LogWideNumber(key, true);
                StoreMerged(key, parsed, text);
            }
            return;
        case ParsedValue::Float:
            if (MustKeepRemoteData(key, text, ValueKind::Float, entry)) StoreMerged(key, parsed, text);
            return;
        case ParsedValue::WideNumber:
            if (MustKeepRemoteData(key, text, ValueKind::String, entry)) {
                LogWideNumber(key, false);
                StoreMerged(key, parsed, text);
            }
            return;
        case ParsedValue::Text:
            if (MustKeepRemoteData(key, text, ValueKind::String, entry)) StoreMerged(key, parsed, text);
            return;
    }
}

// Decides whether the remote value replaces the local one. A missing key or empty local text lets
// the remote in first, then the key's own override decides, then the general authority setting.
// The order matters: even a CLIENT_AUTHORITY key takes the remote value when nothing is held
// locally, which is how an empty store gets filled.
bool DataCacheController::MustKeepRemoteData(const std::string& key, const std::string& remoteValue, ValueKind kind,
                                             const KeyComparerEntry* entry) {
    if (remoteValue.empty()) return false;
    if (!local_->HasDataKey(key)) return true;
    std::string localText;
    switch (kind) {
        case ValueKind::Float: localText = rt::ToText(local_->GetFloat(key, 0), rt::Culture::Invariant()); break;
        case ValueKind::Integer: localText = rt::ToText(local_->GetInt(key, 0), rt::Culture::Invariant()); break;
        case ValueKind::String: localText = local_->GetStringFromFile(key, ""); break;
    }
    if (localText.empty()) return true;
    if (entry) {
        switch (entry->AuthorityOverride) {
            case OverrideAuthorityType::CLIENT_AUTHORITY: return false;
            case OverrideAuthorityType::SERVER_AUTHORITY: return true;
            case OverrideAuthorityType::CUSTOM_AUTHORITY:
                // CUSTOM_AUTHORITY without a comparer falls back to the general authority setting.
                if (entry->Comparer) return entry->Comparer->ShouldKeepRemote(localText, remoteValue);
                break;
        }
    }
    return config_->AuthorityType == OnlineDataAuthorityType::SERVER_AUTHORITY;
}

// The key is taken by value because it is used again after the wait, when the caller's string may
// no longer exist.
rt::Task<void> DataCacheController::SetDirty(std::string key, int type, bool saveNow) {
    // Read before the wait, since PerformSave clears uploading_ when its request ends and the test
    // below needs to know whether this write arrived during an upload.
    const bool uploading = uploading_;
    AddDirtyKeyIfNotExists(key, type, saveNow);
    const std::shared_ptr<bool> alive = alive_;
    co_await debouncer_->WaitForActionEnd();
    if (!*alive) co_return;
    // A key written during an upload that did not carry its new value is still listed: an
    // upload-now write then goes up at once rather than after the next quiet window.
    const bool listed = std::any_of(dirty_.begin(), dirty_.end(), [&](const DirtyKey& held) { return held.key == key; });
    if (listed && saveNow && uploading)
        TasksExtensions::HandleBackgroundException(debouncer_->ProcessNow());
    else
        AddDirtyKeyIfNotExists(key, type, saveNow);
}

// A key already listed returns early: nothing is stored, the debouncer is left alone and the first
// recorded type stays. An outdated type rarely matters, because ReadUploadText looks up the kind
// the key has now and uses the type only when that lookup finds none.
void DataCacheController::AddDirtyKeyIfNotExists(const std::string& key, int type, bool saveNow) {
    for (const DirtyKey& held : dirty_)
        if (held.key == key) return;
    dirty_.push_back({key, type});
    // The list is stored before the debouncer is set off, so the stored copy already names the key
    // when an upload starts.
    SaveDirtyKeys();
    TasksExtensions::HandleBackgroundException(saveNow ? debouncer_->ProcessNow() : debouncer_->Trigger());
}

// This goes straight to the local store, past the dirty marking, so storing the list does not put
// the list itself up for upload.
void DataCacheController::SaveDirtyKeys() { local_->SetObject(DIRTY_KEYS_CACHE_KEY, dirty_, true); }

rt::Task<void> DataCacheController::SaveNow() { return debouncer_->ProcessNow(); }

namespace {

// The value as upload text, read where the key lives now: a key deleted and written again under
// another kind before the upload goes up with its new value, not as a deletion.
bool ReadUploadText(DataCacheLocalNS::DataCacheLocal& local, const DirtyKey& dirty, std::string& out) {
    LocalKind kind = KindOf(local, dirty.key);
    // A key can be present and still show no kind when its text is empty; the recorded type then
    // picks the getter, and the empty text counts as a value. Only a key that is gone returns
    // false, with out left untouched.
    if (kind == LocalKind::None) {
        if (!local.HasDataKey(dirty.key)) return false;
        kind = dirty.type == DirtyKey::PLAYER_PREF_INT     ? LocalKind::Int
               : dirty.type == DirtyKey::PLAYER_PREF_FLOAT ? LocalKind::Float
                                                            : LocalKind::Text;
    }
    switch (kind) {
        case LocalKind::Int: out = rt::ToText(local.GetInt(dirty.key, 0), rt::Culture::Invariant()); break;
        case LocalKind::Float: out = rt::ToText(local.GetFloat(dirty.key, 0), rt::Culture::Invariant()); break;
        default:
            out = local.GetStringFromFile(dirty.key, "");
            if (out.empty()) out = local.GetString(dirty.key, "");  // a 64-bit value's preference text
            break;
    }
    return true;
}

}  // namespace

// The current value is read through ReadUploadText, just as the sent one was, so the two texts
// compare like with like. A key sent as "10" that now reads "12" stays listed, and so does one
// sent as deleted and written since. One sent as deleted and still absent is dropped.
void DataCacheController::ForgetSent(const std::vector<std::pair<std::string, std::optional<std::string>>>& sent) {
    // Only a key whose value is still the one sent is done; one written again meanwhile stays.
    std::unordered_map<std::string_view, const std::optional<std::string>*> sentValues;
    sentValues.reserve(sent.size());
    // The map holds views and pointers into sent, which must stay unchanged while the map is in
    // use.
    for (const auto& [key, value] : sent) sentValues.emplace(key, &value);
    std::vector<DirtyKey> kept;
    for (const DirtyKey& dirty : dirty_) {
        const auto match = sentValues.find(dirty.key);
        if (match == sentValues.end()) {
            kept.push_back(dirty);
            continue;
        }
        const std::optional<std::string>& value = *match->second;
        std::string now;
        const bool present = ReadUploadText(*local_, dirty, now);
        if (present != value.has_value() || (present && now != *value)) kept.push_back(dirty);
    }
    dirty_ = std::move(kept);
    SaveDirtyKeys();
}

rt::Task<bool> DataCacheController::PerformSave() {
    // Without a login or a connection this returns false and schedules nothing; the keys stay
    // listed until the debouncer is set off again.
    if (!login_ || !login_->IsAuthenticated()) co_return false;
    // A controller destroyed while this waits (the service reset) is not touched again.
    const std::shared_ptr<bool> alive = alive_;
    if (!onlineChecker_ || !co_await onlineChecker_->IsOnline() || !*alive) co_return false;
    // Taken before the request because dirty_ can grow while it is out; the count reported later
    // is that of this batch alone.
    const size_t count = dirty_.size();
    if (count == 0) co_return true;
    std::string failure;
    // What this upload carries: each key with its value, or without one for a deleted key.
    std::vector<std::pair<std::string, std::optional<std::string>>> sent;
    try {
        UpsertPlayerDataParams params;
        params.entityId = api_->EntityId();
        for (const DirtyKey& dirty : dirty_) {
            DataItem item{dirty.key, {}};
            const bool present = ReadUploadText(*local_, dirty, item.data);
            // The text is copied before the item is moved into params. A deleted key still goes up
            // as an item, without data, and nullopt here lets ForgetSent tell it from a stored
            // empty string.
            sent.emplace_back(dirty.key, present ? std::optional<std::string>(item.data) : std::nullopt);
            params.items.push_back(std::move(item));
        }
        uploading_ = true;
        co_await api_->UpsertPlayerData(std::move(params));
        // Tested before uploading_ is written, since that member is gone if the controller was
        // destroyed during the request.
        if (!*alive) co_return false;
        uploading_ = false;
        ForgetSent(sent);
        LastUploadedCount = static_cast<int>(count);
        if (OnUploaded) OnUploaded(static_cast<int>(count));
        // Keys written while the upload was out go up with the next one.
        if (!dirty_.empty()) TasksExtensions::HandleBackgroundException(debouncer_->Trigger());
        co_return true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!*alive) co_return false;  // the keys stay in the stored list for the next start
    uploading_ = false;
    Debug::LogError("SendDirtyKeys - Failed to send " + std::to_string(count) + " keys | " + failure + ". Will retry later.");
    // A failed request removes nothing from dirty_, so the retry covers the whole batch again,
    // with the values held at that time. No retry is set off once the application is quitting.
    if (!engine::Application::quitRequested()) TasksExtensions::HandleBackgroundException(debouncer_->Trigger());
    co_return false;
}

// Offline mode sends no request and only clears the local data, unless the caller wants it kept.
rt::Task<bool> DataCacheController::DeleteCurrentAccount(bool offlineMode, bool keepLocalData) {
    if (offlineMode) {
        if (!keepLocalData) DataCacheLocalNS::DataCacheLocal::ClearAllLocalData();
        co_return true;
    }
    if (!onlineChecker_ || !co_await onlineChecker_->IsOnline()) co_return false;
    std::string failure;
    try {
        co_await api_->DeletePlayerData();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        Debug::LogError("Failed to delete account | " + failure);
        co_return false;
    }
    // Local data is wiped only after the delete request has succeeded, so a missing connection or
    // a failed request leaves it in place and the caller can try again.
    if (!keepLocalData) DataCacheLocalNS::DataCacheLocal::ClearAllLocalData();
    co_return true;
}

}  // namespace Quorim
