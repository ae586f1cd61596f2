/*
 * Layers online syncing over a local key store. A setter writes locally first, and Mark passes the
 * key to the controller only if the write changed something. AsyncInit has to run before the data
 * methods, as it sets config_ and local_; OnlineInit then builds the controller, patcher and focus
 * hook, which do not exist in offline mode, hence the null checks throughout. Snapshots work on
 * the local store directly and keep the player's login out of both directions.
 */
#include "data/online/cloud/data_cache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "backend/connectivity/online_checker_service.h"
#include "backend/login/drav_login.h"
#include "data/local/application_events_hook.h"
#include "data/local/login_store_keys.h"
#include "data/online/cloud/data_cache_api_client.h"
#include "data/online/cloud/data_cache_debug.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/debug_log.h"
#include "platform/runtime/number_parse.h"
#include "services/application_id/application_id_settings.h"
#include "services/config/config_getter.h"
#include "services/core/services_manager.h"
#include "services/editor_flags/in_game_editor.h"
#include "services/stored/is_first_session_service.h"

namespace Quorim {
namespace {

using DataCacheLocalNS::DataCacheLocal;
using DataCacheLocalNS::kLoginStoreKeys;

std::shared_ptr<DataCacheOnlineConfig>& ConfigSlot() {
    static std::shared_ptr<DataCacheOnlineConfig> slot;
    return slot;
}
// Shared by the whole process rather than owned by a service, so a listener stays registered when
// a DataCache is reset.
std::function<void(int)>& UploadListener() {
    static std::function<void(int)> listener;
    return listener;
}

std::string SnapshotPath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / DataCache::SNAPSHOT_FILE).string();
}

}  // namespace

std::shared_ptr<DataCacheOnlineConfig> DataCacheOnlineConfig::Instance() {
    auto& slot = ConfigSlot();
    // A load that yields nothing leaves the slot empty, so the next call tries again.
    if (!slot) {
        slot = ConfigGetter::GetConfigOrCreateInEditor<DataCacheOnlineConfig>(kFolderPath, kFileName);
        // Turns "host/api//" into "host/api" before OnAssetLoaded sees it. A config given to
        // SetInstance does not pass through here.
        if (slot) {
            while (!slot->ProdUrl.empty() && slot->ProdUrl.back() == '/') slot->ProdUrl.pop_back();
            slot->OnAssetLoaded();
        }
    }
    return slot;
}
void DataCacheOnlineConfig::SetInstance(std::shared_ptr<DataCacheOnlineConfig> config) { ConfigSlot() = std::move(config); }

void DataCache::SetUploadListener(std::function<void(int)> listener) { UploadListener() = std::move(listener); }

DataCache::~DataCache() { ResetService(); }

std::vector<const rt::TypeInfo*> DataCache::GetDependencyClasses() {
    // Lists the services that AsyncInit and OnlineInit take from the registry; one fetched there
    // should be named here too, so that it is started first.
    return {&rt::TypeOf<DataCacheLocal>(), &rt::TypeOf<IsFirstSessionService>(), &rt::TypeOf<DravLogin>(),
            &rt::TypeOf<OnlineCheckerService>()};
}

// A missing config, as before AsyncInit, counts as offline.
bool DataCache::OfflineMode() const { return !config_ || config_->OfflineMode; }

rt::Task<ServiceInitializationResponse::Ptr> DataCache::AsyncInit() {
    config_ = DataCacheOnlineConfig::Instance();
    // From here on config_ is never null, which lets the start-up code read it unchecked.
    if (!config_) config_ = std::make_shared<DataCacheOnlineConfig>();
    auto& registry = ServicesManager::Instance();
    local_ = registry.GetService<DataCacheLocal>();
    if (config_->OfflineMode) {
        CreateDebugPanel();
        co_return ServiceInitializationResponse::Success();
    }
    co_return co_await OnlineInit();
}

