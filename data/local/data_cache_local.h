#pragma once
// DataCacheLocal: the one gateway through which the program persists its state on the device.
//
// Where each kind lives:
//   int, bool (1/0), float         preferences store entries
//   int64                           preference string of its invariant decimal text, plus a memory copy
//   string                          preference string
//   file string                     file storage, one file per key (FileStorage)
//   object T                        file storage as JSON ({"value":...} when wrapped), plus a memory copy
//   dictionary                      file storage as {"keys":[...],"values":[...]}, plus a memory copy
// The typed setters report whether the stored value changed (the cloud save uploads only changed
// keys); every key written through the instance setters is kept in the key registry
// "DataCache_Keys". A value set with a duration also stores "<key>_date", its expiry in
// milliseconds since 1970-01-01 UTC, which only the GetTemporary* readers honour. The static entry
// points work before the service starts and never touch a running store's memory copies.
//
// Memory copies: GetObject<T> returns a copy of the memory copy, so an object held through a
// std::shared_ptr is shared with it (changing it changes later reads at once; the file changes only
// through a later SetObject whose text differs), while a record held by value is copied.
// GetDictionary returns the shared memory copy itself.
//
// Threading: every instance operation may be called from any thread (the game-progression save
// cycle writes from a pool thread); one mutex guards the memory copies, the key registry and its
// changed flag, and the file storage and preferences store guard themselves. AsyncInit,
// ResetService and the focus and quit handlers run on the main thread. Values held through a
// shared_ptr are shared with the caller, who guards any change made to them.
//
// Grouped saves: SaveInGroup asks for a Save without waiting for the disk. The requests made until
// the main thread's queue next runs (one frame) form a group, which the store's writer thread (one
// per store, started by the first request) saves as Save does: one sync of the journal, one
// rewrite of the preferences file. Reads see every write at once (memory copies); a value counts
// as kept once its group is on disk, so a kill loses at most the groups not yet written, and never
// corrupts the files. A SaveInGroup goes on once its group's texts (objects, dictionaries, file
// strings: what a batch is kept in) are in the synced journal; the group's preferences rewrite
// follows on the writer thread, so the awaiting caller waits for one sync, not three. Save, WaitForGroups, ResetService and the destructor write every group asked
// for so far before they return. Only the request and written counters are shared with the writer
// (guarded by its own mutex); what it saves is guarded as for any other caller of Save.
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/local/cache_wrappers.h"
#include "data/local/duration.h"
#include "data/local/file_storage.h"
#include "platform/engine/preferences.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time_span.h"
#include "services/core/i_service.h"

namespace Quorim::DataCacheLocalNS {

struct DatacacheLocalVersion {
    static constexpr const char* Version = "3.3.0-preview-develop.2";
};

class ApplicationEventsHook;

class DataCacheLocal : public rt::Object, public IService {
public:
    static constexpr const char* TEMP_KEY_SUFFIX = "_date";
    static constexpr const char* CACHE_AVERAGE_COUNT = "DATACACHE_KEYS_COUNT";
    static constexpr const char* CACHE_KEYS_KEY = "DataCache_Keys";
    static constexpr const char* EMITTER_ID = "DataCacheLocal";

    template <class T> using Cache = DataCacheLocalNS::Cache<T>;
    template <class K, class V> using DictionaryCache = DataCacheLocalNS::DictionaryCache<K, V>;
    template <class T> using TempCache = DataCacheLocalNS::TempCache<T>;

    DataCacheLocal();
    ~DataCacheLocal() override;
    DataCacheLocal(const DataCacheLocal&) = delete;
    DataCacheLocal& operator=(const DataCacheLocal&) = delete;

    // Creates the file storage (after writing what an earlier one still holds), runs the one-time
    // migration, loads the key registry and attaches the focus and quit handlers. Completes at
    // once; a rejected older registry faults the task.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Detaches the handlers; nothing is flushed, cleared or saved.
    void ResetService() override;

