#include "data/local/file_storage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <regex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "data/local/application_events_hook.h"
#include "data/local/store_journal.h"
#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/record_log.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/thread_pool.h"
#include "platform/runtime/timer.h"
#include "services/logging/drav_log.h"

namespace Quorim::DataCacheLocalNS {

namespace fs = std::filesystem;

namespace {

const std::string kEmitter = "DataCacheLocal";
constexpr double kMaxRetryDelaySeconds = 60;

// Serialises every write and deletion in the store's folder, across instances and the statics, so
// that a delayed flush and a deletion or a static write of the same key cannot interleave.
std::mutex& FolderLock() {
    static std::mutex m;
    return m;
}

std::string Join(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// Whole text of the key's file; nothing when it is missing or cannot be read (logged).
std::optional<std::string> ReadFile(const std::string& folder, const std::string& name) {
    try {
        return engine::AtomicFile::Read(Join(folder, name));
    } catch (const std::exception& e) {
        Logging::DravLog::Error(kEmitter, "Failed to read key : " + name + ". " + e.what());
        return std::nullopt;
    }
}

void LogSaveFailure(const std::string& name, const std::string& reason) {
    Logging::DravLog::Error(kEmitter, "Failed to save key : " + name + ". Will retry later. " + reason);
}

// Errors that no retry can mend (the name or the place of the file is wrong, not the disk's state).
bool IsPermanent(const std::error_code& ec) {
    switch (static_cast<std::errc>(ec.value())) {
        case std::errc::filename_too_long:
        case std::errc::invalid_argument: return true;
        default: return false;
    }
}

struct WriteResult {
    std::string error;  // empty on success
    bool permanent = false;
};

// Journals the texts (one sync), then writes each key's file over in place: the journal holds every
// text, so a file a crash leaves torn is repaired from it at the next start, and no temporary is
// renamed over each file (which the file system answers by writing each one back at once). Called
// under the folder lock.
std::vector<WriteResult> SaveKeyValuePairs(const std::string& folder,
                                           const std::vector<std::pair<std::string, std::string>>& work) {
    std::vector<WriteResult> results(work.size());
    std::vector<StoreJournal::Change> changes;
    changes.reserve(work.size());
    for (const auto& [name, text] : work) changes.push_back({name, text});
    StoreJournal& journal = StoreJournal::For(folder);
    try {
        journal.Record(changes);
    } catch (const std::exception& e) {
        for (auto& r : results) r = {e.what(), false};
        return results;
    }
    for (size_t i = 0; i < work.size(); ++i) {
        try {
            engine::AtomicFile::Overwrite(Join(folder, work[i].first), work[i].second);
        } catch (const std::system_error& e) {
            results[i] = {e.what(), IsPermanent(e.code())};
        } catch (const std::exception& e) {
            results[i] = {e.what(), false};
        }
    }
    return results;
}

bool SaveKeyValuePair(const std::string& folder, const std::string& name, const std::string& value) {
    const WriteResult r = SaveKeyValuePairs(folder, {{name, value}}).front();
    if (r.error.empty()) return true;
    LogSaveFailure(name, r.error);
    return false;
}

void DeleteFile(const std::string& folder, const std::string& name) {
    StoreJournal::For(folder).Deleted(name);
    std::error_code ec;
    const fs::path path = fs::path(folder) / name;
    if (!fs::is_regular_file(path, ec)) return;
    if (!fs::remove(path, ec) && ec)
        Logging::DravLog::Error(kEmitter, "Failed to delete key : " + name + ". " + ec.message());
}

// A temporary of an interrupted atomic write: "<name>.tmp<pid>-<n>".
bool IsLeftoverTemporary(const std::string& name) {
    static const std::regex pattern(R"(.*\.tmp[0-9]+-[0-9]+)");
    return engine::AtomicFile::IsTemporaryName(name) && std::regex_match(name, pattern);
}

// Replays what a crash left in the folder's journal before anything reads the folder.
void EnsureReplayed(const std::string& folder) {
    std::lock_guard folderLock(FolderLock());
    StoreJournal::For(folder);
}

std::vector<std::string> ListFiles(const std::string& folder, bool includeTemporaries) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (includeTemporaries || !IsLeftoverTemporary(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void DeleteAllFiles(const std::string& folder) {
    std::lock_guard folderLock(FolderLock());
    StoreJournal::For(folder).Clear();
    for (const std::string& name : ListFiles(folder, true)) DeleteFile(folder, name);
}

}  // namespace

struct FileStorage::State : std::enable_shared_from_this<State> {
    explicit State(std::string folder) : path(std::move(folder)) {}

    const std::string path;
    mutable std::mutex mutex;  // guards everything below
    std::unordered_map<std::string, std::string> memoryCache;
    std::vector<std::string> dirtyKeys;  // order of first write
    std::unordered_set<std::string> dirtySet;
    std::shared_ptr<rt::Timer> timer;  // the armed delayed flush
    // Keys whose last write failed: the tries so far. Each key's failure is logged once; timed
    // retries wait longer after every failing flush and end after MAX_TIMED_TRIES, with the
    // storage, or at an error no retry mends.
    std::unordered_map<std::string, int> failures;
    double retryDelay = FLUSH_DELAY_MS / 1000.0;
    bool destroyed = false;

    void MarkDirtyLocked(const std::string& key) {
        if (dirtySet.insert(key).second) dirtyKeys.push_back(key);
    }
    void ForgetLocked(const std::string& key) {
        memoryCache.erase(key);
        if (dirtySet.erase(key)) dirtyKeys.erase(std::find(dirtyKeys.begin(), dirtyKeys.end(), key));
    }

    // Restarts the wait: the flush runs on a pool thread 500 ms after the last call. The timer
    // holds this state, so a disposed storage still writes what it was given.
    void DebouncedFlushLocked(double seconds = FLUSH_DELAY_MS / 1000.0) {
        if (timer) timer->Cancel();
        auto self = shared_from_this();
        timer = rt::Timer::Start(seconds, [self] { rt::Pool().Post([self] { self->Flush(); }); });
    }

    void Flush() {
        {
            std::lock_guard lock(mutex);
            if (timer) timer->Cancel();
            timer = nullptr;
        }
        std::lock_guard folderLock(FolderLock());
        PerformFlush();
    }

    // Texts are taken under the lock and written outside it, so callers never wait for the disk.
    void PerformFlush() {
        std::vector<std::pair<std::string, std::string>> work;
        {
            std::lock_guard lock(mutex);
            if (dirtyKeys.empty()) return;
            work.reserve(dirtyKeys.size());
            for (const std::string& key : dirtyKeys)
                if (auto it = memoryCache.find(key); it != memoryCache.end()) work.emplace_back(key, it->second);
            dirtyKeys.clear();
            dirtySet.clear();
        }
        // Written together: one sync of the journal for the whole set.
        const std::vector<WriteResult> results = SaveKeyValuePairs(path, work);
        std::vector<std::string> retry;
        bool timedRetry = false;
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < work.size(); ++i) {
            const std::string& key = work[i].first;
            if (results[i].error.empty()) {
                failures.erase(key);
                continue;
            }
            if (results[i].permanent) {
                Logging::DravLog::Error(kEmitter, "Failed to save key : " + key + ". Not retried. " + results[i].error);
                failures.erase(key);
                continue;
            }
            const int tries = ++failures[key];
            if (tries == 1) LogSaveFailure(key, results[i].error);
            timedRetry = timedRetry || tries < MAX_TIMED_TRIES;
            retry.push_back(key);
        }
        if (retry.empty()) {
            retryDelay = FLUSH_DELAY_MS / 1000.0;
            return;
        }
        // Still pending: a later write, focus change, quit or Save tries them again.
        for (const std::string& key : retry)
            if (memoryCache.count(key)) MarkDirtyLocked(key);
        if (!timedRetry || destroyed) return;
        DebouncedFlushLocked(retryDelay);
        retryDelay = std::min(retryDelay * 2, kMaxRetryDelaySeconds);
    }

    std::string Get(const std::string& name, const std::string& defaultValue) {
        {
            std::lock_guard lock(mutex);
            if (auto it = memoryCache.find(name); it != memoryCache.end()) return it->second;
        }
        std::optional<std::string> text = ReadFile(path, name);
        if (!text || text->empty()) return defaultValue;
        std::lock_guard lock(mutex);
        // A write that landed while the file was read wins over the file's older text.
        return memoryCache.try_emplace(name, std::move(*text)).first->second;
    }
};

FileStorage::FileStorage(bool attachHandlers) : state_(std::make_shared<State>(StoragePath())) {
    std::error_code ec;
    fs::create_directories(state_->path, ec);
    if (ec) Logging::DravLog::Error(kEmitter, "Failed to create folder " + state_->path + ". " + ec.message());
    {
        // Temporaries of writes a crash interrupted hold nothing the files and the journal do not.
        std::lock_guard folderLock(FolderLock());
        StoreJournal::For(state_->path);
        for (const std::string& name : ListFiles(state_->path, true))
            if (IsLeftoverTemporary(name)) DeleteFile(state_->path, name);
    }
    if (attachHandlers && rt::MainQueue().IsMainThread()) {
        std::weak_ptr<State> weak = state_;
        auto flush = [weak] {
            if (auto s = weak.lock()) s->Flush();
        };
        hook_ = std::make_unique<ApplicationEventsHook>(
            "DataCacheLocal.FileStorage", [flush](bool) { flush(); }, flush);
    }
}

FileStorage::~FileStorage() {
    Dispose();
    // An armed delay still writes what this storage was given, once; failures are not retried.
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
}

void FileStorage::Dispose() {
    if (hook_) hook_->Detach();
}

std::string FileStorage::GetString(const std::string& key, const std::string& defaultValue) {
    return state_->Get(SanitizeKey(key), defaultValue);
}

void FileStorage::SetString(const std::string& key, const std::string& value) {
    const std::string name = SanitizeKey(key);
    std::lock_guard lock(state_->mutex);
    state_->memoryCache.insert_or_assign(name, value);
    state_->MarkDirtyLocked(name);
    state_->DebouncedFlushLocked();
}

bool FileStorage::HasKey(const std::string& key) {
    const std::string name = SanitizeKey(key);
    {
        std::lock_guard lock(state_->mutex);
        if (state_->memoryCache.count(name)) return true;
    }
    std::error_code ec;
    return fs::is_regular_file(fs::path(state_->path) / name, ec);
}

void FileStorage::DeleteKey(const std::string& key) {
    const std::string name = SanitizeKey(key);
    std::lock_guard folderLock(FolderLock());  // waits for a flush in progress
    {
        std::lock_guard lock(state_->mutex);
        state_->ForgetLocked(name);
    }
    DeleteFile(state_->path, name);
}

void FileStorage::DeleteAll() {
    {
        std::lock_guard lock(state_->mutex);
        state_->memoryCache.clear();
        state_->dirtyKeys.clear();
        state_->dirtySet.clear();
    }
    DeleteAllFiles(state_->path);
}

std::map<std::string, std::string> FileStorage::GetAllData(std::map<std::string, std::string> dict) {
    for (const std::string& name : ListFiles(state_->path, false)) dict[name] = state_->Get(name, "");
    // Texts still waiting for their file are data too.
    std::lock_guard lock(state_->mutex);
    for (const auto& [name, text] : state_->memoryCache) dict[name] = text;
    return dict;
}

void FileStorage::Flush() { state_->Flush(); }

std::vector<std::string> FileStorage::PendingKeysForTests() const {
    std::lock_guard lock(state_->mutex);
    return state_->dirtyKeys;
}

std::string FileStorage::StoragePath() { return Join(engine::Application::persistentDataPath(), FOLDER_NAME); }

std::string FileStorage::GetStringStatic(const std::string& key, const std::string& defaultValue) {
    EnsureReplayed(StoragePath());
    std::optional<std::string> text = ReadFile(StoragePath(), SanitizeKey(key));
    return text && !text->empty() ? *text : defaultValue;
}

void FileStorage::SetStringStatic(const std::string& key, const std::string& value) {
    const std::string folder = StoragePath();
    std::lock_guard folderLock(FolderLock());
    SaveKeyValuePair(folder, SanitizeKey(key), value);  // creates the folder when missing
}

void FileStorage::DeleteKeyStatic(const std::string& key) {
    std::lock_guard folderLock(FolderLock());
    DeleteFile(StoragePath(), SanitizeKey(key));
}

void FileStorage::DeleteAllStatic() { DeleteAllFiles(StoragePath()); }

std::vector<std::string> FileStorage::GetKeys() {
    EnsureReplayed(StoragePath());
    return ListFiles(StoragePath(), false);
}

std::optional<std::string> FileStorage::GetPathForKey(const std::string& key) {
    EnsureReplayed(StoragePath());
    const std::string path = Join(StoragePath(), SanitizeKey(key));
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path;
    return std::nullopt;
}

std::string FileStorage::SanitizeKey(const std::string& key) {
    // Names the file system gives a meaning of its own would write into a folder instead.
    if (key.empty()) return "%00";
    if (key == ".") return "%2E";
    if (key == "..") return "%2E%2E";
    std::string out = key;
    for (char& c : out) {
        switch (c) {
            case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            case '\\': case '\0': c = '_'; break;
            default: break;
        }
    }
    if (out.size() <= MAX_NAME_BYTES) return out;
    // Too long for a file name: a prefix cut at a character boundary, and a hash of the whole key.
    size_t cut = LONG_NAME_PREFIX_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(engine::Fnv1a(key)));
    return out.substr(0, cut) + "~" + hash;
}

}  // namespace Quorim::DataCacheLocalNS
