#include "data/local/file_storage.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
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
#include "platform/runtime/clock.h"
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

// A storage whose texts wait in WritesBehind: told how their files' writes went, to retry failures.
struct WriteOwner {
    virtual ~WriteOwner() = default;
    virtual void Settle(const std::vector<std::pair<std::string, std::string>>& work,
                        const std::vector<WriteResult>& results) = 0;
};

// Writes one key's file over in place: the journal holds its text, so a file a crash leaves torn is
// repaired from it at the next start, and no temporary is renamed over it (which the file system
// answers by writing the file back at once).
WriteResult WriteKeyFile(const std::string& folder, const std::string& name, const std::string& text) {
    try {
        engine::AtomicFile::Overwrite(Join(folder, name), text);
        return {};
    } catch (const std::system_error& e) {
        return {e.what(), IsPermanent(e.code())};
    } catch (const std::exception& e) {
        return {e.what(), false};
    }
}

// The texts of a folder that are durable in its journal and not yet in their files. A flush that
// only needs durability leaves its per-key files here; one pool task at a time writes them, the
// latest text of each key only (a key written again meanwhile is written once). The task never
// takes the folder lock, so a flush's journal sync never waits for it; whoever writes or removes a
// key's file holds `files` for it. Readers of the folder look here before the file.
// Locks in this order: the folder lock, `files`, `mutex`.
struct WritesBehind {
    struct Entry {
        std::string text;
        std::uint64_t generation = 0;
        std::weak_ptr<WriteOwner> owner;  // told of a failed write, to retry it
    };
    std::mutex files;  // held while one of the folder's files is written or removed
    std::mutex mutex;  // guards the members below
    std::map<std::string, Entry> texts;
    std::uint64_t generation = 0;
    bool taskPosted = false;

    std::optional<std::string> Text(const std::string& name) {
        std::lock_guard lock(mutex);
        if (auto it = texts.find(name); it != texts.end()) return it->second.text;
        return std::nullopt;
    }
    // The file now holds another text (a direct write) or is gone: nothing is left to write.
    // The caller holds `files`.
    void Drop(const std::string& name) {
        std::lock_guard lock(mutex);
        texts.erase(name);
    }
    void DropAll() {
        std::lock_guard fileLock(files);
        std::lock_guard lock(mutex);
        texts.clear();
    }
};

std::atomic<bool>& WritesHeldForTests() {
    static std::atomic<bool> held{false};
    return held;
}

// Under the folder lock.
std::map<std::string, std::shared_ptr<WritesBehind>>& AllBehind() {
    static auto* all = new std::map<std::string, std::shared_ptr<WritesBehind>>();  // lives for the process
    return *all;
}
const std::shared_ptr<WritesBehind>& BehindFor(const std::string& folder) {
    auto& slot = AllBehind()[folder];
    if (!slot) slot = std::make_shared<WritesBehind>();
    return slot;
}

// Failed writes by the storage that asked for them.
using Outcomes = std::vector<std::pair<std::shared_ptr<WriteOwner>,
                                       std::pair<std::vector<std::pair<std::string, std::string>>, std::vector<WriteResult>>>>;

void SettleAll(const Outcomes& outcomes) {
    for (const auto& [owner, outcome] : outcomes) owner->Settle(outcome.first, outcome.second);
}

// Writes the file of one waiting text; false when none waits (for the pool task, which then ends).
bool WriteOneBehind(const std::string& folder, WritesBehind& behind, Outcomes& outcomes, bool isTask) {
    std::lock_guard fileLock(behind.files);
    std::string name;
    WritesBehind::Entry entry;
    {
        std::lock_guard lock(behind.mutex);
        if (behind.texts.empty() || (isTask && WritesHeldForTests())) {
            if (isTask) behind.taskPosted = false;
            return false;
        }
        name = behind.texts.begin()->first;
        entry = behind.texts.begin()->second;
    }
    WriteResult result = WriteKeyFile(folder, name, entry.text);
    {
        // Until the file holds the text, readers take it from here.
        std::lock_guard lock(behind.mutex);
        if (auto it = behind.texts.find(name); it != behind.texts.end() && it->second.generation == entry.generation)
            behind.texts.erase(it);
    }
    if (auto owner = entry.owner.lock()) {
        auto it = std::find_if(outcomes.begin(), outcomes.end(), [&](const auto& o) { return o.first == owner; });
        if (it == outcomes.end()) it = outcomes.insert(outcomes.end(), {owner, {}});
        it->second.first.emplace_back(std::move(name), std::move(entry.text));
        it->second.second.push_back(std::move(result));
    } else if (!result.error.empty()) {
        // Nobody is left to retry it; the journal still holds the text for the next start.
        LogSaveFailure(name, result.error);
    }
    return true;
}

