#pragma once
// BatchManager<T>: a persistent outbox. Entries are grouped into batches; every batch and the list
// of batch ids live in the local store, so they survive restarts. A flush hands the stored batches,
// newest first, to the owner's processing function, which answers per batch REMOVE, RETRY or
// STOP_PROCESSING_QUEUE. A flush runs when the services finish initializing (or fail to), when the
// application loses focus, every TimeFrameInSeconds (the timer is first armed at the end of the
// first flush; a size-only manager has no timer) and whenever the owner calls Flush.
//
// Stored keys: "BatchManager_batches_" + suffix (the id list) and each batch id (one Batch<T>),
// both in the store's wrapped object form. The older "OnProcessBatches" + suffix and
// "FailedBatches" + suffix lists are taken over at construction and deleted.
//
// Each batch's entries are kept with their JSON text, so an added entry or a new attempt count
// writes the stored text without serializing the batch again; batches met this run are not read
// from the store again.
//
// Threading: main thread only. The awaits of a pass resume on the main thread, so the flushing
// flag and the id list are never touched elsewhere; the processing function's own work may run
// anywhere. The store must outlive the manager and any pass still running.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/batch/batch.h"
#include "data/batch/batch_options.h"
#include "data/batch/batch_response.h"
#include "data/local/application_events_hook.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/task.h"
#include "services/core/services_manager_events.h"
#include "services/logging/drav_log.h"

