#include "data/local/store_journal.h"

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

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

std::string Encode(const StoreJournal::Change& change) {
    std::string out(1, change.text ? kSet : kDelete);
    engine::PutBytes(out, change.name);
    if (change.text) engine::PutBytes(out, *change.text);
    return out;
}

void SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;  // gone since: nothing to make durable
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

struct StoreJournal::Impl {
    std::string folder;
    engine::RecordLog log;
    std::set<std::string> inJournal;  // names with a record since the last fold
    std::set<std::string> applied;    // per-key files written, not yet synced

    explicit Impl(std::string f) : folder(f), log(f + ".journal", kMagic) {}
};

StoreJournal::StoreJournal(std::string folder) : impl_(std::make_unique<Impl>(std::move(folder))) {}
StoreJournal::~StoreJournal() = default;

namespace {
std::map<std::string, std::unique_ptr<StoreJournal>>& Journals() {
    static auto* journals = new std::map<std::string, std::unique_ptr<StoreJournal>>();  // lives for the process
    return *journals;
}
}  // namespace

void StoreJournal::ForgetForTests() { Journals().clear(); }

StoreJournal& StoreJournal::For(const std::string& folder) {
    auto& slot = Journals()[folder];
    if (!slot) {
        slot.reset(new StoreJournal(folder));
        slot->Replay();
    }
    return *slot;
}

void StoreJournal::Replay() {
    std::vector<std::string> records;
    try {
        records = impl_->log.ReadAll();
    } catch (const std::exception& e) {
        Logging::DravLog::Error(kEmitter, std::string("Failed to read the journal. ") + e.what());
        return;
    }
    // The newest record of each name wins.
    std::map<std::string, std::optional<std::string>> latest;
    for (const std::string& payload : records) {
        try {
            engine::ByteReader r{payload};
            const char op = static_cast<char>(r.Int(1));
            std::string name = r.Bytes();
            if (op == kSet) latest[name] = r.Bytes();
            else if (op == kDelete) latest[name] = std::nullopt;
        } catch (const std::exception&) {
            break;  // cannot happen for a record whose checksum held; stop rather than guess
        }
    }
    bool whole = true;
    for (const auto& [name, text] : latest) {
        const std::string path = (fs::path(impl_->folder) / name).string();
        try {
            if (text) {
                engine::AtomicFile::Write(path, *text);
            } else {
                std::error_code ec;
                fs::remove(path, ec);
            }
        } catch (const std::exception& e) {
            whole = false;
            Logging::DravLog::Error(kEmitter, "Failed to save key : " + name + ". " + e.what());
        }
    }
    if (!latest.empty()) SyncPath(impl_->folder, O_RDONLY | O_DIRECTORY);
    if (!whole) return;  // kept for the next start
    if (!records.empty()) CutBack();
}

void StoreJournal::Record(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    std::vector<std::string> records;
    records.reserve(changes.size());
    for (const Change& c : changes) records.push_back(Encode(c));
    try {
        impl_->log.Append(records, true);
    } catch (...) {
        impl_->log.Close();
        throw;
    }
    impl_->log.Close();  // one descriptor per store folder would add up over many folders
    for (const Change& c : changes) impl_->inJournal.insert(c.name);
}

void StoreJournal::Applied(const std::vector<std::string>& names) {
    impl_->applied.insert(names.begin(), names.end());
    if (impl_->log.Size() >= kFoldBytes) Fold();
}

void StoreJournal::Deleted(const std::string& name) {
    impl_->applied.erase(name);
    if (!impl_->inJournal.count(name)) return;
    try {
        Record({{name, std::nullopt}});
    } catch (const std::exception& e) {
        Logging::DravLog::Error(kEmitter, "Failed to delete key : " + name + ". " + e.what());
    }
}

void StoreJournal::Clear() {
    impl_->applied.clear();
    CutBack();
}

void StoreJournal::Fold() {
    for (const std::string& name : impl_->applied) SyncPath((fs::path(impl_->folder) / name).string(), O_RDONLY);
    SyncPath(impl_->folder, O_RDONLY | O_DIRECTORY);
    impl_->applied.clear();
    CutBack();
}

void StoreJournal::CutBack() {
    impl_->inJournal.clear();
    try {
        impl_->log.Reset({});
        impl_->log.Sync();
    } catch (const std::exception& e) {
        Logging::DravLog::Error(kEmitter, std::string("Failed to clear the journal. ") + e.what());
    }
    impl_->log.Close();
}

}  // namespace Quorim::DataCacheLocalNS