    // ---- Typed values ----
    // An absent key counts as changed, so 0, false and 0.0 are stored like any other value.
    bool SetInt(const std::string& key, int value);
    bool SetBool(const std::string& key, bool value);
    bool SetFloat(const std::string& key, float value);
    // Compared with the memory copy only: a key not read or written since the start is written.
    bool SetLong(const std::string& key, std::int64_t value);
    void SetString(const std::string& key, const std::string& value);
    bool SetStringInFile(const std::string& key, const std::string& value);
    // Compares the JSON text with the stored text; equal text changes nothing, the memory copy included.
    template <class T> bool SetObject(const std::string& key, const T& value, bool wrapInCacheObject = true) {
        return StoreText(key, ToJsonText(value, wrapInCacheObject), [&] { return std::any(value); });
    }
    // Map is any dictionary type (key_type, mapped_type, pairs in its own order).
    template <class Map> bool SetDictionary(const std::string& key, const Map& value) {
        const std::string text =
            rt::JsonUtility::ToJson(DictionaryCache<typename Map::key_type, typename Map::mapped_type>(value));
        return StoreText(key, text, [&] { return std::any(std::make_shared<Map>(value)); });
    }

    int GetInt(const std::string& key, int defaultValue = 0);
    bool GetBool(const std::string& key, bool defaultValue = false);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    // A stored text that is not a decimal 64-bit integer gives the default and an error log line.
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    std::string GetStringFromFile(const std::string& key, const std::string& defaultValue = "");
    // Missing or empty text gives the default and keeps nothing; text the serializer rejects logs
    // "Failed to parse json string <text>, reason : <message>" and keeps the default as memory copy.
    template <class T> T GetObject(const std::string& key, T defaultValue = T{}, bool wrapInCacheObject = true) {
        if (auto copy = MemoryCopy<T>(key)) return *copy;
        const std::string text = FileText(key);
        if (text.empty()) return defaultValue;
        std::optional<T> parsed = Parse<T>(text, wrapInCacheObject);
        return KeepMemoryCopy<T>(key, parsed ? std::move(*parsed) : std::move(defaultValue));
    }
    template <class TKey, class TValue, class Map = std::map<TKey, TValue>>
    std::shared_ptr<Map> GetDictionary(const std::string& key, std::shared_ptr<Map> defaultValue = nullptr,
                                       bool wrapInCacheObject = true) {
        using Ptr = std::shared_ptr<Map>;
        if (auto copy = MemoryCopy<Ptr>(key)) return *copy;
        const std::string text = FileText(key);
        if (text.empty()) return defaultValue;
        Ptr result = defaultValue;
        if (wrapInCacheObject) {
            if (auto parsed = Parse<DictionaryCache<TKey, TValue>>(text, false)) {
                if (!parsed->IsComplete())
                    LogParseError(text, "the values array is shorter than the keys array");
                result = std::make_shared<Map>(parsed->template dict<Map>());
            }
        } else if (auto parsed = Parse<Map>(text, false)) {
            result = std::make_shared<Map>(std::move(*parsed));
        }
        return KeepMemoryCopy<Ptr>(key, std::move(result));
    }

    bool HasDataKey(const std::string& key);
    // Removes the memory copy, the registry entry, the preference and the file; false when the key
    // was nowhere. The "<key>_date" companion stays.
    bool DeleteKey(const std::string& key);