rt::Task<ServiceInitializationResponse::Ptr> DataCache::OnlineInit() {
    auto& registry = ServicesManager::Instance();
    firstSession_ = registry.GetService<IsFirstSessionService>();
    onlineChecker_ = registry.GetService<OnlineCheckerService>();
    login_ = registry.GetService<DravLogin>();
    const bool first = firstSession_ && firstSession_->Detected();
    auto appId = ApplicationIdSettings::Instance();
    api_ = std::make_shared<DataCacheAPIClient>(local_, first ? 5 : 2, appId ? appId->EntityId : std::string());
    controller_ = std::make_unique<DataCacheController>(local_, onlineChecker_, login_, api_, config_);
    // Looks the listener up at each upload, so one set after start-up is heard as well.
    controller_->OnUploaded = [](int count) {
        if (UploadListener()) UploadListener()(count);
    };
    // Takes a raw pointer to the controller, so the controller is built first and must not be
    // replaced while the patcher is in use.
    patcher_ = std::make_unique<DataCachePatcher>(local_, controller_.get());
    // Taken before keys are adopted or data is fetched, so that IsReinstall judges the device as
    // this start found it.
    _isLocalProgressionDataEmpty = !HasLocalDataKeys();
    CreateDebugPanel();
    // Keys written in an earlier run that ended before their upload go up with the next one.
    controller_->AdoptStoredDirtyKeys();
    if (config_->FetchOnlineDataAtStart) {
        WasAbleToFetchData = co_await FetchData();
        if (!WasAbleToFetchData) {
            if (ShouldFailIfDataNotFetched())
                co_return std::make_shared<ServiceInitializationResponse>(ServiceStatus::FAILURE,
                                                                          "Could not fetch player progression");
            // The answer is not used; start-up merely waits for the check to finish before going
            // on with local data.
            if (onlineChecker_) co_await onlineChecker_->IsOnline();
        }
    }
    // Comes after the fetch so that patches work on the fetched data. A start that failed above
    // applies none and installs no hook.
    patcher_->ApplyPatches();
    if (config_->UploadDataAfterUnfocus) {
        hook_ = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
            "DataCacheEvents", [this](bool hasFocus) { OnFocusChanged(hasFocus); },
            [this] { TasksExtensions::HandleBackgroundException(SaveAndUpload()); });
    }
    // Covers adopted keys as well as those the patches marked. The upload is not awaited, so a
    // slow network does not hold up start-up.
    if (!controller_->DirtyKeys().empty()) TasksExtensions::HandleBackgroundException(controller_->SaveNow());
    co_return ServiceInitializationResponse::Success();
}

void DataCache::CreateDebugPanel() {
    if (InGameEditor::IsAvailable) {
        engine::GameObject* panel = engine::GameObject::Create("DataCacheDebug");
        panel->AddComponent<DataCacheDebug>();
        // Kept by the service: it outlives the start-up scene, as the service does.
        engine::Object::DontDestroyOnLoad(panel);
        debugObject_ = panel;
    }
}

// Also runs from the destructor, possibly on a service that never finished its start, so each part
// is checked before use. Dropping the hook matters because its callbacks capture this service.
void DataCache::ResetService() {
    WasAbleToFetchData = false;
    if (engine::GameObject* panel = debugObject_.Get()) engine::Object::Destroy(panel);
    debugObject_ = {};
    if (controller_) controller_->Dispose();
    hook_.reset();
}

// The flag is ignored: gaining focus saves and uploads just as losing it does.
void DataCache::OnFocusChanged(bool) { TasksExtensions::HandleBackgroundException(SaveAndUpload()); }

bool DataCache::HasLocalDataKeys() {
    // Only these two lists of keys are looked at, so a store that holds values but neither list
    // counts as empty.
    return local_->HasDataKey(LEGACY_KEYS_KEY) || local_->HasDataKey(DataCacheController::DIRTY_KEYS_CACHE_KEY);
}

bool DataCache::ShouldFailIfDataNotFetched() {
    // Under server authority local data cannot stand in for a failed fetch. Otherwise a device
    // with local keys may start from them, and only an empty one fails.
    if (config_ && config_->AuthorityType == OnlineDataAuthorityType::SERVER_AUTHORITY) return true;
    return !HasLocalDataKeys();
}

