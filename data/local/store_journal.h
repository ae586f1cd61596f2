#pragma once
// The local store's journal: the file "<store folder>.journal" beside the folder (so it is never
// listed as a key). A flush appends every pending text to it and syncs it once; only then are the
// per-key files replaced, without syncs of their own. The first use of a folder in a process
// replays what a crash may have left unwritten, and a journal grown past its limit is folded in:
// the files written since the last fold are synced, then the journal is cut back to its header.
// So durability costs one sync of this store's own file per flush, whatever else the disk does.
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

    // Makes the changes durable: one append, one sync. Throws std::system_error.
    void Record(const std::vector<Change>& changes);
    // The per-key files of these names now hold their recorded texts; folds the journal in when it
    // has grown past its limit.
    void Applied(const std::vector<std::string>& names);
    // A deletion of the key's file: recorded when an older text of it is still in the journal,
    // which would otherwise bring it back at the next replay.
    void Deleted(const std::string& name);
    // Every file of the folder is about to go: the journal is cut back (durably) first.
    void Clear();

    // Forgets every folder's journal state, so that the next use replays as a new process would.
    static void ForgetForTests();

    static constexpr unsigned long long kFoldBytes = 8ull << 20;
    ~StoreJournal();

private:
    explicit StoreJournal(std::string folder);
    void Replay();
    void Fold();
    // Cuts the journal back to its header, durably.
    void CutBack();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quorim::DataCacheLocalNS