    // ---- Expiring values (forms: count of a unit, Duration, time span, milliseconds) ----
#define QR_EXPIRING_SETTER_(Name, Param)                                                                   \
    void Name(const std::string& key, Param value, int duration, TIME_UNIT timeUnit) {                     \
        Name(key, value, UnitMilliseconds(duration, timeUnit));                                            \
    }                                                                                                      \
    void Name(const std::string& key, Param value, const Duration& duration) {                             \
        Name(key, value, duration.TotalMilliseconds());                                                    \
    }                                                                                                      \
    void Name(const std::string& key, Param value, rt::TimeSpan duration) {                                \
        Name(key, value, duration.TotalMilliseconds());                                                    \
    }                                                                                                      \
    void Name(const std::string& key, Param value, double durationInMilliseconds) {                        \
        SetDurationForKey(key, durationInMilliseconds);                                                    \
        Name(key, value);                                                                                  \
    }
    QR_EXPIRING_SETTER_(SetInt, int)
    QR_EXPIRING_SETTER_(SetLong, std::int64_t)
    QR_EXPIRING_SETTER_(SetFloat, float)
    QR_EXPIRING_SETTER_(SetString, const std::string&)
    QR_EXPIRING_SETTER_(SetBool, bool)
#undef QR_EXPIRING_SETTER_
    template <class Map> void SetDictionary(const std::string& key, const Map& value, int duration, TIME_UNIT timeUnit) {
        SetDictionary(key, value, UnitMilliseconds(duration, timeUnit));
    }
    template <class Map> void SetDictionary(const std::string& key, const Map& value, const Duration& duration) {
        SetDictionary(key, value, duration.TotalMilliseconds());
    }
    template <class Map> void SetDictionary(const std::string& key, const Map& value, rt::TimeSpan duration) {
        SetDictionary(key, value, duration.TotalMilliseconds());
    }
    template <class Map> void SetDictionary(const std::string& key, const Map& value, double durationInMilliseconds) {
        SetDurationForKey(key, durationInMilliseconds);
        SetDictionary(key, value);
    }
    template <class T>
    void SetObject(const std::string& key, const T& value, int duration, TIME_UNIT timeUnit, bool wrapInCacheObject = true) {
        SetObject(key, value, UnitMilliseconds(duration, timeUnit), wrapInCacheObject);
    }
    template <class T>
    void SetObject(const std::string& key, const T& value, const Duration& duration, bool wrapInCacheObject = true) {
        SetObject(key, value, duration.TotalMilliseconds(), wrapInCacheObject);
    }
    template <class T>
    void SetObject(const std::string& key, const T& value, rt::TimeSpan duration, bool wrapInCacheObject = true) {
        SetObject(key, value, duration.TotalMilliseconds(), wrapInCacheObject);
    }
    // Any number of milliseconds (a bool third argument is the wrap flag of the plain form).
    template <class T, class Ms>
        requires(std::is_arithmetic_v<Ms> && !std::is_same_v<Ms, bool>)
    void SetObject(const std::string& key, const T& value, Ms durationInMilliseconds, bool wrapInCacheObject = true) {
        SetDurationForKey(key, static_cast<double>(durationInMilliseconds));
        SetObject(key, value, wrapInCacheObject);
    }

    // The plain getter's value while now is before the stored expiry, else the default. Expired
    // values are not deleted.
    int GetTemporaryInt(const std::string& key, int defaultValue = 0);
    std::int64_t GetTemporaryLong(const std::string& key, std::int64_t defaultValue = 0);
    float GetTemporaryFloat(const std::string& key, float defaultValue = 0.0f);
    std::string GetTemporaryString(const std::string& key, const std::string& defaultValue = "");
    bool GetTemporaryBool(const std::string& key, bool defaultValue = false);
    template <class T> T GetTemporaryObject(const std::string& key, T defaultValue = T{}) {
        return IsLive(key) ? GetObject<T>(key, std::move(defaultValue), true) : defaultValue;
    }
    template <class TKey, class TValue, class Map = std::map<TKey, TValue>>
    std::shared_ptr<Map> GetTemporaryDictionary(const std::string& key, std::shared_ptr<Map> defaultValue = nullptr) {
        return IsLive(key) ? GetDictionary<TKey, TValue, Map>(key, std::move(defaultValue), true) : defaultValue;
    }

    // ---- Housekeeping ----
    // Records the count hint, writes the registry when it changed, makes the file storage's texts
    // durable in its journal and saves the preferences store, on the calling thread (so every
    // group asked for before is written too). The per-key files follow on a pool thread (on quit,
    // before the handler returns); readers see the texts meanwhile and a start after a kill writes
    // them from the journal.
    void Save();
    // A Save of everything written so far, made by the writer thread together with the other
    // requests of this frame (see Grouped saves above). Returns at once; the task completes, on
    // the awaiting executor, once the group's texts are on disk (its preferences follow).
    rt::Task<void> SaveInGroup();
    // The same save for a caller that does not wait for it.
    void RequestSaveInGroup();
    // Blocks until the continuation of every SaveInGroup handed to a writer thread is posted, or
    // `maxSeconds` of real time have passed; whether none is left. A host stepping a frame clock
    // calls it before each frame, as it waits for requests on their way, so that what waits for a
    // group goes on in the frame after the group is handed over whatever the disk's real delay.
    static bool WaitForAwaitedGroups(double maxSeconds);
    // Returns once every group asked for so far is on disk. Not from the writer thread.
    void WaitForGroups();
    // Whether any store of the process has a group on its writer thread not yet on disk (a test
    // stepping virtual time waits in real time for it, as for a request on its way).
    static bool AnyGroupBeingWritten();
    // Deletes every registered key (preference and file), the registry and the memory copies.
    void DeleteDataCache();
    // A copy of the registry, in order of first registration.
    std::vector<std::string> GetSavedKeys();
    // Every file (by file name) with its text, then every registered key not yet present with its
    // preference text (a float or integer entry as its number's text, nothing as "0").
    std::map<std::string, std::string> GetAllData(std::map<std::string, std::string> dict = {});
    // Milliseconds since 1970-01-01 UTC on the current clock, optionally moved by a duration.
    static std::int64_t GetTimeStamp();
    static std::int64_t GetTimeStamp(int duration, TIME_UNIT timeUnit);
    static std::int64_t GetTimeStamp(std::int64_t offset);
    static bool IsSupportedType(const rt::TypeInfo& type);
    template <class T> static bool IsSupportedType() { return IsSupportedType(rt::TypeOf<T>()); }