namespace Quorim::BatchProcessor {

template <class T> class BatchManager {
public:
    // The batch stays valid until the returned task ends.
    using ProcessBatchFunction = std::function<rt::Task<BATCH_RESPONSE>(const Batch<T>& batch)>;

    // Throws std::invalid_argument "No processBatchFunction has been provided" for an empty function.
    BatchManager(DataCacheLocalNS::DataCacheLocal& dataCache, ProcessBatchFunction processBatchFunction,
                 BatchOptions options, std::string logEmitterName) {
        if (!processBatchFunction) throw std::invalid_argument("No processBatchFunction has been provided");
        core_ = std::make_shared<Core>(dataCache, std::move(processBatchFunction), std::move(options),
                                       std::move(logEmitterName));
        core_->Start();
    }
    ~BatchManager() { Dispose(); }
    BatchManager(const BatchManager&) = delete;
    BatchManager& operator=(const BatchManager&) = delete;

    // The id of the batch that took the entry, or "" when the store is full and the entry was
    // discarded ("Max batches reached, entry discarded." is logged).
    std::string AddToBatch(T entry) { return core_->AddToBatch(std::move(entry)); }
    // Ends when the pass has ended; at once when a pass is already running (the request is not
    // queued) or the manager is disposed. A pass that fails is logged, not passed on.
    rt::Task<void> Flush() { return core_->Flush(); }
    // Unhooks the event handlers and stops the timer: a disposed manager flushes no more. A pass
    // under way runs to its end. Idempotent.
    void Dispose() { core_->Dispose(); }

private:
    // Shared with the running coroutines, so a pass or timer outliving the manager stays valid.
    class Core : public std::enable_shared_from_this<Core> {
    public:
        Core(DataCacheLocalNS::DataCacheLocal& dataCache, ProcessBatchFunction fn, BatchOptions options,
             std::string emitter)
            : _options(std::move(options)),
              _batchesDataCacheKey("BatchManager_batches_" + _options.DataCacheSuffix()),
              _logEmitterName(std::move(emitter)),
              _processBatchFunction(std::move(fn)),
              _dataCache(&dataCache) {}

        void Start() {
            _batchIds = _dataCache->template GetObject<std::vector<std::string>>(_batchesDataCacheKey);
            ServicesManagerEvents::OnServicesInitialized().Add(FlushHandler());
            ServicesManagerEvents::OnServicesInitializationFailed().Add(FlushHandler());
            std::weak_ptr<Core> weak = this->weak_from_this();
            _focusHook = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
                "BatchManager_" + _options.DataCacheSuffix(),
                [weak](bool hasFocus) {
                    if (auto self = weak.lock()) self->OnApplicationFocus(hasFocus);
                },
                [] {});
            MigrateOlderFormat();
        }

        void Dispose() {
            if (_disposed) return;
            _disposed = true;
            ServicesManagerEvents::OnServicesInitialized().Remove(FlushHandler());
            ServicesManagerEvents::OnServicesInitializationFailed().Remove(FlushHandler());
            _focusHook.reset();
            CancelTimer();
        }

        std::string AddToBatch(T entry) {
            const bool opens = !_batch || _batch->batch.Count() > _options.ItemsLimitPerBatch();
            if (opens) {
                if (static_cast<int>(_batchIds.size()) >= _options.MaxBatchesToKeep()) {
                    Logging::DravLog::Error(_logEmitterName, "Max batches reached, entry discarded.");
                    return {};
                }
                Batch<T> batch;
                const std::string id = batch.ID();
                _batch = &_kept.insert_or_assign(id, Kept{std::move(batch), {}}).first->second;
                _batchIds.push_back(id);
            }
            AppendEntry(*_batch, std::move(entry));
            WriteBatch(*_batch);
            if (opens) SaveBatchIds();
            return _batch->batch.ID();
        }

        rt::Task<void> Flush() {
            if (_isFlushing || _disposed) co_return;
            auto self = this->shared_from_this();  // the pass may outlive the manager
            CancelTimer();
            _isFlushing = true;
            _batch = nullptr;
            try {
                co_await ProcessQueue();
            } catch (const std::exception& e) {
                Logging::DravLog::Error(_logEmitterName, std::string("Batch flush failed: ") + e.what());
            }
            _isFlushing = false;
            ArmTimer();
        }

    private:
        // A batch with the JSON text of its entries, joined by commas as in the stored array.
        struct Kept {
            Batch<T> batch;
            std::string entries;
        };

        ServiceEventHandler FlushHandler() {
            std::weak_ptr<Core> weak = this->weak_from_this();
            return ServiceEventHandler(this, "BatchManager.Flush", [weak] {
                if (auto self = weak.lock()) TasksExtensions::HandleBackgroundException(self->Flush());
            });
        }

        void OnApplicationFocus(bool hasFocus) {
            _isFocusLost = !hasFocus;
            if (_isFocusLost) TasksExtensions::HandleBackgroundException(Flush());
        }

        // Newest first. Entries added while a pass awaits go to ids appended after the ones still
        // to visit, so removing by index stays right.
        rt::Task<void> ProcessQueue() {
            for (int index = static_cast<int>(_batchIds.size()) - 1; index >= 0; --index) {
                const std::string id = _batchIds[index];
                auto known = _kept.find(id);
                if (known == _kept.end()) {
                    // A default without an id tells "nothing stored" from a stored empty batch.
                    Batch<T> batch = _dataCache->template GetObject<Batch<T>>(id, Batch<T>({}, 0, ""));
                    if (batch.Count() == 0) {
                        RemoveId(index, !batch.ID().empty());
                        continue;
                    }
                    known = _kept.insert_or_assign(id, Keep(std::move(batch))).first;
                }
                // Stays in place until this pass removes it: entries added meanwhile open another.
                Kept& kept = known->second;
                if (kept.batch.Count() == 0) {
                    RemoveId(index, true);
                    continue;
                }
                const BATCH_RESPONSE response = co_await ProcessBatch(kept);
                if (response == BATCH_RESPONSE::REMOVE) {
                    RemoveId(index, true);
                } else if (response == BATCH_RESPONSE::STOP_PROCESSING_QUEUE) {
                    co_return;
                }
            }
        }

        rt::Task<BATCH_RESPONSE> ProcessBatch(Kept& kept) {
            ++kept.batch.attempts;
            WriteBatch(kept);
            try {
                co_return co_await _processBatchFunction(kept.batch);
            } catch (const std::exception& e) {
                Logging::DravLog::Exception(e);
            } catch (...) {
                Logging::DravLog::Error("Unknown exception while processing a batch");
            }
            co_return BATCH_RESPONSE::RETRY;
        }

        rt::Task<void> TimedFlushTrigger() {
            auto self = this->shared_from_this();
            CancelTimer();
            auto cancellation = std::make_shared<rt::CancellationTokenSource>();
            _flushTimerCancellation = cancellation;
            try {
                co_await rt::Delay(_options.TimeFrameInSeconds() * 1000, cancellation->Token());
            } catch (const rt::OperationCanceledException&) {
                co_return;  // re-armed, flushed meanwhile or disposed
            }
            // A flush arms the next wait itself.
            if (!_isFocusLost)
                co_await Flush();
            else
                ArmTimer();
        }

        // A size-only manager (no time frame) has no timer: a zero wait would flush without pause.
        void ArmTimer() {
            if (_disposed || _options.TimeFrameInSeconds() <= 0) return;
            TasksExtensions::HandleBackgroundException(TimedFlushTrigger());
        }
        void CancelTimer() {
            if (auto cancellation = std::exchange(_flushTimerCancellation, nullptr)) cancellation->Cancel();
        }

        void MigrateOlderFormat() {
            const std::string onProcessKey = "OnProcessBatches" + _options.DataCacheSuffix();
            const std::string failedKey = "FailedBatches" + _options.DataCacheSuffix();
            if (!_dataCache->HasDataKey(onProcessKey) && !_dataCache->HasDataKey(failedKey)) return;
            for (const std::string& key : {onProcessKey, failedKey}) {
                for (Batch<T>& batch : _dataCache->template GetObject<std::vector<Batch<T>>>(key)) {
                    const std::string id = batch.ID();
                    _batchIds.push_back(id);
                    WriteBatch(_kept.insert_or_assign(id, Keep(std::move(batch))).first->second);
                }
            }
            SaveBatchIds();
            _dataCache->DeleteKey(onProcessKey);
            _dataCache->DeleteKey(failedKey);
        }

        // The typed writer's text of `batch` (no wrapper) is {"itemsToBatch":[...],"id":"","attempts":0}
        // for an empty id and no attempts: the entries' text is what lies between the brackets.
        static std::string EntriesText(const Batch<T>& batch) {
            static constexpr std::string_view head = "{\"itemsToBatch\":[";
            static constexpr std::string_view tail = "],\"id\":\"\",\"attempts\":0}";
            const std::string text = rt::JsonUtility::ToJson(batch);
            if (text.size() < head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
                text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
                throw std::logic_error("Unexpected batch text: " + text);
            return text.substr(head.size(), text.size() - head.size() - tail.size());
        }
        static Kept Keep(Batch<T> batch) {
            Kept kept{Batch<T>(std::move(batch.itemsToBatch), 0, ""), {}};
            kept.entries = EntriesText(kept.batch);
            kept.batch.id = std::move(batch.id);
            kept.batch.attempts = batch.attempts;
            return kept;
        }
        static void AppendEntry(Kept& kept, T entry) {
            Batch<T> one({}, 0, "");
            one.Add(std::move(entry));
            const std::string text = EntriesText(one);
            if (!kept.entries.empty()) kept.entries += ',';
            kept.entries += text;
            kept.batch.Add(std::move(one.itemsToBatch.back()));
        }
        // The store's wrapped text of the batch, as SetObject would write it, made from the kept
        // entries' text.
        static std::string StoredText(const Kept& kept) {
            static constexpr std::string_view emptyItems = "\"itemsToBatch\":[]";
            std::string text = rt::JsonUtility::ToJson(
                DataCacheLocalNS::Cache<Batch<T>>(Batch<T>({}, kept.batch.attempts, kept.batch.id)));
            const std::size_t at = text.find(emptyItems);
            if (at == std::string::npos) throw std::logic_error("Unexpected batch text: " + text);
            text.insert(at + emptyItems.size() - 1, kept.entries);
            return text;
        }
        void WriteBatch(const Kept& kept) { _dataCache->SetStringInFile(kept.batch.ID(), StoredText(kept)); }
        void SaveBatchIds() { _dataCache->SetObject(_batchesDataCacheKey, _batchIds); }
        void RemoveId(int index, bool deleteBatch) {
            const std::string id = _batchIds[index];
            _batchIds.erase(_batchIds.begin() + index);
            if (auto it = _kept.find(id); it != _kept.end()) {
                if (_batch == &it->second) _batch = nullptr;
                _kept.erase(it);
            }
            if (deleteBatch) _dataCache->DeleteKey(id);
            SaveBatchIds();
        }

        const BatchOptions _options;
        const std::string _batchesDataCacheKey;
        const std::string _logEmitterName;
        const ProcessBatchFunction _processBatchFunction;
        std::unordered_map<std::string, Kept> _kept;  // the batches written or read this run, by id
        Kept* _batch = nullptr;                        // the open batch, one of _kept
        std::vector<std::string> _batchIds;
        DataCacheLocalNS::DataCacheLocal* _dataCache;
        std::shared_ptr<rt::CancellationTokenSource> _flushTimerCancellation;
        std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> _focusHook;
        bool _isFocusLost = false;
        bool _isFlushing = false;
        bool _disposed = false;
    };

    std::shared_ptr<Core> core_;
};

}  // namespace Quorim::BatchProcessor
