/*
 * Writes files through a temporary in the target's folder, then renames it into place.
 * WriteTemporary makes the file, Commit renames it and SyncFolder makes the rename durable; Write,
 * Replace and WriteMany combine these steps with different amounts of syncing, while Overwrite
 * writes in place. Fail builds its exception from errno, so cleanup that runs before it has to
 * preserve errno. The hooks and the sync counter are process-wide.
 */
#include "platform/engine/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
AtomicFile::BeforeRenameHook& Hook() {
    static AtomicFile::BeforeRenameHook h;
    return h;
}
AtomicFile::FaultHook& Faults() {
    static AtomicFile::FaultHook h;
    return h;
}

std::atomic<std::uint64_t>& Syncs() {
    static std::atomic<std::uint64_t> n{0};
    return n;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::system_error(errno, std::generic_category(), what + " '" + path + "'");
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
    size_t done = 0;
    // write may take fewer bytes than asked: if it takes 6 of 10, the next turn sends the
    // remaining 4 from offset 6. A signal that arrives before any byte is written gives EINTR, and
    // the call is repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", path);
        }
        done += static_cast<size_t>(n);
    }
}

// A rename changes the folder, not the file's content, so the folder needs its own fsync for the
// new name to survive a power loss.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // best effort: the rename itself already happened
    AtomicFile::CountSync();
    ::fsync(fd);
    ::close(fd);
}

const char kTempMarker[] = ".tmp";

}  // namespace

namespace {

std::filesystem::path FolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "save.json" has no parent, and an empty path could not be created or
    // opened, so the current folder is named explicitly.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Writes the bytes to a fresh temporary beside the target and returns its path; with `sync` the
// temporary is flushed to disk before it is closed.
std::string WriteTemporary(const std::string& path, const std::string& bytes, bool sync) {
    namespace fs = std::filesystem;
    AtomicFile::CheckFault(AtomicFile::Operation::Write, path);
    const fs::path folder = FolderOf(path);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error("Cannot create folder '" + folder.string() + "': " + ec.message());

    // The process id separates processes and the counter separates calls within one, so two
    // writers do not share a temporary.
    static std::atomic<unsigned> counter{0};
    // A name near the file system's limit is cut so that its temporary still fits.
    const std::string suffix = kTempMarker + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const std::string name = fs::path(path).filename().string();
    constexpr size_t kNameMax = 255;
    std::string temp = path + suffix;
    // With the 10-character suffix ".tmp1234-0", a 250-character name would reach 260, so it is
    // cut to 245 and the temporary's name is exactly 255 long.
    if (name.size() + suffix.size() > kNameMax)
        temp = (folder / (name.substr(0, kNameMax - suffix.size()) + suffix)).string();
    // The mode stays with the file through the rename, so the target takes 0600 and not the mode
    // it had before.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fail("Cannot create", temp);
    // A failed write closes and removes its temporary before the error goes on.
    try {
        WriteAll(fd, bytes, temp);
        if (sync) AtomicFile::CountSync();
        if (sync && ::fsync(fd) != 0) Fail("Cannot flush", temp);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    ::close(fd);
    return temp;
}

// Renames the temporary over the target unless the test hook stops it there (a simulated crash).
// Returns false when stopped.
bool RunBeforeRenameHook(const std::string& path) {
    AtomicFile::BeforeRenameHook hook;
    {
        // Copied under the lock and called outside it, so a slow hook blocks nobody and a hook may
        // install another.
        std::lock_guard lock(HookMutex());
        hook = Hook();
    }
    return !hook || hook(path);
}

bool Commit(const std::string& temp, const std::string& path, const std::string& previousPath = "") {
    if (!RunBeforeRenameHook(temp)) return false;
    // Best effort: without it the replaced bytes are simply gone, as without a previous path.
    if (!previousPath.empty()) ::rename(path.c_str(), previousPath.c_str());
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // unlink may overwrite errno, and Fail must report the rename's reason.
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        Fail("Cannot replace", path);
    }
    return true;
}

}  // namespace

void AtomicFile::Write(const std::string& path, const std::string& bytes, const std::string& previousPath) {
    const std::string temp = WriteTemporary(path, bytes, true);
    // Synced after the rename, as an earlier sync would not cover the new name.
    if (Commit(temp, path, previousPath)) SyncFolder(FolderOf(path));
}

void AtomicFile::Replace(const std::string& path, const std::string& bytes) {
    Commit(WriteTemporary(path, bytes, false), path);
}

