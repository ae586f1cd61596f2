#pragma once
// The file of one analytics queue: "<persistent data folder>/<stored key>.queue", an append-only
// log (engine::RecordLog) of added, updated and removed records, each a record's JSON text under a
// sequence number. Adding, updating and removing cost one append whatever the queue's length; the
// file is cut back to its header whenever the queue empties and rewritten with the live records
// only once removed ones outweigh them (so the rewrite's cost is spread over the removals).
// Appends are not synced one by one: a crash may lose the last few records, never the older ones.
//
// Threading: one owner thread (the hub's main thread).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/record_log.h"

namespace Quorim::Analytics {

class PendingQueueFile {
public:
    using Entry = std::pair<uint64_t, std::string>;  // sequence number, JSON text

    explicit PendingQueueFile(std::string path);

    static std::string PathFor(const std::string& storedKey);
    // Whether the file exists (a queue that has been kept this way before).
    bool Exists() const;
    // The live records, oldest first. A file that cannot be read gives none (logged).
    std::vector<Entry> Load();
    // Failures are logged; the queue in memory goes on either way.
    uint64_t Add(const std::string& json);
    void Update(uint64_t seq, const std::string& json);
    void Remove(uint64_t seq);
    // Makes the appends so far durable.
    void Sync();

    size_t LiveCount() const { return live_; }

private:
    void Append(std::string payload);
    void Compact();

    engine::RecordLog log_;
    uint64_t nextSeq_ = 1;
    size_t live_ = 0;
    size_t dead_ = 0;  // records in the file that no longer count
};

}  // namespace Quorim::Analytics
