#include "data/local/data_cache_local.h"

#include <atomic>

#include "foundation/secret_masking.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>
#include <limits>

#include "data/local/application_events_hook.h"
#include "data/local/preferences_to_file_storage.h"
#include "data/local/type_extensions.h"
#include "platform/engine/preferences.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/number_parse.h"
#include "platform/runtime/task_errors.h"
#include "services/logging/drav_log.h"

namespace Quorim::DataCacheLocalNS {

using engine::Preferences;

namespace {

void LogError(const std::string& message) { Logging::DravLog::Error(DataCacheLocal::EMITTER_ID, message); }

std::string Invariant(std::int64_t value) { return rt::ToText(value, rt::Culture::Invariant()); }

// The stored float entry, or nothing when the key is absent or holds another kind: the
// two reads with different defaults agree only when an entry of that kind exists.
std::optional<float> StoredFloat(const std::string& key) {
    const float a = Preferences::GetFloat(key, 0.0f);
    return a == Preferences::GetFloat(key, 1.0f) ? std::optional<float>(a) : std::nullopt;
}

}  // namespace

// The writer thread of grouped saves. Requests are counted; the main thread's queue hands the
// count reached so far to the thread once per pass, and the thread saves once for all of them.
namespace {
// Writers of the process with a group handed to their thread and not yet on disk.
std::atomic<int> writersBusy{0};

// Awaited requests of the process handed to a writer whose continuation is not posted yet (see
// WaitForAwaitedGroups).
struct AwaitedGroups {
    std::mutex mutex;
    std::condition_variable none;
    int open = 0;
    void Add(int n) {
        if (n == 0) return;
        std::lock_guard lock(mutex);
        open += n;
        if (open == 0) none.notify_all();
    }
};
AwaitedGroups& Awaited() {
    static AwaitedGroups* awaited = new AwaitedGroups;  // used by writer threads until the process ends
    return *awaited;
}
}  // namespace

struct DataCacheLocal::GroupWriter {
    explicit GroupWriter(DataCacheLocal& s) : store(s) {}

    DataCacheLocal& store;  // outlives the thread: the destructor joins it first
    std::mutex mutex;       // guards everything below
    std::condition_variable wake;     // a group was handed over, or stop
    std::condition_variable written;  // `settled` moved
    std::uint64_t requested = 0;  // requests made
    std::uint64_t handed = 0;     // requests handed to the thread
    std::uint64_t done = 0;       // requests whose group is on disk
    std::uint64_t settled = 0;    // requests whose group is on disk and whose waiters are completed
    bool handOffPosted = false;
    bool busy = false;  // counted in writersBusy
    bool stop = false;
    std::thread thread;
    // Awaited requests waiting for their group, by request number, in order; `counted` once handed
    // over (in Awaited()).
    struct Waiter {
        std::uint64_t request;
        rt::TaskCompletionSource<void> kept;
        bool counted = false;
    };
    std::vector<Waiter> waiters;
    std::size_t uncounted = 0;  // waiters[uncounted..] are not counted yet

