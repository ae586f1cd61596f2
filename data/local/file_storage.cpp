#include "data/local/file_storage.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <regex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "data/local/application_events_hook.h"
#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/thread_pool.h"
#include "platform/runtime/timer.h"
#include "services/logging/drav_log.h"

namespace Quorim::DataCacheLocalNS {

namespace fs = std::filesystem;

namespace {

const std::string kEmitter = "DataCacheLocal";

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

bool SaveKeyValuePair(const std::string& folder, const std::string& name, const std::string& value) {
    try {
        engine::AtomicFile::Write(Join(folder, name), value);
        return true;
    } catch (const std::exception& e) {
        LogSaveFailure(name, e.what());
        return false;
    }
}

void DeleteFile(const std::string& folder, const std::string& name) {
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

    void MarkDirtyLocked(const std::string& key) {
        if (dirtySet.insert(key).second) dirtyKeys.push_back(key);
    }
    void ForgetLocked(const std::string& key) {
        memoryCache.erase(key);
        if (dirtySet.erase(key)) dirtyKeys.erase(std::find(dirtyKeys.begin(), dirtyKeys.end(), key));
    }

    // Restarts the wait: the flush runs on a pool thread 500 ms after the last call. The timer
    // holds this state, so a disposed storage still writes what it was given.
    void DebouncedFlushLocked() {
        if (timer) timer->Cancel();
        auto self = shared_from_this();
        timer = rt::Timer::Start(FLUSH_DELAY_MS / 1000.0, [self] { rt::Pool().Post([self] { self->Flush(); }); });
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
        // Written together: one sync for the whole set instead of two per file.
        std::vector<engine::AtomicFile::Entry> entries;
        entries.reserve(work.size());
        for (const auto& [key, text] : work) entries.push_back({Join(path, key), text});
        const std::vector<std::string> errors = engine::AtomicFile::WriteMany(entries);
        std::vector<std::string> failed;
        for (size_t i = 0; i < work.size(); ++i) {
            if (errors[i].empty()) continue;
            LogSaveFailure(work[i].first, errors[i]);
            failed.push_back(work[i].first);
        }
        if (failed.empty()) return;
        std::lock_guard lock(mutex);
        for (const std::string& key : failed)
            if (memoryCache.count(key)) MarkDirtyLocked(key);
        DebouncedFlushLocked();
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
        // Temporaries of writes a crash interrupted hold nothing the files do not.
        std::lock_guard folderLock(FolderLock());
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

FileStorage::~FileStorage() { Dispose(); }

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

std::vector<std::string> FileStorage::GetKeys() { return ListFiles(StoragePath(), false); }

std::optional<std::string> FileStorage::GetPathForKey(const std::string& key) {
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
    return out;
}

}  // namespace Quorim::DataCacheLocalNS
