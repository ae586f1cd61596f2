#pragma once
// The local store's long texts (file strings, object and dictionary texts, the key registry), one
// UTF-8 file per key in the folder "DataCacheLocal" of the persistent data folder.
//
// Reads come from memory copies after the first. Writes update the memory copy at once and mark the
// key pending; pending keys are written 500 ms after the last write on a pool thread, and at once on
// every focus change, on quit and on Flush. A flush appends the pending texts to the store's journal
// (store_journal.h) and syncs it once, then writes each file over in place, so a crash mid-flush
// leaves every text recoverable: a file it tore is written again from the journal at the next start.
// FlushToJournal stops at the sync: the files follow on a pool thread, one at a time and only the
// latest text of a key written again meanwhile; until its file holds it, every reader of the folder
// (any instance, the statics, listings) gets the text from memory, and a start after a kill writes
// it from the journal. A write that fails is logged once per key and tried
// again after a wait that doubles with each failing flush (500 ms up to a minute), at most
// MAX_TIMED_TRIES times, then only by later flushes (a write, focus, quit, Save); an error no retry
// mends (an invalid name) is logged and not retried, and the timer stops once the storage is
// destroyed. Other keys go ahead.
//
// Keys map to file names by replacing each of / : * ? " < > | (and the backslash and NUL) with "_";
// the names ".", ".." and "" that would point at folders map to "%2E", "%2E%2E" and "%00"; a name
// longer than the file system allows maps to a cut name and a hash (MAX_NAME_BYTES).
//
// Threading: every member may be called from any thread. One mutex guards the memory copies and the
// pending set; file writes and deletions of the folder (all instances and the static operations)
// run one at a time under a process-wide lock, which the pending set's lock never waits on. The
// focus and quit handlers are attached only when constructed on the main thread with a world.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorim::DataCacheLocalNS {

class ApplicationEventsHook;

class FileStorage {
public:
    static constexpr const char* FOLDER_NAME = "DataCacheLocal";
    static constexpr const char* ILLEGAL_CHARACTERS = "[/:*?\"<>|]";
    static constexpr int FLUSH_DELAY_MS = 500;
    // The file system's limit for one name; longer keys map to LONG_NAME_PREFIX_BYTES of the name,
    // "~" and 16 hex digits of the key's hash.
    static constexpr size_t MAX_NAME_BYTES = 255;
    static constexpr size_t LONG_NAME_PREFIX_BYTES = 200;
    // Failing keys are retried on a timer this many times; after that only by the next flush.
    static constexpr int MAX_TIMED_TRIES = 10;

    // Creates the folder when missing, removes temporaries left by interrupted writes; attaches the focus and quit handlers unless told not to
    // (short-lived instances of the static clean-ups).
    explicit FileStorage(bool attachHandlers = true);
    ~FileStorage();  // Dispose; an armed delayed flush still writes the pending keys
    FileStorage(const FileStorage&) = delete;
    FileStorage& operator=(const FileStorage&) = delete;

    // Detaches the focus and quit handlers (main thread).
    void Dispose();

    // The memory copy, else the file's text; a missing, empty or unreadable file gives the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    // Removes the memory copy, the pending write and the file.
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // File name -> text (memory copy, else the file) for every file of the folder and every text
    // still waiting for its file, added to `dict`.
    std::map<std::string, std::string> GetAllData(std::map<std::string, std::string> dict = {});
    // Writes every pending key now, on the calling thread, and every text of the folder still
    // waiting for its file.
    void Flush();
    // Makes every pending key durable now (one sync of the journal) and leaves the files to a pool
    // thread. A file write that fails there is retried as a failing Flush's.
    void FlushToJournal();

    // The folder for the current persistent data folder.
    static std::string StoragePath();
    static std::string GetStringStatic(const std::string& key, const std::string& defaultValue = "");
    // Writes the file at once; a failure is logged (nothing retries it).
    static void SetStringStatic(const std::string& key, const std::string& value);
    static void DeleteKeyStatic(const std::string& key);
    static void DeleteAllStatic();
    // File names of the folder, sorted; temporaries left by an interrupted write are not keys.
    static std::vector<std::string> GetKeys();
    // The file's full path when it exists.
    static std::optional<std::string> GetPathForKey(const std::string& key);
    static std::string SanitizeKey(const std::string& key);

    // Pending keys, for tests.
    std::vector<std::string> PendingKeysForTests() const;
    // While held, texts journaled by FlushToJournal wait for their files (a kill between the
    // journal's sync and the files); releasing lets them be written.
    static void HoldWritesBehindForTests(bool hold);
    // Forgets the texts waiting for their files, as the end of the process would.
    static void DiscardWritesBehindForTests();

private:
    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<ApplicationEventsHook> hook_;
};

}  // namespace Quorim::DataCacheLocalNS