    // A request joining this pass's group; with `awaited`, the task completes once it is on disk.
    rt::Task<void> Request(const std::shared_ptr<GroupWriter>& self, bool awaited) {
        std::lock_guard lock(mutex);
        ++requested;
        rt::TaskCompletionSource<void> kept;
        if (awaited) waiters.push_back(Waiter{requested, kept});
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
        if (!handOffPosted) {
            handOffPosted = true;
            // The requests of the rest of this pass join the group.
            rt::MainQueue().Post([weak = std::weak_ptr<GroupWriter>(self)] {
                if (auto w = weak.lock()) w->HandOver();
            });
        }
        if (!awaited) kept.TrySetResult();
        return kept.GetTask();
    }
    // With the lock held, as requests are handed to the thread: the awaited ones among them are
    // counted until their continuations are posted.
    void CountHandedLocked() {
        int n = 0;
        for (; uncounted < waiters.size() && waiters[uncounted].request <= handed; ++uncounted, ++n)
            waiters[uncounted].counted = true;
        Awaited().Add(n);
    }
    struct Kept {
        std::vector<rt::TaskCompletionSource<void>> sources;
        int counted = 0;
    };
    // Called with the lock held: the waiters of the requests up to `upTo` (their texts are on
    // disk), to complete outside.
    Kept TakeKeptLocked(std::uint64_t upTo) {
        Kept kept;
        auto it = waiters.begin();
        for (; it != waiters.end() && it->request <= upTo; ++it) {
            kept.sources.push_back(it->kept);
            kept.counted += it->counted ? 1 : 0;
        }
        const auto taken = static_cast<std::size_t>(it - waiters.begin());
        waiters.erase(waiters.begin(), it);
        uncounted = taken > uncounted ? 0 : uncounted - taken;
        return kept;
    }
    static void Complete(const Kept& kept) {
        for (const auto& k : kept.sources) k.TrySetResult();  // continuations go to their own executors
        Awaited().Add(-kept.counted);
    }
    void MarkBusyLocked() {
        if (busy || handed <= done) return;
        busy = true;
        ++writersBusy;
    }
    void HandOver() {
        std::lock_guard lock(mutex);
        handOffPosted = false;
        handed = requested;
        CountHandedLocked();
        MarkBusyLocked();
        wake.notify_one();
    }
    // Hands over whatever is asked for and waits until it is written.
    void Drain() {
        std::unique_lock lock(mutex);
        if (!thread.joinable()) return;
        handed = requested;
        CountHandedLocked();
        MarkBusyLocked();
        wake.notify_one();
        const std::uint64_t target = requested;
        written.wait(lock, [&] { return settled >= target; });
    }
    // Everything asked for before a save that runs on the caller's thread is written by it.
    void SavedUpTo(std::uint64_t count) {
        Kept kept;
        {
            std::lock_guard lock(mutex);
            if (count <= done) return;
            done = count;
            kept = TakeKeptLocked(done);
        }
        Complete(kept);
        std::lock_guard lock(mutex);
        SettledLocked(count);
    }
    // With the lock held, once the waiters up to `count` are completed: a Drain may return.
    void SettledLocked(std::uint64_t count) {
        if (count > settled) settled = count;
        written.notify_all();
    }
    std::uint64_t Requested() {
        std::lock_guard lock(mutex);
        return requested;
    }
    void Stop() {
        Drain();
        {
            std::lock_guard lock(mutex);
            stop = true;
            wake.notify_one();
        }
        if (thread.joinable()) thread.join();
    }
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || handed > done; });
            if (handed <= done) return;  // stopped with nothing left
            const std::uint64_t target = handed;
            lock.unlock();
            try {
                // What waits for the group goes on once the texts are synced, while the
                // preferences are rewritten.
                store.SaveNow(false, [&] {
                    Kept journaled;
                    {
                        std::lock_guard held(mutex);
                        journaled = TakeKeptLocked(target);
                    }
                    Complete(journaled);
                });
            } catch (const std::exception& e) {
                LogError(std::string("Failed to save a group of changes. ") + e.what());
            }
            lock.lock();
            if (target > done) done = target;
            Kept kept = TakeKeptLocked(done);
            const bool idle = busy && handed <= done;
            lock.unlock();
            Complete(kept);
            lock.lock();
            SettledLocked(target);
            if (idle && busy && handed <= done) {
                busy = false;
                --writersBusy;
            }
        }
    }
};

DataCacheLocal::DataCacheLocal() : writer_(std::make_shared<GroupWriter>(*this)) {
    _cache.reserve(static_cast<std::size_t>(std::max(0, Preferences::GetInt(CACHE_AVERAGE_COUNT, 32))));
}

DataCacheLocal::~DataCacheLocal() { writer_->Stop(); }

rt::Task<void> DataCacheLocal::SaveInGroup() { return writer_->Request(writer_, true); }