float DataCache::GetFloat(const std::string& key, float defaultValue) {
    // Asking with two different defaults shows whether a value exists: a stored 2.5 comes back
    // twice and matches, while a missing key answers 0 and 1. The next line uses the same probe
    // for a value stored as an int.
    if (local_->GetFloat(key, 0) == local_->GetFloat(key, 1)) return local_->GetFloat(key, defaultValue);
    if (local_->GetInt(key, 0) == local_->GetInt(key, 1)) return static_cast<float>(local_->GetInt(key, 0));
    double number = 0;
    const std::string text = local_->GetStringFromFile(key, "");
    // Parsed as a double and range-checked before the cast, since converting a double beyond
    // float's range is undefined. "1e300" and NaN therefore end in the default value.
    if (!text.empty() && rt::ParseNumber(text, number, rt::NumberStyles::Float, rt::Culture::Invariant()) == rt::ParseStatus::Ok &&
        std::fabs(number) <= std::numeric_limits<float>::max())
        return static_cast<float>(number);
    return defaultValue;
}

std::int64_t DataCache::GetLong(const std::string& key, std::int64_t defaultValue) {
    // Tries the int first, then text in the file store, and the store's own long last. A text of
    // "5000000000" is too big for an int but comes back whole from the second step.
    if (local_->GetInt(key, 0) == local_->GetInt(key, 1)) return local_->GetInt(key, 0);
    std::int64_t value = 0;
    const std::string text = local_->GetStringFromFile(key, "");
    if (!text.empty() && rt::ParseNumber(text, value, rt::NumberStyles::Integer, rt::Culture::Invariant()) == rt::ParseStatus::Ok)
        return value;
    return local_->GetLong(key, defaultValue);
}

void DataCache::Mark(bool changed, const std::string& key, int type, bool saveOnline, bool saveNow) {
    // The local write has already happened here, so returning early skips only the upload. Setting
    // a key to the value it already has stops at the first test and causes no traffic.
    if (!changed || !saveOnline || OfflineMode() || !controller_) return;
    TasksExtensions::HandleBackgroundException(controller_->SetDirty(key, type, saveNow));
}

void DataCache::SetInt(const std::string& key, int value, bool saveOnline, bool saveNow) {
    Mark(local_->SetInt(key, value), key, DirtyKey::PLAYER_PREF_INT, saveOnline, saveNow);
}
void DataCache::SetFloat(const std::string& key, float value, bool saveOnline, bool saveNow) {
    Mark(local_->SetFloat(key, value), key, DirtyKey::PLAYER_PREF_FLOAT, saveOnline, saveNow);
}
void DataCache::SetBool(const std::string& key, bool value, bool saveOnline, bool saveNow) {
    Mark(local_->SetBool(key, value), key, DirtyKey::PLAYER_PREF_INT, saveOnline, saveNow);
}
// A 64-bit value goes up as its decimal text (type 3 reads the preference text when no file holds it).
void DataCache::SetLong(const std::string& key, std::int64_t value, bool saveOnline, bool saveNow) {
    Mark(local_->SetLong(key, value), key, DirtyKey::FILE_STORAGE_STRING, saveOnline, saveNow);
}
void DataCache::SetStringInFile(const std::string& key, const std::string& value, bool saveOnline, bool saveNow) {
    Mark(local_->SetStringInFile(key, value), key, DirtyKey::FILE_STORAGE_STRING, saveOnline, saveNow);
}
void DataCache::DeleteKey(const std::string& key, bool skipOnlineDeletion, bool saveNow) {
    // The type passed is the int one whatever the key held. The flag is inverted because Mark
    // expects whether to go online, not whether to skip it.
    Mark(local_->DeleteKey(key), key, DirtyKey::PLAYER_PREF_INT, !skipOnlineDeletion, saveNow);
}

rt::Task<void> DataCache::SaveAndUpload() {
    // The local save comes first and also runs offline, so the data is saved on the device even if
    // the upload fails.
    local_->Save();
    if (controller_) co_await controller_->SaveNow();
}

rt::Task<bool> DataCache::FetchData() {
    if (OfflineMode() || !controller_) co_return false;
    co_return co_await controller_->FetchData();
}

bool DataCache::IsReinstall() const {
    // True when the server had data but this device had none at start; a new player, with nothing
    // on either side, gives false.
    return controller_ && !controller_->HasEmptyRemoteData && _isLocalProgressionDataEmpty;
}

std::vector<ServerPatch> DataCache::GetNonAcknowledgedPatches() {
    return patcher_ ? patcher_->GetNonAcknowledgedPatches() : std::vector<ServerPatch>{};
}
void DataCache::AcknowledgePatch(const ServerPatch& patch) {
    if (patcher_) patcher_->AcknowledgePatch(patch);
}

