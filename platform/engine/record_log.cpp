/*
 * Packs integers and byte strings into little-endian form and keeps a log file of checksummed
 * records on top of that. The state that ties the log together is size_, the offset where valid
 * data ends. Visit finds it by walking the records, Append cuts the file there and writes behind
 * it, and Reset sets it anew. It moves forward only after a write, and any requested flush, has
 * succeeded, so a failed append leaves the log ending where it did before.
 */
#include "platform/engine/record_log.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "platform/engine/atomic_file.h"

namespace engine {

// 64-bit FNV-1a: XOR first, then multiply. The unsigned char matters, as a sign-extended byte
// above 0x7f would change the high bits of the hash. Empty input gives the starting value.
uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

void PutU32(std::string& out, uint32_t v) {
    // Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutBytes(std::string& out, std::string_view bytes) {
    PutU32(out, static_cast<uint32_t>(bytes.size()));
    out += bytes;
}

uint64_t ByteReader::Int(int bytes) {
    // Compares against what is left rather than adding to pos, so a large count cannot wrap
    // around.
    if (data.size() - pos < static_cast<size_t>(bytes)) throw std::runtime_error("truncated");
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(data[pos + i])) << (8 * i);
    pos += static_cast<size_t>(bytes);
    return v;
}

// The length is consumed before the payload is checked, so after a throw for a short payload pos
// stands behind the length.
std::string ByteReader::Bytes() {
    size_t n = static_cast<size_t>(Int(4));
    if (data.size() - pos < n) throw std::runtime_error("truncated");
    std::string s(data.substr(pos, n));
    pos += n;
    return s;
}

namespace {

// Builds the exception from errno, so a caller that does cleanup first must save errno and put it
// back.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::system_error(errno, std::generic_category(), what + " '" + path + "'");
}

}  // namespace

RecordLog::RecordLog(std::string path, std::string magic) : path_(std::move(path)), magic_(std::move(magic)) {}

RecordLog::~RecordLog() { Close(); }

// Can be called repeatedly. size_ and known_ survive, so a reopened log goes on at the same
// offset.
void RecordLog::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::vector<std::string> RecordLog::ReadAll() {
    std::vector<std::string> out;
    Visit([&out](std::string_view payload) { out.emplace_back(payload); });
    return out;
}

void RecordLog::Visit(const std::function<void(std::string_view payload)>& visit) {
    constexpr size_t kReadBytes = 64 * 1024;
    known_ = true;
    size_ = 0;
    AtomicFile::CheckFault(AtomicFile::Operation::Read, path_);
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an empty log: size_ stays 0 and the first append writes the header.
        if (errno == ENOENT) return;
        Fail("Cannot open", path_);
    }
    // Closes the descriptor on every way out, including an exception thrown by the visitor.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    std::string buffer;    // the bytes read and not yet handed over start at `pos`
    size_t pos = 0;
    uint64_t offset = 0;   // where buffer[0] is in the file
    bool atEnd = false;
    // Whether `n` bytes from `pos` on are there, reading more (and dropping what was handed over).
    const auto have = [&](size_t n) {
        if (buffer.size() - pos >= n) return true;
        // Moves the unread bytes to the front, which invalidates views into the buffer. Views are
        // therefore taken only after the last call of have for a record.
        buffer.erase(0, pos);
        offset += pos;
        pos = 0;
        while (buffer.size() < n && !atEnd) {
            const size_t old = buffer.size();
            buffer.resize(old + kReadBytes);
            ssize_t got;
            do {
                got = ::pread(fd, buffer.data() + old, kReadBytes, static_cast<off_t>(offset + old));
            } while (got < 0 && errno == EINTR);
            if (got < 0) Fail("Cannot read", path_);
            // Trims the buffer to what really arrived; a read of 0 bytes marks the end of the
            // file.
            buffer.resize(old + static_cast<size_t>(got));
            atEnd = got == 0;
        }
        return buffer.size() >= n;
    };
    // With a short or foreign header size_ stays 0, so the next append starts the file over.
    if (!have(magic_.size()) || buffer.compare(0, magic_.size(), magic_) != 0) return;
    pos = magic_.size();
    size_ = magic_.size();
    while (have(4)) {
        const size_t length = static_cast<size_t>(ByteReader{std::string_view(buffer).substr(pos, 4)}.Int(4));
        // A 5-byte payload takes 4 + 5 + 8 = 17 bytes in the file.
        if (!have(4 + length + 8)) break;  // a torn tail
        const std::string_view framed = std::string_view(buffer).substr(pos, 4 + length);
        if (ByteReader{std::string_view(buffer).substr(pos + framed.size(), 8)}.Int(8) != Fnv1a(framed)) break;
        // The view is valid only during the call, since the next read may move the buffer.
        visit(framed.substr(4));
        pos += framed.size() + 8;
        size_ = offset + pos;
    }
}