void DataCacheLocal::RequestSaveInGroup() { writer_->Request(writer_, false); }

bool DataCacheLocal::WaitForAwaitedGroups(double maxSeconds) {
    AwaitedGroups& awaited = Awaited();
    std::unique_lock lock(awaited.mutex);
    return awaited.none.wait_for(lock, std::chrono::duration<double>(std::clamp(maxSeconds, 0.0, 86400.0)),
                                 [&] { return awaited.open == 0; });
}

void DataCacheLocal::WaitForGroups() { writer_->Drain(); }

bool DataCacheLocal::AnyGroupBeingWritten() { return writersBusy.load() > 0; }

rt::Task<ServiceInitializationResponse::Ptr> DataCacheLocal::AsyncInit() {
    using Result = rt::Task<ServiceInitializationResponse::Ptr>;
    try {
        std::shared_ptr<FileStorage> previous;
        {
            std::lock_guard lock(mutex_);
            previous = _fileStorage;
        }
        // A restart must read what the previous start was still holding back.
        if (previous) previous->Flush();
        auto files = std::make_shared<FileStorage>();
        PreferencesToFileStorage::Patch(*files);
        {
            std::lock_guard lock(mutex_);
            _fileStorage = files;
            _cache.clear();
            _dataCacheKeysList.clear();
            registered_.clear();
            ForgetRegistryMarksLocked();
            updatedKeysList = false;
        }
        std::vector<std::string> keys = GetObject<std::vector<std::string>>(CACHE_KEYS_KEY, {}, true);
        {
            std::lock_guard lock(mutex_);
            _dataCacheKeysList.reserve(std::max<std::size_t>(keys.size(), 32));
            for (std::string& key : keys)
                if (registered_.insert(key).second) _dataCacheKeysList.push_back(std::move(key));
        }
        hook_ = std::make_unique<ApplicationEventsHook>(
            "DataCacheLocal", [this](bool hasFocus) { OnFocusChanged(hasFocus); }, [this] { SaveOnQuit(); });
    } catch (...) {
        return Result::FromException(std::current_exception());
    }
    return Result::FromResult(ServiceInitializationResponse::Success());
}

void DataCacheLocal::ResetService() {
    writer_->Drain();
    hook_.reset();
    std::lock_guard lock(mutex_);
    if (_fileStorage) _fileStorage->Dispose();
}

void DataCacheLocal::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) Save();
}

// ---- Registry and file storage ----

void DataCacheLocal::AddCacheKeyLocked(const std::string& key) {
    if (registered_.insert(key).second) {
        _dataCacheKeysList.push_back(key);
        updatedKeysList = true;
    }
}

FileStorage& DataCacheLocal::FilesLocked() {
    if (!_fileStorage) throw rt::InvalidOperationException("DataCacheLocal: file storage used before AsyncInit");
    return *_fileStorage;
}

std::string DataCacheLocal::FileText(const std::string& key) {
    std::lock_guard lock(mutex_);
    return FilesLocked().GetString(key, "");
}

bool DataCacheLocal::StoreText(const std::string& key, const std::string& text,
                               const std::function<std::any()>& memoryCopy) {
    std::lock_guard lock(mutex_);
    return StoreTextLocked(key, text, memoryCopy);
}

bool DataCacheLocal::StoreTextLocked(const std::string& key, const std::string& text,
                                     const std::function<std::any()>& memoryCopy) {
    FileStorage& files = FilesLocked();
    if (files.GetString(key, "") == text) return false;
    if (memoryCopy) _cache.insert_or_assign(key, memoryCopy());
    files.SetString(key, text);
    AddCacheKeyLocked(key);
    return true;
}

void DataCacheLocal::LogParseError(const std::string& text, const std::string& reason) {
    // The text may be a stored record holding a token: it is masked like every logged answer.
    LogError("Failed to parse json string " + SecretMasking::MaskSecrets(text) + ", reason : " + SecretMasking::MaskSecrets(reason));
}