// Writes every waiting text of the folder now, on the calling thread, which holds the folder lock.
Outcomes WriteBehindNow(const std::string& folder) {
    Outcomes outcomes;
    WritesBehind& behind = *BehindFor(folder);
    while (WriteOneBehind(folder, behind, outcomes, false)) {
    }
    return outcomes;
}

void WriteBehindTask(const std::string& folder, const std::shared_ptr<WritesBehind>& behind) {
    Outcomes outcomes;
    while (WriteOneBehind(folder, *behind, outcomes, true)) {
    }
    SettleAll(outcomes);
}

void PostWritesBehind(const std::string& folder, const std::shared_ptr<WritesBehind>& behind) {
    {
        std::lock_guard lock(behind->mutex);
        if (behind->taskPosted || WritesHeldForTests() || behind->texts.empty()) return;
        behind->taskPosted = true;
    }
    rt::Pool().Post([folder, behind] { WriteBehindTask(folder, behind); });
}

// Makes the texts durable in the folder's journal (one sync); the failure's text, else nothing.
std::optional<std::string> Journal(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& work) {
    std::vector<StoreJournal::Change> changes;
    changes.reserve(work.size());
    for (const auto& [name, text] : work) changes.push_back({name, text});
    try {
        StoreJournal::For(folder).Record(changes);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// A process that ends normally leaves no file behind its journal, whoever saved last.
void WriteEveryFolderAtExit() {
    std::lock_guard folderLock(FolderLock());
    for (const auto& entry : AllBehind()) WriteBehindNow(entry.first);
}

// Journals the texts (one sync) and leaves their files to the folder's pool task. Called under the
// folder lock; on a failure every result carries it.
std::vector<WriteResult> JournalKeyValuePairs(const std::string& folder,
                                              const std::vector<std::pair<std::string, std::string>>& work,
                                              const std::shared_ptr<WriteOwner>& owner) {
    if (auto error = Journal(folder, work)) return std::vector<WriteResult>(work.size(), WriteResult{*error, false});
    static const bool atExit = std::atexit(WriteEveryFolderAtExit) == 0;
    (void)atExit;
    const std::shared_ptr<WritesBehind>& behind = BehindFor(folder);
    {
        std::lock_guard lock(behind->mutex);
        for (const auto& [name, text] : work) behind->texts[name] = {text, ++behind->generation, owner};
    }
    PostWritesBehind(folder, behind);
    return {};
}

// Journals the texts, then writes each key's file. Called under the folder lock.
std::vector<WriteResult> SaveKeyValuePairs(const std::string& folder,
                                           const std::vector<std::pair<std::string, std::string>>& work) {
    std::vector<WriteResult> results(work.size());
    if (auto error = Journal(folder, work)) {
        for (auto& r : results) r = {*error, false};
        return results;
    }
    WritesBehind& behind = *BehindFor(folder);
    for (size_t i = 0; i < work.size(); ++i) {
        std::lock_guard fileLock(behind.files);
        behind.Drop(work[i].first);  // an older text waiting for this file must not follow this one
        results[i] = WriteKeyFile(folder, work[i].first, work[i].second);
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
    WritesBehind& behind = *BehindFor(folder);
    std::lock_guard fileLock(behind.files);
    behind.Drop(name);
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

// Replays what a crash left in the folder's journal and writes the texts still waiting for their
// files, before anything reads the folder's files by name or lists them.
void EnsureWritten(const std::string& folder) {
    Outcomes outcomes;
    {
        std::lock_guard folderLock(FolderLock());
        StoreJournal::For(folder);
        outcomes = WriteBehindNow(folder);
    }
    SettleAll(outcomes);
}

// A key's text: the one waiting for its file, else the file's.
std::optional<std::string> ReadText(const std::string& folder, const std::string& name) {
    std::shared_ptr<WritesBehind> behind;
    {
        std::lock_guard folderLock(FolderLock());
        StoreJournal::For(folder);
        behind = BehindFor(folder);
    }
    if (auto text = behind->Text(name)) return text;
    return ReadFile(folder, name);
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
    BehindFor(folder)->DropAll();
    for (const std::string& name : ListFiles(folder, true)) DeleteFile(folder, name);
}

}  // namespace

struct FileStorage::State : WriteOwner, std::enable_shared_from_this<State> {
    explicit State(std::string folder) : path(std::move(folder)) {}

    const std::string path;
    std::shared_ptr<WritesBehind> behind;  // set under the folder lock at construction
    mutable std::mutex mutex;  // guards everything below
    std::unordered_map<std::string, std::string> memoryCache;
    std::vector<std::string> dirtyKeys;  // order of first write
    std::unordered_set<std::string> dirtySet;
    std::shared_ptr<rt::Timer> timer;  // the armed delayed flush
    std::uint64_t timerId = 0;         // the armed timer's number: a firing of an older one is ignored
    double timerFires = 0;             // when the armed timer fires (clock seconds)
    double flushDue = 0;               // when the delayed flush is to run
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

    // Restarts the wait: the flush runs on a pool thread 500 ms after the last call. A timer armed
    // to fire no later is kept and only told the new time (it arms itself again when it fires
    // early), so a burst of writes does not restart a timer at each. The timer holds this state, so
    // a disposed storage still writes what it was given.
    void DebouncedFlushLocked(double seconds = FLUSH_DELAY_MS / 1000.0) {
        const double wanted = rt::Clock::Current().RealtimeSinceStartup() + seconds;
        flushDue = wanted;
        if (timer && timerFires <= wanted) return;
        if (timer) timer->Cancel();
        ArmLocked(seconds);
    }
    void ArmLocked(double seconds) {
        timerFires = flushDue;
        const std::uint64_t id = ++timerId;
        auto self = shared_from_this();
        timer = rt::Timer::Start(seconds, [self, id] { self->OnTimer(id); });
    }
    // Runs where the clock fires it, so an early firing is measured at the time it fired (on a
    // virtual clock the caller may be stepping time on meanwhile); the flush goes to the pool.
    void OnTimer(std::uint64_t id) {
        {
            std::lock_guard lock(mutex);
            if (id != timerId || !timer) return;  // cancelled or replaced after it fired
            constexpr double kTolerance = 1e-6;   // the clock's own rounding
            const double left = flushDue - rt::Clock::Current().RealtimeSinceStartup();
            if (left > kTolerance) {
                ArmLocked(left);
                return;
            }
        }
        rt::Pool().Post([self = shared_from_this(), id] {
            {
                std::lock_guard lock(self->mutex);
                if (id != self->timerId) return;  // flushed or replaced meanwhile
            }
            self->Flush();
        });
    }

    // filesNow: the files of every text of the folder are written before it returns; else only the
    // journal is, and the files follow on a pool thread.
    void Flush(bool filesNow = true) {
        {
            std::lock_guard lock(mutex);
            if (timer) timer->Cancel();
            timer = nullptr;
            ++timerId;
        }
        Outcomes outcomes;
        {
            std::lock_guard folderLock(FolderLock());
            PerformFlush(filesNow);
            if (filesNow) outcomes = WriteBehindNow(path);
        }
        SettleAll(outcomes);
    }

    // Texts are taken under the lock and written outside it, so callers never wait for the disk.
    void PerformFlush(bool filesNow) {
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
        std::vector<WriteResult> results =
            filesNow ? SaveKeyValuePairs(path, work) : JournalKeyValuePairs(path, work, shared_from_this());
        if (!results.empty()) Settle(work, results);
    }

    void Settle(const std::vector<std::pair<std::string, std::string>>& work,
                const std::vector<WriteResult>& results) override {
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
        std::optional<std::string> text = behind->Text(name);
        if (!text) text = ReadFile(path, name);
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
        state_->behind = BehindFor(state_->path);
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
    if (state_->behind->Text(name)) return true;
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
    EnsureWritten(state_->path);
    for (const std::string& name : ListFiles(state_->path, false)) dict[name] = state_->Get(name, "");
    // Texts still waiting for their file are data too.
    std::lock_guard lock(state_->mutex);
    for (const auto& [name, text] : state_->memoryCache) dict[name] = text;
    return dict;
}

void FileStorage::Flush() { state_->Flush(); }

void FileStorage::FlushToJournal() { state_->Flush(false); }

void FileStorage::HoldWritesBehindForTests(bool hold) {
    std::lock_guard folderLock(FolderLock());
    WritesHeldForTests() = hold;
    if (!hold)
        for (const auto& [folder, behind] : AllBehind()) PostWritesBehind(folder, behind);
}

void FileStorage::DiscardWritesBehindForTests() {
    std::lock_guard folderLock(FolderLock());
    for (const auto& entry : AllBehind()) entry.second->DropAll();
}

std::vector<std::string> FileStorage::PendingKeysForTests() const {
    std::lock_guard lock(state_->mutex);
    return state_->dirtyKeys;
}

std::string FileStorage::StoragePath() { return Join(engine::Application::persistentDataPath(), FOLDER_NAME); }

std::string FileStorage::GetStringStatic(const std::string& key, const std::string& defaultValue) {
    std::optional<std::string> text = ReadText(StoragePath(), SanitizeKey(key));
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
    EnsureWritten(StoragePath());
    return ListFiles(StoragePath(), false);
}

std::optional<std::string> FileStorage::GetPathForKey(const std::string& key) {
    EnsureWritten(StoragePath());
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