std::string RecordLog::Frame(const std::vector<std::string>& records) const {
    std::string out;
    for (const std::string& payload : records) {
        // Marks where this record begins, so that its checksum leaves out the records framed
        // before it.
        const size_t start = out.size();
        PutBytes(out, payload);
        PutU64(out, Fnv1a(std::string_view(out).substr(start)));
    }
    return out;
}

void RecordLog::Open() {
    if (fd_ >= 0) return;
    AtomicFile::CheckFault(AtomicFile::Operation::Write, path_);
    // The error code is not looked at: if the folder could not be made, the open below fails and
    // reports it.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) Fail("Cannot open", path_);
    if (!known_) {
        // Never read: whatever is there is kept only when it is a log of ours.
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        std::string head(magic_.size(), '\0');
        const bool ours = end >= static_cast<off_t>(magic_.size()) &&
                          ::pread(fd_, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) && head == magic_;
        // Only the header is checked here, not the records, so a torn tail is found only by a
        // Visit made before.
        size_ = ours ? static_cast<uint64_t>(end) : 0;
        known_ = true;
    }
}

void RecordLog::Append(const std::vector<std::string>& records, bool sync) {
    Open();
    AtomicFile::CheckFault(AtomicFile::Operation::Write, path_);
    // Size 0 means there is no header yet, so it goes out ahead of the records. With an 8-byte
    // magic and one 5-byte payload, 25 bytes are written.
    std::string bytes = size_ == 0 ? magic_ : std::string();
    bytes += Frame(records);
    // Cut off a torn tail (or a file that was not ours) so that the new records follow whole ones.
    if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) Fail("Cannot write", path_);
    size_t done = 0;
    // pwrite may take only part of the bytes; the loop goes on from where it stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(size_ + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            // The truncation can overwrite errno, and Fail must report the write's own error.
            const int saved = errno;
            if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {}  // best effort: drop the partial records
            errno = saved;
            Fail("Cannot write", path_);
        }
        done += static_cast<size_t>(n);
    }
    if (sync) AtomicFile::CountSync();
    if (sync && ::fdatasync(fd_) != 0) {
        const int saved = errno;
        if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {}
        errno = saved;
        Fail("Cannot flush", path_);
    }
    size_ += bytes.size();
}

void RecordLog::Sync() {
    Open();
    AtomicFile::CountSync();
    if (::fdatasync(fd_) != 0) Fail("Cannot flush", path_);
}

void RecordLog::Reset(const std::vector<std::string>& records) {
    if (records.empty()) {
        // Nothing live: cutting back to the header is enough and costs the same at any length.
        Open();
        if (size_ == 0) {
            // An append without records writes just the header.
            Append({}, false);
        } else if (::ftruncate(fd_, static_cast<off_t>(magic_.size())) != 0) {
            Fail("Cannot write", path_);
        }
        size_ = magic_.size();
        return;
    }
    // Closed first so that later appends open the new file by its path and do not write through a
    // descriptor of the replaced one.
    Close();
    const std::string bytes = magic_ + Frame(records);
    AtomicFile::Write(path_, bytes);
    size_ = bytes.size();
    known_ = true;
}

}  // namespace engine