std::vector<std::string> AtomicFile::WriteMany(const std::vector<Entry>& entries) {
    std::vector<std::string> errors(entries.size());
    std::vector<std::string> temps(entries.size());
    // An empty temps[i] marks an entry that has dropped out, so the later passes skip it while
    // errors[i] keeps the reason.
    for (size_t i = 0; i < entries.size(); ++i) {
        try {
            temps[i] = WriteTemporary(entries[i].path, entries[i].bytes, false);
        } catch (const std::exception& e) {
            errors[i] = e.what();
        }
    }
    // Every temporary is durable before any rename.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (temps[i].empty()) continue;
        // Reopening read-only is enough, as fsync flushes the file's data whichever descriptor
        // wrote it.
        int fd = ::open(temps[i].c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) CountSync();
        if (fd < 0 || ::fsync(fd) != 0) {
            errors[i] = "Cannot flush '" + temps[i] + "': " + std::strerror(errno);
            ::unlink(temps[i].c_str());
            temps[i].clear();
        }
        if (fd >= 0) ::close(fd);
    }
    std::vector<std::filesystem::path> folders;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (temps[i].empty()) continue;
        try {
            if (!Commit(temps[i], entries[i].path)) continue;
        } catch (const std::exception& e) {
            errors[i] = e.what();
            continue;
        }
        std::filesystem::path folder = FolderOf(entries[i].path);
        // Ten files in one folder cost ten file syncs but one folder sync.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const auto& folder : folders) SyncFolder(folder);
    return errors;
}

std::optional<std::string> AtomicFile::Read(const std::string& path) {
    CheckFault(Operation::Read, path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Just a missing file gives nullopt; an existing empty file gives an empty string.
        if (errno == ENOENT) return std::nullopt;
        Fail("Cannot open", path);
    }
    std::string out;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            Fail("Cannot read", path);
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

std::string AtomicFile::MoveAside(const std::string& path) {
    std::string aside = path + ".corrupt";
    ::rename(path.c_str(), aside.c_str());
    return aside;
}

void AtomicFile::SetBeforeRenameHookForTests(BeforeRenameHook hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

void AtomicFile::SetFaultHookForTests(FaultHook hook) {
    std::lock_guard lock(HookMutex());
    Faults() = std::move(hook);
}

void AtomicFile::Overwrite(const std::string& path, const std::string& bytes) {
    CheckFault(Operation::Write, path);
    if (!RunBeforeRenameHook(path)) return;  // a simulated crash before the bytes land
    // Not O_TRUNC: a file cut to nothing and written again is pushed to the disk at close by some
    // file systems, which is the cost this write exists to avoid; a longer old text is cut after.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // The folder is made only after a failed open, so the usual write costs no folder check. Its
    // error code is not looked at, because the second open then fails and sets errno for Fail.
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(FolderOf(path), ec);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    }
    if (fd < 0) Fail("Cannot open", path);
    try {
        WriteAll(fd, bytes, path);
        struct stat st {};
        if (::fstat(fd, &st) != 0) Fail("Cannot inspect", path);
        // Over an old text of 100 bytes, 60 new bytes leave 40 stale ones, which are cut here; a
        // file that is no longer than the new text needs no cut.
        if (st.st_size > static_cast<off_t>(bytes.size()) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
            Fail("Cannot cut", path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

// Relaxed is enough, as the count orders no other data.
void AtomicFile::CountSync() { Syncs().fetch_add(1, std::memory_order_relaxed); }
std::uint64_t AtomicFile::SyncCountForTests() { return Syncs().load(std::memory_order_relaxed); }

void AtomicFile::CheckFault(Operation op, const std::string& path) {
    FaultHook hook;
    {
        std::lock_guard lock(HookMutex());
        hook = Faults();
    }
    if (!hook) return;
    if (const int error = hook(op, path)) {
        // Fail reads errno, so the injected error gives the same exception type as a real one.
        errno = error;
        Fail(op == Operation::Read ? "Cannot open" : "Cannot create", path);
    }
}

std::optional<std::string> AtomicFile::CheckWritableFolder(const std::string& folder) {
    std::error_code ec;
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
        return "'" + folder + "' is not a folder";
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create the folder '" + folder + "': " + ec.message();
    // A real write, as permissions alone do not tell (root, read-only mounts, full disks).
    try {
        const std::string probe = (std::filesystem::path(folder) / ".write-check").string();
        // The probe name itself is not created: WriteTemporary makes a temporary beside it, which
        // is removed again without a rename.
        const std::string temp = WriteTemporary(probe, "ok", false);
        ::unlink(temp.c_str());
    } catch (const std::exception& e) {
        return "the folder '" + folder + "' cannot be written: " + e.what();
    }
    return std::nullopt;
}

bool AtomicFile::IsTemporaryName(const std::string& fileName) {
    // Searched anywhere in the name because the process id and counter follow the marker, as in
    // "save.json.tmp1234-0".
    return fileName.find(kTempMarker) != std::string::npos;
}

}  // namespace engine
