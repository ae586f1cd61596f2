#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/atomic_file.h"
#include "platform/engine/record_log.h"
#include "support/temp_data_folder.h"

namespace {

class AtomicFileManyTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::AtomicFile::SetBeforeRenameHookForTests(nullptr);
        engine::AtomicFile::SetFaultHookForTests(nullptr);
    }
    test_support::TempDataFolder folder;
};

TEST_F(AtomicFileManyTest, WritesEveryEntryAndReportsEachFailureApart) {
    std::filesystem::create_directories(folder.File("taken"));  // a folder where a file should go
    const auto errors = engine::AtomicFile::WriteMany({
        {folder.File("a"), "first"},
        {folder.File("taken"), "lost"},
        {folder.File("sub/b"), "second"},
    });
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(errors[0].empty());
    EXPECT_FALSE(errors[1].empty());
    EXPECT_TRUE(errors[2].empty());
    EXPECT_EQ(engine::AtomicFile::Read(folder.File("a")), "first");
    EXPECT_EQ(engine::AtomicFile::Read(folder.File("sub/b")), "second");
}

TEST_F(AtomicFileManyTest, ACrashBetweenRenamesLeavesEachFileOldOrNew) {
    engine::AtomicFile::Write(folder.File("a"), "old a");
    engine::AtomicFile::Write(folder.File("b"), "old b");
    int renames = 0;
    engine::AtomicFile::SetBeforeRenameHookForTests([&](const std::string&) { return renames++ == 0; });
    engine::AtomicFile::WriteMany({{folder.File("a"), "new a"}, {folder.File("b"), "new b"}});
    EXPECT_EQ(engine::AtomicFile::Read(folder.File("a")), "new a");
    EXPECT_EQ(engine::AtomicFile::Read(folder.File("b")), "old b");
}

// Tests run as root, where a read-only mode does not stop writes: a path under a regular file
// (ENOTDIR) and the fault hook stand for folders that cannot be written.
TEST_F(AtomicFileManyTest, AFolderThatCannotBeWrittenIsNamedWithItsReason) {
    engine::AtomicFile::Write(folder.File("plain"), "a file, not a folder");
    const struct {
        const char* name;
        std::string folder;
        const char* reason;
    } cases[] = {
        {"a file", folder.File("plain"), "is not a folder"},
        {"under a file", folder.File("plain/data"), "Not a directory"},
        {"full disk", folder.File("full"), "No space left on device"},
    };
    engine::AtomicFile::SetFaultHookForTests([&](engine::AtomicFile::Operation op, const std::string& path) {
        return op == engine::AtomicFile::Operation::Write && path.rfind(folder.File("full/"), 0) == 0 ? ENOSPC : 0;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto why = engine::AtomicFile::CheckWritableFolder(c.folder);
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find(c.folder), std::string::npos) << *why;
        EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
    }
    engine::AtomicFile::SetFaultHookForTests(nullptr);
    EXPECT_EQ(engine::AtomicFile::CheckWritableFolder(folder.File("new/sub")), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("new/sub")));  // the probe leaves nothing behind
}

}  // namespace

// A log read back record by record: records shorter and longer than one read of the file, and a
// file cut anywhere gives the whole records before the cut and the length they end at.
TEST(RecordLogTest, RecordsOfAnyLengthAndCutFilesReadBackWhole) {
    test_support::TempDataFolder folder;
    const std::string path = folder.File("log");
    std::vector<std::string> written;
    for (size_t length : {0u, 1u, 65535u, 65536u, 65537u, 200000u, 3u})
        written.push_back(std::string(length, static_cast<char>('a' + written.size())));
    std::vector<uint64_t> ends;  // where each record ends in the file
    {
        engine::RecordLog log(path, "MAGIC001");
        for (const std::string& record : written) {
            log.Append({record}, false);
            ends.push_back(log.Size());
        }
    }
    const std::string whole = *engine::AtomicFile::Read(path);
    ASSERT_EQ(whole.size(), ends.back());
    const std::vector<size_t> cuts = {whole.size(), whole.size() - 1, static_cast<size_t>(ends[3]) + 5,
                                      static_cast<size_t>(ends[2]), static_cast<size_t>(ends[2]) - 9, 8, 3};
    for (size_t cut : cuts) {
        engine::AtomicFile::Write(path, whole.substr(0, cut));
        engine::RecordLog log(path, "MAGIC001");
        std::vector<std::string> read;
        log.Visit([&](std::string_view payload) { read.emplace_back(payload); });
        size_t wholeRecords = 0;
        while (wholeRecords < ends.size() && ends[wholeRecords] <= cut) ++wholeRecords;
        EXPECT_EQ(read, std::vector<std::string>(written.begin(), written.begin() + static_cast<long>(wholeRecords)))
            << "cut at " << cut;
        EXPECT_EQ(log.Size(), cut < 8 ? 0u : wholeRecords ? ends[wholeRecords - 1] : 8u) << "cut at " << cut;
        EXPECT_EQ(log.ReadAll(), read) << "cut at " << cut;
    }
    // A damaged byte ends the reading at the record before it.
    std::string damaged = whole;
    damaged[static_cast<size_t>(ends[3]) + 100] ^= 1;
    engine::AtomicFile::Write(path, damaged);
    engine::RecordLog log(path, "MAGIC001");
    EXPECT_EQ(log.ReadAll(), std::vector<std::string>(written.begin(), written.begin() + 4));
    EXPECT_EQ(log.Size(), ends[3]);
}