// ---- Typed values ----

bool DataCacheLocal::SetInt(const std::string& key, int value) {
    // The compare and the write are one step of the preferences store. A key this store marked
    // there is in its registry already (the mark changes whenever the registry drops keys); only
    // an unmarked one needs this store's lock.
    const std::uint64_t mark = registryMark_.load(std::memory_order_acquire);
    bool marked = false;
    if (!Preferences::SetIntIfChanged(key, value, mark, marked)) return false;
    if (marked && registryMark_.load(std::memory_order_acquire) == mark) return true;
    std::lock_guard lock(mutex_);
    AddCacheKeyLocked(key);
    // Marked once it is in the registry, with the mark of that registry.
    const std::uint64_t now = registryMark_.load(std::memory_order_relaxed);
    Preferences::MarkKey(key, now);
    return true;
}

void DataCacheLocal::ForgetRegistryMarksLocked() {
    registryMark_.store(Preferences::NewMark(), std::memory_order_release);
}

bool DataCacheLocal::SetBool(const std::string& key, bool value) { return SetInt(key, value ? 1 : 0); }

bool DataCacheLocal::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(mutex_);
    if (auto old = StoredFloat(key); old && std::fabs(*old - value) < std::numeric_limits<float>::denorm_min())
        return false;
    Preferences::SetFloat(key, value);
    AddCacheKeyLocked(key);
    return true;
}

bool DataCacheLocal::SetLong(const std::string& key, std::int64_t value) {
    std::lock_guard lock(mutex_);
    auto it = _cache.find(key);
    if (it != _cache.end()) {
        if (const auto* old = std::any_cast<std::int64_t>(&it->second); old && *old == value) return false;
    }
    _cache.insert_or_assign(key, std::any(value));
    Preferences::SetString(key, Invariant(value));
    AddCacheKeyLocked(key);
    return true;
}

void DataCacheLocal::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    Preferences::SetString(key, value);
    AddCacheKeyLocked(key);
}

bool DataCacheLocal::SetStringInFile(const std::string& key, const std::string& value) {
    return StoreText(key, value, nullptr);
}

int DataCacheLocal::GetInt(const std::string& key, int defaultValue) { return Preferences::GetInt(key, defaultValue); }

bool DataCacheLocal::GetBool(const std::string& key, bool defaultValue) {
    return Preferences::GetInt(key, defaultValue ? 1 : 0) != 0;
}

float DataCacheLocal::GetFloat(const std::string& key, float defaultValue) {
    return Preferences::GetFloat(key, defaultValue);
}

std::int64_t DataCacheLocal::GetLong(const std::string& key, std::int64_t defaultValue) {
    std::lock_guard lock(mutex_);
    if (auto it = _cache.find(key); it != _cache.end()) {
        if (const auto* copy = std::any_cast<std::int64_t>(&it->second)) return *copy;
    }
    const std::string text = Preferences::GetString(key, Invariant(defaultValue));
    std::int64_t value = 0;
    if (rt::ParseNumber(text, value, rt::NumberStyles::Integer, rt::Culture::Invariant()) != rt::ParseStatus::Ok) {
        LogError("Failed to parse long for key " + key + " from \"" + text + "\", using the default " +
                 Invariant(defaultValue));
        return defaultValue;
    }
    _cache.insert_or_assign(key, std::any(value));
    return value;
}

std::string DataCacheLocal::GetString(const std::string& key, const std::string& defaultValue) {
    return Preferences::GetString(key, defaultValue);
}

std::string DataCacheLocal::GetStringFromFile(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex_);
    return FilesLocked().GetString(key, defaultValue);
}

bool DataCacheLocal::HasDataKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    return _cache.count(key) || Preferences::HasKey(key) || (_fileStorage && _fileStorage->HasKey(key));
}