    // ---- Static entry points, usable before the service exists ----
    static void SetStringStatic(const std::string& key, const std::string& value);
    static std::string GetStringStatic(const std::string& key, const std::string& defaultValue = "");
    static void SetStringInFileStatic(const std::string& key, const std::string& value);
    static std::string GetStringFromFileStatic(const std::string& key, const std::string& defaultValue = "");
    static void DeleteKeyStatic(const std::string& key);
    // Every preference entry and every file of the store's folder.
    static void ClearAllLocalData();
    // The keys listed in the older registry kept in the preferences store.
    static void ClearAllQuorimData();

private:
    static double UnitMilliseconds(int duration, TIME_UNIT unit) {
        return static_cast<double>(static_cast<std::int64_t>(unit) * duration);
    }
    void SetDurationForKey(const std::string& key, double durationInMilliseconds);
    bool IsLive(const std::string& key);
    void AddCacheKeyLocked(const std::string& key);
    FileStorage& FilesLocked();
    std::string FileText(const std::string& key);
    bool StoreText(const std::string& key, const std::string& text, const std::function<std::any()>& memoryCopy);
    bool StoreTextLocked(const std::string& key, const std::string& text, const std::function<std::any()>& memoryCopy);
    static void LogParseError(const std::string& text, const std::string& reason);
    void OnFocusChanged(bool hasFocus);
    void SaveOnQuit();
    // Save's work, without the group bookkeeping; filesNow: the per-key files are written before it
    // returns, not only the journal. `journaled` runs once the texts are durable, before the
    // preferences are rewritten.
    void SaveNow(bool filesNow = false, const std::function<void()>& journaled = {});

    template <class T> std::optional<T> MemoryCopy(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto it = _cache.find(key);
        if (it == _cache.end()) return std::nullopt;
        return std::any_cast<T>(it->second);  // a copy of another type is a caller's error
    }
    // Another thread's copy made meanwhile wins, so every reader sees one copy.
    template <class T> T KeepMemoryCopy(const std::string& key, T value) {
        std::lock_guard lock(mutex_);
        return std::any_cast<T>(_cache.try_emplace(key, std::move(value)).first->second);
    }
    template <class T> static std::string ToJsonText(const T& value, bool wrap) {
        if (wrap) return rt::JsonUtility::ToJson(Cache<T>(value));
        if constexpr (rt::detail::IsSharedPtr<T>::value)
            return value ? rt::JsonUtility::ToJson(*value) : std::string();
        else
            return rt::JsonUtility::ToJson(value);
    }
    template <class T> static std::optional<T> Parse(const std::string& text, bool wrap) {
        try {
            if (wrap) return rt::JsonUtility::FromJson<Cache<T>>(text).value;
            return rt::JsonUtility::FromJson<T>(text);
        } catch (const rt::ArgumentException& e) {
            LogParseError(text, e.what());
            return std::nullopt;
        }
    }

    std::mutex mutex_;  // guards the members below
    std::shared_ptr<FileStorage> _fileStorage;
    std::unordered_map<std::string, std::any> _cache;
    std::vector<std::string> _dataCacheKeysList;
    std::unordered_set<std::string, engine::KeyHash> registered_;  // the registry's keys, for lookups
    // The mark this store puts on the preferences entries of keys in its registry (SetInt skips
    // the registry for them); a new one whenever the registry drops keys. Written under the lock.
    std::atomic<std::uint64_t> registryMark_{engine::Preferences::NewMark()};
    void ForgetRegistryMarksLocked();
    bool updatedKeysList = false;
    std::unique_ptr<ApplicationEventsHook> hook_;
    struct GroupWriter;
    std::shared_ptr<GroupWriter> writer_;  // made in the constructor; its thread starts on demand
};

}  // namespace Quorim::DataCacheLocalNS
