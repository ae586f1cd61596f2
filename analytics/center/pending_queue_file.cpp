/*
 * Keeps a queue of JSON texts in an append-only log and rebuilds it by replaying that log. Load
 * must come before the first Add on an existing file, since the replay also moves the sequence
 * counter past the numbers in use. The other operations keep counts of live and dead records, from
 * which Remove decides when to rewrite the file. Write errors are logged and swallowed, so the
 * counts move on even when a record did not reach the file.
 */
#include "analytics/center/pending_queue_file.h"

#include <filesystem>
#include <map>

#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"

namespace Quorim::Analytics {

namespace {

constexpr const char* kMagic = "QRQUEUE1";
constexpr char kAdd = 'A';
constexpr char kUpdate = 'U';
constexpr char kRemove = 'R';
// A rewrite waits until this many dead records have gathered, and until they outnumber the live ones.
constexpr size_t kCompactAfter = 1024;

// A record is the operation letter, the sequence number in eight bytes and, for additions and
// updates, the JSON text. Load reads them back in this order.
std::string Payload(char op, uint64_t seq, const std::string* json) {
    std::string out(1, op);
    engine::PutU64(out, seq);
    if (json) engine::PutBytes(out, *json);
    return out;
}

}  // namespace

PendingQueueFile::PendingQueueFile(std::string path) : log_(std::move(path), kMagic) {}

std::string PendingQueueFile::PathFor(const std::string& storedKey) {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / (storedKey + ".queue")).string();
}

bool PendingQueueFile::Exists() const {
    // With the error code overload a failed check counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(log_.Path(), ec);
}

std::vector<PendingQueueFile::Entry> PendingQueueFile::Load() {
    std::vector<std::string> records;
    try {
        records = log_.ReadAll();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Analytics queue could not be read: ") + e.what());
    }
    std::map<uint64_t, std::string> live;  // sequence numbers grow with arrival
    size_t total = 0;
    for (const std::string& payload : records) {
        try {
            engine::ByteReader r{payload};
            const char op = static_cast<char>(r.Int(1));
            const uint64_t seq = r.Int(8);
            // Removed records count too, so a number still in the log is not given out twice.
            nextSeq_ = std::max(nextSeq_, seq + 1);
            ++total;
            if (op == kAdd) live[seq] = r.Bytes();
            else if (op == kUpdate) {
                if (auto it = live.find(seq); it != live.end()) it->second = r.Bytes();
            } else if (op == kRemove) {
                live.erase(seq);
            }
        } catch (const std::exception&) {
            // An unreadable record ends the replay; what was replayed before it stays.
            break;
        }
    }
    live_ = live.size();
    dead_ = total - live_;
    return {live.begin(), live.end()};
}

uint64_t PendingQueueFile::Add(const std::string& json) {
    const uint64_t seq = nextSeq_++;
    Append(Payload(kAdd, seq, &json));
    ++live_;
    return seq;
}

void PendingQueueFile::Update(uint64_t seq, const std::string& json) {
    Append(Payload(kUpdate, seq, &json));
    ++dead_;
}

void PendingQueueFile::Remove(uint64_t seq) {
    if (live_ > 0) --live_;
    if (live_ == 0) {
        // Empty again: back to the header, however long the file had grown.
        try {
            log_.Reset({});
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Analytics queue could not be written: ") + e.what());
        }
        dead_ = 0;
        return;
    }
    Append(Payload(kRemove, seq, nullptr));
    // Both the original addition and this removal are now dead. From 3000 live records with no
    // updates, the 1001st removal gives 2002 dead against 1999 live and starts the rewrite.
    dead_ += 2;
    if (dead_ >= kCompactAfter && dead_ > live_) Compact();
}

void PendingQueueFile::Sync() {
    try {
        log_.Sync();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Analytics queue could not be written: ") + e.what());
    }
}

void PendingQueueFile::Append(std::string payload) {
    try {
        log_.Append({std::move(payload)}, false);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Analytics queue could not be written: ") + e.what());
    }
}

void PendingQueueFile::Compact() {
    const std::vector<Entry> live = Load();
    std::vector<std::string> records;
    records.reserve(live.size());
    // Sequence numbers are kept, since callers still pass them to Update and Remove.
    for (const auto& [seq, json] : live) records.push_back(Payload(kAdd, seq, &json));
    try {
        log_.Reset(records);
        // Cleared only after a successful rewrite; a failed one leaves the count from Load, so a
        // later removal can try again.
        dead_ = 0;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Analytics queue could not be written: ") + e.what());
    }
}

}  // namespace Quorim::Analytics