bool DataCacheLocal::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    FileStorage& files = FilesLocked();
    if (!_cache.count(key) && !Preferences::HasKey(key) && !files.HasKey(key)) return false;
    _cache.erase(key);
    if (registered_.erase(key)) {
        ForgetRegistryMarksLocked();
        _dataCacheKeysList.erase(std::find(_dataCacheKeysList.begin(), _dataCacheKeysList.end(), key));
        updatedKeysList = true;
    }
    // Only a key the preferences held needs their rewrite now; a text's deletion is journaled.
    const bool inPreferences = Preferences::DeleteKey(key);
    files.DeleteKey(key);
    if (inPreferences) Preferences::Save();
    return true;
}

// ---- Expiry ----

void DataCacheLocal::SetDurationForKey(const std::string& key, double durationInMilliseconds) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    const std::int64_t now = GetTimeStamp();
    const double expiry = static_cast<double>(now) + durationInMilliseconds;
    std::int64_t stored;
    if (std::isnan(expiry) || expiry >= kLimit) {
        LogError("Overflow when trying to add " + rt::ToText(durationInMilliseconds) + " to " + Invariant(now) +
                 "! Capping at " + Invariant(std::numeric_limits<std::int64_t>::max()));
        stored = std::numeric_limits<std::int64_t>::max();
    } else if (expiry < -kLimit) {
        stored = std::numeric_limits<std::int64_t>::min();  // long past: expired already
    } else {
        stored = static_cast<std::int64_t>(expiry);  // a negative duration lies in the past: expired
    }
    SetLong(key + TEMP_KEY_SUFFIX, stored);
}

bool DataCacheLocal::IsLive(const std::string& key) { return GetTimeStamp() < GetLong(key + TEMP_KEY_SUFFIX, 0); }

int DataCacheLocal::GetTemporaryInt(const std::string& key, int defaultValue) {
    return IsLive(key) ? GetInt(key, defaultValue) : defaultValue;
}
std::int64_t DataCacheLocal::GetTemporaryLong(const std::string& key, std::int64_t defaultValue) {
    return IsLive(key) ? GetLong(key, defaultValue) : defaultValue;
}
float DataCacheLocal::GetTemporaryFloat(const std::string& key, float defaultValue) {
    return IsLive(key) ? GetFloat(key, defaultValue) : defaultValue;
}
std::string DataCacheLocal::GetTemporaryString(const std::string& key, const std::string& defaultValue) {
    return IsLive(key) ? GetString(key, defaultValue) : defaultValue;
}
bool DataCacheLocal::GetTemporaryBool(const std::string& key, bool defaultValue) {
    return IsLive(key) ? GetBool(key, defaultValue) : defaultValue;
}

// ---- Housekeeping ----

void DataCacheLocal::Save() {
    const std::uint64_t requested = writer_->Requested();
    SaveNow();
    writer_->SavedUpTo(requested);
}

void DataCacheLocal::SaveOnQuit() {
    // The process ends next: the per-key files are written now, not left to the pool.
    const std::uint64_t requested = writer_->Requested();
    SaveNow(true);
    writer_->SavedUpTo(requested);
}

void DataCacheLocal::SaveNow(bool filesNow, const std::function<void()>& journaled) {
    std::shared_ptr<FileStorage> files;
    int count = 0;
    {
        std::lock_guard lock(mutex_);
        files = _fileStorage;
        count = static_cast<int>(_cache.size());
    }
    SetInt(CACHE_AVERAGE_COUNT, std::max(count, Preferences::GetInt(CACHE_AVERAGE_COUNT, 0)));
    {
        std::lock_guard lock(mutex_);
        if (updatedKeysList && files) {
            // The text is made before the registry's own key is registered by the write.
            const std::vector<std::string> keys = _dataCacheKeysList;
            StoreTextLocked(CACHE_KEYS_KEY, ToJsonText(keys, true), [&] { return std::any(keys); });
            updatedKeysList = false;
        }
    }
    if (files) {
        if (filesNow) files->Flush();
        else files->FlushToJournal();
    }
    if (journaled) journaled();
    Preferences::Save();
}

