#pragma once
// Binary files of the engine's stores: little-endian packing, the FNV-1a checksum, and an
// append-only log of checksummed records behind a fixed header (the local store's journal, the
// analytics queues).
//
// A log record is framed as u32 length, the payload, u64 FNV-1a of length and payload. Reading
// stops at the first torn or damaged record (a crash in the middle of an append); the next append
// cuts it off first, so later records stay readable.
//
// Threading: a RecordLog is used by one thread at a time (its owner's lock).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

uint64_t Fnv1a(std::string_view bytes);
void PutU32(std::string& out, uint32_t v);
void PutU64(std::string& out, uint64_t v);
void PutBytes(std::string& out, std::string_view bytes);  // u32 length, then the bytes

// Reads what the Put functions wrote; throws std::runtime_error("truncated") past the end.
struct ByteReader {
    std::string_view data;
    size_t pos = 0;
    uint64_t Int(int bytes);
    std::string Bytes();
    bool AtEnd() const { return pos == data.size(); }
};

class RecordLog {
public:
    RecordLog(std::string path, std::string magic);
    ~RecordLog();
    RecordLog(const RecordLog&) = delete;
    RecordLog& operator=(const RecordLog&) = delete;

    // Every whole record, oldest first; none when the file is missing or its header is wrong.
    // Throws std::system_error when the file exists but cannot be read.
    std::vector<std::string> ReadAll();
    // The same records handed over one at a time as the file is read, so that reading a long log
    // holds about one record (or one read's worth) at a time, never the whole file.
    void Visit(const std::function<void(std::string_view payload)>& visit);
    // Appends the records in one write; with `sync` they are on disk when it returns. Creates the
    // file (and its folder) when missing. Throws std::system_error naming the file.
    void Append(const std::vector<std::string>& records, bool sync);
    // Replaces the whole file atomically (and durably) with the header and these records; with
    // none, cuts the file back to its header.
    void Reset(const std::vector<std::string>& records);
    // Makes what was appended or cut so far durable.
    void Sync();
    // Closes the open file (the next append reopens it).
    void Close();
    // Bytes of the file as far as this log knows (header included).
    uint64_t Size() const { return size_; }
    const std::string& Path() const { return path_; }

private:
    std::string Frame(const std::vector<std::string>& records) const;
    void Open();

    std::string path_;
    std::string magic_;
    int fd_ = -1;
    uint64_t size_ = 0;
    bool known_ = false;  // size_ is the valid end of the file
};

}  // namespace engine