rt::Task<bool> DataCache::DeleteCurrentAccount(bool keepLocalData) {
    // Without a controller there is no remote side to ask, so only the local data is cleared and
    // the deletion counts as done.
    if (controller_) co_return co_await controller_->DeleteCurrentAccount(OfflineMode(), keepLocalData);
    if (!keepLocalData) DataCacheLocal::ClearAllLocalData();
    co_return true;
}

std::string DataCache::GetSnapshot() {
    // A copy, so erasing the login keys below leaves the store itself untouched.
    std::map<std::string, std::string> all = local_->GetAllData();
    // The player's login never goes into a snapshot file.
    for (const char* key : kLoginStoreKeys) all.erase(key);
    return rt::JsonUtility::ToJson(StoredDataDto(all));
}

void DataCache::RestoreFromSnapshot(const std::string& text) {
    // Parsed before anything is deleted, so a text that makes the parser throw leaves the store as
    // it was.
    const GetPlayerDataResponse snapshot = rt::JsonUtility::FromJson<GetPlayerDataResponse>(text);
    // The login strings survive the restore where they live: the account record is a file-store
    // object, the token and the older id preference strings.
    struct KeptLogin {
        std::string key;
        bool inFile;
        std::string value;
    };
    // Must be collected before DeleteDataCache wipes the store. File text takes precedence; the
    // preference string is looked at only when there is none, and is kept even if empty as long as
    // its key exists.
    std::vector<KeptLogin> login;
    for (const char* key : kLoginStoreKeys) {
        const std::string fileText = local_->GetStringFromFile(key, "");
        if (!fileText.empty())
            login.push_back({key, true, fileText});
        else if (local_->HasDataKey(key) || !local_->GetString(key, "").empty())
            login.push_back({key, false, local_->GetString(key, "")});
    }
    local_->DeleteDataCache();
    for (const StoredDataItem& item : snapshot.items) {
        // A hand-made snapshot cannot bring another player's login along.
        if (DataCacheLocalNS::IsLoginStoreKey(item.data_key)) continue;
        ProcessDataOverride(item.data_key, item.data);
    }
    // Each string returns to the kind of storage it came from, because the two are read through
    // different calls.
    for (const KeptLogin& kept : login) {
        if (kept.inFile)
            local_->SetStringInFile(kept.key, kept.value);
        else
            local_->SetString(kept.key, kept.value);
    }
}

void DataCache::ProcessDataOverride(const std::string& key, const std::string& text) {
    // The parsed kind picks the setter, so a number lands where the typed getters look for it
    // first. A WideNumber keeps its original text and thus its digits; GetFloat can still parse it
    // from the file when it fits a float.
    const ParsedValue parsed = ParseStoredText(text);
    switch (parsed.kind) {
        case ParsedValue::Int: local_->SetInt(key, parsed.intValue); break;
        case ParsedValue::Long: local_->SetLong(key, parsed.longValue); break;
        case ParsedValue::Float: local_->SetFloat(key, parsed.floatValue); break;
        case ParsedValue::WideNumber:
            LogWideNumber(key, false);
            local_->SetStringInFile(key, text);
            break;
        case ParsedValue::Text: local_->SetStringInFile(key, text); break;
    }
}

void DataCache::ForceReloadFromSnapshot(const std::string& text) {
    // The file is written before the store is wiped: if the process dies during the restore,
    // CheckRestoreFromSnapshot finds the text and repeats it. The file stays in place after a
    // successful restore too.
    engine::AtomicFile::Write(SnapshotPath(), text);
    RestoreFromSnapshot(text);
}

rt::Task<bool> DataCache::CheckRestoreFromSnapshot() {
    const std::string path = SnapshotPath();
    const std::optional<std::string> text = std::filesystem::exists(path) ? engine::AtomicFile::Read(path) : std::nullopt;
    if (!text) co_return false;
    RestoreFromSnapshot(*text);
    co_await SaveAndUpload();
    std::error_code ignored;
    // Removed last, so a run cut short before this point restores again from the same file. The
    // error_code form does not throw on a failed removal, and the result is still true because the
    // data has been restored.
    std::filesystem::remove(path, ignored);
    co_return true;
}

}  // namespace Quorim
