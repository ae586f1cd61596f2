/*
 * Exercises the static Preferences store against real files in a temporary folder. A typical test
 * sets values in memory, calls Save to write them, then calls Reload to drop the memory state, so
 * that the next read has to come from disk. Saves go through AtomicFile, whose static hooks let a
 * test stop a save before its rename or make a chosen read or write fail. Error reports are
 * checked through the log capture and through TakeNotices. The second fixture starts from two
 * saved files, a current and a previous one, and damages, removes or blocks them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unordered_map>

#include "platform/engine/atomic_file.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/preferences.h"
#include "support/temp_data_folder.h"

namespace {

using engine::Preferences;
namespace fs = std::filesystem;

// The store and the hooks are static and outlive a test, while googletest builds a new fixture
// object for every test. The members are constructed before SetUp runs, so the Reload there
// already happens with the temporary folder and the log capture in place, and values from the test
// before cannot leak in.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::Reload(); }
    void TearDown() override {
        // A failed ASSERT leaves a test body early, before it can remove its own hook. Clearing it
        // here keeps a lambda that captured locals of that test by reference from being called
        // later.
        engine::AtomicFile::SetBeforeRenameHookForTests(nullptr);
        Preferences::Reload();
    }

    // A read without a result becomes an empty string, so a missing file and an empty one look
    // alike here. The read goes through AtomicFile and so meets a read fault set by a test; take
    // such bytes before setting the fault or after clearing it.
    static std::string ReadFile(const std::string& path) { return engine::AtomicFile::Read(path).value_or(""); }
    // Writes straight to the path, without AtomicFile: no hook runs and no previous generation is
    // made. Binary mode keeps the bytes exactly as given.
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Directory iteration has no specified order, so the names are sorted to compare them with a
    // fixed list.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::TempDataFolder folder_;
    engine::LogCapture log_;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    // The explicit length of 5 is needed because of the zero byte: built from the bare literal,
    // the string would end after "a".
    const std::string binary("a\0b\xff\n", 5);
    Preferences::SetInt("int", -123456);
    Preferences::SetInt("max", 2147483647);
    Preferences::SetFloat("float", 0.1f);
    // This magnitude lies just above the smallest normal float, about 1.18e-38, so storing a fixed
    // number of decimals would turn it into zero. The checks below use exact equality, so 0.1f has
    // to come back as the same float too.
    Preferences::SetFloat("tiny", -1.5e-38f);
    Preferences::SetString("text", "héllo wörld");
    Preferences::SetString("empty", "");
    Preferences::SetString("binary", binary);
    ASSERT_TRUE(Preferences::Save());

    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("int"), -123456);
    EXPECT_EQ(Preferences::GetInt("max"), 2147483647);
    EXPECT_EQ(Preferences::GetFloat("float"), 0.1f);
    EXPECT_EQ(Preferences::GetFloat("tiny"), -1.5e-38f);
    EXPECT_EQ(Preferences::GetString("text"), "héllo wörld");
    // An empty string is a stored value, not an absent one: the key exists and the default passed
    // to GetString is not used.
    EXPECT_TRUE(Preferences::HasKey("empty"));
    EXPECT_EQ(Preferences::GetString("empty", "default"), "");
    EXPECT_EQ(Preferences::GetString("binary"), binary);
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0u);
}

TEST_F(PrefsTest, ReadingAnotherKindOrAMissingKeyGivesTheDefault) {
    Preferences::SetInt("i", 7);
    Preferences::SetFloat("f", 2.5f);
    Preferences::SetString("s", "x");
    struct Case {
        const char* key;
        int intValue;
        float floatValue;
        std::string stringValue;
    };
    // Every key is read as all three kinds, and just the kind it was stored as gives the value.
    // Numbers are not converted: the int 7 read as a float gives the default -1, not 7.
    const Case cases[] = {
        {"i", 7, -1.0f, "dflt"},
        {"f", -1, 2.5f, "dflt"},
        {"s", -1, -1.0f, "x"},
        {"missing", -1, -1.0f, "dflt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Preferences::GetInt(c.key, -1), c.intValue);
        EXPECT_EQ(Preferences::GetFloat(c.key, -1.0f), c.floatValue);
        EXPECT_EQ(Preferences::GetString(c.key, "dflt"), c.stringValue);
    }
    Preferences::SetString("i", "now text");  // another kind replaces the value
    EXPECT_EQ(Preferences::GetInt("i", -1), -1);
    EXPECT_EQ(Preferences::GetString("i"), "now text");
}

TEST_F(PrefsTest, DeletionsAndUnsavedChanges) {
    Preferences::SetInt("keep", 1);
    Preferences::SetInt("drop", 2);
    ASSERT_TRUE(Preferences::Save());

    // Deleting changes memory alone until the next Save, just as setting does, so the key is back
    // after the Reload.
    Preferences::DeleteKey("drop");
    Preferences::SetInt("unsaved", 3);
    Preferences::Reload();  // a restart without Save loses only the unsaved changes
    EXPECT_TRUE(Preferences::HasKey("drop"));
    EXPECT_FALSE(Preferences::HasKey("unsaved"));

    // Deleted a second time because the Reload brought the key back from the file; this time the
    // deletion is saved.
    Preferences::DeleteKey("drop");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("drop"));
    EXPECT_EQ(Preferences::GetInt("keep"), 1);

    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("keep"));
}

TEST_F(PrefsTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    Preferences::SetString("name", "old");
    ASSERT_TRUE(Preferences::Save());
    const std::string before = ReadFile(Preferences::FilePath());

    std::string stray;
    // The hook gets the path of the finished temporary file just before it would replace the real
    // one. Returning false ends the save there and leaves the temporary on disk, as a killed
    // process would.
    engine::AtomicFile::SetBeforeRenameHookForTests([&](const std::string& temp) {
        stray = temp;
        return false;  // the process "dies" here
    });
    Preferences::SetString("name", "new");
    Preferences::SetInt("added", 1);
    Preferences::Save();
    engine::AtomicFile::SetBeforeRenameHookForTests(nullptr);

    // This also proves that the hook ran: had it not, stray would still be empty and name no
    // existing file.
    ASSERT_TRUE(fs::exists(stray));
    EXPECT_EQ(ReadFile(Preferences::FilePath()), before);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("name"), "old");
    EXPECT_FALSE(Preferences::HasKey("added"));
    // The leftover temporary is not taken for a damaged preferences file, so loading beside it
    // logs no error.
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0u);

    // The next run saves normally; the stray temporary never confuses a reader.
    Preferences::SetString("name", "newer");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("name"), "newer");
}

TEST_F(PrefsTest, ACorruptFileIsReportedKeptAsideAndTreatedAsEmpty) {
    Preferences::SetString("a", "value");
    Preferences::SetInt("b", 42);
    ASSERT_TRUE(Preferences::Save());
    const std::string good = ReadFile(Preferences::FilePath());

    std::string flipped = good;
    // Flipping one bit keeps the length the same, so the damage shows in the content alone and a
    // check of the size would miss it.
    flipped[flipped.size() / 2] ^= 0x20;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "not a preferences file at all"},
        {"truncated", good.substr(0, good.size() - 5)},
        {"flipped byte", flipped},
        {"trailing bytes", good + "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        // Removes the copy kept by the round before, so that the comparison below sees the file
        // set aside in this round.
        fs::remove(Preferences::FilePath() + ".corrupt");
        WriteFile(Preferences::FilePath(), c.bytes);
        Preferences::Reload();

        EXPECT_FALSE(Preferences::HasKey("a"));
        // The round before saved b = 1, yet -1 is expected: that value went with the overwritten
        // file and must not come back from anywhere else.
        EXPECT_EQ(Preferences::GetInt("b", -1), -1);
        // Two reads have happened since the Reload, but the damage is reported once, when the file
        // is loaded, and not per read.
        EXPECT_EQ(log_.Count(engine::LogType::Error), 1u);
        EXPECT_TRUE(log_.Contains("is corrupt"));
        EXPECT_EQ(ReadFile(Preferences::FilePath() + ".corrupt"), c.bytes);

        Preferences::SetInt("b", 1);  // the store works on from empty
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("b"), 1);
    }
}

TEST_F(PrefsTest, ASaveThatCannotWriteReportsAndRetriesLater) {
    Preferences::SetInt("x", 5);
    // A folder at the target path cannot be replaced by a file, which makes the save fail without
    // any hook.
    fs::create_directories(Preferences::FilePath());  // a folder where the file should go
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(log_.Contains("could not be saved"));
    EXPECT_EQ(Preferences::GetInt("x"), 5);

    // fs::remove also deletes an empty folder, which clears the path for the retry.
    fs::remove(Preferences::FilePath());
    // Nothing is set between the two saves, so the value reaches the disk only if the failed save
    // left it pending.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("x"), 5);
}

TEST_F(PrefsTest, ANewDataFolderHasItsOwnPreferences) {
    Preferences::SetInt("where", 1);
    ASSERT_TRUE(Preferences::Save());
    {
        // Creating a second data folder moves the persistent data path. No Reload follows, so the
        // store has to notice the new path by itself and drop the values of the first folder.
        test_support::TempDataFolder other;
        EXPECT_FALSE(Preferences::HasKey("where"));
        Preferences::SetInt("where", 2);
        ASSERT_TRUE(Preferences::Save());
    }
    // Points back to the first folder, whose file still holds 1; the 2 was saved in the other
    // folder and must not show here.
    engine::Application::SetPersistentDataPath(folder_.path());
    EXPECT_EQ(Preferences::GetInt("where"), 1);
}

// Four threads write 200 keys each, with no key shared between threads, so every one of the 800
// values is known at the end. Each thread also saves at k = 0, 50, 100 and 150, which makes 16
// saves run among the writes of the others.
TEST_F(PrefsTest, ConcurrentWritersAndSavesLoseNothing) {
    constexpr int kThreads = 4, kKeys = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int k = 0; k < kKeys; ++k) {
                Preferences::SetInt("t" + std::to_string(t) + "k" + std::to_string(k), k);
                if (k % 50 == 0) Preferences::Save();
            }
        });
    }
    for (auto& th : threads) th.join();
    // The last save inside a thread comes at k = 150, so the values after it may be in memory
    // alone. This save runs after the joins and covers them.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(Preferences::GetInt("t" + std::to_string(t) + "k" + std::to_string(k), -1), k);
    // After all those saves just the current and the previous file may remain, so a leftover
    // temporary fails the test. The current name comes first in the sorted list because it is the
    // beginning of the other one.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{Preferences::kFileName,
                                                         std::string(Preferences::kFileName) + Preferences::kPreviousSuffix}));
}

// The key hash reads every byte of a key (whole words, then a last word overlapping the one before,
// or the bytes of a short key): changing any one byte of a key of any length changes its hash, and
// keys that differ only past a long shared prefix spread over a table's buckets.
TEST(PrefsKeyHash, EveryByteOfAKeyCounts) {
    const engine::KeyHash hash;
    // Lengths from 0 to 40 take in the empty key, keys shorter than a word and longer keys with
    // and without a partial last word.
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string key(length, 'k');
        const std::size_t base = hash(key);
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = key;
            changed[at] = 'x';
            EXPECT_NE(hash(changed), base) << "length " << length << ", byte " << at;
        }
        // Padding a short key with zeros and ignoring its length would give both keys the same
        // hash.
        EXPECT_NE(hash(key + '\0'), base) << "length " << length;  // a longer key with a zero byte
    }
    std::unordered_map<std::string, int, engine::KeyHash> table;
    for (int i = 0; i < 1000; ++i) table["progression.key." + std::to_string(i)] = i;
    std::size_t fullest = 0;
    for (std::size_t b = 0; b < table.bucket_count(); ++b) fullest = std::max(fullest, table.bucket_size(b));
    // With the default maximum load factor of 1 there are at least as many buckets as the 1000
    // keys, so the average is at most one key per bucket. Eight leaves room for chance but not for
    // keys that cluster.
    EXPECT_LE(fullest, 8u);
}

// Two saved generations: the previous one holds the progress of "stage 3", the current one "stage 4".
class PrefsGenerationsTest : public PrefsTest {
protected:
    // The second save turns the first file into the previous generation. The two differ in "stage"
    // alone, 3 against 4, so that key tells which one was loaded, while "coins" shows that the
    // rest came along. The closing Reload leaves nothing loaded, so a test can change the files
    // before its first read. A failed ASSERT here makes googletest skip the test body.
    void SetUp() override {
        PrefsTest::SetUp();
        Preferences::SetInt("stage", 3);
        Preferences::SetInt("coins", 120);
        Preferences::SetInt("DailyRace.CanPlay", 1);
        ASSERT_TRUE(Preferences::Save());
        Preferences::SetInt("stage", 4);
        ASSERT_TRUE(Preferences::Save());
        current_ = ReadFile(Preferences::FilePath());
        previous_ = ReadFile(PreviousPath());
        Preferences::Reload();
        log_.Clear();
    }
    void TearDown() override {
        // The fault hook is static as well, so it has to go before the next test touches a file.
        engine::AtomicFile::SetFaultHookForTests(nullptr);
        PrefsTest::TearDown();
    }
    static std::string PreviousPath() { return Preferences::FilePath() + Preferences::kPreviousSuffix; }
    static std::string Damaged(const std::string& good) { return good.substr(0, good.size() / 2); }
    // Makes one kind of operation on one exact path fail with the given errno value; the hook
    // returns 0 to let everything else go ahead. The lambda captures by copy because it is kept
    // after this call returns, when the path reference may no longer be valid.
    static void FailFor(engine::AtomicFile::Operation which, const std::string& path, int error) {
        engine::AtomicFile::SetFaultHookForTests([=](engine::AtomicFile::Operation op, const std::string& p) {
            return op == which && p == path ? error : 0;
        });
    }

    std::string current_, previous_;
};

TEST_F(PrefsGenerationsTest, ADamagedCurrentFileFallsBackToThePreviousGeneration) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"truncated", Damaged(current_)}, {"empty", ""}, {"garbage", "QRPREFS1 and then nothing sensible"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        WriteFile(Preferences::FilePath(), c.bytes);
        // The Save at the end of a round may replace the previous generation, so it is put back
        // before each case.
        WriteFile(PreviousPath(), previous_);
        Preferences::Reload();

        EXPECT_EQ(Preferences::GetInt("stage"), 3);
        EXPECT_EQ(Preferences::GetInt("coins"), 120);
        EXPECT_EQ(Preferences::GetInt("DailyRace.CanPlay"), 1);
        EXPECT_TRUE(log_.Contains("fell back to the previous generation"));
        EXPECT_EQ(ReadFile(Preferences::FilePath() + ".corrupt"), c.bytes);
        EXPECT_TRUE(Preferences::TakeNotices().empty());  // nothing lost that a player would notice

        // The good values are written back as the current file at the next save.
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("stage"), 3);
        // The log was last cleared at the start of the round, so this covers the load, the save
        // and the second load.
        EXPECT_FALSE(log_.Contains("Preferences could not"));
    }
}

TEST_F(PrefsGenerationsTest, AMissingCurrentFileAfterACrashUsesThePreviousGeneration) {
    fs::remove(Preferences::FilePath());  // a crash between the two renames of a save
    // No Reload is needed: the file is read at the first access, which is this one, after the
    // removal.
    EXPECT_EQ(Preferences::GetInt("stage"), 3);
    EXPECT_TRUE(log_.Contains("fell back"));
}

TEST_F(PrefsGenerationsTest, BothGenerationsDamagedStartEmptyWithANotice) {
    const struct {
        const char* name;
        bool previousExists;
    } cases[] = {{"previous damaged", true}, {"no previous", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Preferences::FilePath(), Damaged(current_));
        if (c.previousExists) WriteFile(PreviousPath(), Damaged(previous_));
        else fs::remove(PreviousPath());
        Preferences::Reload();

        EXPECT_FALSE(Preferences::HasKey("stage"));
        const auto notices = Preferences::TakeNotices();
        // Two damaged files still give a single notice, and it names the current file.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("start empty"), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(Preferences::FilePath()), std::string::npos) << notices[0];
    }
}

TEST_F(PrefsGenerationsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    const struct {
        const char* name;
        std::string unreadable;
        bool currentDamaged;  // the previous generation is read only when the current one is damaged
    } cases[] = {{"current", Preferences::FilePath(), false}, {"previous", PreviousPath(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Preferences::FilePath(), c.currentDamaged ? Damaged(current_) : current_);
        // Read before the fault is set, because ReadFile would otherwise fail as well and give an
        // empty string.
        const std::string kept = ReadFile(c.unreadable);
        FailFor(engine::AtomicFile::Operation::Read, c.unreadable, EACCES);
        Preferences::Reload();
        // A file that cannot be read may still hold good values, unlike a damaged one. The store
        // therefore refuses to save rather than replace it, and goes on in memory.
        EXPECT_TRUE(Preferences::IsReadOnly());
        const auto notices = Preferences::TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("cannot be read"), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(c.unreadable), std::string::npos) << notices[0];

        Preferences::SetInt("stage", 9);  // works on in memory
        EXPECT_EQ(Preferences::GetInt("stage"), 9);
        EXPECT_FALSE(Preferences::Save());
        // The fault must be gone before the comparison, which reads the same path.
        engine::AtomicFile::SetFaultHookForTests(nullptr);
        EXPECT_EQ(ReadFile(c.unreadable), kept);
        // Unreadable is not treated as corrupt: the file stays where it is and is not set aside.
        EXPECT_FALSE(fs::exists(c.unreadable + ".corrupt"));
    }
}

TEST_F(PrefsGenerationsTest, AFullDiskGivesOneNoticePerFailingStreakAndKeepsBothGenerations) {
    FailFor(engine::AtomicFile::Operation::Write, Preferences::FilePath(), ENOSPC);
    Preferences::SetInt("stage", 5);
    EXPECT_FALSE(Preferences::Save());
    // The second failure in a row adds no further notice, so a game that saves often does not
    // repeat the message.
    EXPECT_FALSE(Preferences::Save());
    const auto notices = Preferences::TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("could not be saved"), std::string::npos);
    // The notice carries the system's text for the error, so the errno from the hook has to reach
    // it unchanged.
    EXPECT_NE(notices[0].find(std::strerror(ENOSPC)), std::string::npos) << notices[0];
    EXPECT_EQ(ReadFile(Preferences::FilePath()), current_);
    EXPECT_EQ(ReadFile(PreviousPath()), previous_);

    engine::AtomicFile::SetFaultHookForTests(nullptr);  // space again: the retry saves
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(Preferences::TakeNotices().empty());
    // The failed attempts must not have shifted the generations: the first successful save moves
    // the stage 4 file to the previous place and writes stage 5 as the current one.
    EXPECT_EQ(ReadFile(PreviousPath()), current_);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("stage"), 5);
}

}  // namespace
