#pragma once
// Whole-file replacement that never leaves a half-written file behind: the bytes go to a temporary
// in the same folder, are flushed to disk, and only then renamed over the target. A crash at any
// point leaves either the old file or the new one, plus at worst a stray temporary that readers
// ignore. Safe to call from any thread; writes to the same path must be serialised by the caller.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AtomicFile {
public:
    // Creates the parent folders as needed. Throws std::runtime_error with the path and the
    // system's reason when the file cannot be written.
    static void Write(const std::string& path, const std::string& bytes);

    // Replaces several files with the same guarantee as Write, but makes them durable together:
    // every temporary is written, the file system is synced once, then each is renamed and each
    // folder synced once. A crash leaves every file either old or new. Returns, per entry, an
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

    // Test hook run after the temporary is on disk and before the rename; returning false stops
    // the write there, as a crash would (the temporary is left in place). Process-wide.
    using BeforeRenameHook = std::function<bool(const std::string& tempPath)>;
    static void SetBeforeRenameHookForTests(BeforeRenameHook hook);

    // Temporaries are named "<file>.tmp<suffix>"; this tells whether a name is one of them.
    static bool IsTemporaryName(const std::string& fileName);
};

}  // namespace engine
