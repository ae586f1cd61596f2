#pragma once
// The local store's journal: the file "<store folder>.journal" beside the folder (so it is never
// listed as a key). A flush appends every pending text to it and syncs it once; only then are the
// per-key files replaced, at once or later on a pool thread, without syncs of their own (and a
// rewrite keeps the latest text of every key, so it never drops one whose file is still behind).
// The journal therefore always holds the latest
// text of every key written through it (until the key is deleted): the first use of a folder in a
// process brings the per-key files up to date from it (writing only those that differ), and once
// the journal has grown to twice what it held after its last rewrite (and past kCompactBytes), it
// is rewritten with the latest text of each key only. So durability costs one sync of this store's
// own file per flush, whatever else the disk does, and the per-key files keep their format.
//
// Threading: callers hold the store's folder lock.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorim::DataCacheLocalNS {

class StoreJournal {
public:
    struct Change {
        std::string name;                 // the key's file name
        std::optional<std::string> text;  // nothing: the file was deleted
    };

    // The journal of a store folder, replayed on its first use in this process.
    static StoreJournal& For(const std::string& folder);

    // Makes the changes durable: one append, one sync (without `sync`, the append only: it outlives
    // a kill of the process, and the next sync makes it durable). Throws std::system_error.
    void Record(const std::vector<Change>& changes, bool sync = true);
    // A deletion of the key's file: recorded when the journal holds a text of it, which would
    // otherwise bring it back at the next replay. Appended without a sync of its own: a deletion
    // lost to a power cut before the next flush brings back a key that was meant to go (a batch
    // already answered goes out again), never loses one, so the caller does not wait for the disk.
    void Deleted(const std::string& name);
    // Every file of the folder is about to go: the journal is cut back (durably) first.
    void Clear();

    // Forgets every folder's journal state, so that the next use replays as a new process would.
    static void ForgetForTests();

    static constexpr unsigned long long kCompactBytes = 8ull << 20;
    ~StoreJournal();

private:
    explicit StoreJournal(std::string folder);
    void Replay();
    // Rewrites the journal with the latest text of each key (durably).
    void Compact();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quorim::DataCacheLocalNS
