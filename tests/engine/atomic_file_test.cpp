#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/engine/atomic_file.h"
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
