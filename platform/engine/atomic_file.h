#pragma once
// Whole-file replacement that never leaves a half-written file behind: the bytes go to a temporary
// in the same folder, are flushed to disk, and only then renamed over the target. A crash at any
// point leaves either the old file or the new one, plus at worst a stray temporary that readers
// ignore. Safe to call from any thread; writes to the same path must be serialised by the caller.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AtomicFile {
public:
    // Creates the parent folders as needed. Throws std::runtime_error with the path and the
    // system's reason when the file cannot be written. With `previousPath`, the file being replaced
    // becomes that file once the new bytes are on disk (a second generation to fall back to).
    static void Write(const std::string& path, const std::string& bytes, const std::string& previousPath = "");

    // Replaces the file as Write does but leaves durability to the caller (a journal that holds
    // the same bytes): nothing is synced.
    static void Replace(const std::string& path, const std::string& bytes);

    // Writes the bytes over the file in place: no temporary, no rename, no sync (creating it and its
    // folder when missing). A crash may leave the file torn, so only for callers whose journal holds
    // the same bytes and repairs the file. Throws std::system_error as Replace does.
    static void Overwrite(const std::string& path, const std::string& bytes);

    // Replaces several files with the same guarantee as Write, but makes them durable together:
    // every temporary is written and synced, then each is renamed and each folder synced once. A crash leaves every file either old or new. Returns, per entry, an
    // empty text on success or the reason it failed; a failed entry does not stop the others.
    struct Entry {
        std::string path;
        std::string bytes;
    };
    static std::vector<std::string> WriteMany(const std::vector<Entry>& entries);

    // Whole content, or nothing when the file does not exist. Throws when it exists but cannot be read.
    static std::optional<std::string> Read(const std::string& path);

    // Renames an unreadable file to "<path>.corrupt" (replacing an older one) so that the next
    // write does not destroy it; returns the new path. Best effort: a failed rename is ignored.
    static std::string MoveAside(const std::string& path);

    // Test hook run after the temporary is on disk and before the rename (for Overwrite, with the
    // file's own path, before any byte is written); returning false stops the write there, as a
    // crash would (the temporary is left in place). Process-wide.
    using BeforeRenameHook = std::function<bool(const std::string& tempPath)>;
    static void SetBeforeRenameHookForTests(BeforeRenameHook hook);

    // Test hook that makes reads or writes of chosen paths fail as the system would: it returns an
    // errno value (EACCES, ENOSPC, ...) or 0 to let the operation run. Writes are checked before
    // their temporary is made, reads before the file is opened. Process-wide.
    enum class Operation { Read, Write };
    using FaultHook = std::function<int(Operation op, const std::string& path)>;
    static void SetFaultHookForTests(FaultHook hook);
    // Throws as a failed system call on `path` would when the fault hook says so.
    static void CheckFault(Operation op, const std::string& path);

    // Whether files can be made in `folder` (created when missing): nothing when they can, else the
    // reason, naming the folder.
    static std::optional<std::string> CheckWritableFolder(const std::string& folder);

    // Every fsync or fdatasync of this layer's file writers (these and the record log) is counted:
    // tests tell how many syncs a piece of work cost.
    static void CountSync();
    static std::uint64_t SyncCountForTests();

    // Temporaries are named "<file>.tmp<suffix>"; this tells whether a name is one of them.
    static bool IsTemporaryName(const std::string& fileName);
};

}  // namespace engine
