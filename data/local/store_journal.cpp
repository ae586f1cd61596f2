/*
 * Appends key changes to one log per store folder and replays that log into the per-key files. For
 * hands out the folder's instance and replays it on creation; later Record and Deleted append,
 * while Clear and Compact replace the log's content through Impl::Rewrite. The log, the name set
 * inJournal and compactedSize describe the same content, so they are updated together and only
 * after the log call succeeded. A failed append in Record reaches its caller; the other operations
 * log a std::exception and carry on.
 */
#include "data/local/store_journal.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/engine/atomic_file.h"
#include "platform/engine/record_log.h"
#include "services/logging/drav_log.h"

namespace Quorim::DataCacheLocalNS {

namespace fs = std::filesystem;

namespace {

const std::string kEmitter = "DataCacheLocal";
constexpr const char* kMagic = "QRJRNL01";
constexpr char kSet = 'S';
constexpr char kDelete = 'D';

// Layout: one operation byte, the name, then the text for a set only. Latest reads the fields in
// this order, so both must change together. The test is on the optional, not on its content, so an
// empty text is still recorded as a set.
std::string Encode(const StoreJournal::Change& change) {
    std::string out(1, change.text ? kSet : kDelete);
    engine::PutBytes(out, change.name);
    if (change.text) engine::PutBytes(out, *change.text);
    return out;
}

}  // namespace

struct StoreJournal::Impl {
    std::string folder;
    engine::RecordLog log;
    std::set<std::string> inJournal;  // names whose latest record is a text
    // Log size after the last replay or rewrite; Record measures growth against it.
    unsigned long long compactedSize = 0;

    explicit Impl(std::string f) : folder(f), log(f + ".journal", kMagic) {}

    // The newest record of each name, in name order; nothing for a name whose newest is a deletion.
    std::map<std::string, std::string> Latest(size_t* recordCount) {
        // Record by record: a journal near its rewrite size is far larger than what it keeps.
        std::map<std::string, std::string> latest;
        size_t records = 0;
        bool readable = true;
        log.Visit([&](std::string_view payload) {
            // Counts superseded texts and deletions too: set a, set a, delete b gives 3 records
            // but a single name, which tells Replay that there is history to drop.
            ++records;
            if (!readable) return;
            try {
                engine::ByteReader r{payload};
                const char op = static_cast<char>(r.Int(1));
                std::string name = r.Bytes();
                if (op == kSet) latest[name] = r.Bytes();
                else if (op == kDelete) latest.erase(name);
            } catch (const std::exception&) {
                readable = false;  // cannot happen for a record whose checksum held; stop rather than guess
            }
        });
        if (recordCount) *recordCount = records;
        return latest;
    }

    // The set and the size are refreshed last, so a Reset that throws leaves them describing the
    // log as it was.
    void Rewrite(const std::map<std::string, std::string>& latest) {
        std::vector<std::string> records;
        records.reserve(latest.size());
        for (const auto& [name, text] : latest) records.push_back(Encode({name, text}));
        std::error_code ec;
        if (records.empty() && !fs::exists(log.Path(), ec)) {
            // Nothing to cut back: no file is made for it.
        } else if (records.empty()) {
            log.Reset({});
            log.Sync();
        } else {
            log.Reset(records);  // a durable replacement
        }
        log.Close();
        compactedSize = log.Size();
        inJournal.clear();
        for (const auto& [name, text] : latest) inJournal.insert(name);
    }
};

namespace {
std::map<std::string, std::unique_ptr<StoreJournal>>& Journals() {
    static auto* journals = new std::map<std::string, std::unique_ptr<StoreJournal>>();  // lives for the process
    return *journals;
}
}  // namespace

// Destroys the instances, so references obtained from For before this call must not be used again.
void StoreJournal::ForgetForTests() { Journals().clear(); }

StoreJournal::StoreJournal(std::string folder) : impl_(std::make_unique<Impl>(std::move(folder))) {}
StoreJournal::~StoreJournal() = default;

StoreJournal& StoreJournal::For(const std::string& folder) {
    // The string is the map key as given: two spellings of one folder would yield two instances
    // over the same log.
    auto& slot = Journals()[folder];
    if (!slot) {
        slot.reset(new StoreJournal(folder));
        slot->Replay();
    }
    return *slot;
}

void StoreJournal::Replay() {
    std::map<std::string, std::string> latest;
    size_t records = 0;
    try {
        latest = impl_->Latest(&records);
    } catch (const std::exception& e) {
        Logging::DravLog::Error(kEmitter, std::string("Failed to read the journal. ") + e.what());
        return;
    }
    // A flush that a crash cut short left files behind their journaled texts.
    for (const auto& [name, text] : latest) {
        const std::string path = (fs::path(impl_->folder) / name).string();
        try {
            // A failure here concerns one key: it is logged, the loop goes on, and the record
            // stays in the journal for a later replay.
            if (engine::AtomicFile::Read(path) != text) engine::AtomicFile::Replace(path, text);
        } catch (const std::exception& e) {
            Logging::DravLog::Error(kEmitter, "Failed to save key : " + name + ". " + e.what());
        }
    }
    for (const auto& [name, text] : latest) impl_->inJournal.insert(name);
    impl_->compactedSize = impl_->log.Size();
    // With set a, set b, set a there are 3 records for 2 names, so the log is rewritten; when each
    // name has exactly one text, it is left alone.
    if (records > latest.size()) Compact();  // history the latest texts make redundant
    impl_->log.Close();
}

void StoreJournal::Record(const std::vector<Change>& changes, bool sync) {
    if (changes.empty()) return;
    std::vector<std::string> records;
    records.reserve(changes.size());
    for (const Change& c : changes) records.push_back(Encode(c));
    try {
        impl_->log.Append(records, sync);
    } catch (...) {
        impl_->log.Close();
        throw;
    }
    impl_->log.Close();  // one descriptor per store folder would add up over many folders
    for (const Change& c : changes) {
        if (c.text) impl_->inJournal.insert(c.name);
        else impl_->inJournal.erase(c.name);
    }
    const unsigned long long size = impl_->log.Size();
    // Both bounds must be met. After a rewrite to 3 MiB the next comes at 8 MiB; after one to 6
    // MiB, at 12 MiB. Without the doubling, a store whose live texts exceed 8 MiB would be
    // rewritten on each flush.
    if (size >= kCompactBytes && size >= 2 * impl_->compactedSize) Compact();
}

void StoreJournal::Deleted(const std::string& name) {
    // Recording a deletion also takes the name out of the set, so deleting the same key again
    // appends nothing.
    if (!impl_->inJournal.count(name)) return;
    try {
        Record({{name, std::nullopt}}, false);
    } catch (const std::exception& e) {
        Logging::DravLog::Error(kEmitter, "Failed to delete key : " + name + ". " + e.what());
    }
}

void StoreJournal::Clear() {
    try {
        impl_->Rewrite({});
    } catch (const std::exception& e) {
        impl_->log.Close();
        Logging::DravLog::Error(kEmitter, std::string("Failed to clear the journal. ") + e.what());
    }
}

void StoreJournal::Compact() {
    try {
        // The texts are read back from the log because memory holds only the names. If this fails,
        // compactedSize keeps its old value and the next Record past the bounds tries again.
        impl_->Rewrite(impl_->Latest(nullptr));
    } catch (const std::exception& e) {
        impl_->log.Close();
        Logging::DravLog::Error(kEmitter, std::string("Failed to compact the journal. ") + e.what());
    }
}

}  // namespace Quorim::DataCacheLocalNS