void DataCacheLocal::DeleteDataCache() {
    std::lock_guard lock(mutex_);
    FileStorage& files = FilesLocked();
    for (const std::string& key : _dataCacheKeysList) {
        Preferences::DeleteKey(key);
        files.DeleteKey(key);
    }
    Preferences::DeleteKey(CACHE_KEYS_KEY);
    files.DeleteKey(CACHE_KEYS_KEY);  // an emptied registry must not come back at the next start
    _dataCacheKeysList.clear();
    registered_.clear();
    ForgetRegistryMarksLocked();
    updatedKeysList = false;
    _cache.clear();
    Preferences::Save();
}

std::vector<std::string> DataCacheLocal::GetSavedKeys() {
    std::lock_guard lock(mutex_);
    return _dataCacheKeysList;
}

std::map<std::string, std::string> DataCacheLocal::GetAllData(std::map<std::string, std::string> dict) {
    std::lock_guard lock(mutex_);
    dict = FilesLocked().GetAllData(std::move(dict));
    for (const std::string& key : _dataCacheKeysList) {
        if (dict.count(key)) continue;
        const float number = Preferences::GetFloat(key, static_cast<float>(Preferences::GetInt(key, 0)));
        dict.emplace(key, Preferences::GetString(key, rt::ToText(number, rt::Culture::Invariant())));
    }
    return dict;
}

std::int64_t DataCacheLocal::GetTimeStamp() {
    return (rt::Clock::Current().UtcNowTicks() - rt::kUnixEpochTicks) / (rt::kTicksPerSecond / 1000);
}
std::int64_t DataCacheLocal::GetTimeStamp(int duration, TIME_UNIT timeUnit) {
    return GetTimeStamp() + static_cast<std::int64_t>(timeUnit) * duration;
}
std::int64_t DataCacheLocal::GetTimeStamp(std::int64_t offset) { return GetTimeStamp() + offset; }

bool DataCacheLocal::IsSupportedType(const rt::TypeInfo& type) {
    return type.IsSerializable() || rt::TypeOf<rt::ISerializationCallbacks>().IsAssignableFrom(type) ||
           type.IsEngineObject() || TypeExtensions::IsEngineSerialized(type);
}

// ---- Statics ----

void DataCacheLocal::SetStringStatic(const std::string& key, const std::string& value) {
    Preferences::SetString(key, value);
}
std::string DataCacheLocal::GetStringStatic(const std::string& key, const std::string& defaultValue) {
    return Preferences::GetString(key, defaultValue);
}
void DataCacheLocal::SetStringInFileStatic(const std::string& key, const std::string& value) {
    FileStorage::SetStringStatic(key, value);
}
std::string DataCacheLocal::GetStringFromFileStatic(const std::string& key, const std::string& defaultValue) {
    return FileStorage::GetStringStatic(key, defaultValue);
}
void DataCacheLocal::DeleteKeyStatic(const std::string& key) {
    Preferences::DeleteKey(key);
    Preferences::Save();
    FileStorage::DeleteKeyStatic(key);
}

void DataCacheLocal::ClearAllLocalData() {
    Preferences::DeleteAll();
    Preferences::Save();
    FileStorage files(false);
    files.DeleteAll();
}

void DataCacheLocal::ClearAllQuorimData() {
    const std::string text = Preferences::GetString(CACHE_KEYS_KEY, "");
    if (text.empty()) return;
    const std::optional<std::vector<std::string>> keys = Parse<std::vector<std::string>>(text, true);
    if (!keys) return;  // logged; nothing is deleted on a guess
    FileStorage files(false);
    for (const std::string& key : *keys) {
        Preferences::DeleteKey(key);
        files.DeleteKey(key);
    }
    Preferences::DeleteKey(CACHE_KEYS_KEY);
    Preferences::Save();
}

}  // namespace Quorim::DataCacheLocalNS
