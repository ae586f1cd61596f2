#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <new>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "data/local/preferences_to_file_storage.h"
#include "local_store_fixture.h"
#include "data/local/store_journal.h"
#include "platform/engine/atomic_file.h"
#include "platform/runtime/clock.h"

// The bytes that operator new hands out, counted while a test asks: how much one operation holds at
// once at the most.
namespace {
std::atomic<bool> countingBytes{false};
std::atomic<long long> liveBytes{0}, mostLiveBytes{0};

void* CountedNew(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (countingBytes.load(std::memory_order_relaxed)) {
        const long long now = liveBytes += static_cast<long long>(malloc_usable_size(p));
        long long most = mostLiveBytes.load();
        while (now > most && !mostLiveBytes.compare_exchange_weak(most, now)) {}
    }
    return p;
}
void CountedDelete(void* p) noexcept {
    if (p && countingBytes.load(std::memory_order_relaxed)) liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

// The most bytes `operation` held at once beyond what was live before it.
template <typename Operation>
long long MostBytesHeldBy(Operation&& operation) {
    liveBytes = 0;
    mostLiveBytes = 0;
    countingBytes = true;
    operation();
    countingBytes = false;
    return mostLiveBytes.load();
}
}  // namespace

// Every form that allocates with malloc is replaced, the non-throwing ones too (the standard library
// takes its temporary buffers with them and gives them back through the sized delete).
void* operator new(std::size_t n) { return CountedNew(n); }
void* operator new[](std::size_t n) { return CountedNew(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return CountedNew(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedDelete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedDelete(p); }
void operator delete(void* p) noexcept { CountedDelete(p); }
void operator delete[](void* p) noexcept { CountedDelete(p); }
void operator delete(void* p, std::size_t) noexcept { CountedDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedDelete(p); }

namespace Quorim::StoreTests {
namespace {

using engine::AtomicFile;
using engine::Preferences;

// Counts the files written (each atomic write passes the hook once); can stop writes as a crash would.
class FileStorageTest : public LocalStoreTest {
protected:
    FileStorageTest() {
        AtomicFile::SetBeforeRenameHookForTests([this](const std::string&) {
            ++writes_;
            return !crash_.load();
        });
    }
    ~FileStorageTest() override {
        Files::HoldWritesBehindForTests(false);
        rt::Pool().WaitIdle();
        AtomicFile::SetBeforeRenameHookForTests(nullptr);
        AtomicFile::SetFaultHookForTests(nullptr);
    }
    // Writes of the key's file fail with `error`; each try's time (seconds) is recorded.
    void FailWrites(const std::string& name, int error) {
        AtomicFile::SetFaultHookForTests([this, path = FilePath(name), error](AtomicFile::Operation op, const std::string& p) {
            if (op != AtomicFile::Operation::Write || p != path) return 0;
            std::lock_guard lock(triesMutex_);
            tries_.push_back(rt::Clock::Current().RealtimeSinceStartup());
            return error;
        });
    }
    std::vector<double> Tries() {
        std::lock_guard lock(triesMutex_);
        return tries_;
    }
    // Steps virtual time in half-seconds, letting each delayed flush run.
    void AdvanceMinutes(int minutes) {
        for (int i = 0; i < minutes * 120; ++i) AdvanceMs(500);
    }
    size_t Logs(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& e : log_.Entries()) n += e.message.find(fragment) != std::string::npos;
        return n;
    }

    std::mutex triesMutex_;
    std::vector<double> tries_;

    std::atomic<int> writes_{0};
    std::atomic<bool> crash_{false};
};

TEST_F(FileStorageTest, WritesWaitForAQuietHalfSecond) {
    Files files;
    files.SetString("k", "first");
    AdvanceMs(300);
    files.SetString("k", "second");  // restarts the wait
    AdvanceMs(499);
    EXPECT_EQ(writes_, 0);
    EXPECT_FALSE(FileExists("k"));
    EXPECT_EQ(files.GetString("k"), "second");
    AdvanceMs(1);
    EXPECT_EQ(writes_, 1);
    EXPECT_EQ(FileText("k"), "second");
    EXPECT_TRUE(files.PendingKeysForTests().empty());
    files.Flush();  // nothing pending: no file touched
    EXPECT_EQ(writes_, 1);
}

TEST_F(FileStorageTest, FocusChangesAndQuitWriteAtOnce) {
    struct Case {
        const char* what;
        std::function<void(engine::World&)> event;
    };
    const std::vector<Case> cases = {
        {"focus lost", [](engine::World& w) { w.SetFocus(false); }},
        {"focus gained", [](engine::World& w) { w.SetFocus(false), w.SetFocus(true); }},
        {"quit", [](engine::World& w) { w.Quit(); }},
    };
    for (const Case& c : cases) {
        NewWorld();
        writes_ = 0;
        Files files;
        files.SetString(c.what, "text");
        c.event(*world_);
        EXPECT_EQ(writes_, 1) << c.what;
        EXPECT_EQ(FileText(c.what), "text") << c.what;
        AdvanceMs(1000);  // the armed delay was cancelled
        EXPECT_EQ(writes_, 1) << c.what;
    }
}

TEST_F(FileStorageTest, ADisposedStorageStillWritesWhatItWasGiven) {
    {
        Files files;
        files.SetString("k", "v");
        files.Dispose();
        world_->SetFocus(false);
        EXPECT_FALSE(FileExists("k"));
    }
    AdvanceMs(500);
    EXPECT_EQ(FileText("k"), "v");
}

// A flush writes each file over in place (no temporary renamed over it); a crash that tears a file
// loses nothing, since the journal holds the text and the next start writes it again.
TEST_F(FileStorageTest, AFileTornByACrashIsWrittenAgainFromTheJournal) {
    Files::SetStringStatic("k", "version 1 of the text");
    Files files;
    files.SetString("k", "version 2");
    AtomicFile::SetBeforeRenameHookForTests([](const std::string& path) {
        std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "vers";  // torn, then the crash
        return false;
    });
    files.Flush();
    AtomicFile::SetBeforeRenameHookForTests(nullptr);
    EXPECT_EQ(FileText("k"), "vers" + std::string("ion 1 of the text"));
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(folder_.File("DataCacheLocal")),
                             std::filesystem::directory_iterator());
    };
    EXPECT_EQ(entries(), 1);  // the file itself was written: no temporary beside it
    EXPECT_EQ(Files::GetKeys(), (std::vector<std::string>{"k"}));

    DataCacheLocalNS::StoreJournal::ForgetForTests();  // a new process
    Files restarted;
    EXPECT_EQ(FileText("k"), "version 2");
    EXPECT_EQ(restarted.GetString("k"), "version 2");
    EXPECT_EQ(restarted.GetAllData(), (std::map<std::string, std::string>{{"k", "version 2"}}));
}

TEST_F(FileStorageTest, AFailedWriteIsRetriedAndOthersGoAhead) {
    Files files;
    std::filesystem::create_directories(FilePath("blocked"));
    files.SetString("blocked", "x");
    files.SetString("fine", "y");
    files.Flush();
    EXPECT_EQ(FileText("fine"), "y");
    EXPECT_TRUE(Logged("Failed to save key : blocked. Will retry later."));
    EXPECT_EQ(files.PendingKeysForTests(), (std::vector<std::string>{"blocked"}));
    std::filesystem::remove(FilePath("blocked"));
    AdvanceMs(500);
    EXPECT_EQ(FileText("blocked"), "x");
    EXPECT_TRUE(files.PendingKeysForTests().empty());
}

TEST_F(FileStorageTest, AFailingWriteIsLoggedOnceAndRetriedLessAndLessOften) {
    Files files;
    FailWrites("full", ENOSPC);
    files.SetString("full", "x");
    files.SetString("fine", "y");
    files.Flush();
    EXPECT_EQ(FileText("fine"), "y");
    AdvanceMinutes(30);
    const std::vector<double> tries = Tries();
    ASSERT_EQ(tries.size(), static_cast<size_t>(Files::MAX_TIMED_TRIES));
    for (size_t i = 2; i < tries.size(); ++i) {
        const double expected = std::min(0.5 * double(1 << (i - 1)), 60.0);
        EXPECT_NEAR(tries[i] - tries[i - 1], expected, 0.51) << i;
    }
    EXPECT_EQ(Logs("Failed to save key : full. Will retry later."), 1u);
    EXPECT_EQ(files.PendingKeysForTests(), (std::vector<std::string>{"full"}));  // kept for a later flush

    AtomicFile::SetFaultHookForTests(nullptr);
    files.Flush();  // the quit's or a focus change's flush
    EXPECT_EQ(FileText("full"), "x");
    EXPECT_TRUE(files.PendingKeysForTests().empty());
}

TEST_F(FileStorageTest, RetriesEndWithTheStorageAndAtAnErrorNoRetryMends) {
    {
        Files files;
        FailWrites("k", ENOSPC);
        files.SetString("k", "x");
        files.Flush();
    }
    AdvanceMinutes(10);
    EXPECT_EQ(Tries().size(), 2u);  // the flush, then the delay that was armed: the last one

    tries_.clear();
    Files files;
    FailWrites("bad", EINVAL);
    files.SetString("bad", "x");
    files.Flush();
    AdvanceMinutes(10);
    EXPECT_EQ(Tries().size(), 1u);
    EXPECT_EQ(Logs("Failed to save key : bad. Not retried."), 1u);
    EXPECT_TRUE(files.PendingKeysForTests().empty());
}

TEST_F(FileStorageTest, LongKeysMapToASafeNameAndKeysThatFitKeepTheirs) {
    const std::string fits(Files::MAX_NAME_BYTES, 'k');
    std::string accents = "a";  // so that byte 200 falls inside a character
    while (accents.size() < 400) accents += "\xc3\xa9";  // "é", two bytes each
    const std::vector<std::string> keys = {fits, fits + "k", fits + "z", accents};
    Files files;
    for (const std::string& key : keys) files.SetString(key, "value of " + key.substr(key.size() - 1));
    files.Flush();
    EXPECT_FALSE(Logged("Failed to save key"));
    EXPECT_EQ(Files::SanitizeKey(fits), fits);
    std::set<std::string> names;
    for (const std::string& key : keys) {
        const std::string name = Files::SanitizeKey(key);
        names.insert(name);
        EXPECT_LE(name.size(), Files::MAX_NAME_BYTES);
        EXPECT_TRUE(FileExists(name)) << name;
        if (key != fits) {
            // Cut at a character boundary: "a" and 99 whole "é" for the accented key.
            EXPECT_EQ(name.find('~'), key == accents ? Files::LONG_NAME_PREFIX_BYTES - 1 : Files::LONG_NAME_PREFIX_BYTES)
                << name;
        }
    }
    EXPECT_EQ(names.size(), keys.size());
    Files restarted;
    for (const std::string& key : keys) EXPECT_EQ(restarted.GetString(key), "value of " + key.substr(key.size() - 1));
}

TEST_F(FileStorageTest, AFlushInterruptedAfterItsJournalIsReplayedAtTheNextStart) {
    Files::SetStringStatic("kept", "version 1");
    Files::SetStringStatic("gone", "old");
    {
        Files files;
        files.SetString("kept", "version 2");
        files.SetString("gone", "written, then deleted");
        crash_ = true;  // the journal is synced, no file is replaced
        files.Flush();
        crash_ = false;
        files.DeleteKey("gone");
    }
    EXPECT_EQ(FileText("kept"), "version 1");
    // A torn record at the end (a crash in the middle of an append) is left out.
    std::ofstream(FilePath("").substr(0, FilePath("").size() - 1) + ".journal", std::ios::app | std::ios::binary)
        << std::string("\x40\x00\x00\x00torn", 8);

    DataCacheLocalNS::StoreJournal::ForgetForTests();  // a new process
    {
        Files restarted;
        EXPECT_EQ(FileText("kept"), "version 2");
        EXPECT_FALSE(FileExists("gone"));
        EXPECT_EQ(Files::GetKeys(), (std::vector<std::string>{"kept"}));
    }
    // The replay left the journal with the latest text of each key only; a second start finds the
    // files up to date and writes none.
    const auto journal = std::filesystem::file_size(folder_.File("DataCacheLocal.journal"));
    EXPECT_LT(journal, 8u + 64u);
    writes_ = 0;
    DataCacheLocalNS::StoreJournal::ForgetForTests();
    Files again;
    EXPECT_EQ(again.GetString("kept"), "version 2");
    EXPECT_EQ(writes_, 0);
    EXPECT_EQ(std::filesystem::file_size(folder_.File("DataCacheLocal.journal")), journal);
}

TEST_F(FileStorageTest, TheJournalIsRewrittenWithTheLatestTextsOnceItHasGrown) {
    Files files;
    const std::string text(256 * 1024, 'x');
    const auto journalSize = [&] { return std::filesystem::file_size(folder_.File("DataCacheLocal.journal")); };
    unsigned long long largest = 0;
    long long mostHeld = 0;
    for (int round = 0; round < 48; ++round) {  // about 25 MB through the journal
        files.SetString("a", text + std::to_string(round));
        files.SetString("b", text);
        mostHeld = std::max(mostHeld, MostBytesHeldBy([&] { files.Flush(); }));
        largest = std::max<unsigned long long>(largest, journalSize());
    }
    EXPECT_LT(largest, DataCacheLocalNS::StoreJournal::kCompactBytes + 2 * (text.size() + 64));
    // A rewrite holds what it keeps, not the whole journal it reads.
    EXPECT_LT(mostHeld, static_cast<long long>(DataCacheLocalNS::StoreJournal::kCompactBytes)) << mostHeld;
    EXPECT_EQ(FileText("a"), text + "47");
    DataCacheLocalNS::StoreJournal::ForgetForTests();
    Files restarted;
    EXPECT_EQ(restarted.GetString("a"), text + "47");
    EXPECT_LT(journalSize(), 3 * (text.size() + 64));
}

TEST_F(FileStorageTest, DeletingAPendingKeyKeepsItDeleted) {
    Files files;
    files.SetString("k", "v");
    files.SetString("other", "w");
    files.DeleteKey("k");
    AdvanceMs(500);
    EXPECT_FALSE(FileExists("k"));
    EXPECT_FALSE(files.HasKey("k"));
    EXPECT_EQ(files.GetString("k", "default"), "default");
    files.DeleteAll();
    EXPECT_TRUE(Files::GetKeys().empty());
    EXPECT_FALSE(files.HasKey("other"));
}

TEST_F(FileStorageTest, KeysMapToSafeFileNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain.key", "plain.key"}, {"a/b", "a_b"},     {"w:x*y?z", "w_x_y_z"}, {"\"<>|", "____"},
        {"back\\slash", "back_slash"}, {".", "%2E"}, {"..", "%2E%2E"},      {"", "%00"},
        {"../up", ".._up"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(Files::SanitizeKey(key), name) << key;

    Files files;
    files.SetString("a/b", "slash");
    files.SetString("", "empty");
    files.Flush();
    EXPECT_EQ(Files::GetKeys(), (std::vector<std::string>{"%00", "a_b"}));
    EXPECT_EQ(Files::GetStringStatic("a/b"), "slash");
    EXPECT_EQ(Files::GetStringStatic("a_b"), "slash");
    EXPECT_EQ(*Files::GetPathForKey("a/b"), FilePath("a_b"));
    EXPECT_FALSE(Files::GetPathForKey("missing"));
}

TEST_F(FileStorageTest, EmptyTextsReadAsMissingAfterARestart) {
    Files files;
    files.SetString("e", "");
    EXPECT_EQ(files.GetString("e", "default"), "");
    files.Flush();
    EXPECT_TRUE(FileExists("e"));
    Files restarted;
    EXPECT_EQ(restarted.GetString("e", "default"), "default");
    EXPECT_EQ(Files::GetStringStatic("e", "default"), "default");
}

// A save waits for the journal's sync only; the per-key files follow on the pool. A kill between the
// two loses nothing: the next start writes the files from the journal.
TEST_F(FileStorageTest, AKillBetweenTheJournalSyncAndTheFilesIsRepairedAtTheNextStart) {
    Files::SetStringStatic("k", "version 1");
    Files::HoldWritesBehindForTests(true);
    Store& s = Start();
    s.SetStringInFile("k", "version 2");
    s.SetStringInFile("new", "added");
    std::atomic<int> keyFiles{0};
    AtomicFile::SetBeforeRenameHookForTests([&](const std::string& path) {
        keyFiles += path.find("/DataCacheLocal/") != std::string::npos;
        return true;
    });
    s.Save();
    EXPECT_EQ(keyFiles, 0);
    EXPECT_EQ(FileText("k"), "version 1");
    EXPECT_FALSE(FileExists("new"));
    {
        // Every reader of the folder has the saved texts meanwhile.
        Files other(false);
        EXPECT_EQ(other.GetString("new"), "added");
        EXPECT_TRUE(other.HasKey("new"));
        EXPECT_EQ(Files::GetStringStatic("k"), "version 2");
    }

    // The kill: the waiting texts and every memory are gone.
    store_.reset();
    Files::DiscardWritesBehindForTests();
    Files::HoldWritesBehindForTests(false);
    DataCacheLocalNS::StoreJournal::ForgetForTests();
    Preferences::Reload();
    EXPECT_EQ(FileText("k"), "version 1");

    Files restarted(false);
    EXPECT_EQ(keyFiles, 3);  // both keys and the key registry
    AtomicFile::SetBeforeRenameHookForTests(nullptr);
    EXPECT_EQ(FileText("k"), "version 2");
    EXPECT_EQ(FileText("new"), "added");
    EXPECT_EQ(restarted.GetString("new"), "added");
    EXPECT_FALSE(Logged("Failed"));
}

// Texts waiting for their files: a key saved again is written once with its latest text, a deletion
// keeps it deleted, a listing writes them first, and a write that fails there is retried as a
// failing flush's is.
TEST_F(FileStorageTest, TextsWaitingForTheirFilesAreWrittenOnceAndKeepDeletions) {
    Files files;
    Files::HoldWritesBehindForTests(true);
    for (int round = 0; round < 5; ++round) {
        files.SetString("k", "round " + std::to_string(round));
        files.SetString("gone", "deleted before its file");
        files.FlushToJournal();
    }
    files.DeleteKey("gone");
    EXPECT_EQ(writes_, 0);
    Files::HoldWritesBehindForTests(false);
    EXPECT_EQ(FileText("k"), "round 4");
    EXPECT_EQ(writes_, 1);
    EXPECT_FALSE(FileExists("gone"));

    Files::HoldWritesBehindForTests(true);
    files.SetString("listed", "text");
    files.FlushToJournal();
    EXPECT_EQ(Files::GetKeys(), (std::vector<std::string>{"k", "listed"}));
    EXPECT_EQ(*Files::GetPathForKey("listed"), FilePath("listed"));
    EXPECT_EQ(FileText("listed"), "text");

    FailWrites("full", ENOSPC);
    files.SetString("full", "x");
    files.FlushToJournal();
    Files::HoldWritesBehindForTests(false);
    EXPECT_TRUE(Logged("Failed to save key : full. Will retry later."));
    EXPECT_EQ(files.PendingKeysForTests(), (std::vector<std::string>{"full"}));
    AtomicFile::SetFaultHookForTests(nullptr);
    AdvanceMs(500);
    EXPECT_EQ(FileText("full"), "x");
    EXPECT_TRUE(files.PendingKeysForTests().empty());

    DataCacheLocalNS::StoreJournal::ForgetForTests();
    Files restarted;
    EXPECT_FALSE(FileExists("gone"));
    EXPECT_EQ(restarted.GetString("k"), "round 4");
}

// A process that ends normally writes the files still behind its journal, whoever saved last.
TEST_F(FileStorageTest, TheEndOfTheProcessWritesTheFilesBehindTheJournal) {
    EXPECT_EXIT(
        {
            Files files(false);
            Files::HoldWritesBehindForTests(true);  // and the forked process has no pool threads
            files.SetString("k", "saved last");
            files.FlushToJournal();
            std::exit(FileExists("k") ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(FileText("k"), "saved last");
}

TEST_F(FileStorageTest, MigrationCopiesOldStringsOnceThenSetsItsFlag) {
    Preferences::SetString("DataCache_Keys", R"({"value":["copied","has-file","empty","number","absent"]})");
    Preferences::SetString("copied", "old text");
    Preferences::SetString("has-file", "old");
    Preferences::SetString("empty", "");
    Preferences::SetInt("number", 4);
    Files::SetStringStatic("has-file", "file text");

    Store& s = Start();
    EXPECT_EQ(FileText("copied"), "old text");  // flushed by the migration itself
    EXPECT_EQ(s.GetStringFromFile("has-file"), "file text");
    EXPECT_FALSE(FileExists("empty"));
    EXPECT_FALSE(FileExists("number"));
    EXPECT_EQ(Preferences::GetInt("PlayerPrefsToFileStoragePatch2"), 0);  // something was copied

    Restart();
    EXPECT_EQ(Preferences::GetInt("PlayerPrefsToFileStoragePatch2"), 1);
    EXPECT_TRUE(Preferences::HasKey("copied"));  // old entries stay
    Preferences::SetString("copied", "changed later");
    Files::DeleteKeyStatic("copied");
    Restart();
    EXPECT_FALSE(FileExists("copied"));  // the flag stops any further copy
}

TEST_F(FileStorageTest, MigrationWithoutAnOldRegistrySetsTheFlagAtOnce) {
    Start();
    EXPECT_EQ(Preferences::GetInt("PlayerPrefsToFileStoragePatch2"), 1);
}

TEST_F(FileStorageTest, ARejectedOldRegistryFailsTheStart) {
    Preferences::SetString("DataCache_Keys", "{not json");
    store_ = std::make_unique<Store>();
    auto init = store_->AsyncInit();
    EXPECT_TRUE(init.IsFaulted());
}

}  // namespace
}  // namespace Quorim::StoreTests
